/*
 * Checks how the interpreter evaluates numeric and string expressions, from operators and
 * functions to number formats, random numbers and refused input. Numeric cases go straight to Eval
 * or EvaluateNumber, which report a parse status. String cases run as assignments in a small
 * program, whose result code is checked before the variable is read back. A new rig for each table
 * row keeps variables and settings from leaking into the next one.
 */
#include "interpreter_rig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace penwork;

TEST(ExpressionEvaluator, ValuesAndPrecedence) {
    struct Case {
        const char* expression;
        double value;
    };
    // Equal operators group from the left: 10-4-3 is 6-3 = 3 and 8/4/2 is 2/2 = 1. Logic gives 0
    // or 1, so 2 AND 5 is 1. Angles are in degrees, INT rounds down (-2.5 becomes -3), and SRCH
    // counts from 0, which puts CD at 2 in ABCDEF. A doubled quote inside a string counts as one
    // character. STON with %u keeps 16 bits, so 70000 becomes 4464. Setting names such as TA and
    // LDR yield the defaults of a fresh interpreter.
    const Case cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"-2*3", -6},
        {"10-4-3", 3},
        {"8/4/2", 1},
        {"1 OR 0", 1},
        {"0 OR 0", 0},
        {"0 AND 5", 0},
        {"2 AND 5", 1},
        {"NOT 3 EQ 3", 0},
        {"NOT 0", 1},
        {"3 GT 2", 1},
        {"3 LE 2", 0},
        {"2 NE 2", 0},
        {"1+1 EQ 2", 1},
        {"SIN(90)", 1},
        {"COS(0)", 1},
        {"ATAN(1)", 0},
        {"ACOS(0)", 90},
        {"ASIN(1)", 90},
        {"SIGN(0)", 1},
        {"SIGN(-0.1)", -1},
        {"INT(-2.5)", -3},
        {"INT(2.9)", 2},
        {"ABS(-4)", 4},
        {"SQRT(16)", 4},
        {"POW(2,10)", 1024},
        {"MAX(2,7)", 7},
        {"MIN(2,7)", 2},
        {"LOG10(1000)", 3},
        {"EXP(0)", 1},
        {"LOG(1)", 0},
        {".5", 0.5},
        {"5.", 5},
        {"123456789.123456789", 123456789.123456789},
        {"+4", 4},
        {"- 4", -4},
        {"PI", kPi},
        {"LANG", 1},
        {"ESC", 0},
        {"ISMEM(1,2)", 0},
        {"FNXT(1,2,3,\"A\")", 0},
        {"SLEN(\"ABC\")", 3},
        {"SLEN(\"A\"\"B\")", 3},
        {"SCOMP(\"A\",\"B\")", -1},
        {"SCOMP(\"B\",\"A\")", 1},
        {"SCOMP(\"A\",\"A\")", 0},
        {"SRCH(\"ABCDEF\",\"CD\")", 2},
        {"STON(\"42\",\"%d\")", 42},
        {"STON(\"ff\",\"%x\")", 255},
        {"STON(\"17\",\"%o\")", 15},
        {"STON(\"70000\",\"%u\")", 70000 - 65536},
        {"STON(\"2.5\",\"%f\")", 2.5},
        {"STON(\"A\",\"%c\")", 65},
        {"th", 3.5},
        {"TW", 1},
        {"SC", 1},
        {"RT", 0},
        {"TA", 90},
        {"BN", 1},
        {"SP", 1},
        {"CP", 0},
        {"UL", 0},
        {"LA", 1},
        {"LDA", 5.6},
        {"LDR", 1.6},
        {"LS", 1},
        {"LW", 1},
        {"ERR", 0},
        {"NCASS", 0},
        {"SYVER", 0},
        {"TPLEN", 0},
    };
    for (const Case& c : cases) {
        InterpreterRig rig;
        int status = 0;
        double v = rig.Eval(c.expression, &status);
        EXPECT_EQ(status, 0) << c.expression;
        EXPECT_NEAR(v, c.value, 1e-9) << c.expression;
    }
    // STON answers with infinity, not with an error, when the text does not convert as a whole: 4x
    // is refused although it begins with a digit.
    InterpreterRig rig;
    EXPECT_TRUE(std::isinf(rig.Eval("HUGE")));
    EXPECT_TRUE(std::isinf(rig.Eval("STON(\"4x\",\"%d\")")));
    EXPECT_TRUE(std::isinf(rig.Eval("STON(\"x\",\"%f\")")));
}

