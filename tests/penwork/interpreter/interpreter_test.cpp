/*
 * Runs whole programs to check control flow, error handlers and the limits that end a run. Most
 * tests pass text to Run and compare its result code, then look at variables or settings through
 * expressions. Two call the static checks for access modes and assignment lines directly, and one
 * steps through a program with its own ExecutionContext. Later runs on the same rig show which
 * counts and budgets start afresh.
 */
#include "interpreter_rig.h"

#include <gtest/gtest.h>

using namespace penwork;

TEST(Interpreter, ProgramsAndResults) {
    struct Case {
        const char* program;
        uint16_t result;
        const char* check; // an expression that must be 1 afterwards, or null
    };
    // A skipped branch must step over complete inner blocks: in the sixth row the inner IF and
    // WHILE are passed by, the ELSE belongs to the outer IF, and A becomes 4. With ERR %A set,
    // TH50 jumps to the label, leaves 261 in ERR and skips A=1. A bare ERR clears the stored code
    // and also removes the handler, so the SC10 after it ends the run. A variable argument needs a
    // space, which is why TH H works and THH does not.
    const Case cases[] = {
        {"P\nBX10Y10\nE\n", 0, "BX EQ 10 AND BY EQ 10"},
        {"\n\nP\n\n\nE\n", 0, nullptr},
        {"IF 0\nA=1\nELSE\nA=2\nFI\nE\n", 0, "A EQ 2"},
        {"IF 1\nA=1\nELSE\nA=2\nFI\nE\n", 0, "A EQ 1"},
        {"IF 1\nIF 0\nA=1\nELSE\nA=3\nFI\nELSE\nA=2\nFI\nE\n", 0, "A EQ 3"},
        {"IF 0\nIF 1\nA=1\nFI\nWHILE 1\nWEND\nELSE\nA=4\nFI\nE\n", 0, "A EQ 4"},
        {"A=0\nWHILE A LT 5\nA=A+1\nWEND\nE\n", 0, "A EQ 5"},
        {"A=7\nWHILE 0\nA=1\nWEND\nE\n", 0, "A EQ 7"},
        {"A=0\nB=0\nWHILE A LT 3\nA=A+1\nC=0\nWHILE C LT 2\nC=C+1\nB=B+1\nWEND\nWEND\nE\n", 0,
         "B EQ 6"},
        {"A=1\nGOTO %SKIP\nA=2\n%SKIP\nE\n", 0, "A EQ 1"},
        {"A=0\n%LOOP\nA=A+1\nIF A LT 3\nGOTO %LOOP\nFI\nE\n", 0, "A EQ 3"},
        {"GOTO %NOWHERE\nE\n", kResultSyntax, nullptr},
        {"GOTO %AB\n%ABC\nE\n%AB\nE\n", kResultSyntax, nullptr},
        {"ERR %A\nTH50\nA=1\n%A\nB=ERR\nE\n", 0, "B EQ 261 AND NOT EXIST(A)"},
        {"ERR %A\nQQ\nTH0.1\n%A\nERR\nB=ERR\nE\n", 0, "B EQ 0"},
        {"ERR %H\nSC10\n%H\nE\n", 0, "ERR EQ 259"},
        {"ERR %H\nERR\nSC10\n%H\nE\n", kResultBadParameter, nullptr},
        {"QQ5\nE\n", 0, nullptr},
        {"TH50\nE\n", kResultBadTextHeight, nullptr},
        {"TH0.1\nE\n", kResultBadTextHeight, nullptr},
        {"RT90\nTH40\nE\n", 0, "TH EQ 40"},
        {"SC\nE\n", 0, "SC EQ 1"},
        {"SCE\nE\n", kResultSyntax, nullptr},
        {"H=5\nTH H\nE\n", 0, "TH EQ 5"},
        {"H=5\nTHH\nE\n", kResultSyntax, nullptr},
        {"IF 1\nE\n", kResultBlockNotClosed, nullptr},
        {"WEND\nE\n", kResultMisplacedWend, nullptr},
        {"ELSE\nE\n", kResultMisplacedElse, nullptr},
        {"FI\nE\n", kResultMisplacedFi, nullptr},
        {"IF 0\nA=1\nE\n", kResultSyntax, nullptr},
        {"WHILE 1\nFI\nE\n", kResultMisplacedFi, nullptr},
        {"IF 0\nWEND\nFI\nE\n", kResultSyntax, nullptr},
        {"AS FONT\nE\n", kResultIncompatible, nullptr},
        {"J1234\nE\n", kResultNoFontMemory, nullptr},
        {"G100\nE\n", kResultNoFontMemory, nullptr},
        {"IN5\nE\n", kResultNoFontMemory, nullptr},
        {"IN1000\nE\n", kResultBadParameter, nullptr},
        {"P3\nSX1\nA=NOVAR\nE\n", kResultUnknownVariable, nullptr},
        {"P", kResultSyntax, nullptr},
        {"A=1", kResultSyntax, nullptr},
        {"  A = 2 + 1\nE\n", 0, "A EQ 3"},
        {"A=\nE\n", kResultSyntax, nullptr},
        {"A=1 2\nE\n", kResultSyntax, nullptr},
        {"SIN=1\nE\n", kResultSyntax, nullptr},
        {"E\nA=1\n", 0, "NOT EXIST(A)"},
    };
    for (const Case& c : cases) {
        InterpreterRig rig;
        EXPECT_EQ(rig.Run(c.program), c.result) << c.program;
        // Rows without a check are about the result code alone.
        if (c.check) {
            int status = 0;
            EXPECT_EQ(rig.Eval(c.check, &status), 1) << c.program << " / " << c.check;
        }
    }
}

