/*
 * The tests feed command lines to TDCommandLine and compare the rows it produces. Switches are
 * defined first, then Parse splits the line into tokens and turns them into rows of an id, an
 * optional value and an on/off state. Row 0 is the program, plain tokens have id 0 and unknown
 * switches have id -1. Rows are rendered as short strings so that a whole parse is compared at
 * once. The last test joins process arguments into one line and expects the parser to split it
 * into the same arguments.
 */
#include "foundation/program/command_line.h"

#include "platform/process/process_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected row; its fields match the arguments of Describe.
struct Row {
    int id;
    const char* value; // null: no value
    bool on;
};

// The program's own switches, plus a letter and a long switch that take values.
TDCommandLine ProgramParser() {
    // The arguments are the id, the letter, the long name and whether a value follows. A letter of
    // 0 means that the switch has a long name only.
    TDCommandLine parser;
    parser.AddSwitch(1, 'v', "velk", false);
    parser.AddSwitch(2, 0, "develop", false);
    parser.AddSwitch(3, 'o', "output", true);
    parser.AddSwitch(4, 'q', "quiet", false);
    return parser;
}

// A row reads as [3+ 'out'], or as [1-] when it is off and has no value. The quotes keep an empty
// value apart from a null one.
std::string Describe(int id, const char* value, bool on) {
    std::string text = "[" + std::to_string(id) + (on ? "+" : "-");
    if (value)
        text += std::string(" '") + value + "'";
    return text + "]";
}

std::string Describe(const TDCommandLine& parser) {
    std::string text;
    // GetOption returns null past the last row, and that ends the loop.
    for (size_t i = 0; const TDCommandLineOption* row = parser.GetOption(i); ++i)
        text += Describe(row->GetId(), row->GetValue(), row->IsOn());
    return text;
}

TEST(CommandLine, TokensBecomeRows) {
    struct Case {
        const char* line;
        std::vector<Row> rows; // after the program row
    };
    // After -- the tokens are plain rows until -+ makes switches count again; without a -- before
    // it, -+ is a plain token itself. In -ovq the letter o takes v as its value and q is read as
    // the next switch, while in -qo the value is the next token. An unknown long switch loses its
    // value (--unknown), but an unknown single letter keeps it (-z=1).
    const Case cases[] = {
        {"prog \"a b\" --velk -v- x",
         {{0, "a b", true}, {1, nullptr, true}, {1, nullptr, false}, {0, "x", true}}},
        {"prog --no-velk", {{1, nullptr, false}}},
        {"prog --nodevelop", {{2, nullptr, false}}},
        {"prog --novelk=3", {{1, "3", false}}},
        {"prog -- -v -+ -v", {{0, "-v", true}, {1, nullptr, true}}},
        {"prog -+ -", {{0, "-+", true}, {0, "-", true}}},
        {"prog \"it's\" 'say \"hi\"'", {{0, "it's", true}, {0, "say \"hi\"", true}}},
        {"prog\t  a\t\tb  ", {{0, "a", true}, {0, "b", true}}},
        {"prog \"open quote", {{0, "open quote", true}}},
        {"prog a\"b c\"d", {{0, "ab cd", true}}},
        // Long switches with values, unknown names.
        {"prog --output=file.pdf --output next", {{3, "file.pdf", true}, {3, "next", true}}},
        {"prog --velk=1 --unknown=5 --nothing",
         {{1, "1", true}, {-1, "--unknown", true}, {-1, "--nothing", true}}},
        {"prog --VELK", {{-1, "--VELK", true}}}, // names are case-sensitive
        // Single letters.
        {"prog -v+ -o out -o=x -z -z=1",
         {{1, nullptr, true},
          {3, "out", true},
          {3, "x", true},
          {-1, "-z", true},
          {-1, "-z=1", true}}},
        // Grouped letters: signs are consumed, a value letter takes the next character.
        {"prog -vq- -zv -ovq -qo last",
         {{1, nullptr, true},
          {4, nullptr, false},
          {-1, "-z", true},
          {1, nullptr, true},
          {3, "v", true},
          {4, nullptr, true},
          {4, nullptr, true},
          {3, "last", true}}},
        // A switch waiting for its value takes any next token.
        {"prog -o -v", {{3, "-v", true}}},
        {"prog --output", {{3, nullptr, true}}},
    };
    for (const Case& c : cases) {
        // A new parser for each line keeps a switch that still waits for its value, as in the last
        // row, away from the next case.
        TDCommandLine parser = ProgramParser();
        parser.Parse(c.line);
        std::string expected = Describe(0, "prog", true);
        for (const Row& row : c.rows)
            expected += Describe(row.id, row.value, row.on);
        EXPECT_EQ(Describe(parser), expected) << c.line;
    }
}

