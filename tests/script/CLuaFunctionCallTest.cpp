#include "script/CLuaFunctionCall.h"

#include "script/ILuaBindableEvents.h"
#include "script/LuaStack.h"
#include "tests/script/LuaEval.h"
#include "tests/support/HostFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads one number, as a host function's handler does.
int NeedsNumber(lua_State* L) {
    double value = 0;
    LuaPop(L, -1, value);
    return 0;
}

// Calls the global named by its argument, as the host function "CallFunction" does.
int CallByName(lua_State* L) {
    std::string name;
    LuaPop(L, -1, name);
    CLuaFunctionCall call(L, name.c_str());
    call.Call();
    return 0;
}

// A host call whose C++ code fails with what the global Kind names.
int Throws(lua_State* L) {
    lua_getglobal(L, "Kind");
    const std::string kind = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    if (kind == "bad_alloc") throw std::bad_alloc();
    if (kind == "length_error") throw std::length_error("vector::reserve");
    throw 42;
}

// An allocator that refuses the first request past its limit, as a full
// machine would, and grants the next ones so the report can be made.
struct Budget {
    size_t used = 0;
    size_t limit = static_cast<size_t>(-1);
    bool refused = false;
    // Once memory ran out, every later growth fails too.
    bool sticky = false;
};

void* TightAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
    auto* budget = static_cast<Budget*>(ud);
    if (newSize == 0) {
        budget->used -= oldSize;
        std::free(block);
        return nullptr;
    }
    if (budget->refused && budget->sticky && newSize > oldSize) return nullptr;
    if (!budget->refused && newSize > oldSize && budget->used - oldSize + newSize > budget->limit) {
        budget->refused = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown) budget->used = budget->used - oldSize + newSize;
    return grown;
}

class Host final : public ILuaBindableEvents {
public:
    int OnLuaCall(lua_State* L, int, const char*) override {
        LuaPush(L, 7);
        return 1;
    }
    int OnLuaIndex(lua_State*, const char*) override { return 0; }
    int OnLuaNewIndex(lua_State*, const char*) override { return 0; }
};

class CLuaFunctionCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("BRINDLEWICK_NO_DIALOG", "1", 1);
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_register(L, "NeedsNumber", NeedsNumber);
        lua_register(L, "CallByName", CallByName);
    }
    void TearDown() override { lua_close(L); }

    void Call(const char* name) {
        CLuaFunctionCall call(L, name);
        call.Call();
    }

    lua_State* L = nullptr;
};

TEST_F(CLuaFunctionCallTest, PassesNumbersAndBoundTablesInOrder) {
    Host host;
    CLuaBinder<Host> binder(L, &host);
    binder.AddMethod("Seven", 1);
    ASSERT_EQ(LuaEval(L, "function Init(a, host, b) got = a .. ' ' .. host:Seven() .. ' ' .. b end"), "");
    const int top = lua_gettop(L);
    CLuaFunctionCall call(L, "Init");
    call.PushNumber(1.5);
    call.PushTable(&binder);
    call.PushNumber(-2);
    EXPECT_TRUE(call.Call());
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(LuaEval(L, "return got"), "1.5 7 -2");
}

TEST_F(CLuaFunctionCallTest, ATableOfAnotherStateArrivesAsNil) {
    lua_State* other = luaL_newstate();
    Host host;
    CLuaBinder<Host> binder(other, &host);
    ASSERT_EQ(LuaEval(L, "function Init(t) got = type(t) end"), "");
    CLuaFunctionCall call(L, "Init");
    call.PushTable(&binder);
    EXPECT_TRUE(call.Call());
    EXPECT_EQ(lua_gettop(other), 0);
    EXPECT_EQ(LuaEval(L, "return got"), "nil");
    lua_close(other);
}

TEST_F(CLuaFunctionCallTest, AReaderErrorEndsTheProcessWithItsText) {
    ASSERT_EQ(LuaEval(L, "function Update(dt) NeedsNumber({}) end"), "");
    EXPECT_EXIT(Call("Update"), ::testing::ExitedWithCode(2), "^lua_isnumber\\(luaVM,idx\\)");
}

