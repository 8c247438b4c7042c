/*
 * Drives a stencil editor through its commands and through simulated mouse input, then compares
 * the stencil, selection, scroll position, painted pixels and requests to the window with worked
 * values. Most tests start from a fixture that acquires the shared resources, builds a stencil of
 * known layout and hands it to an editor bound to a recording form. Document lengths are
 * micrometres and the zoom is in tenths of a percent; a helper turns them into the client pixels
 * that the mouse calls and the picture checks use. Where a test looks at the modified flag after
 * preparing a stencil, the preparation is first counted as saved, so that the flag reports just
 * the step under test.
 */
#include "pointer_form.h"

#include "editors/core/shared_editor_resources.h"
#include "editors/stencils/stencil_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_information.h"
#include "marking/screen/view_transform.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "platform/input/input_codes.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

using namespace editors_test;

namespace {

const DocumentKind kStencilBinary{TDMarkingStencil::kClassTag, kDocumentFormBinary};
const DocumentKind kStencilXml{TDMarkingStencil::kClassTag, kDocumentFormXml};
constexpr uint32_t kLeft = 0x10, kRight = 0x40, kShift = 1, kCtrl = 2;

// Gives the four sides as an array, which EXPECT_EQ can compare in one step and print value by
// value when a rectangle differs.
std::array<int32_t, 4> Sides(const TDRect& r) {
    return {r.X, r.Y, r.Width, r.Height};
}

// The caller decides who owns the new element: tests hand it to a stencil, or wrap it in a
// unique_ptr when the editor takes it over or merely reads it.
TDMarkingElement* ElementAt(int32_t x, int32_t y, int32_t width, int32_t height,
                            int8_t type = kElementTypeNormal) {
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(x, y, width, height));
    element->SetType(type);
    return element;
}

// The stencil editor resources as the main window holds them.
struct Resources {
    // Acquiring in the constructor and releasing in the destructor keeps the two paired even when
    // a failed ASSERT leaves a test early. The test that expects the resources not to be acquired
    // at its start depends on that. Acquisitions may nest: one test takes a second while its
    // fixture holds the first.
    Resources() { StencilEditorResources().Acquire(); }
    ~Resources() { StencilEditorResources().Release(); }
};

// A 60 x 40 mm stencil with four 10 mm elements (three in a row at y 5 mm, one below the first)
// in a 400 x 300 window at 100 %.
struct Stencil : Resources {
    // The order matters. The base class acquires the resources before the editor exists and
    // releases them after it is gone, and the form is declared before the editor because the
    // editor is given a pointer to it and is destroyed first.
    PointerForm form{400, 300};
    TDPtlStencilEditor editor{&form};
    explicit Stencil(bool withElements = true) {
        auto* stencil = new TDMarkingStencil();
        stencil->SetWidth(60000);
        stencil->SetHeight(40000);
        if (withElements) {
            // The indices the tests use follow from this order: 0, 1 and 2 are the row at x 5, 20
            // and 35 mm, and 3 is the element at (5, 20) mm.
            for (const int32_t x : {5000, 20000, 35000})
                stencil->AddElement(ElementAt(x, 5000, 10000, 10000));
            stencil->AddElement(ElementAt(5000, 20000, 10000, 10000));
        }
        // Ownership passes to the editor here. A constructor cannot return a failure, so a refused
        // stencil is reported as a failed expectation.
        EXPECT_TRUE(editor.SetStencil(std::unique_ptr<TDMarkingStencil>(stencil), nullptr));
    }
    // Asks the editor for the stencil on each call instead of keeping a pointer. It must not be
    // called while the editor has none, since the result is dereferenced unchecked.
    const TDMarkingStencil& Doc() { return *editor.GetStencil(); }
    const TDMarkingElement& Element(int i) { return *editor.GetStencil()->GetElement(i); }
    // Changes the stencil in one action, counted as saved afterwards.
    void Arrange(const std::function<void(TDMarkingStencil&)>& change) {
        // The change bypasses the editor's selection commands, so tests that go on to read the
        // selection properties call RefreshSelection first.
        editor.Edit(change);
        editor.GetEditJournal().Saved();
    }
    // Maps a document point to the client pixel where it appears now: 40 pixels of margin plus the
    // scaled length, less the scroll position. At 100 %, x 20000 is 76 pixels at 96 dpi, so it
    // lies at 116 while nothing is scrolled. A result goes stale once the zoom or the scroll
    // position changes.
    POINT Pixel(int32_t x, int32_t y) const {
        return POINT{40 + UmToPixels(x, editor.GetZoom(), 96) - editor.GetScrollX(),
                     40 + UmToPixels(y, editor.GetZoom(), 96) - editor.GetScrollY()};
    }
    // Presses and releases at the same pixel with no move between, so no band can start. The
    // result is whether the release asked for the pop-up menu.
    bool Click(uint32_t button, uint32_t modifiers, int32_t x, int32_t y) {
        const POINT p = Pixel(x, y);
        editor.MouseDown(modifiers, button, p.x, p.y);
        bool popup = false, done = false;
        TDHitInfo hit;
        editor.MouseUp(modifiers, button, p.x, p.y, popup, hit, done);
        return popup;
    }
    // Press at a, moves through b (client pixels), release at b; whether a band completed.
    bool Drag(uint32_t modifiers, POINT a, POINT b) {
        editor.MouseDown(modifiers, kLeft, a.x, a.y);
        // A first move at the press point has no distance yet; the second one carries the whole
        // distance at once, and it is the one that may start a band.
        editor.MouseMove(modifiers, kLeft, a.x, a.y);
        editor.MouseMove(modifiers, kLeft, b.x, b.y);
        bool popup = false, done = false;
        TDHitInfo hit;
        editor.MouseUp(modifiers, kLeft, b.x, b.y, popup, hit, done);
        return done;
    }
    int Marked() { return Doc().CountMarkedElements(); }
};