TEST(ExpressionEvaluator, Errors) {
    struct Case {
        const char* expression;
        int status;
    };
    // The rows sit next to what is still accepted. Ten digits before or after the point fail,
    // while ValuesAndPrecedence passes nine on both sides. Three nested MAX calls pass and a
    // fourth fails. NOVAR, with five letters, is a possible name and so merely unknown, but the
    // six letters of ABCDEF are a syntax error.
    const Case cases[] = {
        {"1234567890", kParseSyntax},
        {"1.1234567890", kParseSyntax},
        {"ABCDEF", kParseSyntax},
        {"(1+2", kParseSyntax},
        {"SIN 90", kParseSyntax},
        {"POW(1)", kParseSyntax},
        {"2 # 3", kParseSyntax},
        {"\"ABC\"", kParseSyntax},
        {"&S", kParseSyntax},
        {"SCUT(\"A\",0,1)", kParseSyntax},
        {"NTOS(1,\"%d\",0)", kParseSyntax},
        {"NOVAR+1", kParseUnknownVar},
        {"", kParseEmpty},
        {"   ", kParseEmpty},
        {"MAX(1,MAX(2,MAX(3,MAX(4,5))))", kParseSyntax},
        {"MAX(1,MAX(2,MAX(3,4)))", kParseOk},
        {"SLEN(\"\x01\")", kParseSyntax},
        {"AND", kParseSyntax},
        {"EQ 1", kParseSyntax},
    };
    for (const Case& c : cases) {
        InterpreterRig rig;
        // Success is status 0, so starting at 99 keeps a status that was not written from passing
        // as success.
        int status = 99;
        rig.Eval(c.expression, &status);
        EXPECT_EQ(status, c.status) << c.expression;
    }
}

TEST(ExpressionEvaluator, StopsBeforeTheNextArgumentLetter) {
    InterpreterRig rig;
    std::string text = "10Y20\r";
    const char* p = text.data();
    double v = 0;
    // EvaluateNumber moves p past the number it has read. It must stop on the Y, because that
    // letter begins the next argument of a line such as BX10Y20.
    ASSERT_EQ(rig.interpreter.EvaluateNumber(p, text.data() + text.size(), v), 0);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(*p, 'Y');
}

TEST(ExpressionEvaluator, RandomSequenceIsTheRuntimeGenerators) {
    InterpreterRig rig;
    // These are the first three values of rand() in the Microsoft C runtime after srand(1). RND(n)
    // scales the raw value by n/32767, so an argument of 32767 shows it unchanged.
    ASSERT_EQ(rig.Run("RND 1\nA=RND(32767)\nB=RND(32767)\nC=RND(32767)\nE\n"), 0);
    EXPECT_NEAR(rig.Number("A"), 41, 1e-9);
    EXPECT_NEAR(rig.Number("B"), 18467, 1e-9);
    EXPECT_NEAR(rig.Number("C"), 6334, 1e-9);
    // Setting the same seed again must restart the sequence. With seed 7 the first raw value is
    // 61, which RND(1) turns into 61/32767.
    ASSERT_EQ(rig.Run("RND 7\nA=RND(1)\nE\n"), 0);
    double first = rig.Number("A");
    ASSERT_EQ(rig.Run("RND 7\nA=RND(1)\nE\n"), 0);
    EXPECT_EQ(rig.Number("A"), first);
    EXPECT_NEAR(first, 61 / 32767.0, 1e-12);
}

