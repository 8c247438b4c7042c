/*
 * Checks how a trace line is put together: the bare file name, the line number in brackets, then
 * the formatted message.
 */
#include "foundation/debug_trace.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// FormatTraceLine() takes a va_list, so this variadic wrapper opens and closes one around it.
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
}

TEST(DebugTrace, OverlongMessagesAreCutNotOverrun) {
    std::string longText(5000, 'm');
    std::string line = Line("f", 1, "%s", longText.c_str());
    // The limit of 1023 characters applies to the message alone; the prefix of 6 comes on top,
    // 1029 in all.
    EXPECT_EQ(line.size(), std::string("f(1): ").size() + 1023);
}

} // namespace
