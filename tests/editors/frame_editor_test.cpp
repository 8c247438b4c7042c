/*
 * Drives a TDPtlFrameEditor through a fake form and checks what comes out: the frame, the
 * selection, the zoom, notification counts, hit information and painted pixels. Many tests start
 * from the NewFrame fixture, a frame of 420000 x 282000 micrometres with two spaces, the first one
 * selected. Frame points become client pixels through the fitted zoom plus a margin of 40 pixels,
 * and screen points add the fake window's origin of (100, 200), so most expected numbers follow
 * from these values. Where a test looks at the modified flag again, it first calls Saved() on the
 * edit journal, so that the flag can only come from the next change.
 */
#include "pointer_form.h"

#include "editors/core/shared_editor_resources.h"
#include "editors/frames/frame_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_information.h"
#include "foundation/geometry/editor_gdi_resources.h"
#include "marking/screen/view_transform.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <memory>

using namespace editors_test;

namespace {

// The kind pairs the class expected in the file with the file's form. Loading compares the class:
// a stencil's XML opened as kFrameXml is refused in the failed load test.
const DocumentKind kFrameBinary{TDMarkingFrame::kClassTag, kDocumentFormBinary};
const DocumentKind kFrameXml{TDMarkingFrame::kClassTag, kDocumentFormXml};
// Button values handed to MouseDown and MouseUp. Left and right select the space under the
// pointer, the middle one leaves the selection alone.
constexpr uint32_t kLeft = 0x10, kMiddle = 0x20, kRight = 0x40;

// X, Y, width and height, for comparing rectangles.
std::array<int32_t, 4> Sides(const TDRect& r) {
    return {r.X, r.Y, r.Width, r.Height};
}

// The caller owns the space and can move it straight into AddSpace. Position and size are in
// micrometres of the frame.
std::unique_ptr<TDMarkingSpace> SpaceAt(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::unique_ptr<TDMarkingSpace> space(TDMarkingSpace::New());
    space->SetRect(TDRect(x, y, width, height));
    return space;
}

// A new frame in a 400 x 300 window with the pointer side.
struct NewFrame {
    // The form must stand before the editor: the editor is built with its address, and members are
    // destroyed in reverse order, so the form outlives it.
    PointerForm form{400, 300};
    TDPtlFrameEditor editor{&form};
    // EXPECT and not ASSERT, since a fatal assertion returns from the function with a value-less
    // return that a constructor does not accept. A failure here therefore does not stop the test.
    NewFrame() { EXPECT_TRUE(editor.NewFrame()); }
    // The client pixel of a frame point at the editor's zoom.
    POINT Pixel(int32_t x, int32_t y) const {
        // 40 is the margin left of and above the frame, 96 the window's dots per inch. At zoom 202
        // the frame's x = 210000 shrinks to 42420 micrometres or 160 pixels, which gives client
        // pixel 200.
        return POINT{40 + UmToPixels(x, editor.GetZoom(), 96),
                     40 + UmToPixels(y, editor.GetZoom(), 96)};
    }
    // A full press and release at one point. The pop-up answer is dropped; tests that need it call
    // MouseUp themselves.
    void Click(uint32_t button, int32_t x, int32_t y) {
        const POINT p = Pixel(x, y);
        editor.MouseDown(0, button, p.x, p.y);
        bool popup = false;
        TDHitInfo hit;
        editor.MouseUp(0, button, p.x, p.y, popup, hit);
    }
};

TEST(FrameEditor, ANewFrameShowsBothSpacesWholeAndSelectsTheFirst) {
    // The three shapes make different sides decide the fit: the width at 400 x 300, the height at
    // 1200 x 500, and the width again at 250 x 900, where 170 pixels of room give about 107 per
    // mille, just above the limit of 100.
    for (const auto& [width, height] : {std::pair{400, 300}, {1200, 500}, {250, 900}}) {
        PointerForm form(width, height);
        TDPtlFrameEditor editor(&form);
        ASSERT_TRUE(editor.NewFrame());
        const TDMarkingFrame* frame = editor.GetFrame();
        ASSERT_EQ(frame->GetSpaceCount(), 2);
        EXPECT_EQ(frame->GetWidth(), 420000);
        EXPECT_EQ(frame->GetHeight(), 282000);
        EXPECT_EQ(Sides(frame->GetSpace(1)->GetRect()),
                  Sides(TDRect(239000, 19000, 153000, 244000)));
        EXPECT_EQ(editor.GetSelectedIndex(), 0);
        EXPECT_FALSE(editor.IsModified());
        EXPECT_GE(form.main.document, 1);
        EXPECT_GE(form.main.zoom, 1);
        // The whole frame, spaces and all, lies within the margins.
        const int32_t right = 40 + UmToPixels(frame->GetWidth(), editor.GetZoom(), 96);
        const int32_t bottom = 40 + UmToPixels(frame->GetHeight(), editor.GetZoom(), 96);
        // One pixel more than the margin of 40 allows, because the zoom is rounded. In the 400
        // pixel window 201.6 becomes 202 per mille, so the frame takes 320.7 pixels of the 320
        // available.
        EXPECT_LE(right, width - 39) << width << " x " << height;
        EXPECT_LE(bottom, height - 39) << width << " x " << height;
    }
}

TEST(FrameEditor, EveryFrameEditorHoldsTheSharedResourcesForItsLife) {
    // Counted relative to the start, so the test does not depend on users that exist already.
    const int before = FrameEditorResources().GetUsers();
    {
        // The inner block ends both editors' lives before the count is read again. Each editor
        // counts as a user of its own although they share one form.
        PointerForm form;
        TDPtlFrameEditor first(&form), second(&form);
        EXPECT_EQ(FrameEditorResources().GetUsers(), before + 2);
        EXPECT_GE(GetEditorGdiResourceUsers(), 1);
    }
    EXPECT_EQ(FrameEditorResources().GetUsers(), before);
}

TEST(FrameEditor, TheZoomFitsOnlyAbove100PerMille) {
    PointerForm form(100, 100);
    TDPtlFrameEditor editor(&form);
    ASSERT_TRUE(editor.NewFrame());
    EXPECT_EQ(editor.GetZoom(), 1000); // 20 pixels of room would give 12 per mille
    // Resizing the form changes only the window side; the editor fits again when its own Resize is
    // called.
    form.Resize(400, 300);
    editor.Resize();
    // 320 x 220 pixels of room: 84667 and 58208 micrometres for 420000 x 282000.
    EXPECT_EQ(editor.GetZoom(), 202);
    // Too small to fit again: the zoom reached before stays, it does not fall back to 1000.
    form.Resize(100, 100);
    editor.Resize();
    EXPECT_EQ(editor.GetZoom(), 202);
    // Asking for a zoom has no effect here, the frame keeps its fitted one.
    editor.SetZoom(4000, nullptr);
    EXPECT_EQ(editor.GetZoom(), 202);
}

TEST(FrameEditor, SpacesAreSteppedWithWrapBothWays) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    // The third space makes the last index 2, so that stepping back from the first or from no
    // selection differs from stepping to index 1.
    ASSERT_TRUE(editor.AddSpace(SpaceAt(1000, 270000, 1000, 1000)));
    struct Step {
        int32_t from;
        bool next;
        int32_t to;
    };
    // From -1, no selection, next enters at the first space and previous at the last. At either
    // end the step wraps: 2 goes to 0 and 0 goes to 2.
    for (const Step& step : {Step{-1, true, 0}, Step{-1, false, 2}, Step{0, true, 1},
                             Step{2, true, 0}, Step{0, false, 2}, Step{2, false, 1}}) {
        editor.SelectSpace(step.from);
        step.next ? editor.SelectNextSpace() : editor.SelectPreviousSpace();
        EXPECT_EQ(editor.GetSelectedIndex(), step.to)
            << step.from << (step.next ? " next" : " back");
    }
    // An index past the end clears the selection instead of being clamped; the current rectangle
    // is then empty.
    editor.SelectSpace(5);
    EXPECT_FALSE(editor.HasSelectedSpace());
    EXPECT_EQ(editor.GetSelectedSpace(), nullptr);
    EXPECT_EQ(Sides(editor.GetCurrentObjectRect()), Sides(TDRect()));
    // Without spaces both directions select none.
    while (editor.GetFrame()->GetSpaceCount() > 0) {
        // Selecting index 0 in each pass is needed, since deletion works on the selected space
        // only and the loop ends only when the count falls.
        editor.SelectSpace(0);
        editor.DeleteSelectedSpace();
    }
    editor.SelectNextSpace();
    EXPECT_EQ(editor.GetSelectedIndex(), -1);
    editor.SelectPreviousSpace();
    EXPECT_EQ(editor.GetSelectedIndex(), -1);
}

