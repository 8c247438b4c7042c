/*
 * Builds text layouts over fake fonts and a fake measuring device, then checks the runs, lines,
 * heights and caret run that come out. A test makes a content in a document, hands fonts and an
 * optional colour tab to the layout, calls Build with an optional editor and reads the public
 * tables. Since the fakes use round advances and heights, the expected positions can be added up
 * by hand. The device also records what was measured and selected, so tests can check the way to a
 * result as well. The last test runs the same path on the real screen device and font tab.
 */
#include "text_layout_support.h"

#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/layout/text_layout.h"
#include "marking/text/color_tab.h"
#include "marking/text/font_tab.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// An editor that edits one content with a caret and an anchor.
class FakeEditor : public TDTextContentEditorInterface {
public:
    // The anchor is the end of the selection that stays put while the caret moves; caret equal to
    // anchor means an empty selection.
    FakeEditor(const TDContent* content, int32_t caret, int32_t anchor)
        : content_(content), caret_(caret), anchor_(anchor) {}
    int32_t GetCaretPos() const override { return caret_; }
    // Start and end are ordered here, so a selection made backwards looks the same to the layout:
    // caret 1 and anchor 3 give 1 to 3, just as caret 3 and anchor 1 do.
    int32_t GetSelStart() const override { return std::min(caret_, anchor_); }
    int32_t GetSelEnd() const override { return std::max(caret_, anchor_); }
    // Compared by address, so the editor answers for one content object and not for another with
    // equal text.
    bool IsEditing(const TDContent* content) const override { return content == content_; }

private:
    // Borrowed from the test, which must keep the content alive as long as the editor.
    const TDContent* content_;
    int32_t caret_, anchor_;
};

// Positions are in device units from the top left of the layout, and start is an index into the
// whole text, line feeds included.
struct ExpectedRun {
    int32_t start, length, x, y, line;
};

// The count is asserted first so that the loop cannot index past either table. A failed ASSERT
// leaves this helper but not the test that called it, so callers must not rely on the counts
// matching afterwards.
void ExpectRuns(const TDTextLayout& layout, const std::vector<ExpectedRun>& runs) {
    ASSERT_EQ(layout.RunCount, int32_t(runs.size()));
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "run " << i);
        const TDTextRun& run = layout.Runs[i];
        EXPECT_EQ(run.Start, runs[i].start);
        EXPECT_EQ(run.Length, runs[i].length);
        EXPECT_EQ(run.X, runs[i].x);
        EXPECT_EQ(run.Y, runs[i].y);
        EXPECT_EQ(run.Line, runs[i].line);
    }
}