// The same editor refuses a new stencil before the resources are acquired and makes one
// afterwards, so the state is looked up at the call and not when the editor is constructed. A new
// stencil measures 153 x 61 mm and counts as unmodified.
TEST(StencilEditor, AStencilIsTakenOnlyWhileTheResourcesAreAcquired) {
    PointerForm form;
    TDPtlStencilEditor editor(&form);
    ASSERT_FALSE(StencilEditorResources().IsAcquired());
    EXPECT_FALSE(editor.NewStencil());
    EXPECT_EQ(editor.GetStencil(), nullptr);
    Resources resources;
    ASSERT_TRUE(editor.NewStencil());
    int32_t width = 0, height = 0;
    editor.GetStencilSize(width, height);
    EXPECT_EQ(width, 153000);
    EXPECT_EQ(height, 61000);
    EXPECT_FALSE(editor.IsModified());
}

// An empty stencil has nothing current, and nothing to link a measuring point to.
TEST(StencilEditor, AStencilWithoutElementsHasNoCurrentElementAndSavesNoMeasuringPoint) {
    TempFolder folder;
    Stencil s(false);
    TDPtlStencilEditor& editor = s.editor;
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    EXPECT_FALSE(editor.HasSelection());
    EXPECT_EQ(editor.GetSelectionProperties(), nullptr);
    editor.SetEditMode(TDPtlStencilEditor::kModeSelect);
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    editor.SelectNextElement();
    editor.SelectPreviousElement();
    // With elements present, -2 selects the last one; here there is no last one, so the result has
    // to stay -1.
    editor.SetCurrentElement(-2);
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    EXPECT_FALSE(editor.DefineMeasuringPoint(1000, 1000));
    const std::string path = folder.path() + "/empty.stx";
    // Saving makes a measuring point at the first element when there is none. Without a first
    // element the save must still succeed and leave the stencil without groups.
    ASSERT_TRUE(editor.SaveBinary(path.c_str(), "empty"));
    EXPECT_EQ(s.Doc().GetGroupCount(), 0);
    editor.Paint();
    EXPECT_EQ(editor.GetCommandState() & TDPtlStencilEditor::kCommandSelectAll, 0u);
}

// The two marked elements differ in type and X but share Y and width. The holder keeps what they
// share and shows a marker for what differs: 0 for the type and kNoValue for X. A mixed type also
// switches off the element type command, while the properties command stays available.
TEST(StencilEditor, MarkedElementsMergeIntoTheHolderWithMixedValues) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    s.Arrange([](TDMarkingStencil& stencil) {
        stencil.GetElement(0)->SetType(kElementTypeBorder);
        stencil.GetElement(0)->SetMarked(true);
        stencil.GetElement(1)->SetMarked(true);
    });
    editor.RefreshSelection();
    const TDMarkingElement* holder = editor.GetSelectionProperties();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(editor.GetElementType(), 0);
    EXPECT_EQ(holder->GetX(), kNoValue);
    EXPECT_EQ(holder->GetY(), 5000);
    EXPECT_EQ(holder->GetWidth(), 10000);
    EXPECT_EQ(editor.GetCommandState() & TDPtlStencilEditor::kCommandElementType, 0u);
    EXPECT_NE(editor.GetCommandState() & TDPtlStencilEditor::kCommandElementProperties, 0u);

    // Applying the holder with a new height keeps each element's type and X.
    TDMarkingElement changed(*holder);
    // A side of -1 leaves that side of each element alone, and the mixed type carried over from
    // the holder leaves the types alone. Only the height of 7000 is written, and the unmarked
    // third element keeps its 10000.
    changed.SetRect(TDRect(-1, -1, -1, 7000));
    editor.SetElementProperties(changed);
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(s.Element(0).GetType(), kElementTypeBorder);
    EXPECT_EQ(s.Element(1).GetType(), kElementTypeNormal);
    EXPECT_EQ(s.Element(0).GetX(), 5000);
    EXPECT_EQ(s.Element(1).GetX(), 20000);
    EXPECT_EQ(s.Element(0).GetHeight(), 7000);
    EXPECT_EQ(s.Element(1).GetHeight(), 7000);
    EXPECT_EQ(s.Element(2).GetHeight(), 10000);

    // Orientation and type go to every marked element and mark the stencil modified.
    editor.GetEditJournal().Saved();
    editor.SetElementOrientation(2);
    EXPECT_EQ(editor.GetElementOrientation(), 2);
    EXPECT_EQ(s.Element(0).GetOrientation(), 2);
    EXPECT_TRUE(editor.IsModified());
    editor.GetEditJournal().Saved();
    editor.SetElementType(kElementTypeNormal);
    EXPECT_EQ(s.Element(0).GetType(), kElementTypeNormal);
    EXPECT_EQ(editor.GetElementType(), kElementTypeNormal);
    EXPECT_TRUE(editor.IsModified());
}