TEST(Interpreter, NestingLimit) {
    std::string deep, close;
    // The opening and closing parts are built together so that they balance. Eighteen blocks plus
    // one more make 19 and still run; the twentieth open block gives kResultTooManyBlocks.
    for (int i = 0; i < 18; ++i)
        deep += "IF 1\n", close += "FI\n";
    InterpreterRig rig;
    EXPECT_EQ(rig.Run(deep + "A=1\n" + close + "E\n"), 0);
    // The assignment sits in the innermost block, so this value shows that all 18 conditions were
    // entered.
    EXPECT_EQ(rig.Number("A"), 1);
    EXPECT_EQ(rig.Run(deep + "IF 1\nFI\n" + close + "E\n"), 0);
    EXPECT_EQ(rig.Run(deep + "IF 1\nIF 1\nFI\nFI\n" + close + "E\n"), kResultTooManyBlocks);
}

TEST(Interpreter, UnknownLinesAreCountedUpToAHundred) {
    std::string ninetyNine;
    for (int i = 0; i < 99; ++i)
        ninetyNine += "QQ5\n";
    InterpreterRig rig;
    EXPECT_EQ(rig.Run(ninetyNine + "E\n"), 0);
    // The hundredth unknown line in a row ends the run.
    EXPECT_EQ(rig.Run(ninetyNine + "QQ5\nE\n"), kResultUnknownCommand);
    // A known command starts the count again: 198 unknown lines pass because P stands between the
    // two groups of 99.
    EXPECT_EQ(rig.Run(ninetyNine + "P\n" + ninetyNine + "E\n"), 0);
    // One letter and a line end is skipped without counting.
    std::string letters;
    for (int i = 0; i < 150; ++i)
        letters += "Q\n";
    EXPECT_EQ(rig.Run(letters + "E\n"), 0);
    // No line end within 400 characters.
    EXPECT_EQ(rig.Run("QQ" + std::string(500, 'x') + "\nE\n"), kResultUnknownCommand);
}