// Widths add up along a line while ascent and height take the largest font. For "abcd" in fonts 0,
// 0, 1, 1 the second run starts at 2 * 10 = 20 and the line is 20 + 2 * 7 = 34 wide, 30 high with
// ascent 24. In the terminator case the empty run of font 1 still counts as one "3", giving 20 + 7
// = 27. A line feed belongs to no run, so the run after "a\n" starts at 2.
TEST(TextLayout, CutsRunsAtLineFeedsFontsAndColours) {
    // Font 0 advances 10 and is 20 high; font 1 advances 7 and is 30 high (ascent 24).
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<uint8_t> fonts, colors;
        std::vector<ExpectedRun> runs;
        std::vector<TDTextLine> lines;
    } cases[] = {
        {"one font and colour", u"ab", {}, {}, {{0, 2, 0, 0, 0}}, {{16, 20, 20}}},
        // The empty middle line is measured as "3": as high as its font, as wide as a "3".
        {"empty line",
         u"a\n\nb",
         {},
         {},
         {{0, 1, 0, 0, 0}, {2, 0, 0, 20, 1}, {3, 1, 0, 40, 2}},
         {{16, 20, 10}, {16, 20, 10}, {16, 20, 10}}},
        {"carriage return is measured", u"a\rb", {}, {}, {{0, 3, 0, 0, 0}}, {{16, 20, 30}}},
        {"colour of its own",
         u"abc",
         {},
         {0, 1, 0},
         {{0, 1, 0, 0, 0}, {1, 1, 10, 0, 0}, {2, 1, 20, 0, 0}},
         {{16, 20, 30}}},
        {"two fonts share a line",
         u"abcd",
         {0, 0, 1, 1},
         {},
         {{0, 2, 0, 0, 0}, {2, 2, 20, 0, 0}},
         {{24, 30, 34}}},
        // The terminator's own font ends the last run and gives an empty run of that font.
        {"terminator font",
         u"ab",
         {0, 0, 1},
         {},
         {{0, 2, 0, 0, 0}, {2, 0, 20, 0, 0}},
         {{24, 30, 27}}},
        {"line feed at the end",
         u"ab\n",
         {},
         {},
         {{0, 2, 0, 0, 0}, {3, 0, 0, 20, 1}},
         {{16, 20, 20}, {16, 20, 10}}},
    };
    // Document, fonts, device and layout are made anew for each case, so no measured text or
    // selected font carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument document;
        auto content = MakeText(document, c.text, c.fonts, c.colors);
        FakeFonts fonts;
        FakeMeasuringDevice device(fonts);
        TDColorTab colors(&document.Ref());
        TDTextLayout layout(&fonts, &colors);
        layout.Build(&device, content.get(), nullptr);
        ExpectRuns(layout, c.runs);
        // Asserted before the loop, which indexes the layout's lines by the expected count.
        ASSERT_EQ(layout.LineCount, int32_t(c.lines.size()));
        int32_t total = 0;
        for (size_t j = 0; j < c.lines.size(); ++j) {
            EXPECT_EQ(layout.Lines[j].Ascent, c.lines[j].Ascent) << "line " << j;
            EXPECT_EQ(layout.Lines[j].Height, c.lines[j].Height) << "line " << j;
            EXPECT_EQ(layout.Lines[j].Width, c.lines[j].Width) << "line " << j;
            total += c.lines[j].Height;
        }
        EXPECT_EQ(layout.TotalHeight, total);
        // Without an editor the caret run stays at 0.
        EXPECT_EQ(layout.CaretRun, 0);
        for (int i = 0; i < layout.RunCount; ++i) {
            const TDTextRun& run = layout.Runs[i];
            // For an empty run this is the line feed or the terminator at its start, whose font
            // and colour the run must take. In the terminator font case, index 2 has font 1.
            const TDTextChar first = content->GetTextContent()->GetCharAt(run.Start);
            EXPECT_EQ(run.Font, fonts.Font(first.FontIndex));
            // A run keeps the ascent of its own font, not that of its line: in the line shared by
            // two fonts the first run has 16 while the line has 24.
            EXPECT_EQ(run.Ascent, first.FontIndex == 0 ? 16 : 24);
            // Colour index 0 stands for 0x11 and index 1 for 0x22 in the test document's table.
            EXPECT_EQ(run.Color, COLORREF(0x11 * (first.ColorIndex + 1)));
            EXPECT_FALSE(run.Selected);
        }
    }
}

// The empty second line has no characters to measure, so a "3" stands in for it. The order of the
// recorded texts shows one measurement per run, from first to last.
TEST(TextLayout, MeasuresEachRunsCharactersAndAnEmptyRunAsThree) {
    LayoutDocument document;
    auto content = MakeText(document, u"ab\n\ncd", {0, 0, 0, 0, 1, 1});
    FakeFonts fonts;
    FakeMeasuringDevice device(fonts);
    TDTextLayout layout(&fonts, nullptr);
    layout.Build(&device, content.get(), nullptr);
    EXPECT_EQ(device.measured, (std::vector<std::u16string>{u"ab", u"3", u"cd"}));
    // The last font stays selected; without a colour tab every colour is 0.
    EXPECT_EQ(device.selected, fonts.Font(1));
    for (int i = 0; i < layout.RunCount; ++i)
        EXPECT_EQ(layout.Runs[i].Color, 0u);
}