// With no marks, the properties describe the current element and are written back to it whole,
// rectangle and type alike. Nothing is merged, so there are no mixed values to leave out.
TEST(StencilEditor, WithoutMarksTheHolderIsTheCurrentElementAndReplacesIt) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    editor.SetCurrentElement(2);
    editor.RefreshSelection();
    EXPECT_EQ(Sides(editor.GetCurrentObjectRect()), Sides(TDRect(35000, 5000, 10000, 10000)));
    std::unique_ptr<TDMarkingElement> changed(
        ElementAt(30000, 1000, 5000, 6000, kElementTypeBorder));
    editor.SetElementProperties(*changed);
    EXPECT_EQ(Sides(s.Element(2).GetRect()), Sides(TDRect(30000, 1000, 5000, 6000)));
    EXPECT_EQ(s.Element(2).GetType(), kElementTypeBorder);
    EXPECT_TRUE(editor.IsModified());
    // Without a current element the getters return values of their own: -1 for the orientation and
    // -2 for the measuring point index. The index is -1 when there is an element but it has no
    // point, so callers can tell the two cases apart.
    editor.SetCurrentElement(-1);
    editor.RefreshSelection();
    EXPECT_EQ(editor.GetElementOrientation(), -1);
    EXPECT_EQ(editor.GetMeasuringPointIndex(), -2);
    int32_t x = 0, y = 0;
    editor.GetMeasuringPoint(x, y);
    EXPECT_EQ(x, kHitUndefined);
    EXPECT_EQ(y, kHitUndefined);
}

// Property changes made through the stencil's dialog reach the document.
TEST(StencilEditor, MetaInformationThatChangesMarksTheStencilModified) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    TDMetaRecord record = s.Doc().GetMetaRecord();
    // Setting an unchanged record is no modification, so closing a dialog without a change leaves
    // the stencil unmodified.
    editor.SetMetaInfo(record);
    EXPECT_FALSE(editor.IsModified());
    EXPECT_FALSE(editor.HasDescription());
    // A description of blanks and tabs still changes the document but does not count as a
    // description; one other character is enough for that.
    std::strcpy(record.Description, " \t ");
    editor.SetMetaInfo(record);
    EXPECT_TRUE(editor.IsModified());
    EXPECT_FALSE(editor.HasDescription());
    std::strcpy(record.Description, " label");
    editor.SetMetaInfo(record);
    EXPECT_TRUE(editor.HasDescription());
}

// The stencil is 25 mm wide, so the third column of the first grid, from 20 to 30 mm, reaches
// outside. Two columns in two rows go in, which gives 4 elements. The call still succeeds, and the
// overlap flag reports that something was left out, whether it reached outside or met another
// element.
TEST(StencilEditor, GridsLeaveOutElementsThatReachOutsideOrOverlap) {
    Resources resources;
    PointerForm form;
    TDPtlStencilEditor editor(&form);
    auto* stencil = new TDMarkingStencil();
    stencil->SetWidth(25000);
    stencil->SetHeight(61000);
    ASSERT_TRUE(editor.SetStencil(std::unique_ptr<TDMarkingStencil>(stencil), nullptr));
    bool overlap = false;
    EXPECT_FALSE(editor.AddElementGrid(nullptr, overlap));
    const TDElementGrid grid{0, 0, 10000, 10000, 0, 0, 3, 2};
    ASSERT_TRUE(editor.AddElementGrid(&grid, overlap));
    EXPECT_TRUE(overlap);
    // The raw pointer still works after the hand-over because the editor keeps this very object.
    // It must not be used once the editor has taken another stencil.
    ASSERT_EQ(stencil->GetElementCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(stencil->GetElement(i)->GetX(), 10000);
        EXPECT_EQ(stencil->GetElement(i)->GetGroupIndex(), -1);
        EXPECT_EQ(stencil->GetElement(i)->GetType(), kElementTypeNormal);
    }
    EXPECT_TRUE(editor.IsModified());
    // Touching the grid's lower edge is no overlap; sharing area is.
    const TDElementGrid touching{0, 20000, 10000, 5000, 0, 0, 1, 1};
    ASSERT_TRUE(editor.AddElementGrid(&touching, overlap));
    EXPECT_FALSE(overlap);
    EXPECT_EQ(stencil->GetElementCount(), 5);
    // Shares the area from x 5 to 10 mm and y 24 to 25 mm with the element just added, so nothing
    // goes in and the count stays at 5.
    const TDElementGrid sharing{5000, 24000, 10000, 5000, 0, 0, 1, 1};
    ASSERT_TRUE(editor.AddElementGrid(&sharing, overlap));
    EXPECT_TRUE(overlap);
    EXPECT_EQ(stencil->GetElementCount(), 5);
    // Elements of one grid that overlap each other: only the first of them goes in.
    const TDElementGrid selfOverlap{0, 40000, 6000, 6000, -3000, 0, 2, 1};
    ASSERT_TRUE(editor.AddElementGrid(&selfOverlap, overlap));
    EXPECT_TRUE(overlap);
    EXPECT_EQ(stencil->GetElementCount(), 6);
}