TEST(ExpressionEvaluator, StringExpressions) {
    struct Case {
        const char* program;
        const char* value;
    };
    // SCUT counts from 0 and stops at the end of the text, so 4,99 gives EF; the pair -2,-4 gives
    // the text without BCD. NTOS with 2 puts a point before the last two digits, and -1 adds none.
    // In quoted fields the format 3.2 means three places before the point and two after, so 2.5
    // fills six characters. A sign takes one of those places, and a comma in the format becomes
    // the decimal mark. The last row cuts 64 characters to 60.
    const Case cases[] = {
        {"&S=\"ABCDEF\"\n&T=SCUT(&S,1,3)\n", "BCD"},
        {"&S=\"ABCDEF\"\n&T=SCUT(&S,-2,-4)\n", "AEF"},
        {"&S=\"ABCDEF\"\n&T=SCUT(&S,4,99)\n", "EF"},
        {"&S=\"ABCDEF\"\n&T=SCUT(&S,2,-1)\n", "CDEF"},
        {"&T=NTOS(1234,\"%d\",2)\n", "12.34"},
        {"&T=NTOS(5,\"%d\",2)\n", ".5"},
        {"&T=NTOS(5,\"%d\",-1)\n", "5"},
        {"&T=NTOS(255,\"%X\",-1)\n", "FF"},
        {"&T=NTOS(2.5,\"%6.2f\",0)\n", "  2.50"},
        {"&T=NTOS(65,\"%c\",-1)\n", "A"},
        {"&T=NTOS(-3,\"Nr. %03d\",-1)\n", "Nr. -03"},
        {"A=2.5\n&T=\"X'A:3.2'Y\"\n", "X  2.50Y"},
        {"A=2.5\n&T=\"'A'\"\n", "2.5"},
        {"A=3\n&T=\"'A*2'\"\n", "6"},
        {"A=2.5\n&T=\"'A:+03.1'\"\n", "+02.5"},
        {"A=2.5\n&T=\"'A:2,2'\"\n", " 2,50"},
        {"A=1.25\n&T=\"'A:4'\"\n", "   1.25"},
        {"&T=\"it''s\"\n", "it's"},
        {"&S=\"in\"\n&T=\"<'&S'>\"\n", "<in>"},
        {"&T=\"\"\n", ""},
        {"&T=\"0123456789012345678901234567890123456789012345678901234567890123\"\n",
         "012345678901234567890123456789012345678901234567890123456789"},
    };
    for (const Case& c : cases) {
        InterpreterRig rig;
        EXPECT_EQ(rig.Run(std::string(c.program) + "E\n"), 0) << c.program;
        EXPECT_EQ(rig.Text("&T"), c.value) << c.program;
    }
    struct Failure {
        const char* program;
        uint16_t result;
    };
    // A format must hold exactly one conversion that suits a number. In C's printf, %s and %n
    // would treat the argument as a pointer, and a second %d would ask for an argument that was
    // not given. An unknown name inside a quoted field is reported as a syntax error, whereas
    // &NONE outside quotes is an unknown variable.
    const Failure failures[] = {
        {"&T=&NONE\n", kResultUnknownVariable},     {"A=1\n&T=A\n", kResultSyntax},
        {"&T=\"'NOPE'\"\n", kResultSyntax},         {"&T=NTOS(1,\"%s\",0)\n", kResultSyntax},
        {"&T=NTOS(1,\"%d%d\",0)\n", kResultSyntax}, {"&T=NTOS(1,\"%n\",0)\n", kResultSyntax},
        {"&T=\"ABC\" X\n", kResultSyntax},
    };
    for (const Failure& f : failures) {
        InterpreterRig rig;
        EXPECT_EQ(rig.Run(std::string(f.program) + "E\n"), f.result) << f.program;
    }
}

TEST(ExpressionEvaluator, FormatsIgnoreTheUsersLocale) {
    InterpreterRig rig;
    const char* saved = setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the text behind the returned pointer, so the name is
    // copied before the locale changes.
    std::string keep = saved ? saved : "C";
    // German number formatting uses a decimal comma, which would turn 2.50 into 2,50 and make a C
    // conversion of 1.5 stop at the point.
    setlocale(LC_ALL, "de_DE.UTF-8");
    ASSERT_EQ(rig.Run("A=2.5\n&T=\"'A:3.2'\"\n&U=NTOS(0.25,\"%g\",0)\nE\n"), 0);
    EXPECT_EQ(rig.Text("&T"), "  2.50");
    EXPECT_EQ(rig.Text("&U"), "0.25");
    EXPECT_NEAR(rig.Eval("STON(\"1.5\",\"%f\")"), 1.5, 1e-12);
    setlocale(LC_ALL, keep.c_str());
}
