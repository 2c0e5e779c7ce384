#include "script/CScriptFailure.h"

#include "host/CGFXStarter.h"

#include <cstdio>

namespace {
// The registry's keys are light userdata, so that reading an entry back, in
// a report of lack of memory or inside the message handler too, allocates
// nothing.
char kKeptKey;
char kRaisedKey;
// The function whose error the held cause explains.
char kRaiserKey;

void PushEntry(lua_State* L, char* key) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Stack: the value, which is popped.
void SetEntry(lua_State* L, char* key) {
    lua_pushlightuserdata(L, key);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

std::string ReadEntry(lua_State* L, char* key) {
    PushEntry(L, key);
    size_t length = 0;
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    std::string entry = text ? std::string(text, length) : std::string();
    lua_pop(L, 1);
    return entry;
}

// Runs where the error was raised, before Lua unwinds. Only an entry that is
// there is cleared: storing nil under a new key could allocate.
int ForgetUnlessRaisedThere(lua_State* L) {
    lua_settop(L, 1);
    lua_Debug raiser;
    if (lua_getstack(L, 1, &raiser) && lua_getinfo(L, "f", &raiser)) {
        PushEntry(L, &kRaiserKey);
        const bool explained = lua_rawequal(L, -1, -2);
        lua_pop(L, 2);
        if (explained) return 1;
    }
    PushEntry(L, &kRaisedKey);
    if (!lua_isnil(L, -1)) {
        lua_pushnil(L);
        SetEntry(L, &kRaisedKey);
    }
    lua_settop(L, 1);
    return 1;
}
}  // namespace

void CScriptFailure::Record(lua_State* L, const std::string& cause) {
    Tell(cause);
    Keep(L, cause);
}

void CScriptFailure::Tell(const std::string& cause) {
    std::fprintf(stderr, "script: %s\n", cause.c_str());
    CGFXStarter* starter = CGFXStarter::GetInstance();
    if (GFX* engine = starter->GetEngine()) engine->System_Log("script: %s", cause.c_str());
    starter->Release();
}

void CScriptFailure::Keep(lua_State* L, const std::string& cause) {
    if (!Kept(L).empty()) return;
    lua_pushlstring(L, cause.data(), cause.size());
    SetEntry(L, &kKeptKey);
}

std::string CScriptFailure::Kept(lua_State* L) { return ReadEntry(L, &kKeptKey); }

void CScriptFailure::RecordRaised(lua_State* L, const std::string& cause) {
    Tell(cause);
    lua_Debug running;
    if (!lua_getstack(L, 0, &running) || !lua_getinfo(L, "f", &running)) lua_pushnil(L);
    SetEntry(L, &kRaiserKey);
    lua_pushlstring(L, cause.data(), cause.size());
    SetEntry(L, &kRaisedKey);
}

void CScriptFailure::CarryRaised(lua_State* co, lua_State* L) {
    // A dead coroutine keeps the frames of its error: the first is the raiser.
    lua_Debug raiser;
    if (!lua_getstack(co, 0, &raiser) || !lua_getinfo(co, "f", &raiser)) return;
    lua_xmove(co, L, 1);
    PushEntry(L, &kRaiserKey);
    const bool explained = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    lua_Debug running;
    if (!explained || !lua_getstack(L, 0, &running) || !lua_getinfo(L, "f", &running)) return;
    SetEntry(L, &kRaiserKey);
}

void CScriptFailure::PushHandler(lua_State* L) { lua_pushcfunction(L, ForgetUnlessRaisedThere); }

std::string CScriptFailure::Raised(lua_State* L) { return ReadEntry(L, &kRaisedKey); }

std::string CScriptFailure::NotFound(const char* name) {
    CGFXStarter* starter = CGFXStarter::GetInstance();
    const std::string folder = starter->GetExeFolder();
    const std::string pack = starter->GetPackProblem();
    starter->Release();
    if (pack.empty()) return std::string(name) + ": not found in " + CGFXStarter::kPackFile + " nor in " + folder;
    return std::string(name) + ": not found in " + folder + " (" + CGFXStarter::kPackFile + " " + pack + ")";
}

std::string CScriptFailure::ErrorText(lua_State* L, const char* name) {
    if (lua_isstring(L, -1)) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        return std::string(text, length);
    }
    return std::string(name) + ": (error object is a " + luaL_typename(L, -1) + " value)";
}
