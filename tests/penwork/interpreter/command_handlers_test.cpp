/*
 * Feeds short plotter programs to an interpreter rig and checks what the commands leave behind.
 * Stored settings are read back through the interpreter's own expressions, refused input through
 * the result code of the run, and the rest through coordinate records, key sets and the engine
 * position. The last test follows a line through the engine to the HP-GL text, which TraceHpgl
 * turns back into strokes. A rig keeps its state from one Run to the next, and some tests build on
 * that.
 */
#include "interpreter_rig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace penwork;

// Each program runs in a fresh interpreter; the expression must then be 1.
TEST(CommandHandlers, StoredValues) {
    struct Case {
        const char* program;
        const char* check;
    };
    // Some input outside the range is adjusted instead of refused: RT370 wraps to 10, RT-90 to
    // 270, and PS9 is held at 8. Relative moves add up, so SX1.5 twice gives BX 3 while the
    // omitted Y stays at -2. From 0,0 around the centre 5,0, CL A90 ends at 5,-5, CR A90 at 5,5,
    // and CR without an angle returns to the start. A check of 1 holds by itself, so such a row
    // only asks for result 0.
    const Case cases[] = {
        {"SC0", "SC EQ 1"},
        {"SC2.5", "SC EQ 2.5"},
        {"RT370", "RT EQ 10"},
        {"RT-90", "RT EQ 270"},
        {"RT45\nRT45.0005", "RT EQ 45"},
        {"MI1", "MI EQ 1"},
        {"TRX2 Y3", "TRX EQ 2 AND TRY EQ 3"},
        {"TRX2", "TRX EQ 2 AND TRY EQ 1"},
        {"TA45", "TA EQ 45"},
        {"TA135", "TA EQ 135"},
        {"TA", "TA EQ 90"},
        {"TH12.5", "TH EQ 12.5"},
        {"TW0.8", "TW EQ 0.8"},
        {"TW", "TW EQ 1"},
        {"TD-5", "TD EQ -5"},
        {"PS0", "PS EQ 2"},
        {"PS9", "PS EQ 8"},
        {"PS5", "PS EQ 5"},
        {"VS", "PS EQ 8"},
        {"VS0", "PS EQ 1"},
        {"LA3", "LA EQ 3"},
        {"LS2.5", "LS EQ 2.5"},
        {"LW0.5", "LW EQ 0.5"},
        {"UL1", "UL EQ 1"},
        {"CP1", "CP EQ 1"},
        {"SP0", "SP EQ 0"},
        {"BT1", "BT EQ 1"},
        {"BN5:X-3Y4", "BN EQ 5 AND BNX EQ -3 AND BNY EQ 4"},
        {"BN0", "BN EQ 1"},
        {"LDA7.5", "LDA EQ 7.5"},
        {"LDR2", "LDR EQ 2"},
        {"CP1 2", "CP EQ 0"},
        {"P3\nBX10Y5", "BX EQ 10 AND BY EQ 5"},
        {"P3\nSX1.5Y-2\nSX1.5", "BX EQ 3 AND BY EQ -2"},
        {"SC2\nSX1", "BX EQ 2"},
        {"TRX2Y3\nSX1Y1", "BX EQ 2 AND BY EQ 3"},
        {"P3\nCCX5\nCL A90", "ABS(BX-5) LT 0.01 AND ABS(BY+5) LT 0.01"},
        {"P3\nCCX5\nCR A90", "ABS(BX-5) LT 0.01 AND ABS(BY-5) LT 0.01"},
        {"P3\nCCX5\nCR", "ABS(BX) LT 0.01 AND ABS(BY) LT 0.01"},
        {"RND 3\nA=RND(1)\nRND 3\nB=RND(1)", "A EQ B"},
        {"TC", "1"},
        {"TC-12", "1"},
        {"TT1-12-3", "1"},
        {"TPA2.5", "1"},
        {"TPL", "1"},
        {"TB+5", "1"},
        {"RPX1Y1", "BX EQ 0"},
        {"NP1", "1"},
        {"W", "1"},
        {"DC0001"
         "0123456789AB"
         "0123456789ABC",
         "1"},
        {"MCP:3", "1"},
        {"DL3.5", "1"},
        {"LVER4", "1"},
        {"IA21", "1"},
        {"FKEY A=5", "A EQ 5"},
        {"CAPS1", "1"},
        {"A=1\n&S=\"x\"\nLOCAL B\nVDIAG", "A EQ 1"},
        {"PBLK 1,64\nDBLK 2", "ISPB(1) AND ISPB(64) AND NOT ISPB(2) AND ISDB(2)"},
        {"PBLK 1,2\nPBLK -1", "NOT ISPB(1) AND ISPB(2)"},
        {"PBLK 3\nPBLK +4", "ISPB(3) AND ISPB(4)"},
    };
    for (const Case& c : cases) {
        InterpreterRig rig;
        // The added text ends the row's last line and supplies the E command that finishes a
        // program.
        EXPECT_EQ(rig.Run(std::string(c.program) + "\nE\n"), 0) << c.program;
        int status = 0;
        EXPECT_EQ(rig.Eval(c.check, &status), 1) << c.program << " / " << c.check;
    }
}