TEST_F(CLuaFunctionCallTest, ScriptErrorsAndMissingFunctionsEndTheProcess) {
    const std::string script = "function Render()\n error('broken ' .. 42)\nend";
    ASSERT_EQ(luaL_loadbuffer(L, script.data(), script.size(), "scripts/game.lua"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_EXIT(Call("Render"), ::testing::ExitedWithCode(2), "\\[string \"scripts/game.lua\"\\]:2: broken 42");
    EXPECT_EXIT(Call("OnEndModal"), ::testing::ExitedWithCode(2), "attempt to call a nil value");
    ASSERT_EQ(LuaEval(L, "function Init() error({}) end"), "");
    EXPECT_EXIT(Call("Init"), ::testing::ExitedWithCode(2), "^\n?$");
}

// The host's message handler runs at the depth where Lua gave up, and still
// leaves Lua's message as it is.
TEST_F(CLuaFunctionCallTest, OverflowsEndWithLuaOwnMessages) {
    ASSERT_EQ(LuaEval(L,
                      "function Deep() return 1 + Deep() end\n"
                      "function Nested() local t = setmetatable({}, {})\n"
                      "getmetatable(t).__index = function(self, key) return self[key] end return t.x end"),
              "");
    EXPECT_EXIT(Call("Deep"), ::testing::ExitedWithCode(2), "^\\[string \"function Deep.*\"\\]:1: stack overflow\n$");
    EXPECT_EXIT(Call("Nested"), ::testing::ExitedWithCode(2),
                "^\\[string \"function Deep.*\"\\]:3: C stack overflow\n$");
}

// A C++ exception out of a host call ends the game as Lua's own lack of
// memory does: the same text and the same status.
TEST_F(CLuaFunctionCallTest, AnExceptionFromAHostCallEndsAsLuaOwnMemoryError) {
    Budget budget;
    lua_State* tight = lua_newstate(TightAlloc, &budget);
    ASSERT_NE(tight, nullptr);
    ASSERT_EQ(LuaEval(tight, "function Init() local t = {} for i = 1, 1e8 do t[i] = i end end"), "");
    budget.limit = budget.used + 100000;
    EXPECT_EXIT(CLuaFunctionCall(tight, "Init").Call(), ::testing::ExitedWithCode(4), "^not enough memory\n$");
    // The report itself needs no memory of the state.
    budget.sticky = true;
    EXPECT_EXIT(CLuaFunctionCall(tight, "Init").Call(), ::testing::ExitedWithCode(4), "^not enough memory\n$");
    lua_close(tight);

    lua_register(L, "Throws", Throws);
    ASSERT_EQ(LuaEval(L, "function Init() Throws() end"), "");
    for (const char* kind : {"bad_alloc", "length_error", "int"}) {
        lua_pushstring(L, kind);
        lua_setglobal(L, "Kind");
        EXPECT_EXIT(Call("Init"), ::testing::ExitedWithCode(4), "^not enough memory\n$") << kind;
    }
}

// The error never reaches the script that asked for the call, even inside pcall.
TEST_F(CLuaFunctionCallTest, ErrorsDoNotReachTheCallingScript) {
    ASSERT_EQ(LuaEval(L, "function Broken() error('inner') end"), "");
    EXPECT_EXIT(LuaEval(L, "pcall(CallByName, 'Broken')"), ::testing::ExitedWithCode(2), "inner");
    // A strict globals table raises during the lookup itself.
    ASSERT_EQ(LuaEval(L, "setmetatable(_G, {__index = function(_, k) error('undefined ' .. k, 2) end})"), "");
    EXPECT_EXIT(LuaEval(L, "pcall(CallByName, 'Missing')"), ::testing::ExitedWithCode(2), "undefined Missing");
}

// The screens below run "scripts/main.lua" in the host's loop, beside two
// modules that do not compile.
class FatalReportTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        engine->AddFile("scripts/bad.lua", "x = = 1");
        engine->AddFile("scripts/other.lua", "y = = 2");
    }
};

