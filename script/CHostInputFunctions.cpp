/*
 * Lua-callable input functions: each reaches the engine through the renderer's starter, pushes its
 * results and returns how many values it pushed. The two emulation functions push nothing; they
 * only set the globals g_bClickEmulation and g_bEmulatedClick.
 */
#include "script/CHostInputFunctions.h"

#include "host/CGFXStarter.h"
#include "renderers/CGFXFuncHelperBase.h"
#include "script/CLuaStarter.h"
#include "script/ClickEmulation.h"

namespace {
GFX* Engine(CGFXFuncHelperBase& self) { return self.GetStarter()->GetEngine(); }

int PushBool(lua_State* L, bool value) {
    LuaPush(L, value);
    return 1;
}
}  // namespace

int CHostInputFunctions::MousePos(CGFXFuncHelperBase& self, lua_State* L) {
    float x = 0, y = 0;
    Engine(self)->Input_GetMousePos(&x, &y);
    // The floats are widened to double and returned as two values, x then y.
    LuaPush(L, static_cast<double>(x));
    LuaPush(L, static_cast<double>(y));
    return 2;
}

int CHostInputFunctions::LeftMousePressed(CGFXFuncHelperBase& self, lua_State* L) {
    // This reports whether the button is held now, while EscapePressed and EnterPressed report a
    // key's release through Input_KeyUp.
    return PushBool(L, Engine(self)->Input_GetKeyState(GFXK_LBUTTON));
}

int CHostInputFunctions::EscapePressed(CGFXFuncHelperBase& self, lua_State* L) {
    return PushBool(L, Engine(self)->Input_KeyUp(GFXK_ESCAPE));
}

int CHostInputFunctions::EnterPressed(CGFXFuncHelperBase& self, lua_State* L) {
    return PushBool(L, Engine(self)->Input_KeyUp(GFXK_ENTER));
}

int CHostInputFunctions::LeftMouseClicked(CGFXFuncHelperBase& self, lua_State* L) {
    return PushBool(L, LeftClickReleased(Engine(self)));
}

int CHostInputFunctions::EmulateLeftMouseClicked(CGFXFuncHelperBase&, lua_State* L) {
    bool clicked;
    // The single boolean argument is popped from the top of the stack.
    LuaPop(L, -1, clicked);
    g_bClickEmulation = true;
    g_bEmulatedClick = clicked;
    return 0;
}

int CHostInputFunctions::ResetLeftMouseClickedEmulation(CGFXFuncHelperBase&, lua_State*) {
    g_bClickEmulation = false;
    return 0;
}

int CHostInputFunctions::GetLastPressedKey(CGFXFuncHelperBase& self, lua_State* L) {
    LuaPush(L, Engine(self)->Input_GetKey());
    return 1;
}

int CHostInputFunctions::GetLastPressedChar(CGFXFuncHelperBase& self, lua_State* L) {
    LuaPush(L, Engine(self)->Input_GetChar());
    return 1;
}

// The key is an int argument like any other (2^32 + 65 is 'A'); a code
// outside the engine's key codes is never pressed.
int CHostInputFunctions::IsKeyPressed(CGFXFuncHelperBase& self, lua_State* L) {
    int key;
    LuaPop(L, -1, key);
    // Codes 0 to 255 are asked of the engine; -1 or 300 give false without an engine call.
    const bool known = key >= 0 && key <= 255;
    return PushBool(L, known && Engine(self)->Input_GetKeyState(key));
}
