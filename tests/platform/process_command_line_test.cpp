/*
 * Checks the joining of arguments into a command line, here with UTF-8 input turned into
 * Windows-1252, and the command line of the running test program.
 */
#include "platform/process_command_line.h"

#include <gtest/gtest.h>

TEST(ProcessCommandLine, ArgumentsAreJoinedSoThatTheParserSplitsThemBack) {
    // In the conversion case the bytes C3 BC become FC and C3 9F become DF. The literals are split
    // before "e" because it is a hex digit and would otherwise be taken into the escape.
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
        {{"ptl", "Gr\xC3\xBC\xC3\x9F"
                 "e"},
         "ptl Gr\xFC\xDF"
         "e"}, // UTF-8 to Windows-1252
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::JoinCommandLine(c.arguments), c.line);
}

TEST(ProcessCommandLine, StartsWithTheProgramPath) {
    const std::vector<std::string> arguments = platform::ProcessArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find("platform_tests"), std::string::npos);
    EXPECT_EQ(platform::GetCommandLineA().rfind(arguments[0], 0), 0u);
}