TEST(FrameEditor, SpacesAreAddedSetAndDeletedAsChangesOfTheDocument) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    EXPECT_FALSE(editor.AddSpace(nullptr));
    EXPECT_FALSE(editor.IsModified());
    const int documentBefore = f.form.main.document;
    ASSERT_TRUE(editor.AddSpace(SpaceAt(5000, 5000, 2000, 3000)));
    EXPECT_TRUE(editor.IsModified());
    EXPECT_GT(f.form.main.document, documentBefore);
    EXPECT_EQ(editor.GetFrame()->GetSpaceCount(), 3);

    editor.GetEditJournal().Saved();
    editor.SelectSpace(1);
    // Only the rectangle is taken over from the passed space, which is a temporary that dies at
    // the end of this statement.
    editor.SetSelectedSpaceRect(*SpaceAt(1, 2, 3, 4));
    EXPECT_EQ(Sides(editor.GetFrame()->GetSpace(1)->GetRect()), Sides(TDRect(1, 2, 3, 4)));
    EXPECT_EQ(Sides(editor.GetCurrentObjectRect()), Sides(TDRect(1, 2, 3, 4)));
    EXPECT_TRUE(editor.IsModified());

    editor.GetEditJournal().Saved();
    editor.DeleteSelectedSpace();
    EXPECT_EQ(editor.GetFrame()->GetSpaceCount(), 2);
    // The added space had index 2 and moves down to 1 once the old space 1 is gone.
    EXPECT_EQ(Sides(editor.GetFrame()->GetSpace(1)->GetRect()),
              Sides(TDRect(5000, 5000, 2000, 3000)));
    EXPECT_EQ(editor.GetSelectedIndex(), 0);
    EXPECT_TRUE(editor.IsModified());

    // Without a frame nothing is taken and nothing leaks.
    editor.CloseDocument();
    EXPECT_FALSE(editor.AddSpace(SpaceAt(0, 0, 1, 1)));
    // Values no frame can have, to show that GetFrameSize leaves its outputs untouched when no
    // frame is open.
    int32_t width = -7, height = -7;
    editor.GetFrameSize(width, height);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
}