TEST(Interpreter, AccessModes) {
    struct Case {
        uint16_t code;
        uint16_t mode;
        bool allowed;
    };
    // The answer depends on the pair of code and mode: kCodeB is open in kModeFont but closed in
    // kModeSetHeader, and kCodeIR is the reverse. The check is static, so no interpreter has to be
    // set up.
    const Case cases[] = {
        {kCodeB, kModeAll, true},
        {kCodeB, kModeFont, true},
        {kCodeB, kModeSetHeader, false},
        {kCodeIR, kModeSetHeader, true},
        {kCodeIR, kModeFont, false},
        {kCodeNC, kModeBlockHeader, true},
        {kCodeNC, kModeSetHeader, false},
        {kCodeIK, kModeBlockHeader, true},
        {kCodeIF, kModeFont, true},
        {kCodeIF, kModeBlockHeader, false},
        {kCodeAssign, kModeFont, true},
        {kCodeAssign, kModeSetHeader, false},
        {kCodeE, kModeSetHeader, true},
        {kCodeCT, kModeFont, true},
        {kCodeWRITE, kModeFont, true},
        {kCodeIW, kModeBlockHeader, true},
        {113, kModeAll, true},
        {114, kModeAll, true},
        {kCodeB, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interpreter::IsCommandAllowed(c.code, c.mode, 3), c.allowed)
            << c.code << " mode " << c.mode;
    // The third argument counts as well: the same code and mode are accepted with 3 and refused
    // with 2.
    EXPECT_FALSE(Interpreter::IsCommandAllowed(kCodeB, kModeFont, 2));
}

TEST(Interpreter, AssignmentLines) {
    struct Case {
        const char* line;
        bool assignment;
    };
    // Spaces before the name and around the equals sign are allowed, lower-case names are not. A
    // comparison with EQ is no assignment, and an empty range must give false.
    const Case cases[] = {
        {"A=1\r", true},  {"  AB1 = 2\r", true},  {"&S=\"x\"\r", true}, {"TH5\r", false},
        {"a=1\r", false}, {"IF A EQ 1\r", false}, {"A\r", false},       {"", false}};
    for (const Case& c : cases) {
        const char* p = c.line;
        EXPECT_EQ(Interpreter::IsAssignmentLine(p, p + strlen(p)), c.assignment) << c.line;
    }
}

TEST(Interpreter, SingleStepAndCheckOnlyRuns) {
    InterpreterRig rig;
    std::string text = InterpreterRig::Program("A=5\nTH7\nE\n");
    ExecutionContext c;
    CommandArgs args;
    // The context holds bare pointers into text, so the string has to stay alive and unchanged
    // while the context is used. Running starts at nextCommand, and memoryEnd lies one past the
    // last character.
    c.memoryBase = c.programStart = c.nextCommand = text.data();
    c.memoryEnd = text.data() + text.size();
    c.args = &args;
    // Single step returns after one command, and check only decodes it into code and args without
    // carrying it out.
    c.flags = kRunCheckOnly | kRunSingleStep;
    EXPECT_EQ(rig.interpreter.ExecuteCommands(c), 0);
    EXPECT_EQ(c.code, kCodeAssign);
    // The same context goes in again: nextCommand has moved past the assignment, so this call
    // decodes TH7.
    EXPECT_EQ(rig.interpreter.ExecuteCommands(c), 0);
    EXPECT_EQ(c.code, kCodeTH);
    EXPECT_EQ(args.x, 7);
    EXPECT_EQ(rig.interpreter.text.height, 3.5); // decoded, not executed
    // Find gives -1 for a missing name, so the checked assignment has not created A.
    EXPECT_EQ(rig.interpreter.variables.Find("A"), -1);
}

TEST(Interpreter, LinesRunAgainKeepTheirMeaning) {
    struct Case {
        const char* program;
        const char* check;
    };
    // The loop results, traced: SX A moves by 1 + 2 + 3 = 6 before A reaches 4, and three moves of
    // 1.5 make 4.5. TH40 fails in the first pass, before RT90 has run, so the handler finds A at 1
    // and the height still at 3.5. The two random values 41 and 18467 combine to 41 * 100000 +
    // 18467 = 4118467.
    const Case cases[] = {
        // A line with a variable argument is evaluated on every pass.
        {"A=1\nWHILE A LT 4\nSX A\nA=A+1\nWEND\nE\n", "BX EQ 6"},
        // A constant line runs as often as the loop.
        {"A=0\nWHILE A LT 3\nSX1.5\nA=A+1\nWEND\nE\n", "BX EQ 4.5"},
        // The height's range follows the rotation of each pass.
        {"ERR %X\nA=0\nWHILE A LT 2\nA=A+1\nTH40\nRT90\nWEND\n%X\nB=A\nE\n",
         "B EQ 1 AND TH EQ 3.5"},
        // The random generator is drawn from on every pass.
        {"RND 1\nA=0\nS=0\nWHILE A LT 2\nS=S*100000+RND(32767)\nA=A+1\nWEND\nE\n", "S EQ 4118467"},
    };
    for (const Case& c : cases) {
        InterpreterRig rig;
        EXPECT_EQ(rig.Run(c.program), 0) << c.program;
        EXPECT_EQ(rig.Eval(c.check), 1) << c.program << " / " << c.check;
    }
}

// An error handler that jumps back over drawing commands: the run's work is bounded, not only its
// jumps, and ends with result 256.
TEST(Interpreter, ARunThatJumpsBackOverDrawingEndsWithinItsStepBudget) {
    // The label %NOWHERE does not exist, so the GOTO fails and the handler jumps back to %X, which
    // draws the circle again and fails again. Nothing in the program ends this loop; only the step
    // budget does.
    const char* const programs[] = {
        "ERR %X\n%X\nLA2\nLS0.01\nBX100Y100\nP3\nCCX50\nCR\nP\nGOTO %NOWHERE\nE\n",
        "ERR %X\n%X\nSC2\nBX100Y100\nP3\nCCX50\nCR\nP\nGOTO %NOWHERE\nE\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        InterpreterRig rig;
        EXPECT_EQ(rig.Run(program), kResultUnknownCommand);
        // A stroke is written as at most two numbers of the output range.
        EXPECT_LT(rig.Take().size(), Interpreter::kMaxRunSteps * 24);
        // The next run has its budget again.
        EXPECT_EQ(rig.Run("BX10Y10\nP3\nBX20Y10\nP\nE\n"), 0);
        // The line to 20,10 mm must arrive as 2000,1000 in output units, which shows that drawing
        // works again after the run that was cut short.
        std::string next = rig.Take();
        EXPECT_NE(next.find("PA2000,1000;"), std::string::npos) << next;
    }
}