// The window is told which elements a smaller size would delete before anything changes.
TEST(StencilEditor, ShrinkingReportsTheElementsOutsideBeforeDeletingThem) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    s.editor.Edit([](TDMarkingStencil& edited) {
        // AddGroup returns the index of the new group, which links the fourth element to it. That
        // group has no other element.
        edited.GetElement(3)->SetGroupIndex(edited.AddGroup(new TDMarkingGroup(6000, 21000)));
    });
    // Starts as true so that the expected false shows the call writes its result even when nothing
    // is removed.
    bool removed = true;
    // The third element's right edge is at 45 mm: 45 mm keeps it.
    editor.SetStencilSize(45000, 40000, removed);
    EXPECT_FALSE(removed);
    EXPECT_EQ(s.Doc().GetElementCount(), 4);
    EXPECT_TRUE(s.form.removalQuestions.empty());
    EXPECT_TRUE(editor.IsModified());

    // Declined: nothing changes.
    editor.GetEditJournal().Saved();
    s.form.allowRemoval = false;
    // One micrometre less than 45 mm cuts the third element, and a height of 25 mm cuts the
    // fourth, which reaches down to 30 mm. Both are named in a single question, by index in
    // ascending order.
    editor.SetStencilSize(44999, 25000, removed);
    ASSERT_EQ(s.form.removalQuestions.size(), 1u);
    EXPECT_EQ(s.form.removalQuestions[0], (std::vector<int32_t>{2, 3}));
    EXPECT_FALSE(removed);
    EXPECT_EQ(s.Doc().GetWidth(), 45000);
    EXPECT_EQ(s.Doc().GetElementCount(), 4);
    EXPECT_FALSE(editor.IsModified());

    s.form.allowRemoval = true;
    editor.SetStencilSize(44999, 25000, removed);
    EXPECT_TRUE(removed);
    EXPECT_EQ(s.Doc().GetWidth(), 44999);
    ASSERT_EQ(s.Doc().GetElementCount(), 2);
    EXPECT_EQ(s.Element(1).GetX(), 20000);
    EXPECT_EQ(s.Doc().GetGroupCount(), 0); // its only element went
    EXPECT_TRUE(editor.IsModified());

    // A negative width is ignored and the stencil keeps its size.
    editor.SetStencilSize(-1, 1000, removed);
    EXPECT_EQ(s.Doc().GetWidth(), 44999);
}

// A quarter turn anticlockwise: a point (x, y) goes to (y, old width - x), and width and height
// change places. The element's new top comes from its old right edge, 153000 - 1000 - 10000 =
// 142000.
TEST(StencilEditor, RotationTurnsElementsAndMeasuringPoints) {
    Resources resources;
    PointerForm form;
    TDPtlStencilEditor editor(&form);
    ASSERT_TRUE(editor.NewStencil());
    ASSERT_TRUE(
        editor.AddElement(std::unique_ptr<TDMarkingElement>(ElementAt(1000, 2000, 10000, 5000))));
    editor.Edit([](TDMarkingStencil& edited) {
        edited.GetElement(0)->SetGroupIndex(edited.AddGroup(new TDMarkingGroup(1000, 2000)));
    });
    const TDMarkingStencil& stencil = *editor.GetStencil();
    editor.RotateStencil();
    EXPECT_EQ(stencil.GetWidth(), 61000);
    EXPECT_EQ(stencil.GetHeight(), 153000);
    const TDMarkingElement* e = stencil.GetElement(0);
    EXPECT_EQ(Sides(e->GetRect()), Sides(TDRect(2000, 153000 - 1000 - 10000, 5000, 10000)));
    EXPECT_EQ(e->GetOrientation(), 1);
    int32_t x = 0, y = 0;
    stencil.GetGroup(0)->GetMeasurePoint(&x, &y);
    // The point was the element's top-left corner and is now its bottom-left one: 152000 is the
    // element's top of 142000 plus its height of 10000.
    EXPECT_EQ(x, 2000);
    EXPECT_EQ(y, 153000 - 1000);
    EXPECT_TRUE(editor.IsModified());
}

// Defining a point adds a group and links the current element to it; deleting it sets the
// element's group index back to -1. The delete command is available just while the current element
// has a point.
TEST(StencilEditor, MeasuringPointsAreDefinedLinkedAndMadeWhenSaving) {
    TempFolder folder;
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    editor.SetCurrentElement(1);
    editor.RefreshSelection();
    EXPECT_EQ(editor.GetMeasuringPointIndex(), -1);
    EXPECT_EQ(editor.GetCommandState() & TDPtlStencilEditor::kCommandDeleteMeasuringPoint, 0u);
    ASSERT_TRUE(editor.DefineMeasuringPoint(21000, 6000));
    EXPECT_EQ(editor.GetMeasuringPointIndex(), 0);
    EXPECT_EQ(s.Element(1).GetGroupIndex(), 0);
    int32_t x = 0, y = 0;
    editor.GetMeasuringPoint(x, y);
    EXPECT_EQ(x, 21000);
    EXPECT_EQ(y, 6000);
    EXPECT_NE(editor.GetCommandState() & TDPtlStencilEditor::kCommandDeleteMeasuringPoint, 0u);
    editor.DeleteMeasuringPoint();
    EXPECT_EQ(s.Element(1).GetGroupIndex(), -1);
    EXPECT_EQ(editor.GetMeasuringPointIndex(), -1);

    // Saving without measuring points makes one at the first element and links all to it.
    s.Arrange([](TDMarkingStencil& stencil) { stencil.GetElement(2)->SetMarked(true); });
    const std::string path = folder.path() + "/stencil.xml";
    // Saving also changes the editor's own state: it clears the marks and makes the first element
    // current. The mark set just before is there to show this.
    ASSERT_TRUE(editor.SaveXml(path.c_str(), "linked"));
    EXPECT_EQ(s.Marked(), 0);
    EXPECT_EQ(editor.GetCurrentElement(), 0);
    Resources resources;
    PointerForm form;
    // A second editor reads the file back, so the checks cover what was written and not what the
    // first editor holds in memory.
    TDPtlStencilEditor reader(&form);
    int code = -1;
    ASSERT_TRUE(reader.LoadFromFile(path.c_str(), kStencilXml, &code));
    const TDMarkingStencil& saved = *reader.GetStencil();
    ASSERT_EQ(saved.GetGroupCount(), 1);
    saved.GetGroup(0)->GetMeasurePoint(&x, &y);
    EXPECT_EQ(x, saved.GetElement(0)->GetX());
    EXPECT_EQ(y, saved.GetElement(0)->GetY());
    for (int i = 0; i < saved.GetElementCount(); ++i)
        EXPECT_EQ(saved.GetElement(i)->GetGroupIndex(), 0);
}

