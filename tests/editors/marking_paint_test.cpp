/*
 * Paints markings into a fake form and reads single pixels back to check colours, outlines,
 * clipping and geometry. Most tests go through a fixture that builds a sample marking, lets the
 * test change it, saves it, loads it into an editor, sets the zoom and paints once. A test that
 * changes editor state afterwards has to paint again before it reads pixels. Positions are in
 * micrometres and go through the editor's view, so expected pixels follow the current zoom and
 * scroll position.
 */
#include "dib_blocks.h"
#include "editor_fakes.h"
#include "marking_fixture.h"
#include "smallest_margins.h"

#include "../marking/sample_marking.h"
#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/contents/picture_content.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

using namespace editors_test;

namespace {

// The shared brush and pen colours as the surface shows them (0xRRGGBB).
constexpr QRgb kWindow = 0xFFEFEFEF;
// QImage::pixel returns the alpha byte too, so each constant here starts with FF; without it no
// comparison with an opaque pixel would match.
constexpr QRgb kCarrier = 0xFFC7C7C7;
constexpr QRgb kElement = 0xFFFFFFFF;
constexpr QRgb kMarked = 0xFF9F9FFF;
constexpr QRgb kHovered = 0xFFCFCFFF;
constexpr QRgb kHoveredMarked = 0xFF6F6FFF;
constexpr QRgb kElementOutline = 0xFF5F5F5F;
constexpr QRgb kCarrierLightEdge = 0xFFEFEFEF;
constexpr QRgb kMeasured = 0xFF007F00;
constexpr QRgb kUnmeasured = 0xFF0000FF;
constexpr QRgb kRed = 0xFFFF0000;

// A marking of two spaces with a stencil each (3 and 2 elements) and one page, changed by
// the test, written to a file and opened in an editor at 400 % in a 1000 x 800 window.
struct PaintFixture {
    // Members are destroyed in reverse order, so the editor goes before the form it points to, and
    // the folder with the file goes last.
    TempFolder folder;
    FakeForm form{1000, 800};
    TDPtlMarkingEditor editor{&form};