TEST(FrameEditor, SizeChangesMarkTheFrameAndRefitAndNegativeOnesAreIgnored) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    // One negative side is enough to refuse the whole change; the valid side is not taken over
    // either.
    editor.SetFrameSize(-1, 100000);
    editor.SetFrameSize(100000, -1);
    int32_t width = 0, height = 0;
    editor.GetFrameSize(width, height);
    EXPECT_EQ(width, 420000);
    EXPECT_EQ(height, 282000);
    EXPECT_FALSE(editor.IsModified());
    editor.SetFrameSize(210000, 141000);
    editor.GetFrameSize(width, height);
    EXPECT_EQ(width, 210000);
    EXPECT_EQ(height, 141000);
    // Half the frame in the same window: 84667 / 210000 gives 403 per mille by width, 58208 /
    // 141000 would give 412, and the smaller one counts.
    EXPECT_EQ(editor.GetZoom(), 403);
    EXPECT_TRUE(editor.IsModified());
}

// Changes made in the frame's property dialog reach the document: a changed description marks
// it modified, the same record again does not.
TEST(FrameEditor, MetaInformationThatChangesMarksTheFrameModified) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    EXPECT_FALSE(editor.HasDescription());
    // A copy of the frame's record, so editing it below changes nothing until SetMetaInfo compares
    // it with the frame's own.
    TDMetaRecord record = editor.GetFrame()->GetMetaRecord();
    editor.SetMetaInfo(record);
    EXPECT_FALSE(editor.IsModified());
    std::strcpy(record.Description, "panel A");
    editor.SetMetaInfo(record);
    EXPECT_TRUE(editor.HasDescription());
    EXPECT_TRUE(editor.IsModified());
    // Exactly one notification since the form was made: neither the new frame nor the unchanged
    // record sent one.
    EXPECT_EQ(f.form.main.modified, 1);
}

