// Why a script file ran nothing or stopped early: not found, did not compile,
// or raised in its top-level code. Each cause is told at once on standard
// error and in the engine's log. A fatal report names a cause only when it
// explains that report: the one that stopped the state's own script, for a
// function the host then finds missing; a module's compile error, for the
// error its "preload" raised and nothing caught.
#pragma once

#include <lua.hpp>

#include <string>

class CScriptFailure {
public:
    // Tells the cause and keeps it as why the state's own script stopped; the
    // first one stays.
    static void Record(lua_State* L, const std::string& cause);
    static void Tell(const std::string& cause);
    static void Keep(lua_State* L, const std::string& cause);
    // The cause kept for the state; "" when there is none.
    static std::string Kept(lua_State* L);

    // Tells the cause of the error that the running native function raises
    // next, and holds it for the report of that error.
    static void RecordRaised(lua_State* L, const std::string& cause);
    // Pushes the message handler of the host's own protected calls. Lua runs
    // it only for an error that no protected call of the script catches; it
    // forgets the held cause unless that error is the one it explains.
    static void PushHandler(lua_State* L);
    // The coroutine `co` ended in an error that the running native function
    // of L raises again: a held cause that explains the coroutine's error
    // explains it too.
    static void CarryRaised(lua_State* co, lua_State* L);
    // After an error ran that handler: the cause that explains the error, or "".
    static std::string Raised(lua_State* L);

    // Where a missing file was looked for: the pack (or why there is none)
    // and the program folder.
    static std::string NotFound(const char* name);
    // The error value on top of the stack as text; it stays there.
    static std::string ErrorText(lua_State* L, const char* name);
};