// Loading a file that does not exist returns false, replaces the code with one other than
// kDocumentOk and leaves the four elements in place. Saving below a folder that does not exist
// fails too.
TEST(StencilEditor, FilesOfAnotherKindAreRefusedAndTheStencilKept) {
    TempFolder folder;
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    int code = kDocumentOk;
    EXPECT_FALSE(editor.LoadFromFile((folder.path() + "/none.stx").c_str(), kStencilBinary, &code));
    EXPECT_NE(code, kDocumentOk);
    EXPECT_EQ(s.Doc().GetElementCount(), 4);
    EXPECT_FALSE(editor.SaveBinary((folder.path() + "/no/such").c_str(), "x"));
}

// Loading takes the read-only flag from the file's permissions, and the command state then shrinks
// to the bits that are always set. The order mode is 6 while the editor has no stencil, and
// afterwards the value stored in the file.
TEST(StencilEditor, AReadOnlyFileGivesAReadOnlyStencil) {
    TempFolder folder;
    const std::string path = folder.path() + "/stencil.stx";
    {
        TDMarkingStencil stencil;
        stencil.SetWidth(20000);
        stencil.SetHeight(10000);
        stencil.SetElementOrderValue(3);
        ASSERT_TRUE(SaveDocumentBinary(path.c_str(), &stencil));
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    Resources resources;
    PointerForm form;
    TDPtlStencilEditor editor(&form);
    EXPECT_EQ(editor.GetElementOrderMode(), 6);
    int code = -1;
    ASSERT_TRUE(editor.LoadFromFile(path.c_str(), kStencilBinary, &code));
    EXPECT_TRUE(editor.IsReadOnly());
    EXPECT_EQ(editor.GetElementOrderMode(), 3);
    EXPECT_EQ(editor.GetCommandState(), TDPtlStencilEditor::kCommandAlwaysSet);
}

// Sorting moves elements to other indices, so an index kept from before could name a different
// element; the current one is cleared to -1 instead. The border element starts at index 0 and ends
// at 3, behind the three normal ones.
TEST(StencilEditor, ElementOrderSortsAndClearsTheCurrentElement) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    s.Arrange(
        [](TDMarkingStencil& stencil) { stencil.GetElement(0)->SetType(kElementTypeBorder); });
    editor.SetCurrentElement(1);
    editor.SetElementOrderMode(0);
    EXPECT_EQ(editor.GetElementOrderMode(), 0);
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    EXPECT_TRUE(editor.IsModified());
    // A normal element comes before a border element.
    EXPECT_EQ(s.Element(3).GetType(), kElementTypeBorder);
    for (int i = 1; i < 4; ++i)
        EXPECT_LE(TDMarkingElement::Compare(&s.Element(i - 1), &s.Element(i), 0), 0);
}

// Stepping wraps at both ends. Of the special values given to SetCurrentElement, -2 means the last
// element, and an index past the end means none.
TEST(StencilEditor, SteppingAndSelectingElements) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    EXPECT_EQ(editor.GetCurrentElement(), 0);
    editor.SelectPreviousElement();
    EXPECT_EQ(editor.GetCurrentElement(), 3);
    editor.SelectNextElement();
    EXPECT_EQ(editor.GetCurrentElement(), 0);
    editor.SetCurrentElement(-2);
    EXPECT_EQ(editor.GetCurrentElement(), 3);
    editor.SetCurrentElement(9);
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    editor.SelectAllElements();
    EXPECT_EQ(s.Marked(), 4);
    // Stepping drops the marks and goes on from the current element. There is none here, so it
    // arrives at the first.
    editor.SelectNextElement();
    EXPECT_EQ(s.Marked(), 0);
    EXPECT_EQ(editor.GetCurrentElement(), 0);
    editor.ToggleCurrentElementMark();
    editor.RefreshSelection();
    EXPECT_EQ(s.Marked(), 1);
    // The element removed is the marked one. Its index now belongs to its successor, so the
    // current element is cleared and not passed on.
    editor.DeleteSelectedElements();
    EXPECT_EQ(s.Doc().GetElementCount(), 3);
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    EXPECT_FALSE(editor.HasSelection());
}