TEST(FrameEditor, RotationKeepsEverySpaceInsideTheFrame) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    // A strip along the whole left edge. Turned, it must lie along the whole bottom edge, at y =
    // 410000 with height 10000, so an error in the turn would push it out of the frame.
    ASSERT_TRUE(editor.AddSpace(SpaceAt(0, 0, 10000, 282000)));
    editor.GetEditJournal().Saved();
    editor.RotateFrame();
    const TDMarkingFrame* frame = editor.GetFrame();
    EXPECT_EQ(frame->GetWidth(), 282000);
    EXPECT_EQ(frame->GetHeight(), 420000);
    bool found = false;
    for (int i = 0; i < frame->GetSpaceCount(); ++i) {
        const TDRect r = frame->GetSpace(i)->GetRect();
        EXPECT_GE(r.X, 0);
        EXPECT_GE(r.Y, 0);
        EXPECT_LE(r.GetRight(), frame->GetWidth());
        EXPECT_LE(r.GetBottom(), frame->GetHeight());
        // The first space after a quarter turn to the left: its old y of 19000 becomes x, its new
        // y is 420000 - 27000 - 153000 = 240000, and width and height change places.
        found |= Sides(r) == Sides(TDRect(19000, 240000, 244000, 153000));
        if (i > 0) {
            const TDMarkingSpace* before = frame->GetSpace(i - 1);
            // The turn reverses the two original spaces, with new y of 240000 and 28000, so the
            // spaces have to be sorted again to keep this order.
            EXPECT_LE(TDMarkingSpace::Compare(before, frame->GetSpace(i)), 0);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(editor.IsModified());
    // The turned frame, taller than wide, fits by its height.
    EXPECT_EQ(editor.GetZoom(), 139);
}

TEST(FrameEditor, HitTestingTellsFrameSpacesAndTheGapsBetweenThem) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    // The second space runs from x = 239000 to 392000 and the first ends at 180000, so 300000 hits
    // the second and 210000 below falls in the gap.
    f.Click(kLeft, 300000, 100000);
    EXPECT_EQ(editor.GetLastHitInfo().Part, kHitFirstLevel);
    EXPECT_EQ(editor.GetLastHitInfo().Index1, 1);
    EXPECT_EQ(editor.GetSelectedIndex(), 1);
    // Between the two spaces: on the frame, the selection stays.
    f.Click(kLeft, 210000, 100000);
    EXPECT_EQ(editor.GetLastHitInfo().Part, kHitOnPage);
    EXPECT_EQ(editor.GetLastHitInfo().Index1, -1);
    EXPECT_EQ(editor.GetSelectedIndex(), 1);
    // The right button selects too, the middle one does not.
    f.Click(kRight, 100000, 100000);
    EXPECT_EQ(editor.GetSelectedIndex(), 0);
    f.Click(kMiddle, 300000, 100000);
    EXPECT_EQ(editor.GetSelectedIndex(), 0);
    // Beyond the frame's edge.
    editor.MouseMove(0, 0, 390, 100);
    const TDHitInfo outside = editor.GetLastHitInfo();
    EXPECT_EQ(outside.Part, kHitOutsidePage);
    EXPECT_EQ(outside.DeviceX, 390);
    EXPECT_EQ(outside.ScreenX, 490);
    EXPECT_EQ(outside.ScreenY, 300);
    EXPECT_EQ(outside.OutsideX, 0);
    // Inside the margin of 40 pixels, left of and above the frame, hence the negative document
    // position.
    editor.MouseMove(0, 0, 20, 20);
    EXPECT_EQ(editor.GetLastHitInfo().Part, kHitOutsidePage);
    EXPECT_LT(editor.GetLastHitInfo().DocumentX, 0);
    // Without a frame every point is outside and undefined.
    editor.CloseDocument();
    editor.MouseMove(0, 0, 100, 100);
    EXPECT_EQ(editor.GetLastHitInfo().Part, kHitOutsidePage);
    EXPECT_EQ(editor.GetLastHitInfo().DocumentX, kHitUndefined);
}