    // The change runs on the marking before it is saved, so its effects reach the editor only
    // through the file. The checks are EXPECT because googletest's ASSERT macros cannot be used in
    // a constructor; after a failed load the body still runs on.
    explicit PaintFixture(const std::function<void(TDMarking&)>& change = {}, int pages = 1) {
        auto marking = test_support::MarkingOf({{3}, {2}}, pages);
        if (change)
            change(*marking);
        const std::string path = folder.path() + "/paint.mrk";
        EXPECT_TRUE(SaveDocumentBinary(path.c_str(), marking.get()));
        int code = 0;
        EXPECT_TRUE(editor.LoadMarkingFile(
            path.c_str(), DocumentKind{TDMarking::kClassTag, kDocumentFormBinary}, &code));
        // Zoom counts tenths of a percent: 4000 is 400 %, about 15 pixels to the millimetre.
        // Painting comes last so that a test can read pixels at once.
        editor.SetZoom(4000, nullptr);
        editor.Paint();
    }
    const TDMarking& Marking() { return *editor.GetMarking(); }
    // The element's rectangle in window pixels.
    TDRect ElementPixels(int space, int stencil, int element) {
        // The page index is 0 even for a marking without pages, where the frame rectangle is still
        // asked for.
        TDMarkingDescriptor d;
        d.Set(0, space, stencil, element);
        return editor.GetView().DocToDeviceRect(Marking().GetElementFrameRect(d));
    }
    QRgb Pixel(int x, int y) const { return form.surface.Image().pixel(x, y); }
    QRgb Centre(int space, int stencil, int element) {
        const TDRect r = ElementPixels(space, stencil, element);
        return Pixel(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    TDPoint Pixels(int32_t x, int32_t y) const {
        return TDPoint(editor.GetView().DocToDeviceX(x), editor.GetView().DocToDeviceY(y));
    }
};

TEST(MarkingPaint, WithoutDocumentTheWindowIsGrey) {
    FakeForm form(200, 100);
    TDPtlMarkingEditor editor(&form);
    editor.Paint();
    // The first and last pixel of the 200 x 100 window and its middle: 199 and 99 are the highest
    // valid coordinates.
    for (const auto& [x, y] : {std::pair{0, 0}, {199, 99}, {100, 50}})
        EXPECT_EQ(form.surface.Image().pixel(x, y), kWindow);
    EXPECT_EQ(editor.GetDocumentExtent().Width, 0);
    EXPECT_EQ(editor.GetPageRect().Width, 0);
}

TEST(MarkingPaint, FrameSpacesAndWindowHaveTheirColours) {
    PaintFixture f;
    // The first space starts at (1000, 5000), so (500, 500) lies on the frame but in no space. The
    // second point is inside that space and clear of its stencil, which is why it shows the window
    // colour.
    const TDPoint frameOnly = f.Pixels(500, 500);
    EXPECT_EQ(f.Pixel(frameOnly.X, frameOnly.Y), 0xFF9F9F9Fu);
    const TDPoint inSpace = f.Pixels(1000 + 25000, 5000 + 30000);
    EXPECT_EQ(f.Pixel(inSpace.X, inSpace.Y), kWindow);
    EXPECT_EQ(f.Pixel(5, 5), kWindow);
    // The frame's outer outline, two pixels outside it.
    const TDPoint corner = f.Pixels(0, 0);
    // Reading 20 pixels below the corner tests the left side alone. The outline is found 2 pixels
    // out, and at 3 pixels the window begins.
    EXPECT_EQ(f.Pixel(corner.X - 2, corner.Y + 20), 0xFF1F1F1Fu);
    EXPECT_EQ(f.Pixel(corner.X - 3, corner.Y + 20), kWindow);
}

TEST(MarkingPaint, WithoutThePageTheCarriersShowEmptyElements) {
    PaintFixture f({}, 0);
    ASSERT_EQ(f.Marking().GetPageCount(), 0);
    EXPECT_EQ(f.Centre(0, 0, 1), kElement);
    EXPECT_EQ(f.Centre(1, 0, 0), kElement);
    const TDRect r = f.ElementPixels(0, 0, 0);
    // Three pixels below the element's bottom is past its outline but still on the stencil, so the
    // carrier's own fill shows.
    EXPECT_EQ(f.Pixel(r.X + 3, r.GetBottom() + 3), kCarrier);
    const TDPoint frameOnly = f.Pixels(500, 500);
    EXPECT_EQ(f.Pixel(frameOnly.X, frameOnly.Y), 0xFF9F9F9Fu);
}

TEST(MarkingPaint, ElementFillShowsHoverMarkAndMode) {
    // Text edit mode hides the mark's colour, but not under the mouse: marked gives the plain fill
    // there, while hovered and marked keeps the same fill as in select mode. A new fixture for
    // each case keeps hover, mark and mode from carrying over.
    struct Case {
        bool hovered, marked, textEdit;
        QRgb fill;
    };
    for (const Case& c :
         {Case{false, false, false, kElement}, Case{false, true, false, kMarked},
          Case{false, true, true, kElement}, Case{true, false, false, kHovered},
          Case{true, true, false, kHoveredMarked}, Case{true, true, true, kHoveredMarked}}) {
        PaintFixture f;
        f.editor.Edit([&](TDMarking& m) { m.GetElement(0, 0, 1)->SetMarked(c.marked); });
        if (c.hovered) {
            TDMarkingDescriptor hovered;
            hovered.Set(0, 0, 0, 1);
            f.editor.SetHovered(hovered);
        }
        if (c.textEdit)
            f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
        f.editor.Paint();
        EXPECT_EQ(f.Centre(0, 0, 1), c.fill) << c.hovered << c.marked << c.textEdit;
        // The neighbour stays plain in each case, so hover and mark must not spill over to other
        // elements.
        EXPECT_EQ(f.Centre(0, 0, 2), kElement);
        const TDRect r = f.ElementPixels(0, 0, 1);
        EXPECT_EQ(f.Pixel(r.X, r.Y + 5), kElementOutline);
    }
}

TEST(MarkingPaint, AnElementOnTheCarrierEdgeStaysInsideIt) {
    PaintFixture f;
    // Element 0 starts at the stencil's left and top edges.
    const TDRect r = f.ElementPixels(0, 0, 0);
    EXPECT_EQ(f.Pixel(r.X, r.Y + 5), kCarrierLightEdge);
    EXPECT_EQ(f.Pixel(r.X + 1, r.Y + 5), kElementOutline);
    // Element 1 does not touch the left edge: its outline is where it lies.
    const TDRect next = f.ElementPixels(0, 0, 1);
    EXPECT_EQ(f.Pixel(next.X, next.Y + 5), kElementOutline);
}

// Margins come from the file and may be anything, the smallest length included: an element's
// content rectangle less its margins wraps as the marking's lengths do, and the marking paints.
TEST(MarkingPaint, AContentWithMarginsAtTheEndOfTheRangePaints) {
    for (const MarginSide& side : kMarginSides) {
        TempFolder folder;
        const std::string path = folder.path() + "/paint.mrk";
        {
            auto marking = test_support::MarkingOf({{3}, {2}}, 1);
            marking->GetContent(0, 0, 0, 0)->SetText(u"A");
            // This test saves as XML, unlike the fixture, because the margin is then overwritten
            // in the file itself by its tag.
            ASSERT_TRUE(SaveDocumentXml(path.c_str(), marking.get()));
        }
        ASSERT_TRUE(SetSmallestMarginInFile(path, side)) << side.Tag;
        FakeForm form{1000, 800};
        TDPtlMarkingEditor editor{&form};
        ASSERT_TRUE(editor.LoadMarkingFile(
            path.c_str(), DocumentKind{TDMarking::kClassTag, kDocumentFormXml}, nullptr))
            << side.Tag;
        const TDMarking& marking = *editor.GetMarking();
        // Confirms that the extreme value survived loading; otherwise the painting below would
        // prove nothing.
        ASSERT_EQ(marking.GetContent(0, 0, 0, 0)->GetMargin(side.Code), INT32_MIN) << side.Tag;
        editor.SetZoom(4000, nullptr);
        editor.Paint();
        TDMarkingDescriptor d;
        // Element 2 is read, not element 0 with the odd margin, to show that the rest of the
        // marking was still painted.
        d.Set(0, 0, 0, 2);
        const TDRect r = editor.GetView().DocToDeviceRect(marking.GetElementFrameRect(d));
        EXPECT_EQ(form.surface.Image().pixel(r.X + r.Width / 2, r.Y + r.Height / 2), kElement)
            << side.Tag;
    }
}

TEST(MarkingPaint, SmallElementsAreDrawnWithoutTheirContents) {
    const std::vector<uint8_t> dib = SolidDib24(2, 2, RGB(255, 0, 0));
    auto withBitmap = [&](TDMarking& marking) {
        TDBitmapContent payload(&marking, dib.data(), int32_t(dib.size()));
        marking.GetContent(0, 0, 0, 1)->SetBitmapContent(&payload);
        // With proportional scaling off the picture may fill the element whatever its shape, so
        // pixels right beside the outline can be expected red.
        marking.GetContent(0, 0, 0, 1)->SetProportional(0);
    };
    PaintFixture large(withBitmap); // 1 mm is 15 pixels
    EXPECT_EQ(large.Centre(0, 0, 1), kRed);
    const TDRect r = large.ElementPixels(0, 0, 1);
    // One pixel inside the outline, whose top moved inside the carrier.
    EXPECT_EQ(large.Pixel(r.X + 1, r.Y + 2), kRed);
    EXPECT_NE(large.Pixel(r.X + 1, r.Y + 1), kRed);
    EXPECT_EQ(large.Pixel(r.X, r.Y + 5), kElementOutline);

    PaintFixture small(withBitmap);
    small.editor.SetZoom(1500, nullptr); // 1 mm is 5 or 6 pixels
    // The constructor has already painted at 400 %. Blackening the surface ensures that the white
    // read below comes from the second painting.
    small.form.surface.FillRect(RECT{0, 0, 1000, 800}, RGB(0, 0, 0));
    small.editor.Paint();
    ASSERT_LE(small.ElementPixels(0, 0, 1).Width, 6);
    EXPECT_EQ(small.Centre(0, 0, 1), kElement);
}

TEST(MarkingPaint, AContentLargerThanItsElementStaysInsideIt) {
    const std::vector<uint8_t> dib = SolidDib24(2, 2, RGB(255, 0, 0));
    PaintFixture f([&](TDMarking& marking) {
        TDContent* content = marking.GetContent(0, 0, 0, 1);
        TDBitmapContent payload(&marking, dib.data(), int32_t(dib.size()));
        content->SetBitmapContent(&payload);
        content->SetProportional(0);
        // Negative margins enlarge the content: an element 1000 wide gets a content rectangle of
        // 1000 + 2000 + 2000 = 5000, which has to be clipped to the element.
        content->SetLeftMargin(-2000);
        content->SetRightMargin(-2000);
        content->SetTopMargin(-2000);
        content->SetBottomMargin(-2000);
    });
    const TDRect r = f.ElementPixels(0, 0, 1);
    EXPECT_EQ(f.Pixel(r.X + 1, r.Y + 2), kRed);
    EXPECT_NE(f.Pixel(r.X, r.Y + 2), kRed);
    // GetRight and GetBottom are exclusive: minus 1 is the outline, minus 2 the last content
    // pixel, and GetRight itself is already outside.
    EXPECT_EQ(f.Pixel(r.GetRight() - 2, r.GetBottom() - 2), kRed);
    EXPECT_EQ(f.Pixel(r.X, r.Y + 5), kElementOutline);
    EXPECT_EQ(f.Pixel(r.GetRight() - 1, r.Y + 5), kElementOutline);
    EXPECT_NE(f.Pixel(r.GetRight(), r.Y + 5), kRed);
}

TEST(MarkingPaint, OutOfBoundsElementsShowAsCarrierBackground) {
    PaintFixture f([](TDMarking& marking) {
        TDMarkingStencil* stencil = marking.GetStencil(1, 0);
        stencil->SetFlags(TDMarkingStencil::kCanResizeElements);
        stencil->SetWidth(1500); // element 1 (1000..2000) reaches past it
    });
    EXPECT_TRUE(f.editor.HasResizableStencil());
    EXPECT_TRUE(f.Marking().GetElement(1, 0, 1)->IsOutOfBounds());
    EXPECT_FALSE(f.Marking().GetElement(1, 0, 0)->IsOutOfBounds());
    const TDRect r = f.ElementPixels(1, 0, 1);
    // Read near the left edge, not at the centre: the centre is at 1500, exactly where the
    // shortened stencil ends, while two pixels in is still well on the carrier.
    EXPECT_EQ(f.Pixel(r.X + 2, r.Y + 2), kCarrier);
    EXPECT_EQ(f.Centre(1, 0, 0), kElement);
    // The carrier's own background around the elements.
    const TDRect first = f.ElementPixels(0, 0, 0);
    EXPECT_EQ(f.Pixel(first.X + 3, first.GetBottom() + 3), kCarrier);
}

TEST(MarkingPaint, MeasuringPointsAreCrossesAndTheActiveOneIsCircled) {
    PaintFixture f([](TDMarking& marking) {
        for (const int space : {0, 1}) {
            TDMarkingStencil* stencil = marking.GetStencil(space, 0);
            const int16_t group = stencil->AddGroup(new TDMarkingGroup(5000, 5000));
            // The third argument is true only for space 1, so that point is expected in the
            // measured colour and the one in space 0 in the unmeasured colour.
            stencil->GetGroup(group)->SetOffsets(0, 0, space == 1);
        }
    });
    f.editor.SetActiveMeasuringPoint(0, 0, 0);
    // The constructor painted before the point became active, so the circle appears only after
    // another painting.
    f.editor.Paint();
    // Stencils stand at (100, 200) in spaces at x 1000 and 31000, y 5000.
    const TDPoint unmeasured = f.Pixels(1000 + 100 + 5000, 5000 + 200 + 5000);
    const TDPoint measured = f.Pixels(31000 + 100 + 5000, 5000 + 200 + 5000);
    // Offsets of 3 pixels along the diagonals show a cross shaped like an X; the circle is checked
    // straight above and to the left, at 5 pixels, where no arm of the cross runs.
    for (const int d : {-3, 0, 3}) {
        EXPECT_EQ(f.Pixel(unmeasured.X + d, unmeasured.Y + d), kUnmeasured) << d;
        EXPECT_EQ(f.Pixel(unmeasured.X + d, unmeasured.Y - d), kUnmeasured) << d;
        EXPECT_EQ(f.Pixel(measured.X + d, measured.Y + d), kMeasured) << d;
    }
    // The circle around the active point only: its top and left.
    EXPECT_EQ(f.Pixel(unmeasured.X, unmeasured.Y - 5), kUnmeasured);
    EXPECT_EQ(f.Pixel(unmeasured.X - 5, unmeasured.Y), kUnmeasured);
    EXPECT_NE(f.Pixel(measured.X, measured.Y - 5), kMeasured);
}

TEST(MarkingPaint, TheRubberBandDrawnTwiceLeavesNoTrace) {
    PaintFixture f;
    // copy() takes the pixels themselves, so later drawing on the surface cannot alter the picture
    // kept for comparison.
    const QImage before = f.form.surface.Image().copy();
    f.editor.SetDragRect(TDPoint(3000, 8000), TDPoint(1500, 6000)); // corners in any order
    f.editor.DrawRubberBand();
    const QImage drawn = f.form.surface.Image().copy();
    EXPECT_NE(drawn, before);
    const TDPoint corner = f.Pixels(1500, 6000);
    // Holds when at least one of two neighbouring pixels on the band changed, so a line that
    // leaves out single pixels passes too.
    EXPECT_NE(drawn.pixel(corner.X + 1, corner.Y + 1) == before.pixel(corner.X + 1, corner.Y + 1) &&
                  drawn.pixel(corner.X + 2, corner.Y + 1) ==
                      before.pixel(corner.X + 2, corner.Y + 1),
              true);
    // The second drawing has to undo the first exactly, pixel for pixel, with no repaint in
    // between.
    f.editor.DrawRubberBand();
    EXPECT_EQ(f.form.surface.Image(), before);
}

TEST(MarkingPaint, GeometryOfTheDocumentAndTheCurrentElement) {
    PaintFixture f;
    EXPECT_EQ(f.editor.GetDocumentExtent().Width, 100000);
    EXPECT_EQ(f.editor.GetDocumentExtent().Height, 50000);
    EXPECT_EQ(f.editor.GetCurrentObjectRect().Width, 0);
    f.editor.SetCurrentContent(1, 0, 0);
    const TDRect current = f.editor.GetCurrentObjectRect();
    EXPECT_EQ(current.X, 31000 + 100);
    EXPECT_EQ(current.Y, 5000 + 200);
    EXPECT_EQ(current.Width, 1000);

    // Making the content current may have invalidated areas of its own, so the list is emptied to
    // count only what RefreshCurrent adds.
    f.form.window.invalidated.clear();
    f.editor.RefreshCurrent();
    ASSERT_EQ(f.form.window.invalidated.size(), 1u);
    const TDRect pixels = f.editor.GetView().DocToDeviceRect(current);
    // The invalidated area is 2 pixels wider than the element on the left and on the right.
    EXPECT_EQ(f.form.window.invalidated[0].left, pixels.X - 2);
    EXPECT_EQ(f.form.window.invalidated[0].right, pixels.GetRight() + 2);
    TDMarkingDescriptor none;
    // Only spaces 0 and 1 exist; invalidating an element of space 5 must add no rectangle, so the
    // count stays at 1.
    none.Set(0, 5, 0, 0);
    f.editor.InvalidateElement(none);
    EXPECT_EQ(f.form.window.invalidated.size(), 1u);
}

} // namespace

// Positions come from the file and may be anything: a stencil placed past the end of the range
// in its space paints and is the current object at an origin that wraps as the marking's
// lengths do.
TEST(MarkingPaint, AStencilPastTheEndOfTheRangePaintsAndIsTheCurrentObject) {
    // The second space starts 3000 before INT32_MAX, and its stencil and element add 20000 and
    // 2000, which takes the element's origin past the range.
    OpenedMarking f(*PlannedMarking(
        100000, 50000,
        {{TDRect(0, 0, 50000, 50000), {{TDRect(0, 0, 20000, 20000), {TDRect(0, 0, 5000, 5000)}}}},
         {TDRect(INT32_MAX - 3000, 0, 50000, 50000),
          {{TDRect(20000, 0, 20000, 20000), {TDRect(2000, 0, 5000, 5000)}}}}}));
    f.editor.SetCurrentPage(0);
    f.editor.Paint();
    f.editor.SetCurrentContent(1, 0, 0);
    f.editor.Paint();
    const TDRect current = f.editor.GetCurrentObjectRect();
    // Adding as unsigned avoids signed overflow, which is undefined. 2147483647 - 3000 + 22000 is
    // 2147502647, which wraps to -2147464649 as a 32-bit signed value.
    EXPECT_EQ(current.X, int32_t(uint32_t(INT32_MAX) - 3000u + 22000u));
    EXPECT_EQ(current.Width, 5000);
}