// The masks are compared whole, so a bit that is wrongly set fails as well as one that is missing.
// The first state has a current element without a measuring point, the second has no element, and
// the third is read-only on top of that.
TEST(StencilEditor, CommandStatesFollowSelectionAndReadOnlyFlag) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    EXPECT_EQ(editor.GetCommandState(),
              0x7FFFu & ~TDPtlStencilEditor::kCommandDeleteMeasuringPoint);
    editor.SetCurrentElement(-1);
    editor.RefreshSelection();
    EXPECT_EQ(editor.GetCommandState(), 0x7C3Cu);
    editor.SetReadOnly(true);
    EXPECT_EQ(editor.GetCommandState(), 0x1C00u);
    editor.SetEditMode(TDPtlStencilEditor::kModeZoom);
    editor.UpdateCursor();
    editor.SetEditMode(TDPtlStencilEditor::kModeSelect);
    editor.UpdateCursor();
    EXPECT_EQ(s.form.cursors,
              (std::vector<TDEditorCursor>{TDEditorCursor::Zoom, TDEditorCursor::Arrow}));
}

// At 400 % one pixel covers about 66 micrometres, hence the tolerance of 67. The fixed pixel is
// about (153, 116); its document point moves to about (494, 342) in the enlarged picture, so the
// view has to scroll by about 341 and 226.
TEST(StencilEditor, ZoomKeepsTheFixedPointAndZoomModeSteps) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    // The document point under the fixed pixel stays under it, to a pixel at the new zoom.
    const POINT fixed = s.Pixel(30000, 20000);
    // The hit information is refreshed by mouse moves, so the same pixel is visited before and
    // after the zoom to read the document position under it.
    editor.MouseMove(0, 0, fixed.x, fixed.y);
    const TDHitInfo before = editor.GetLastHitInfo();
    EXPECT_EQ(editor.SetZoom(4000, &fixed), 4000);
    editor.MouseMove(0, 0, fixed.x, fixed.y);
    const TDHitInfo after = editor.GetLastHitInfo();
    EXPECT_NEAR(after.DocumentX, before.DocumentX, 67);
    EXPECT_NEAR(after.DocumentY, before.DocumentY, 67);
    EXPECT_GT(editor.GetScrollX(), 0);
    EXPECT_GT(editor.GetScrollY(), 0);
    // A zoom of 0 is refused, and the call returns the value that stays in force.
    EXPECT_EQ(editor.SetZoom(0, nullptr), 4000);
    editor.SetEditMode(TDPtlStencilEditor::kModeZoom);
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    editor.MouseDown(0, kLeft, 100, 100);
    // In zoom mode the left button adds 500 and the right one takes 500 away, so two right clicks
    // lead from 4500 to 3500. At 20000 a further left click changes nothing.
    EXPECT_EQ(editor.GetZoom(), 4500);
    editor.MouseDown(0, kRight, 100, 100);
    editor.MouseDown(0, kRight, 100, 100);
    EXPECT_EQ(editor.GetZoom(), 3500);
    editor.SetZoom(20000, nullptr);
    editor.MouseDown(0, kLeft, 100, 100);
    EXPECT_EQ(editor.GetZoom(), 20000);
}

// Positions run from 0 to the picture size less the window, here 987 - 400 = 587. The bar's
// maximum is the last pixel, 986, and not the size.
TEST(StencilEditor, ScrollingFollowsTheRequestCodesWithinTheStencil) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    editor.SetZoom(4000, nullptr);
    // 60 mm at 400 % is 907 pixels, 987 with the margins, in a 400-pixel window.
    EXPECT_EQ(s.form.window.horizontal.Max, 986);
    EXPECT_EQ(s.form.window.horizontal.Page, 400);
    struct Case {
        int code;
        int32_t track, expected;
    };
    // The order counts, because each request starts from the position the one before left. A line
    // is 45 pixels and a page 360. Line up at 0 stays at 0, a track position of 9999 is held to
    // 587, and the end of scrolling moves nothing.
    for (const Case& c : {Case{scBottom, 0, 587}, Case{scLineUp, 0, 587 - 45}, Case{scTop, 0, 0},
                          Case{scLineUp, 0, 0}, Case{scPageDown, 0, 360}, Case{scTrack, 9999, 587},
                          Case{scEndScroll, 0, 587}}) {
        EXPECT_EQ(editor.Scroll(0, c.code, c.track), c.expected) << c.code;
        EXPECT_EQ(editor.GetScrollX(), c.expected);
    }
    EXPECT_EQ(s.form.window.horizontal.Pos, 587);
    // A smaller stencil holds the position to the new area.
    bool removed = false;
    editor.SetStencilSize(50000, 40000, removed);
    // 50 mm at 400 % is 756 pixels. With the margins and a 400-pixel window the new limit is 436,
    // so the old position of 587 has to come back to it.
    EXPECT_EQ(editor.GetScrollX(), 756 + 80 - 400);
}

// A window grown past the scrolled picture holds the position back to the area.
TEST(StencilEditor, AWiderWindowHoldsTheScrollPositionToTheArea) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    editor.Resize();
    editor.SetZoom(4000, nullptr);
    editor.Scroll(0, scBottom, 0);
    editor.Scroll(1, scBottom, 0);
    ASSERT_EQ(editor.GetScrollX(), 587);
    const int32_t scrollY = editor.GetScrollY();
    s.form.Resize(800, 250);
    editor.Resize();
    // The limit falls from 587 to 187 as the window widens. At 1200 pixels the whole picture fits,
    // so the limit is 0 and not the negative difference.
    EXPECT_EQ(editor.GetScrollX(), 987 - 800);
    EXPECT_EQ(editor.GetScrollY(), scrollY); // not taller: kept
    s.form.Resize(1200, 250);
    editor.Resize();
    EXPECT_EQ(editor.GetScrollX(), 0);
}

