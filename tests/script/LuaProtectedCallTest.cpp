/*
 * Checks that the host runs a screen's coroutines and protected calls exactly as the stock lua5.1
 * interpreter does. Each test adds an "Update" body to the shared probe helpers and runs the whole
 * script twice: once through a lua5.1 child process and once through the fixture's RunMain. Both
 * outputs are split into lines and compared one line at a time. The helpers define empty Init and
 * Render functions so the script loads as a screen. lua5.1 must be on the PATH; without it the
 * stock output is empty and every test stops at the emptiness check.
 */
#include "script/LuaProtectedCall.h"

#include "tests/support/HostFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Helpers of the probes: a call's outcome with its positions counted and
// stripped, how deep a step nests until a call fails, and the calls and
// returns a hook sees while a function runs.
const char kProbeHelpers[] = R"(
function Init() end
function Render() end

local function Outcome(ok, e)
  local message, positions = string.gsub(tostring(e), '%[string "[^"]*"%]:%d+: ', "")
  return tostring(ok) .. " " .. positions .. " " .. message
end

local function Deepest(name, step)
  local depth = 0
  local function nest(n)
    depth = n
    return step(nest, n + 1)
  end
  local outcome = Outcome(pcall(nest, 1))
  print(name, depth, outcome)
end

local function Hooked(name, f)
  local seen = {}
  debug.sethook(function(event)
    local info = debug.getinfo(2, "nS")
    seen[#seen + 1] = event .. " " .. info.what .. " " .. tostring(info.name)
  end, "cr")
  f()
  debug.sethook()
  print(name, #seen, table.concat(seen, ", "))
end
)";

// std::getline splits on '\n' and makes no empty last line after a trailing newline, so both
// "a\nb\n" and "a\nb" give two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each embedded single quote becomes '\'', which closes the quoted span, adds an escaped quote and
// reopens the span. For example, it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What Debian's lua5.1 prints for the script: loaded under the screen's chunk
// name and run as the host runs a screen, so that positions match and "Update"
// starts as deep in native calls (the interpreter's own protected call and
// the one of the chunk, against the host's and its call of the function).
std::string StockOutput(const std::string& script) {
    TempFolder folder;
    folder.Write("main.lua", script);
    // The escapes pass through C++, then the shell's single quotes, then a Lua string literal, so
    // the chunk is named scripts\main.lua. After loading, the command calls Init and then
    // Update(0), as a screen is run. Redirecting stderr to stdout puts Lua's own error messages
    // into the compared output.
    const std::string command =
        "lua5.1 -e 'assert(loadstring(io.read(\"*a\"), \"scripts\\\\main.lua\"))() Init() Update(0)' < " +
        ShellQuoted(folder / "main.lua") + " 2>&1";
    std::string output;
    // If popen fails, the output stays empty and ExpectAsStockLua's emptiness assertion reports
    // it.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // The loop reads until fread returns 0, at end of file or on error, and appends exactly n
        // bytes per chunk.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// A screen's script runs coroutines and protected calls exactly as stock Lua
// does: both run the same "Update" and print the same lines.
class LuaProtectedCallTest : public HostFixture {
protected:
    void ExpectAsStockLua(const std::string& update) {
        const std::string script = std::string(kProbeHelpers) + "function Update()\n" + update + "\nend\n";
        const std::vector<std::string> stock = Lines(StockOutput(script));
        const std::vector<std::string> screen = Lines(RunMain(script));
        // This check comes first so that a missing interpreter cannot pass by matching an equally
        // empty screen output.
        ASSERT_FALSE(stock.empty()) << "lua5.1 printed nothing";
        // ASSERT_EQ stops the test on a size mismatch, so the loop below never indexes past the
        // end of screen.
        ASSERT_EQ(screen.size(), stock.size());
        for (size_t i = 0; i < stock.size(); ++i) EXPECT_EQ(screen[i], stock[i]);
    }
};

// Each Deepest probe nests one kind of call until the nesting fails. The sieve adds one wrapped
// coroutine per prime found below 500. The depths, the prime count and the error text with
// positions stripped must all match stock Lua.
TEST_F(LuaProtectedCallTest, NestedCallsReachTheDepthOfStockLua) {
    ExpectAsStockLua(R"(
  Deepest("wrap", function(f, n) return coroutine.wrap(f)(n) end)
  Deepest("resume", function(f, n) return select(2, coroutine.resume(coroutine.create(f), n)) end)
  Deepest("pcall", function(f, n) return select(2, pcall(f, n)) end)
  Deepest("xpcall", function(f, n) return select(2, xpcall(function() return f(n) end, function(m) return m end)) end)
  Deepest("wrap in pcall", function(f, n) return select(2, pcall(coroutine.wrap(f), n)) end)

  -- The prime sieve of generators: each prime found adds a filter to the chain.
  local function gen(n)
    return coroutine.wrap(function() for i = 2, n do coroutine.yield(i) end end)
  end
  local function filter(p, g)
    return coroutine.wrap(function()
      while true do
        local n = g()
        if n == nil then return end
        if n % p ~= 0 then coroutine.yield(n) end
      end
    end)
  end
  local primes = 0
  local outcome = Outcome(pcall(function()
    local x = gen(500)
    while true do
      local n = x()
      if n == nil then break end
      primes = primes + 1
      x = filter(n, x)
    end
  end))
  print("sieve", primes, outcome)
)");
}

// The hook records each call and return event with the what and name that debug.getinfo reports at
// level 2, so native frames must look as they do in stock Lua. The final loop also compares the
// upvalue count, the first upvalue and the environment of each function.
TEST_F(LuaProtectedCallTest, HooksUpvaluesAndEnvironmentsAreThoseOfStockLua) {
    ExpectAsStockLua(R"(
  Hooked("resume", function()
    local co = coroutine.create(function(a) return coroutine.yield(a) end)
    coroutine.resume(co, 1)
    coroutine.resume(co, 2)
    coroutine.resume(co)
  end)
  Hooked("wrap", function()
    local gen = coroutine.wrap(function() coroutine.yield(1) end)
    gen()
    gen()
    pcall(gen)
  end)
  Hooked("wrap error", function() pcall(coroutine.wrap(function() error("x") end)) end)
  coroutine.wrap(function()
    Hooked("inside", function() coroutine.wrap(function() end)() end)
  end)()
  Hooked("pcall", function()
    pcall(error, "x")
    xpcall(error, function(m) return m end)
  end)

  local functions = {
    pcall = pcall, xpcall = xpcall, resume = coroutine.resume, wrap = coroutine.wrap,
    wrapped = coroutine.wrap(function() end),
  }
  for _, name in ipairs({"pcall", "xpcall", "resume", "wrap", "wrapped"}) do
    local f = functions[name]
    print(name, debug.getinfo(f, "u").nups, select("#", debug.getupvalue(f, 1)), getfenv(f) == _G)
  end
)");
}

// This covers resuming a running or a normal coroutine, yielding across pcall inside a wrapped
// function, calling a dead wrapped function, and raising a non-string error. Each count loop
// passes 1, 2, 3 plus n-3 unpacked values, so the totals are 7999 and 8000 arguments.
TEST_F(LuaProtectedCallTest, ResumeFailsAsInStockLua) {
    ExpectAsStockLua(R"(
  local running
  running = coroutine.create(function() return coroutine.resume(running) end)
  print(coroutine.resume(running))
  local a, b
  a = coroutine.create(function() return coroutine.resume(b) end)
  b = coroutine.create(function() return coroutine.resume(a) end)
  print(coroutine.resume(a))
  print(pcall(coroutine.wrap(function() return pcall(coroutine.yield, 1) end)))
  local dead = coroutine.wrap(function() end)
  dead()
  print(pcall(dead))
  print(pcall(function() return dead() end))
  print(pcall(coroutine.wrap(function() error(7) end)))

  -- Around the most values a native call may take or give.
  local many = {}
  for i = 1, 8000 do many[i] = i end
  local function count(...) return select("#", ...) end
  local function first(...) local v = {...} return select("#", ...), v[1], v[2], v[3] end
  for _, n in ipairs({7999, 8000}) do
    print(n, pcall(coroutine.resume, coroutine.create(count), 1, 2, 3, unpack(many, 1, n - 3)))
    print(n, pcall(coroutine.wrap(count), 1, 2, 3, unpack(many, 1, n - 3)))
  end
  for _, n in ipairs({7998, 7999}) do
    local co = coroutine.create(function() return 1, 2, unpack(many, 1, n - 2) end)
    print(n, first(pcall(coroutine.resume, co)))
  end
)");
}

}  // namespace
