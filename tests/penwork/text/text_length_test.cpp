/*
 * Measures texts with a small artificial font whose widths can be worked out by hand, and with
 * HP_2 where just relations between widths are checked. A rig loads the font into an interpreter
 * and hands that interpreter and its renderer to the measuring object, so all three work on the
 * same state. The expected results are in micrometres, and several tests also require that
 * measuring leaves the cursor, the output and the writer's switches as they were.
 */
#include "penwork/text/text_length.h"

#include "font_image_builder.h"
#include "interpreter_rig.h"

#include <gtest/gtest.h>

using namespace penwork;

namespace {

// Glyph A: a 1 x 1 unit box, advance 2 units; the blank advances 3 units without drawing.
FontImageBuilder BoxFont() {
    FontImageBuilder f;
    f.Block(0, 0, 0, "BOX-FONT-01", "IR1000\nIW02000,100\nE\n");
    f.Put16(0x1000 + 'A' * 2, 0x3000).Put16(0x1000 + ' ' * 2, 0x3100);
    f.Program(0x3000, "P3\nSX1\nSY1\nSX-1\nSY-1\nP0\nSX2\nE\n");
    f.Program(0x3100, "SX3\nE\n");
    // A code's advance is stored in hundredths of a unit: 200 for A matches the SX2 in its
    // program, and 300 for the blank matches SX3. The table and the glyph programs have to agree.
    for (int code = 0; code < 256; ++code)
        f.Put16(0x2000 + code * 6 + 2, code == 'A' ? 200 : code == ' ' ? 300 : 0x8001);
    return f;
}

struct MeasureRig : InterpreterRig {
    FontRenderer renderer{interpreter};
    TextLength length{interpreter, renderer};
    // Pass false to start without the box font; the test must then select one before it measures.
    // The closing Take drops output from the set-up, so a later Take shows what the test itself
    // caused.
    explicit MeasureRig(bool box = true) {
        if (box) {
            interpreter.memory.Load(BoxFont().Image());
            interpreter.InitInterpreter(10.0, 1.0); // one glyph unit is 1 mm
        }
        Take();
    }
};

} // namespace

TEST(TextLength, FrameMeasurement) {
    struct Case {
        const char* text;
        int micrometres;
    } cases[] = {
        {"A", 1000},  // the box of the glyph's strokes
        {"AA", 3000}, // second box ends at 2 + 1 mm
        {"A ", 3000}, // a trailing blank counts its advance less the trailing spacing (2)
        {" A", 4000},
    };
    // For the blank last, 2 + 3 units less the spacing of 2 give 3 mm; for the blank first, its 3
    // units and the 1 unit box give 4 mm.
    for (const Case& c : cases) {
        MeasureRig rig;
        EXPECT_EQ(rig.length.MeasureWithFrame(c.text), c.micrometres) << c.text;
        EXPECT_EQ(rig.length.MeasureText(c.text), c.micrometres) << c.text;
    }
}

TEST(TextLength, MeasuringWritesNothingAndKeepsTheWriterState) {
    MeasureRig rig(false);
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "HP_2"), 0);
    rig.Take();
    // Writing is switched on first, so the empty output below comes from the measuring and not
    // from a writer that was already off.
    rig.writer.SetWritingEnabled(true);
    const bool tracking = rig.writer.PenTrackingOff();
    EXPECT_GT(rig.length.MeasureApiText("ABC abc 123"), 20000);
    // Flushing brings out bytes still held in the channel; without it a stray write could go
    // unnoticed.
    rig.channel.Flush();
    EXPECT_EQ(rig.Take(), "");
    EXPECT_TRUE(rig.writer.WritingEnabled());
    EXPECT_EQ(rig.writer.PenTrackingOff(), tracking);
}

TEST(TextLength, MachineFactorDividesTheWidth) {
    MeasureRig rig;
    const int kind = 2; // x stretched by 1.001
    ASSERT_DOUBLE_EQ(PlotterKindRow(kind).x, 1.001);
    rig.interpreter.plotterKind = kind;
    rig.interpreter.ApplyContext();
    // The same 3000 as on an unscaled machine: without the division the stretched x axis would
    // give about 3003.
    EXPECT_EQ(rig.length.MeasureWithFrame("AA"), 3000);
}

TEST(TextLength, BearingMeasurement) {
    MeasureRig rig;
    BearingTable b;
    b.divisor = 10;
    b.left.assign(256, 0);
    b.right.assign(256, 0);
    b.left['A'] = 5;   // 0.5 units
    b.right['A'] = 10; // 1 unit
    const PlotPoint before = rig.engine.GetPosition();
    EXPECT_EQ(rig.length.MeasureWithBearings("", b), 0);
    // Advances 2 + 2 units of 1 mm, less 0.5 at the first and 1 at the last character.
    EXPECT_EQ(rig.length.MeasureWithBearings("AA", b), 2500);
    EXPECT_EQ(rig.engine.GetPosition(), before);
    rig.channel.Flush();
    EXPECT_EQ(rig.Take(), "");
}

TEST(TextLength, PrintableRangeSkipsCommandParts) {
    using R = std::pair<size_t, size_t>;
    // The pair holds the first and last index of printable characters, both inclusive. In the next
    // text the closing b is at index 18, while the CT and T/ parts between are merely spanned.
    EXPECT_EQ(TextLength::FindPrintableRange("ab"), R(0, 1));
    EXPECT_EQ(TextLength::FindPrintableRange("a\rCT42\rT/=\rCT01\rT/b"), R(0, 18));
    EXPECT_EQ(TextLength::FindPrintableRange("\rCT42\rT/="), R(8, 8));
    EXPECT_EQ(TextLength::FindPrintableRange(""),
              R(std::string_view::npos, std::string_view::npos));
    EXPECT_EQ(TextLength::FindPrintableRange("x\rCT01\r"), R(0, 0));
    std::vector<uint16_t> glyphs{1, 2};
    // The call succeeds but empties the vector it is given, so entries from before do not survive.
    EXPECT_EQ(TextLength::QueryGlyphOrder("abc", glyphs), 0);
    EXPECT_TRUE(glyphs.empty());
}

TEST(TextLength, Hp2TextsMeasureByTheirGlyphs) {
    MeasureRig rig(false);
    ASSERT_EQ(rig.renderer.SelectFont(35, 100, 0, 0, "HP_2"), 0);
    const int one = rig.length.MeasureApiText("I");
    const int two = rig.length.MeasureApiText("II");
    const int wide = rig.length.MeasureApiText("WWW");
    EXPECT_GE(one, 0);
    EXPECT_GT(two, one + 1000); // the second stroke stands one advance further
    EXPECT_GT(wide, 3 * 2000);
    const PlotPoint before = rig.engine.GetPosition();
    EXPECT_EQ(rig.length.MeasureApiText(""), 0);
    EXPECT_EQ(rig.length.MeasureText(""), 0);
    EXPECT_EQ(rig.engine.GetPosition(), before);
}