TEST(FrameEditor, TheRightButtonAsksForThePopupAtTheHitOrTheSelection) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    const POINT p = f.Pixel(300000, 100000);
    editor.MouseDown(0, kRight, p.x, p.y);
    bool popup = false;
    TDHitInfo hit;
    editor.MouseUp(0, kRight, p.x, p.y, popup, hit);
    EXPECT_TRUE(popup);
    EXPECT_EQ(hit, editor.GetLastHitInfo());
    int32_t x = 0, y = 0;
    editor.GetPopupPosition(&hit, x, y);
    EXPECT_EQ(x, p.x + 100);
    EXPECT_EQ(y, p.y + 200);
    // The flag is still true from the right button, so this shows that MouseUp also writes false.
    editor.MouseUp(0, kLeft, p.x, p.y, popup, hit);
    EXPECT_FALSE(popup);
    // Space 1's centre is (315500, 141000).
    editor.GetPopupPosition(nullptr, x, y);
    const POINT centre = f.Pixel(315500, 141000);
    EXPECT_EQ(x, centre.x + 100);
    EXPECT_EQ(y, centre.y + 200);
    editor.SelectSpace(-1);
    editor.GetPopupPosition(nullptr, x, y);
    // With neither hit nor selection the place is the frame's corner, the margin of 40 plus the
    // window's screen origin.
    EXPECT_EQ(x, 140);
    EXPECT_EQ(y, 240);
}

// A space read from a file may lie at the end of the range: the pop-up's place at its centre
// wraps as the frame's lengths do.
TEST(FrameEditor, ThePopupAtASpaceAtTheEndOfTheRangeWraps) {
    NewFrame f;
    auto read = std::make_unique<TDMarkingFrame>(*f.editor.GetFrame());
    TDMarkingSpace* space = read->GetSpace(0);
    ASSERT_NE(space, nullptr);
    // Half the width added to the position gives INT32_MAX + 40, past the range of int32_t, where
    // a plain signed sum would be undefined behaviour.
    space->SetRect(TDRect(INT32_MAX - 10, INT32_MAX - 10, 100, 100));
    ASSERT_TRUE(f.editor.SetFrame(std::move(read), nullptr));
    f.editor.SelectSpace(0);
    // The sums are checked by the sanitizers the tests run under; the place is the selected
    // space's, not the frame's corner a missing selection gives.
    int32_t x = 0, y = 0;
    f.editor.GetPopupPosition(nullptr, x, y);
    EXPECT_FALSE(x == 140 && y == 240);
}

TEST(FrameEditor, CommandStatesFollowTheSelectionAndTheReadOnlyFlag) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    EXPECT_EQ(editor.GetCommandState(), 15u);
    editor.SelectSpace(-1);
    // Without a selection the bits 4 and 8 go out; 1 and 2 do not depend on one.
    EXPECT_EQ(editor.GetCommandState(), 3u);
    editor.SetReadOnly(true);
    EXPECT_EQ(editor.GetCommandState(), 0u);
    EXPECT_EQ(editor.GetEditMode(), 0);
    editor.UpdateCursor();
    ASSERT_EQ(f.form.cursors.size(), 1u);
    EXPECT_EQ(f.form.cursors[0], TDEditorCursor::Arrow);
}

TEST(FrameEditor, SavingSortsTheSpacesByYThenXAndSelectsTheFirst) {
    TempFolder folder;
    for (const bool binary : {true, false}) {
        NewFrame f;
        TDPtlFrameEditor& editor = f.editor;
        // Both added spaces have the same y, so x alone decides between them, and they go in with
        // the larger x first. Their y of 1000 also puts them ahead of the original two.
        ASSERT_TRUE(editor.AddSpace(SpaceAt(5000, 1000, 1000, 1000)));
        ASSERT_TRUE(editor.AddSpace(SpaceAt(1000, 1000, 1000, 1000)));
        editor.SelectSpace(2);
        const std::string path = folder.path() + (binary ? "/frame.mfr" : "/frame.xml");
        ASSERT_TRUE(binary ? editor.SaveBinary(path.c_str(), "sorted")
                           : editor.SaveXml(path.c_str(), "sorted"));
        EXPECT_FALSE(editor.IsModified());
        EXPECT_EQ(editor.GetSelectedIndex(), 0);

        // A second editor on its own form reads the file back, so the order checked is the one
        // stored and not the first editor's memory.
        PointerForm form;
        TDPtlFrameEditor reader(&form);
        int code = -1;
        ASSERT_TRUE(reader.LoadFromFile(path.c_str(), binary ? kFrameBinary : kFrameXml, &code));
        EXPECT_EQ(code, kDocumentOk);
        const TDMarkingFrame* frame = reader.GetFrame();
        ASSERT_EQ(frame->GetSpaceCount(), 4);
        const TDRect expected[] = {TDRect(1000, 1000, 1000, 1000), TDRect(5000, 1000, 1000, 1000),
                                   TDRect(27000, 19000, 153000, 244000),
                                   TDRect(239000, 19000, 153000, 244000)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Sides(frame->GetSpace(i)->GetRect()), Sides(expected[i])) << i;
        // The name given to the save call is stored in the document.
        EXPECT_STREQ(frame->GetMetaInformation()->Name, "sorted");
    }
}

