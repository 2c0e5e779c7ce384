#include "script/CLuaFunctionCall.h"

#include "os/FatalError.h"
#include "script/CScriptFailure.h"
#include "script/LuaProtectedCall.h"
#include "script/LuaStack.h"

#include <cstdio>

CLuaFunctionCall::CLuaFunctionCall(lua_State* state, const char* name) : m_State(state), m_Name(name ? name : "") {}

void CLuaFunctionCall::PushNumber(double value) {
    m_Arguments.push_back([value](lua_State* L) { LuaPush(L, value); });
}

// Stack: this call as a light userdata. The global is looked up in here too:
// a strict metatable on the globals may raise. The function runs under the
// host's message handler; its failure is raised again, its status kept.
int CLuaFunctionCall::CallGlobal(lua_State* L) {
    auto* self = static_cast<CLuaFunctionCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    CScriptFailure::PushHandler(L);
    lua_pushlstring(L, self->m_Name.data(), self->m_Name.size());
    lua_gettable(L, LUA_GLOBALSINDEX);
    self->m_Missing = lua_isnil(L, -1);
    for (const auto& push : self->m_Arguments) push(L);
    self->m_Status = LuaProtectedStatus(L, lua_pcall(L, static_cast<int>(self->m_Arguments.size()), 0, 1));
    if (self->m_Status != 0) lua_error(L);
    return 0;
}

bool CLuaFunctionCall::Call() {
    if (!m_State) return false;
    const int code = LuaProtectedStatus(m_State, lua_cpcall(m_State, CallGlobal, this));
    if (code != 0) Fail(m_State, m_Status != 0 ? m_Status : code, Cause());
    return true;
}

// A function the state's script lacks follows from why that script stopped;
// an error nothing caught may have a cause held for it. Nothing explains a
// failure before the function ran, nor lack of memory, whose report reads
// nothing.
std::string CLuaFunctionCall::Cause() const {
    if (m_Status != LUA_ERRRUN) return std::string();
    return m_Missing ? CScriptFailure::Kept(m_State) : CScriptFailure::Raised(m_State);
}

void CLuaFunctionCall::Fail(lua_State* L, int code, const std::string& cause) {
    // Copied before the pop: the popped string may be collected at once.
    size_t length = 0;
    const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &length) : nullptr;
    std::string report = text ? std::string(text, length) : std::string();
    lua_pop(L, 1);
    // Lua's message first and unchanged.
    if (!cause.empty()) report += "\n" + cause;
    // The scripts' printed lines are kept: the fatal exit skips stdio's flush.
    std::fflush(stdout);
    os::FatalScriptError(report, code);
}