// A caret inside a run cuts it, and so do both ends of a selection. A caret at the end of the text
// adds an empty run, since no other run could start there. Where a run already starts at the
// caret, as "b" does at 2 in "a\nb", no further cut is made. The selection excludes its end: with
// 0 to 5 selected in "ab\ncd", the empty run at 5 is not selected.
TEST(TextLayout, EditingSplitsRunsAtTheCaretAndTheSelection) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t caret, anchor;
        std::vector<int32_t> lengths;
        std::vector<bool> selected;
        int32_t caretRun;
    } cases[] = {
        {"caret at the end", u"ab", 2, 2, {2, 0}, {false, false}, 1},
        {"caret between", u"ab", 1, 1, {1, 1}, {false, false}, 1},
        {"caret at the start", u"ab", 0, 0, {2}, {false}, 0},
        {"selection 1 to 3", u"abcd", 3, 1, {1, 2, 1}, {false, true, false}, 2},
        {"selection backwards", u"abcd", 1, 3, {1, 2, 1}, {false, true, false}, 1},
        {"caret after a line feed", u"a\nb", 2, 2, {1, 1}, {false, false}, 1},
        {"everything selected", u"ab\ncd", 5, 0, {2, 2, 0}, {true, true, false}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument document;
        auto content = MakeText(document, c.text);
        FakeFonts fonts;
        FakeMeasuringDevice device(fonts);
        FakeEditor editor(content.get(), c.caret, c.anchor);
        TDTextLayout layout(&fonts, nullptr);
        layout.Build(&device, content.get(), &editor);
        ASSERT_EQ(layout.RunCount, int32_t(c.lengths.size()));
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            EXPECT_EQ(layout.Runs[i].Length, c.lengths[i]) << "run " << i;
            EXPECT_EQ(layout.Runs[i].Selected, c.selected[i]) << "run " << i;
        }
        EXPECT_EQ(layout.CaretRun, c.caretRun);
        // The count was asserted above, so this index is inside the table. The rule checked is
        // that the caret run starts exactly at the caret, whichever end of the selection the caret
        // is on.
        const TDTextRun& caretRun = layout.Runs[c.caretRun];
        EXPECT_EQ(caretRun.Start, c.caret);
    }
    // An editor that edits another content changes nothing.
    LayoutDocument document;
    auto content = MakeText(document, u"abcd");
    auto other = MakeText(document, u"x");
    FakeFonts fonts;
    FakeMeasuringDevice device(fonts);
    // If the layout ignored IsEditing, this caret at 2 and selection from 1 to 2 would cut "abcd"
    // into runs of 1, 1 and 2.
    FakeEditor elsewhere(other.get(), 2, 1);
    TDTextLayout layout(&fonts, nullptr);
    layout.Build(&device, content.get(), &elsewhere);
    EXPECT_EQ(layout.RunCount, 1);
    EXPECT_EQ(layout.CaretRun, 0);
}

// A content with nothing in it, one holding a bitmap and a null pointer all leave empty tables
// instead of failing.
TEST(TextLayout, OnlyTextIsLaidOut) {
    LayoutDocument document;
    FakeFonts fonts;
    FakeMeasuringDevice device(fonts);
    TDContent empty(&document);
    TDContent bitmap(&document);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    std::unique_ptr<TDBitmapContent> dib(TDBitmapContent::New(&document, bytes, 4));
    bitmap.SetBitmapContent(dib.get());
    // The cast gives the null pointer the same type as the other two; a plain nullptr in the list
    // would keep the compiler from deducing one element type.
    for (const TDContent* content : {&empty, &bitmap, static_cast<TDContent*>(nullptr)}) {
        TDTextLayout layout(&fonts, nullptr);
        layout.Build(&device, content, nullptr);
        EXPECT_EQ(layout.RunCount, 0);
        EXPECT_EQ(layout.LineCount, 0);
        EXPECT_EQ(layout.TotalHeight, 0);
    }
    // One device served all three builds, so this also shows that nothing was measured on the way.
    EXPECT_TRUE(device.measured.empty());
}