TEST(FrameEditor, AFailedLoadOrSaveKeepsTheFrameAndTheModifiedFlag) {
    TempFolder folder;
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    // Sets the modified flag and a width unlike a new frame's 420000, so the last check can tell
    // the kept frame from a fresh one.
    editor.SetFrameSize(300000, 200000);
    EXPECT_FALSE(editor.SaveBinary((folder.path() + "/missing/frame").c_str(), "x"));
    EXPECT_FALSE(editor.SaveXml(nullptr, "x"));
    EXPECT_TRUE(editor.IsModified());

    const std::string stencilPath = folder.path() + "/stencil.xml";
    // An intact document of another class, so the load fails over its class and not over a damaged
    // file.
    TDMarkingStencil stencil;
    ASSERT_TRUE(SaveDocumentXml(stencilPath.c_str(), &stencil));
    int code = kDocumentOk;
    EXPECT_FALSE(editor.LoadFromFile(stencilPath.c_str(), kFrameXml, &code));
    EXPECT_NE(code, kDocumentOk);
    EXPECT_FALSE(editor.LoadFromFile((folder.path() + "/none.mfr").c_str(), kFrameBinary, &code));
    EXPECT_NE(code, kDocumentOk);
    ASSERT_NE(editor.GetFrame(), nullptr);
    EXPECT_EQ(editor.GetFrame()->GetWidth(), 300000);
}

// A read-only file opens read-only, and every command is off.
TEST(FrameEditor, AReadOnlyFileGivesAReadOnlyFrame) {
    TempFolder folder;
    const std::string path = folder.path() + "/frame.mfr";
    {
        TDMarkingFrame frame(100000, 50000);
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), &frame));
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    PointerForm form;
    TDPtlFrameEditor editor(&form);
    int code = -1;
    // A class tag of 0 names no particular class, and the frame is still loaded.
    ASSERT_TRUE(editor.LoadFromFile(path.c_str(), DocumentKind{0, kDocumentFormBinary}, &code));
    EXPECT_TRUE(editor.IsReadOnly());
    EXPECT_EQ(editor.GetCommandState(), 0u);
    EXPECT_FALSE(editor.HasSelectedSpace());
}

// The window around the frame, the frame between the spaces and the spaces themselves in their
// shared colours; the selected space's focus outline inverts the pixels inside its edge.
TEST(FrameEditor, PaintingShowsWindowFrameAndSpaces) {
    NewFrame f;
    TDPtlFrameEditor& editor = f.editor;
    editor.Paint();
    // A reference to the surface's image, so the second Paint below shows through it without
    // fetching it again.
    const QImage& image = f.form.surface.Image();
    const POINT gap = f.Pixel(210000, 100000), inside = f.Pixel(100000, 100000);
    EXPECT_EQ(image.pixel(10, 10), 0xFFEFEFEFu);
    EXPECT_EQ(image.pixel(gap.x, gap.y), 0xFF9F9F9Fu);
    EXPECT_EQ(image.pixel(inside.x, inside.y), 0xFFEFEFEFu);
    const POINT corner = f.Pixel(27000, 19000);
    EXPECT_EQ(image.pixel(corner.x, corner.y), 0xFF1F1F1Fu);         // the space's outline
    // The focus outline lies one pixel inside the edge: 0xEF inverted is 0x10. The second space is
    // not selected and keeps 0xEF at the same place.
    EXPECT_EQ(image.pixel(corner.x + 1, corner.y + 1), 0xFF101010u); // inverted window brush
    const POINT other = f.Pixel(239000, 19000);
    EXPECT_EQ(image.pixel(other.x + 1, other.y + 1), 0xFFEFEFEFu);
    // Without a frame the window brush fills everything.
    editor.CloseDocument();
    editor.Paint();
    EXPECT_EQ(image.pixel(gap.x, gap.y), 0xFFEFEFEFu);
}

} // namespace
