#include "script/LuaProtectedCall.h"

#include "script/CScriptFailure.h"

namespace {

// Lua's own text for a failed allocation.
const char kMemoryMessage[] = "not enough memory";

bool IsLuaStatus(int status) {
    return status == 0 || status == LUA_YIELD || status == LUA_ERRRUN || status == LUA_ERRSYNTAX ||
           status == LUA_ERRMEM || status == LUA_ERRERR;
}

// pcall(f, ...) as the base library has it.
int ProtectedCall(lua_State* L) {
    luaL_checkany(L, 1);
    const int status = LuaProtectedStatus(L, lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0));
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

// xpcall(f, handler) as the base library has it. Lua runs no handler for a
// memory error, so none runs for an exception either.
int ProtectedCallWithHandler(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_insert(L, 1);
    const int status = LuaProtectedStatus(L, lua_pcall(L, 0, LUA_MULTRET, 1));
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

enum CoroutineStatus { kRunning, kSuspended, kNormal, kDead };

// As the library tells them: a coroutine with frames that is not the caller
// has resumed another one; one without frames or values has returned.
CoroutineStatus StatusOf(lua_State* L, lua_State* co) {
    if (L == co) return kRunning;
    switch (lua_status(co)) {
        case LUA_YIELD:
            return kSuspended;
        case 0: {
            lua_Debug frame;
            if (lua_getstack(co, 0, &frame) > 0) return kNormal;
            return lua_gettop(co) == 0 ? kDead : kSuspended;
        }
        default:
            return kDead;
    }
}

// Resumes co with the narg values on top of L as the library does, straight
// through lua_resume so that a level of nesting costs one native call: the
// count of the values moved onto L, or -1 with the error value on top. An
// exception met inside the coroutine leaves it dead with Lua's memory message.
int ResumeWith(lua_State* L, lua_State* co, int narg) {
    static const char* const kStatusNames[] = {"running", "suspended", "normal", "dead"};
    const CoroutineStatus status = StatusOf(L, co);
    if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
    if (status != kSuspended) {
        lua_pushfstring(L, "cannot resume %s coroutine", kStatusNames[status]);
        return -1;
    }
    lua_xmove(L, co, narg);
    lua_setlevel(L, co);
    const int result = lua_resume(co, narg);
    if (result == 0 || result == LUA_YIELD) {
        const int count = lua_gettop(co);
        if (!lua_checkstack(L, count + 1)) luaL_error(L, "too many results to resume");
        lua_xmove(co, L, count);
        return count;
    }
    lua_xmove(co, L, 1);
    LuaProtectedStatus(L, result);
    return -1;
}

// coroutine.resume(co, ...).
int Resume(lua_State* L) {
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co, 1, "coroutine expected");
    const int count = ResumeWith(L, co, lua_gettop(L) - 1);
    lua_pushboolean(L, count >= 0);
    if (count < 0) {
        lua_insert(L, -2);
        return 2;
    }
    lua_insert(L, -(count + 1));
    return count + 1;
}

// A function of coroutine.wrap, with the coroutine as its one upvalue: the
// results without the flag, or the error raised again with the caller's
// position in front of a text.
int ResumeWrapped(lua_State* L) {
    lua_State* co = lua_tothread(L, lua_upvalueindex(1));
    const bool ran = StatusOf(L, co) == kSuspended;
    const int count = ResumeWith(L, co, lua_gettop(L));
    if (count >= 0) return count;
    // Its error, not one of resuming it, explained as where it was raised.
    if (ran) CScriptFailure::CarryRaised(co, L);
    if (lua_isstring(L, -1)) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// coroutine.wrap(f).
int Wrap(lua_State* L) {
    lua_State* co = lua_newthread(L);
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushcclosure(L, ResumeWrapped, 1);
    return 1;
}

}  // namespace

int LuaProtectedStatus(lua_State* L, int status) {
    if (IsLuaStatus(status)) return status;
    lua_pop(L, 1);
    lua_pushstring(L, kMemoryMessage);
    return LUA_ERRMEM;
}

void LuaTakeExceptionsAsMemoryErrors(lua_State* L) {
    lua_pushcfunction(L, ProtectedCall);
    lua_setfield(L, LUA_GLOBALSINDEX, "pcall");
    lua_pushcfunction(L, ProtectedCallWithHandler);
    lua_setfield(L, LUA_GLOBALSINDEX, "xpcall");
    lua_getfield(L, LUA_GLOBALSINDEX, "coroutine");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, Resume);
        lua_setfield(L, -2, "resume");
        lua_pushcfunction(L, Wrap);
        lua_setfield(L, -2, "wrap");
    }
    lua_pop(L, 1);
}