// Colours are read at chosen pixels of the painted surface. The mark is set on the second element,
// while the measuring point of the third lies away from the elements, where it shows against the
// grey stencil.
TEST(StencilEditor, PaintingShowsElementsMarksAndMeasuringPoints) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    s.Arrange([](TDMarkingStencil& stencil) { stencil.GetElement(1)->SetMarked(true); });
    s.editor.Edit([](TDMarkingStencil& edited) {
        edited.GetElement(2)->SetGroupIndex(edited.AddGroup(new TDMarkingGroup(50000, 30000)));
    });
    editor.RefreshSelection();
    editor.Paint();
    const QImage& image = s.form.surface.Image();
    const auto at = [&](int32_t x, int32_t y) {
        const POINT p = s.Pixel(x, y);
        return image.pixel(p.x, p.y);
    };
    EXPECT_EQ(image.pixel(5, 5), 0xFFEFEFEFu);
    EXPECT_EQ(at(2000, 2000), 0xFFC7C7C7u); // the stencil
    EXPECT_EQ(at(30000, 30000), 0xFFC7C7C7u);
    EXPECT_EQ(at(10000, 10000), 0xFFFFFFFFu); // an element
    const POINT marked = s.Pixel(20000, 5000);
    EXPECT_EQ(image.pixel(marked.x, marked.y), 0xFF5F5F5Fu);
    // Going inwards from the left edge of a marked element, the frame pixel is followed by two
    // black ones and then the white of the element. Five pixels down keeps clear of the corner.
    EXPECT_EQ(image.pixel(marked.x + 1, marked.y + 5), 0xFF000000u);
    EXPECT_EQ(image.pixel(marked.x + 2, marked.y + 5), 0xFF000000u);
    EXPECT_EQ(image.pixel(marked.x + 3, marked.y + 5), 0xFFFFFFFFu);
    const POINT point = s.Pixel(50000, 30000);
    EXPECT_EQ(image.pixel(point.x, point.y), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(point.x + 2, point.y - 2), 0xFF0000FFu);
    // The group number of the third element, in blue inside its top-left corner.
    const POINT third = s.Pixel(35000, 5000);
    // One pure blue pixel in this area of 10 x 14 is enough, so the check does not depend on the
    // shape of the digits.
    bool blue = false;
    for (int y = third.y + 2; y < third.y + 16; ++y)
        for (int x = third.x + 2; x < third.x + 12; ++x)
            blue |= image.pixel(x, y) == 0xFF0000FFu;
    EXPECT_TRUE(blue);
}

// A plain click makes an element current without marking it. Shift or Ctrl toggles the mark of the
// element clicked, so a second Ctrl click takes it away again.
TEST(StencilEditor, ClicksMakeElementsCurrentAndShiftClicksToggleMarks) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    s.Click(kLeft, 0, 25000, 10000);
    EXPECT_EQ(editor.GetLastHitInfo().Part, kHitThirdLevel);
    EXPECT_EQ(editor.GetLastHitInfo().Index3, 1);
    EXPECT_EQ(editor.GetCurrentElement(), 1);
    EXPECT_EQ(s.Marked(), 0);
    s.Click(kLeft, kShift, 40000, 10000);
    EXPECT_EQ(editor.GetCurrentElement(), 2);
    EXPECT_TRUE(s.Element(2).IsMarked());
    s.Click(kLeft, kCtrl, 10000, 10000);
    EXPECT_EQ(s.Marked(), 2);
    s.Click(kLeft, kCtrl, 10000, 10000);
    EXPECT_EQ(s.Marked(), 1);
    // A plain click replaces the marks.
    s.Click(kLeft, 0, 10000, 25000);
    EXPECT_EQ(s.Marked(), 0);
    EXPECT_EQ(editor.GetCurrentElement(), 3);
    // Between elements: on the stencil; outside it: part 0.
    s.Click(kLeft, 0, 17000, 10000);
    EXPECT_EQ(editor.GetLastHitInfo().Part, kHitSecondLevel);
    EXPECT_EQ(editor.GetCurrentElement(), 3);
    editor.MouseMove(0, 0, 390, 290);
    EXPECT_EQ(editor.GetLastHitInfo().Part, kHitOutsidePage);
    // The right button on an unmarked element while others are marked replaces the marks and
    // asks for the pop-up.
    s.Arrange([](TDMarkingStencil& stencil) { stencil.GetElement(0)->SetMarked(true); });
    EXPECT_TRUE(s.Click(kRight, 0, 25000, 10000));
    EXPECT_EQ(s.Marked(), 0);
    EXPECT_EQ(editor.GetCurrentElement(), 1);
    int32_t x = 0, y = 0;
    // Without a point given, the pop-up goes to the centre of the current element, (25, 10) mm
    // here, converted to screen coordinates by the form, which adds (100, 200).
    editor.GetPopupPosition(nullptr, x, y);
    const POINT centre = s.Pixel(25000, 10000);
    EXPECT_EQ(x, centre.x + 100);
    EXPECT_EQ(y, centre.y + 200);
}