// The text as a regular expression that matches it alone.
std::string Literal(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

const std::string kBad = "[string \"scripts/bad.lua\"]:1: unexpected symbol near '='";
const std::string kOther = "[string \"scripts/other.lua\"]:1: unexpected symbol near '='";

// Where the screen's own script raised.
std::string InMain(int line, const std::string& text) {
    return "[string \"scripts\\main.lua\"]:" + std::to_string(line) + ": " + text;
}

// Standard error holds the causes told at once, then the report: Lua's
// message, and on its next line the cause that explains it, if one does.
TEST_F(FatalReportTest, AReportNamesOnlyTheCauseOfItsOwnFailure) {
    const struct {
        const char* script;
        std::vector<std::string> told;
        std::string report;
    } cases[] = {
        // A module's failure that the script handled is not blamed for a
        // later error, however it was caught.
        {"function Init() pcall(preload, 'scripts/bad') end function Render() end\n"
         "function Update() n = (n or 0) + 1 if n == 3 then error('boom') end end",
         {kBad},
         InMain(2, "boom")},
        {"xpcall(function() preload('scripts/bad') end, debug.traceback)\n"
         "coroutine.resume(coroutine.create(function() preload('scripts/other') end))\n"
         "function Init() error('boom') end",
         {kBad, kOther},
         InMain(3, "boom")},
        // Not caught, it names its own module, not one handled before.
        {"pcall(preload, 'scripts/other')\n"
         "function Init() end function Update() preload('scripts/bad') end function Render() end",
         {kOther, kBad},
         "attempt to call a string value\n" + kBad},
        // Raised again by a coroutine.wrap function, in front of which that
        // adds the caller's position.
        {"function Init() end function Render() end\n"
         "function Update() coroutine.wrap(function() preload('scripts/bad') end)() end",
         {kBad},
         InMain(2, "attempt to call a string value") + "\n" + kBad},
        {"function Init() end function Render() end\n"
         "function Update() coroutine.wrap(function() pcall(preload, 'scripts/bad') error('boom') end)() end",
         {kBad},
         InMain(2, InMain(2, "boom"))},
        // It stopped the screen's script: the missing "Init" names it.
        {"pcall(preload, 'scripts/other')\npreload('scripts/bad')\nfunction Init() end",
         {kOther, kBad, "attempt to call a string value"},
         "attempt to call a nil value\n" + kBad},
        // A script that stopped after "Init" and "Update": the missing
        // "Render" follows from that, after calls that went well; an error
        // of its own in "Update" does not.
        {"function Init() end function Update() end\nerror('late')",
         {InMain(2, "late")},
         "attempt to call a nil value\n" + InMain(2, "late")},
        {"function Init() end function Render() end\n"
         "function Update() n = (n or 0) + 1 if n == 2 then error('boom') end end\nerror('late')",
         {InMain(3, "late")},
         InMain(2, "boom")},
    };
    for (const auto& c : cases) {
        std::string told;
        for (const std::string& line : c.told) told += "script: " + line + "\n";
        EXPECT_EXIT(RunMain(c.script, 5), ::testing::ExitedWithCode(2), "^" + Literal(told + c.report + "\n") + "$")
            << c.script;
    }
}

int ThrowsBadAlloc(lua_State*) { throw std::bad_alloc(); }

// Lack of memory is not what the script's stop explains.
TEST_F(FatalReportTest, ALackOfMemoryIsReportedAlone) {
    engine->AddFile("scripts/main.lua",
                    "function Init() end function Update() end function Render() end\nerror('late')");
    RunInFrame([](CGFXStarter*, CGFXFuncHelperBase*, lua_State* L) {
        lua_register(L, "Throws", ThrowsBadAlloc);
        ASSERT_EQ(LuaEval(L, "function Full() Throws() end"), "");
        EXPECT_EXIT(CLuaFunctionCall(L, "Full").Call(), ::testing::ExitedWithCode(4), "^not enough memory\n$");
    });
}

}  // namespace