TEST(CommandHandlers, ParameterAndSyntaxErrors) {
    struct Case {
        const char* program;
        uint16_t result;
    };
    // TA44 and TA136 lie just outside the limits that StoredValues accepts as TA45 and TA135. A
    // readable value out of range gives kResultBadParameter, as in LDR0, while LDX cannot be read
    // as a command with its argument and gives kResultSyntax. PX expects 0 because a single
    // unknown line is skipped without ending the run.
    const Case cases[] = {
        {"SC10", kResultBadParameter},
        {"SC0.001", kResultBadParameter},
        {"TA44", kResultBadParameter},
        {"TA136", kResultBadParameter},
        {"TH0.1", kResultBadTextHeight},
        {"TH40", kResultBadTextHeight},
        {"TD100", kResultBadParameter},
        {"LS10", kResultBadParameter},
        {"LW0", kResultBadParameter},
        {"BN100", kResultBadParameter},
        {"BN1:X100", kResultBadParameter},
        {"LDA97", kResultBadParameter},
        {"LDR0", kResultBadParameter},
        {"LDX", kResultSyntax},
        {"FRQ", kResultSyntax},
        {"CT0", kResultBadParameter},
        {"CT5", 266},
        {"TPB0", kResultBadParameter},
        {"TPA1", kResultBadParameter},
        {"MCQ:1", kResultSyntax},
        {"MCP:0", kResultBadParameter},
        {"DL9", kResultBadParameter},
        {"LVER9", kResultBadParameter},
        {"IA5", kResultBadParameter},
        {"BX1Z", kResultSyntax},
        {"PX", 0}, // an unknown two-letter line
        {"ESC 4001", kResultSyntax},
        {"ESC 193", kResultBadParameter},
        {"PBLK 65", kResultBadParameter},
        {"ESC 1,x", kResultSyntax},
        {"TB+-1", kResultBadParameter},
        {"WRITE &NOPE", kResultUnknownVariable},
        {"WRITE 1+", kResultSyntax},
        {"DEL NOPE", kResultUnknownVariable},
        {"LOCAL 1A", kResultSyntax},
        {"PERM A,", kResultSyntax},
        {"B X1", 0}, // no separator before arguments: an unknown line
        {"TR X2", kResultSyntax},
    };
    for (const Case& c : cases) {
        InterpreterRig rig;
        EXPECT_EQ(rig.Run(std::string(c.program) + "\nE\n"), c.result) << c.program;
    }
}

TEST(CommandHandlers, NestedCoordinateRecords) {
    InterpreterRig rig;
    // A second RT on a single record replaces the angle, so the sums below must come from the
    // record underneath: 90 + 90 = 180 for the angle, mirror 1 and MI1 cancel to 0, and the scale
    // is 2 * 1.5 = 3.
    rig.interpreter.coordinates.push_back(CoordinateRecord{});
    rig.interpreter.coordinates[0].angle = 90;
    rig.interpreter.coordinates[0].mirror = 1;
    rig.interpreter.coordinates[0].scale = 2;
    ASSERT_EQ(rig.Run("RT90\nMI1\nSC1.5\nTRX2\nE\n"), 0);
    const CoordinateRecord& top = rig.interpreter.Coordinate();
    EXPECT_EQ(top.angle, 180);
    EXPECT_EQ(top.mirror, 0);
    EXPECT_EQ(top.scale, 3);
    EXPECT_EQ(top.factorX, 2);
}