// Three characters of advance 10 are 30 along the text and 20 across it. At a quarter turn the
// vector font reports them swapped, so the line is 20 wide and 30 high. While the content is
// edited, the layout asks for the same font at orientation 0 and the line is 30 by 20 again.
TEST(TextLayout, TurnedContentIsMeasuredUnrotatedWhileEdited) {
    // Font 0 is a vector font: at a quarter turn it is vertical and its extents are swapped.
    LayoutDocument document;
    // The last argument is the orientation, here one quarter turn.
    auto content = MakeText(document, u"abc", {}, {}, 1);
    FakeFonts fonts({{10, 20, 16, true}});
    FakeMeasuringDevice device(fonts);
    {
        TDTextLayout layout(&fonts, nullptr);
        layout.Build(&device, content.get(), nullptr);
        // Requests are recorded as font index and orientation, so this pair is font 0 at a quarter
        // turn.
        EXPECT_EQ(fonts.requests.back(), (std::pair<int, int>(0, 1)));
        EXPECT_EQ(layout.Runs[0].Font, fonts.Font(0, 1));
        EXPECT_EQ(layout.Lines[0].Width, 20);
        EXPECT_EQ(layout.Lines[0].Height, 30);
    }
    {
        // The caret at 0 adds no cut, so being edited is the one thing that differs from the block
        // above.
        FakeEditor editor(content.get(), 0, 0);
        TDTextLayout layout(&fonts, nullptr);
        layout.Build(&device, content.get(), &editor);
        EXPECT_EQ(fonts.requests.back(), (std::pair<int, int>(0, 0)));
        EXPECT_EQ(layout.Lines[0].Width, 30);
        EXPECT_EQ(layout.Lines[0].Height, 20);
    }
    // A font that is not a vector font keeps its extents at a quarter turn.
    FakeFonts outline({{10, 20, 16, false}});
    FakeMeasuringDevice outlineDevice(outline);
    TDTextLayout layout(&outline, nullptr);
    layout.Build(&outlineDevice, content.get(), nullptr);
    EXPECT_EQ(layout.Lines[0].Width, 30);
    EXPECT_EQ(layout.Lines[0].Height, 20);
}

// Length, line and colour are filled in before the font is looked up, while start and position
// need a font. The lost run therefore has Start 0 although its text begins at 3. Code that walks
// the runs must check Font before it uses the position.
TEST(TextLayout, RunWithoutAPhysicalFontKeepsLengthColourAndLine) {
    // Font 1 is in the document's table but the source has only font 0.
    LayoutDocument document;
    auto content = MakeText(document, u"ab\ncd", {0, 0, 0, 1, 1, 1}, {0, 0, 0, 2, 2, 2});
    FakeFonts fonts({{10, 20, 16}});
    FakeMeasuringDevice device(fonts);
    TDColorTab colors(&document.Ref());
    TDTextLayout layout(&fonts, &colors);
    layout.Build(&device, content.get(), nullptr);
    ASSERT_EQ(layout.RunCount, 2);
    ASSERT_EQ(layout.LineCount, 2);
    const TDTextRun& lost = layout.Runs[1];
    EXPECT_EQ(lost.Font, nullptr);
    EXPECT_EQ(lost.Start, 0);
    EXPECT_EQ(lost.X, 0);
    EXPECT_EQ(lost.Y, 0);
    EXPECT_EQ(lost.Length, 2);
    EXPECT_EQ(lost.Line, 1);
    // Colour index 2, which is 0x11 * 3.
    EXPECT_EQ(lost.Color, 0x33u);
    // The line is still counted but has no size, so the total height is the 20 of the first line
    // alone.
    EXPECT_EQ(layout.Lines[1].Width, 0);
    EXPECT_EQ(layout.Lines[1].Height, 0);
    EXPECT_EQ(layout.TotalHeight, 20);
}

