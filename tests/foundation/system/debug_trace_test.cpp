/*
 * Checks how a trace line is put together and when it reaches standard error. Line formats text in
 * this process, while the death tests call TraceMessage in child processes and compare what each
 * child printed.
 */
#include "foundation/system/debug_trace.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Passes its variable arguments on as the va_list that FormatTraceLine takes; the text is built
// before va_end, after which args may not be used.
std::string Line(const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTraceLine(file, line, format, args);
    va_end(args);
    return text;
}

TEST(DebugTrace, LineNamesTheSourceAfterItsLastSeparator) {
    EXPECT_EQ(Line("a\\b\\d\\c", 12, "x"), "c(12): x");
    EXPECT_EQ(Line("/src/editors/ptl_edit_marking.cpp", 7, "%s", "DRAG_NO"),
              "ptl_edit_marking.cpp(7): DRAG_NO");
    EXPECT_EQ(Line("plain.cpp", -1, "n=%d", 3), "plain.cpp(-1): n=3");
    EXPECT_EQ(Line(nullptr, 4, nullptr), "(4): "); // null arguments never fault
}

// The switch is read once a process, so each case runs in a fresh one.
TEST(DebugTraceDeathTest, LinesGoToStandardErrorOnlyWhenTracingIsOn) {
    // This style runs the test program anew for the child, where a plain fork would inherit a
    // switch already read here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PTL_TRACE", "1", 1);
            TraceMessage("src\\editors\\ptl_edit_marking.cpp", 12, "%s", "DRAG_YES");
            std::fputs("end", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^ptl_edit_marking\\.cpp\\(12\\): DRAG_YES\nend$");
    EXPECT_EXIT(
        {
            unsetenv("PTL_TRACE");
            TraceMessage("c.cpp", 12, "%s", "DRAG_YES");
            std::fputs("end", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^end$");
}

TEST(DebugTrace, OverlongMessagesAreCutNotOverrun) {
    std::string longText(5000, 'm');
    std::string line = Line("f", 1, "%s", longText.c_str());
    // The limit of 1023 leaves out the prefix: "f(1): " adds 6, so the line has 1029 characters.
    EXPECT_EQ(line.size(), std::string("f(1): ").size() + 1023);
}

} // namespace
