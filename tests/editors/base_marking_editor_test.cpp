/*
 * Exercises zoom, scrolling, resizing and key input of the base marking editor through
 * ExtentEditor, whose document size a test can choose. Attach has to come before zooming or
 * scrolling, which answer 0 without a document. The expected numbers rest on two facts: at zoom
 * 1000 a document of 254000 micrometres is 960 pixels wide, 96 to the inch, and a margin of 40
 * pixels lies on each side of it. Scroll positions run from 0 to the size with margins less that
 * of the window.
 */
#include "test_editors.h"

#include "marking/contents/content.h"

#include <gtest/gtest.h>

using namespace editors_test;

namespace {

// The document point (micrometres) under a client point.
TDPoint DocumentPointAt(const TDPtlBaseMarkingEditor& editor, POINT client) {
    const TDViewTransform& view = editor.GetView();
    // The scroll position is added and the 40 pixel margin taken off before the conversion. At
    // scroll 0 the client corner is therefore pixel -40, outside the document.
    return TDPoint(view.PixelsToLengthX(client.x + view.GetScrollX() - 40),
                   view.PixelsToLengthY(client.y + view.GetScrollY() - 40));
}

TEST(BaseMarkingEditor, ZoomWithoutDocumentAnswersZero) {
    FakeForm form;
    ExtentEditor editor(form);
    EXPECT_EQ(editor.SetZoom(2000, nullptr), 0);
    EXPECT_EQ(editor.GetZoom(), 1000);
}

TEST(BaseMarkingEditor, ZoomIsHeldToItsBoundsAndIgnoresNoOps) {
    struct Case {
        int32_t asked, answered;
        bool repaints;
    };
    // Values beyond the bounds are held at 100 and 40000, but zero and negative ones are refused
    // instead of being raised to 100, and asking for the current zoom repaints nothing.
    for (const Case c : {Case{50, 100, true}, Case{90000, 40000, true}, Case{0, 1000, false},
                         Case{-5, 1000, false}, Case{1000, 1000, false}, Case{2500, 2500, true}}) {
        FakeForm form;
        ExtentEditor editor(form);
        editor.Attach();
        form.window.invalidated.clear();
        EXPECT_EQ(editor.SetZoom(c.asked, nullptr), c.answered) << c.asked;
        EXPECT_EQ(editor.GetZoom(), c.answered) << c.asked;
        EXPECT_EQ(!form.window.invalidated.empty(), c.repaints) << c.asked;
    }
}

TEST(BaseMarkingEditor, ZoomOutKeepsTheTopLeftDocumentPointUnlessClamped) {
    FakeForm form;
    ExtentEditor editor(form); // 1000 x 500 mm
    editor.Attach();
    const TDPoint before = DocumentPointAt(editor, POINT{0, 0});
    EXPECT_EQ(editor.SetZoom(50, nullptr), 100);
    // Still wider than the window (378 + 80 pixels): the corner point stays.
    EXPECT_NEAR(DocumentPointAt(editor, POINT{0, 0}).X, before.X, 2646);
    // No longer taller (189 + 80 pixels): held at the start.
    EXPECT_EQ(editor.GetView().GetScrollY(), 0);
}

TEST(BaseMarkingEditor, PointUnderTheFixedPointStaysUnderIt) {
    const POINT fixed{123, 77};
    int checked = 0;
    for (const int32_t startScroll : {0, 300, 1500}) {
        FakeForm form;
        ExtentEditor editor(form, 2000000, 2000000);
        editor.Attach();
        editor.SetZoom(2000, nullptr);
        editor.Scroll(0, 5, startScroll);
        editor.Scroll(1, 5, startScroll / 2);
        for (const int32_t zoom : {3000, 7000, 1500, 2500, 12000}) {
            const TDPoint before = DocumentPointAt(editor, fixed);
            const int32_t oldZoom = editor.GetZoom();
            ASSERT_EQ(editor.SetZoom(zoom, &fixed), zoom);
            const TDPoint after = DocumentPointAt(editor, fixed);
            const TDRect area = editor.GetPageRect();
            const int32_t scrollX = editor.GetView().GetScrollX();
            const int32_t scrollY = editor.GetView().GetScrollY();
            if (scrollX <= 0 || scrollX >= area.Width - 400 || scrollY <= 0 ||
                scrollY >= area.Height - 300)
                continue; // held at an end of the range
            ++checked;
            // Within one pixel of the coarser of the two zooms.
            const int32_t pixel =
                editor.GetView().PixelsToLengthX(1) * std::max(1, zoom) / std::min(zoom, oldZoom) +
                1;
            // The tolerance scales one pixel at the new zoom to the smaller zoom: from 2000 to
            // 3000 a pixel is 88 micrometres, times 3000 / 2000 gives 132, and 1 is added for
            // rounding.
            EXPECT_LE(std::abs(after.X - before.X), pixel) << startScroll << " " << zoom;
            EXPECT_LE(std::abs(after.Y - before.Y), pixel) << startScroll << " " << zoom;
        }
    }
    // Guards against a pass in which nearly all of the 15 combinations were skipped as held.
    EXPECT_GE(checked, 8);
}

TEST(BaseMarkingEditor, ScrollCodesAreHeldAtBothEnds) {
    FakeForm form(400, 300);
    ExtentEditor editor(form, 254000, 127000); // 960 × 480 pixels, 1040 × 560 with margins
    editor.Attach();
    const int32_t maxX = 1040 - 400, maxY = 560 - 300;
    struct Step {
        int bar, code;
        int32_t track, expected;
    };
    // Each step starts where the one before ended. A page is 400 - 40 = 360 pixels, so the second
    // one stops at 640 instead of 720. A line is 360 / 8 = 45, and code 8 ignores its track value,
    // leaving the position at 45.
    for (const Step s :
         {Step{0, 3, 0, 360}, Step{0, 3, 0, maxX}, Step{0, 3, 0, maxX}, Step{0, 1, 0, maxX},
          Step{0, 6, 0, 0}, Step{0, 0, 0, 0}, Step{0, 2, 0, 0}, Step{0, 7, 0, maxX},
          Step{0, 5, 99999, maxX}, Step{0, 4, -20, 0}, Step{0, 1, 0, 45}, Step{0, 8, 200, 45},
          Step{1, 3, 0, 270 > maxY ? maxY : 270}, Step{1, 3, 0, maxY}, Step{1, 6, 0, 0}}) {
        EXPECT_EQ(editor.Scroll(s.bar, s.code, s.track), s.expected)
            << s.bar << " " << s.code << " " << s.track;
        EXPECT_EQ(s.bar ? editor.GetView().GetScrollY() : editor.GetView().GetScrollX(),
                  s.expected);
    }
    // Max is the last pixel, not the width: 1039 - 400 + 1 gives 640, the highest scroll position.
    EXPECT_EQ(form.window.horizontal.Max, 1039);
    EXPECT_EQ(form.window.horizontal.Page, 400);
    EXPECT_EQ(form.window.vertical.Max, 559);
}

TEST(BaseMarkingEditor, ScrollMovesThePictureAndRepaintsTheUncoveredStrip) {
    FakeForm form(400, 300);
    ExtentEditor editor(form, 254000, 127000);
    editor.Attach();
    form.surface.SetPixel(100, 50, RGB(255, 0, 0));
    form.window.invalidated.clear();
    ASSERT_EQ(editor.Scroll(0, 1, 0), 45); // a line: (400 - 40) / 8
    EXPECT_EQ(form.surface.Image().pixel(55, 50) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(form.surface.Image().pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
    ASSERT_EQ(form.window.invalidated.size(), 1u);
    // The picture moved left by 45, so columns 355 to 400 have no content yet; they alone are
    // invalidated.
    EXPECT_EQ(form.window.invalidated[0].left, 355);
    EXPECT_EQ(form.window.invalidated[0].right, 400);
}

TEST(BaseMarkingEditor, ScrollWithoutDocumentAnswersZero) {
    FakeForm form;
    ExtentEditor editor(form);
    EXPECT_EQ(editor.Scroll(0, 3, 0), 0);
    editor.UpdateScrollBars();
    EXPECT_EQ(form.window.horizontal, TDScrollBarSetting{});
}

TEST(BaseMarkingEditor, GrowingWindowMovesTheScrollBackAndRepaints) {
    FakeForm form(400, 300);
    ExtentEditor editor(form, 254000, 127000);
    editor.Attach();
    editor.Resize();
    editor.Scroll(0, 7, 0);
    editor.Scroll(1, 7, 0);
    ASSERT_EQ(editor.GetView().GetScrollX(), 640);

    // Shrinking keeps the position and repaints nothing.
    form.Resize(300, 200);
    form.window.invalidated.clear();
    editor.Resize();
    EXPECT_EQ(editor.GetView().GetScrollX(), 640);
    EXPECT_TRUE(form.window.invalidated.empty());

    // Growing past the area leaves no blank strip on the right or at the bottom.
    form.Resize(900, 500);
    editor.Resize();
    EXPECT_EQ(editor.GetView().GetScrollX(), 1040 - 900);
    EXPECT_EQ(editor.GetView().GetScrollY(), 560 - 500);
    EXPECT_FALSE(form.window.invalidated.empty());
}

TEST(BaseMarkingEditor, ScrollToPointCentresItUnlessClamped) {
    FakeForm form(400, 300);
    ExtentEditor editor(form, 254000, 127000);
    editor.Attach();
    editor.ScrollToPoint(TDPoint(127000, 63500)); // pixel (480, 240) of the document
    EXPECT_EQ(editor.GetView().GetScrollX(), 480 + 40 - 200);
    EXPECT_EQ(editor.GetView().GetScrollY(), 240 + 40 - 150);
    // Centring the far corner would need 960 + 40 - 200 = 800 and 480 + 40 - 150 = 370; both are
    // held at the ends, 640 and 260.
    editor.ScrollToPoint(TDPoint(254000, 127000));
    EXPECT_EQ(editor.GetView().GetScrollX(), 640);
    EXPECT_EQ(editor.GetView().GetScrollY(), 260);
}

TEST(BaseMarkingEditor, ZoomToFitIgnoresAWindowSmallerThanTheMargins) {
    // The two margins take 80 pixels, so a width of 70 leaves nothing to fit into and the zoom
    // stays as it was.
    FakeForm small(70, 300);
    ExtentEditor tight(small, 254000, 127000);
    tight.Attach();
    tight.ZoomToFit();
    EXPECT_EQ(tight.GetZoom(), 1000);

    FakeForm form(520, 300);
    ExtentEditor editor(form, 254000, 127000);
    editor.Attach();
    editor.ZoomToFit();
    // 440 / 960 and 220 / 480 per mille, less 1: the smaller.
    EXPECT_EQ(editor.GetZoom(), 457);
    EXPECT_EQ(form.stateUpdates, 1);
}

TEST(BaseMarkingEditor, EnterTypesALineFeedInTextEditMode) {
    FakeForm form;
    ExtentEditor editor(form);
    editor.Attach();
    auto content = test_support::MakeText(*editor.document, u"ab");
    editor.GetTextEditor().BeginEdit(content.get(), TDRect(0, 0, 100, 20));
    bool handled = false;
    editor.KeyChar(13, handled);
    EXPECT_FALSE(handled); // select mode: not the editor's
    editor.SetEditMode(2);
    editor.GetTextEditor().GoEnd(false, true);
    // Code 13 enters a line feed and c itself; codes 8 and 9 are taken as handled without changing
    // the text. So the four keys cause two refreshes.
    for (const char16_t c : {char16_t(13), u'c', char16_t(8), char16_t(9)}) {
        handled = false;
        editor.KeyChar(c, handled);
        EXPECT_TRUE(handled);
    }
    EXPECT_EQ(std::u16string(editor.GetTextEditor().GetText()), u"ab\nc");
    EXPECT_EQ(editor.currentRefreshes, 2);
    // The content is declared after the editor and so destroyed first; the edit has to end while
    // it still exists.
    editor.GetTextEditor().EndEdit(false);
}

} // namespace
