/*
 * Tests that a fatal script error prints its text on standard error and ends the process at once
 * with the given status, passes the full text to an optional report log that may throw, and
 * converts dialog text from the locale's bytes to UTF-8. Debug output is checked to reach standard
 * error alone.
 */
#include "os/DebugOutput.h"
#include "os/FatalError.h"

#include "tests/support/CapturedOutput.h"
#include "tests/support/ScopedUserLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unistd.h>

using ::testing::AllOf;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

void ReportAtExit() { std::fputs("atexit ran\n", stderr); }

void LogToStandardError(const std::string& text) { std::fprintf(stderr, "logged: %s|\n", text.c_str()); }
void LogThatThrows(const std::string&) { throw std::bad_alloc(); }

struct FatalErrorTest : ::testing::Test {
    void SetUp() override { setenv("BRINDLEWICK_NO_DIALOG", "1", 1); }
    // Clears the log hook so one test's log cannot reach the next test's reports.
    void TearDown() override { os::SetFatalReportLog(nullptr); }
};

}  // namespace

// Nothing of the host may run after the report: no atexit handler, no destructor.
TEST_F(FatalErrorTest, ReportsOnStandardErrorAndExitsAtOnce) {
    // EXPECT_EXIT runs the block in a child process, so the atexit handler registered there shows
    // whether exiting skips such handlers.
    EXPECT_EXIT(
        {
            std::atexit(ReportAtExit);
            os::FatalScriptError("the text", 2);
        },
        ExitedWithCode(2), AllOf(HasSubstr("the text\n"), Not(HasSubstr("atexit ran"))));
    EXPECT_EXIT(os::FatalScriptError("out of memory", 4), ExitedWithCode(4), "out of memory");
}

// The log gets the whole report; a log that fails stops nothing.
TEST_F(FatalErrorTest, TheReportLogGetsTheWholeTextAndMayFail) {
    os::SetFatalReportLog(LogToStandardError);
    // The anchors show the report comes first, then the log's line; the "|" the log appends is
    // escaped as "\\|".
    EXPECT_EXIT(os::FatalScriptError("first line\nsecond line", 2), ExitedWithCode(2),
                "^first line\nsecond line\nlogged: first line\nsecond line\\|\n$");
    os::SetFatalReportLog(LogThatThrows);
    // The throwing log adds no text, and the exit status stays 4.
    EXPECT_EXIT(os::FatalScriptError("not enough memory", 4), ExitedWithCode(4), "^not enough memory\n$");
}

// The window system takes UTF-8; the terminal is in the locale.
TEST_F(FatalErrorTest, TheBoxTakesUtf8AndStandardErrorTheLocalesBytes) {
    ScopedUserLocale locale;
    if (!UseLatin1(locale)) GTEST_SKIP() << "no ISO-8859-1 locale is installed (see locale -a)";
    // Each Latin-1 byte above 0x7f becomes two UTF-8 bytes, e.g. 0xe9 to c3 a9 and 0xab to c2 ab.
    EXPECT_EQ(os::DialogText("caf\xe9 \xabok\xbb"), "caf\xc3\xa9 \xc2\xabok\xc2\xbb");
    EXPECT_EXIT(os::FatalScriptError("caf\xe9", 2), ExitedWithCode(2), HasSubstr("caf\xe9\n"));
}

TEST(DebugOutputTest, GoesToStandardErrorOnly) {
    CapturedOutput captured(STDOUT_FILENO);
    CapturedOutput capturedErrors(STDERR_FILENO);
    os::DebugOutput("debug line");
    os::DebugOutput("\n");
    // A null pointer writes nothing; the expected text shows the "\n" call adds just that newline.
    os::DebugOutput(nullptr);
    std::string err = capturedErrors.Take();
    std::string out = captured.Take();
    EXPECT_EQ(err, "debug line\n");
    EXPECT_EQ(out, "");
}