TEST(CommandLine, EmptyLinesAndLongTokens) {
    TDCommandLine parser = ProgramParser();
    // The cast gives the list one element type; a bare nullptr beside the string literals would
    // not compile.
    for (const char* line : {"", "   \t ", static_cast<const char*>(nullptr)}) {
        parser.Parse(line);
        // An empty line has no program row either, so row 0 cannot be taken for granted.
        EXPECT_EQ(parser.GetOption(0), nullptr);
        EXPECT_EQ(parser.GetOptionCount(), 0u);
    }
    // A token far beyond 1024 characters is kept whole.
    std::string path(5000, 'p');
    parser.Parse(("prog " + path + " --velk").c_str());
    ASSERT_EQ(parser.GetOptionCount(), 3u);
    EXPECT_EQ(parser.GetOption(1)->GetValue(), path);
    EXPECT_EQ(parser.GetOption(2)->GetId(), 1);

    // Each parse replaces the rows of the one before.
    parser.Parse("prog");
    EXPECT_EQ(parser.GetOptionCount(), 1u);
    EXPECT_STREQ(GetValue(parser.GetOption(0)), "prog");
    // The free functions GetId and GetValue accept the null row past the end and answer -1 and
    // null.
    EXPECT_EQ(GetId(parser.GetOption(1)), -1);
    EXPECT_EQ(GetValue(parser.GetOption(1)), nullptr);
}

TEST(CommandLine, DefinitionsAndDirectRows) {
    TDCommandLine parser = ProgramParser();
    // Ids below 1 are refused, because the rows use 0 for plain tokens and -1 for unknown
    // switches.
    EXPECT_FALSE(parser.AddSwitch(0, 'x', "x", false));
    EXPECT_FALSE(parser.AddSwitch(-3, 'x', "x", false));
    // The find functions return the position in order of definition, not the id: develop has id 2
    // but stands at position 1.
    EXPECT_EQ(parser.FindSwitchByName("develop"), 1);
    EXPECT_EQ(parser.FindSwitchByName("Develop"), -1);
    EXPECT_EQ(parser.FindSwitchByLetter('o'), 2);
    EXPECT_EQ(parser.FindSwitchByLetter('x'), -1);
    // Letter 0 must not find develop, which was defined with 0 for having no letter.
    EXPECT_EQ(parser.FindSwitchByLetter(0), -1);
    // AddOption takes a position as well. The row is added even when the call returns false:
    // positions 2, -2 and 9 give the ids 3, -1 and 10.
    EXPECT_TRUE(parser.AddOption(2, nullptr, true));
    EXPECT_FALSE(parser.AddOption(-2, "-?", true));
    EXPECT_FALSE(parser.AddOption(9, nullptr, true));
    EXPECT_EQ(parser.GetOption(0)->GetId(), 3);
    EXPECT_EQ(parser.GetOption(1)->GetId(), -1);
    EXPECT_EQ(parser.GetOption(2)->GetId(), 10);
    parser.SetLastOptionValue("v");
    EXPECT_STREQ(parser.GetOption(2)->GetValue(), "v");
}

// The process command line is joined from the arguments so that the parser splits it back.
TEST(CommandLine, TheJoinedProcessArgumentsSplitBack) {
    // The arguments mix blanks, a tab and both kinds of quotes. The last two hold both kinds at
    // once, so wrapping them in a single pair of quotes is not enough.
    const std::vector<std::string> arguments = {
        "/opt/ptl/ptl", "my file.lqc", "it's", "say \"hi\"", "Bob's \"best\" 'one'.lqc",
        "tab\there",    "a\"'\"'b"};
    TDCommandLine parser;
    parser.Parse(platform::JoinCommandLine(arguments).c_str());
    std::vector<std::string> split;
    for (size_t i = 0; const TDCommandLineOption* row = parser.GetOption(i); ++i)
        split.push_back(row->GetValue());
    EXPECT_EQ(split, arguments);
}

} // namespace