// The run table holds 512 entries and the line table 256. Text beyond either limit is dropped, and
// what was laid out before it stays usable.
TEST(TextLayout, StopsWhenTheTablesAreFull) {
    LayoutDocument document;
    FakeFonts fonts;
    FakeMeasuringDevice device(fonts);
    {
        // 300 short lines: 256 are laid out.
        std::u16string text;
        for (int i = 0; i < 300; ++i)
            text += u"x\n";
        auto content = MakeText(document, text);
        TDTextLayout layout(&fonts, nullptr);
        layout.Build(&device, content.get(), nullptr);
        EXPECT_EQ(layout.LineCount, 256);
        EXPECT_EQ(layout.RunCount, 256);
        EXPECT_EQ(layout.TotalHeight, 256 * 20);
        EXPECT_EQ(layout.Runs[255].Y, 255 * 20);
        EXPECT_EQ(layout.Runs[255].Start, 510);
    }
    {
        // 600 characters of alternating colours after a first line: the run table fills in the
        // second line, which is not counted.
        std::u16string text(100, u'a');
        text += u'\n';
        text += std::u16string(600, u'b');
        // One entry for each of the 100 characters and the line feed, all of colour 0; the 601
        // added below cover the 600 characters and the terminator.
        std::vector<uint8_t> colors(101, 0);
        for (int i = 0; i < 601; ++i)
            colors.push_back(uint8_t(i % 2));
        auto content = MakeText(document, text, {}, colors);
        TDTextLayout layout(&fonts, nullptr);
        layout.Build(&device, content.get(), nullptr);
        EXPECT_EQ(layout.RunCount, 512);
        EXPECT_EQ(layout.LineCount, 1);
        // The last run carries line index 1 although LineCount is 1, so a run's line may lie just
        // beyond the counted lines.
        EXPECT_EQ(layout.Runs[511].Line, 1);
        // Run 0 is the whole first line. Run 1 starts at 101 and each later run is one character
        // long, so run 511 starts at 101 + 510 = 611.
        EXPECT_EQ(layout.Runs[511].Start, 101 + 510);
        EXPECT_EQ(layout.TotalHeight, 20);
    }
}

// Expected widths are asked of the physical font itself instead of being written down, so they
// hold whatever the installed font measures.
TEST(TextLayout, MeasuresOnTheTextDeviceThroughTheFontTab) {
    LayoutDocument document;
    auto content = MakeText(document, u"Ab\n");
    TDVirtualFont* font = document.Ref().GetFont(0);
    font->SetFaceName("DejaVu Sans");
    font->Height = 4233; // 16 pixels of cell height on the screen
    platform::TextDevice screen = platform::TextDevice::Screen();
    TDFontTab tab(&document.Ref(), &screen, 1000);
    TDTextDeviceMeasurer measurer(screen);
    TDTextLayout layout(&tab, nullptr);
    layout.Build(&measurer, content.get(), nullptr);
    ASSERT_EQ(layout.RunCount, 2);
    // Asks for font 0 at orientation 0 after the build; the tab has to give back the same object
    // that the layout stored in its runs.
    const TDPhysicalFont* physical = tab.GetPhysicalFont(0, 0);
    ASSERT_NE(physical, nullptr);
    ASSERT_NE(physical->GetHandle(), nullptr);
    EXPECT_EQ(layout.Runs[0].Font, physical);
    EXPECT_EQ(layout.Lines[0].Width, physical->GetHandle()->Extent(u"Ab").cx);
    EXPECT_EQ(layout.Lines[0].Height, 16);
    // The line after the line feed is empty and is measured as "3" here too.
    EXPECT_EQ(layout.Lines[1].Width, physical->GetHandle()->Extent(u"3").cx);
    EXPECT_EQ(layout.Lines[0].Ascent, physical->GetAscent());
    // The layout leaves the last font it used selected on the device.
    EXPECT_EQ(screen.CurrentFont(), physical->GetHandle());
}

} // namespace