// A band needs enough distance in both directions: 3 by 3 pixels is too little, and 10 in one
// direction does not make up for 2 in the other. Such a move must leave the marks alone and the
// mouse free.
TEST(StencilEditor, SmallMovesNeverStartABand) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    s.Arrange([](TDMarkingStencil& stencil) { stencil.GetElement(1)->SetMarked(true); });
    const POINT a = s.Pixel(2000, 2000);
    for (const POINT delta : {POINT{3, 3}, POINT{10, 2}, POINT{2, 10}}) {
        EXPECT_FALSE(s.Drag(kShift, a, POINT{a.x + delta.x, a.y + delta.y}));
        EXPECT_EQ(editor.GetDragState(), TDPtlStencilEditor::kDragIdle);
        EXPECT_EQ(s.Marked(), 1) << delta.x << ", " << delta.y;
        EXPECT_FALSE(s.form.captured);
    }
}

// Touching is enough: the band ends at (22, 8) mm, only 2 mm into the second element, and still
// marks it. Without Ctrl the new marks replace the old one on the fourth element, and no element
// stays current.
TEST(StencilEditor, TheBandMarksWhatItMeetsAndCtrlAddsToTheMarks) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    s.Arrange([](TDMarkingStencil& stencil) { stencil.GetElement(3)->SetMarked(true); });
    // A band over the first two elements of the row.
    const POINT a = s.Pixel(2000, 2000), b = s.Pixel(22000, 8000);
    editor.MouseDown(0, kLeft, a.x, a.y);
    editor.MouseMove(0, kLeft, a.x, a.y);
    editor.MouseMove(0, kLeft, b.x, b.y);
    EXPECT_EQ(editor.GetDragState(), TDPtlStencilEditor::kDragBand);
    EXPECT_TRUE(s.form.captured);
    // The flags start with the opposite of what is expected, so the release has to write both.
    bool popup = true, done = false;
    TDHitInfo hit;
    editor.MouseUp(0, kLeft, b.x, b.y, popup, hit, done);
    EXPECT_TRUE(done);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(s.form.captured);
    EXPECT_TRUE(s.Element(0).IsMarked());
    EXPECT_TRUE(s.Element(1).IsMarked());
    EXPECT_FALSE(s.Element(2).IsMarked());
    EXPECT_FALSE(s.Element(3).IsMarked());
    EXPECT_EQ(editor.GetCurrentElement(), -1);
    // With Ctrl the third element is added.
    EXPECT_TRUE(s.Drag(kCtrl, s.Pixel(33000, 2000), s.Pixel(50000, 12000)));
    EXPECT_EQ(s.Marked(), 3);
    EXPECT_TRUE(editor.HasSelection());
    // The band leaves no trace on the picture.
    editor.Paint();
    // A deep copy is needed, because the surface goes on being painted while the band is drawn.
    const QImage before = s.form.surface.Image().copy();
    editor.MouseDown(0, kLeft, a.x, a.y);
    editor.MouseMove(kCtrl, kLeft, a.x, a.y);
    // This band reaches the first element, which is already marked, and Ctrl keeps the other
    // marks. The picture after the release should therefore equal the one before, and any pixel
    // that differs is a remnant of the band.
    editor.MouseMove(kCtrl, kLeft, a.x + 20, a.y + 20);
    editor.MouseMove(kCtrl, kLeft, a.x + 30, a.y + 25);
    editor.MouseUp(kCtrl, kLeft, a.x + 30, a.y + 25, popup, hit, done);
    const QImage& image = s.form.surface.Image();
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// A move past the window edge during a band scrolls one step of 15 pixels and asks the form to
// repeat the move, so scrolling can continue while the mouse rests outside. Back inside the
// window, no further repeat is requested.
TEST(StencilEditor, ABandDraggedOutsideScrollsAndAsksForTheMoveAgain) {
    Stencil s;
    TDPtlStencilEditor& editor = s.editor;
    editor.SetZoom(4000, nullptr);
    const POINT a = s.Pixel(2000, 2000);
    editor.MouseDown(0, kLeft, a.x, a.y);
    editor.MouseMove(0, kLeft, a.x, a.y);
    editor.MouseMove(0, kLeft, 200, 200);
    ASSERT_EQ(editor.GetDragState(), TDPtlStencilEditor::kDragBand);
    editor.MouseMove(0, kLeft, 420, 150);
    EXPECT_EQ(editor.GetScrollX(), 15);
    EXPECT_EQ(editor.GetScrollY(), 0);
    ASSERT_EQ(s.form.repeats.size(), 1u);
    EXPECT_EQ(s.form.repeats[0].buttons, kLeft);
    EXPECT_EQ(s.form.repeats[0].client.x, 420);
    // The pointer is now outside at the right and at the top. Each direction is handled by itself:
    // x moves on to 30, while y is already at its lower limit.
    editor.MouseMove(0, kLeft, 420, -5);
    EXPECT_EQ(editor.GetScrollX(), 30);
    EXPECT_EQ(editor.GetScrollY(), 0); // held at the top
    editor.MouseMove(0, kLeft, 200, 150);
    EXPECT_EQ(s.form.repeats.size(), 2u);
    bool popup = false, done = false;
    TDHitInfo hit;
    editor.MouseUp(0, kLeft, 200, 150, popup, hit, done);
    EXPECT_TRUE(done);
}

} // namespace
