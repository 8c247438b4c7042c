/*
 * Checks how arguments become one command line and that the running process reports its own.
 * Joining is compared with exact strings, covering blanks, both kinds of quotes, an empty argument
 * and an empty list.
 */
#include "platform/process/process_command_line.h"

#include <gtest/gtest.h>

TEST(ProcessCommandLine, ArgumentsAreJoinedSoThatTheParserSplitsThemBack) {
    // An argument with both kinds of quotes is built from adjoining quoted pieces. Bob's
    // "best".lqc becomes 'Bob', then "'s " in double quotes, then '"best".lqc', with no blank
    // between them, so they read as one argument.
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"/opt/ptl/ptl", "--velk", "a.lqc"}, "/opt/ptl/ptl --velk a.lqc"},
        {{"ptl", "my file.lqc", "tab\there"}, "ptl \"my file.lqc\" \"tab\there\""},
        {{"ptl", "say \"hi\""}, "ptl 'say \"hi\"'"},
        {{"ptl", "it's"}, "ptl \"it's\""},
        {{"ptl", "Bob's \"best\".lqc"}, "ptl 'Bob'\"'s \"'\"best\".lqc'"},
        {{"ptl", ""}, "ptl \"\""},
        // File names stay the file system's bytes: UTF-8 beyond Windows-1252, and bytes that
        // are no UTF-8 at all.
        {{"ptl", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.lqc"},
         "ptl \xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.lqc"},
        {{"ptl", "Gr\xFC\xDF"
                 "e"},
         "ptl Gr\xFC\xDF"
         "e"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::JoinCommandLine(c.arguments), c.line);
}

TEST(ProcessCommandLine, StartsWithTheProgramPath) {
    const std::vector<std::string> arguments = platform::ProcessArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find("platform_tests"), std::string::npos);
    // rfind() with position 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(platform::GetCommandLineA().rfind(arguments[0], 0), 0u);
}