TEST(CommandHandlers, MachineKindScalesAbsoluteMoves) {
    InterpreterRig rig;
    // This kind scales absolute moves by 0.4, so X 10 and Y 20 arrive at 4 and 8 mm.
    rig.interpreter.plotterKind = 4;
    ASSERT_EQ(rig.Run("P\nBX10Y20\nE\n"), 0);
    EXPECT_EQ(rig.engine.GetPosition(), PlotRig::Mm(4, 8));
}

TEST(CommandHandlers, KeySets) {
    InterpreterRig rig;
    // The thousands pick the set and the rest is the key: 2005 is key 5 in the second set alone.
    ASSERT_EQ(rig.Run("ESC +2005\nE\n"), 0);
    EXPECT_FALSE(rig.interpreter.escapeSets[0].test(5));
    EXPECT_TRUE(rig.interpreter.escapeSets[1].test(5));
    EXPECT_FALSE(rig.interpreter.escapeSets[2].test(5));
    // A number without thousands goes into all three sets.
    ASSERT_EQ(rig.Run("ESC 5\nE\n"), 0);
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(rig.interpreter.escapeSets[s].test(5));
        EXPECT_EQ(rig.interpreter.escapeSets[s].count(), 1u);
    }
    // Key 192 is stored as bit 0, and 193 is already refused. ENC has its own sets with the same
    // numbering, so 3001 and 3002 both land in the third.
    ASSERT_EQ(rig.Run("ESC 192\nENC 3001,3002\nE\n"), 0);
    EXPECT_TRUE(rig.interpreter.escapeSets[0].test(0));
    EXPECT_EQ(rig.interpreter.encodeSets[2].count(), 2u);
    // A failing list leaves the set as it was.
    EXPECT_EQ(rig.Run("ESC 7,999\nE\n"), kResultBadParameter);
    EXPECT_TRUE(rig.interpreter.escapeSets[0].test(0));
    EXPECT_FALSE(rig.interpreter.escapeSets[0].test(7));
}

TEST(CommandHandlers, SlantMovesThePenWhenItGrows) {
    InterpreterRig rig;
    ASSERT_EQ(rig.Run("TA60\nE\n"), 0); // smaller: no move
    EXPECT_EQ(rig.engine.GetPosition(), (PlotPoint{0, 0}));
    ASSERT_EQ(rig.Run("TA90\nE\n"), 0);
    // Going from 60 to 90 degrees shifts the pen by the tangent of the 30 degree difference times
    // the text height of 3.5: 0.57735 * 3.5 * 25600 is about 51730.6 engine units.
    double expected = std::tan(30 * kPi / 180) * 3.5 * 25600;
    EXPECT_NEAR(rig.engine.GetPosition().x, expected, 1);
}

TEST(CommandHandlers, DrawingReachesTheWriter) {
    InterpreterRig rig;
    // Drops the text the writer already holds, so that the trace starts with this program's
    // output.
    rig.Take();
    ASSERT_EQ(rig.Run("P\nBX10Y10\nP3\nBX20Y10\nP\nE\n"), 0);
    rig.engine.FlushPlot();
    HpglTrace t = TraceHpgl(rig.Take());
    ASSERT_FALSE(t.strokes.empty());
    // One millimetre is 100 output units, so the line from 10,10 to 20,10 must appear as 1000,1000
    // to 2000,1000 with the pen down. Searching for one matching stroke leaves room for the pen-up
    // travel around it.
    bool drew = false;
    for (const HpglStroke& s : t.strokes)
        if (s.down && s.x0 == 1000 && s.y0 == 1000 && s.x1 == 2000 && s.y1 == 1000)
            drew = true;
    EXPECT_TRUE(drew);
}
