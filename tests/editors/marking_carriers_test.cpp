/*
 * Runs the marking editor's commands for carriers, pages and measuring points on small markings,
 * then checks the marking, the number of undo snapshots and the modified state. A test either
 * opens a planned marking through OpenedMarking or starts an inkjet marking on a FakeForm. Changes
 * made through Arrange prepare the marking and do not add to Snapshots(), so the counts cover the
 * editor's own steps. Lengths are in thousandths of a millimetre. In a planned marking
 * InsertCarrier works at the place last given to UpdateHitInfo, so that call has to come first.
 */
#include "marking_fixture.h"

#include "../marking/sample_marking.h"
#include "foundation/program/language_table.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/template/marking_group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace editors_test;
using test_support::TextAt;

namespace {

using E = TDPtlMarkingEditor;

// Builds a carrier with a single element at its origin, half as wide and half as high as the
// carrier.
TDMarkingStencil Box(int32_t width, int32_t height) {
    TDMarkingStencil stencil;
    stencil.SetWidth(width);
    stencil.SetHeight(height);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, width / 2, height / 2));
    stencil.AddElement(element);
    return stencil;
}

// Space 0 at (10, 5 mm), 50 x 40 mm, holds carrier A at its origin and carrier B 5 mm to the
// right of A, both 10 mm square.
std::unique_ptr<TDMarking> TwoCarriers() {
    // Inside the space, A covers x from 0 to 10000 and B from 15000 to 25000. The gap of 5000
    // between them decides which carriers fit in the tests below.
    const std::vector<TDRect> one{TDRect(0, 0, 5000, 5000)};
    return PlannedMarking(
        100000, 50000,
        {{TDRect(10000, 5000, 50000, 40000),
          {{TDRect(0, 0, 10000, 10000), one}, {TDRect(15000, 0, 10000, 10000), one}}}});
}

std::string PageName(const TDPtlMarkingEditor& editor, int page) {
    // The buffer starts zeroed, so a call that writes nothing for a page that does not exist reads
    // as an empty name.
    char name[80] = {};
    editor.GetPageName(page, name, sizeof name);
    return name;
}

} // namespace

TEST(MarkingCarriers, AFreePlaceSnapsAgainstTheNearerNeighbourOrSpaceEdge) {
    OpenedMarking f(*TwoCarriers());
    // The point x, y is given in the frame's coordinates, while left and top are the expected
    // position inside space 0, whose origin lies at (10000, 5000).
    struct Case {
        int32_t x, y, width;
        int32_t left, top;
        bool blocked;
    };
    // The first point lies at (11000, 2000) in the space and snaps to A's right edge at 10000. The
    // corner is 50000 - 4000 = 46000 by 40000 - 4000 = 36000. In the gap, 12500 is equally far
    // from A and B, and B wins: 15000 - 4000 = 11000. A width of 8000 gives 7000, which overlaps
    // A, so the place is blocked.
    const Case cases[] = {
        {21000, 7000, 4000, 10000, 0, false},       // right of A, against it and the top edge
        {40000, 40000, 4000, 46000, 36000, false},  // the space's bottom right corner
        {15000, 25000, 4000, 0, 10000, false},      // below A, against it and the left edge
        {22500, 7500, 4000, 11000, 0, false},       // midway in the gap: against B
        {22500, 7500, 8000, 7000, 0, true},         // the gap is narrower than the carrier
        {40000, 30000, 60000, -10000, 36000, true}, // wider than the space
    };
    for (const Case& c : cases) {
        const TDMarkingStencil stencil = Box(c.width, 4000);
        int32_t x = c.x, y = c.y;
        // Starts as the opposite of the expected value, so the check fails if FindFreePlace leaves
        // the flag untouched.
        bool blocked = !c.blocked;
        f.editor.FindFreePlace(stencil, 0, x, y, blocked);
        EXPECT_EQ(blocked, c.blocked) << c.x << "," << c.y;
        EXPECT_EQ(x, c.left) << c.x << "," << c.y;
        EXPECT_EQ(y, c.top) << c.x << "," << c.y;
    }
}

TEST(MarkingCarriers, InsertingWhereThereIsNoRoomChangesNothingAndTakesNoUndoStep) {
    OpenedMarking f(*TwoCarriers());
    // At this zoom 22500 is 216 pixels and 7500 is 72, both whole numbers. The window position
    // thus stands for the exact middle of the gap, and rounding cannot tip the choice between A
    // and B.
    f.editor.SetZoom(2540, nullptr); // 24 pixels are 2.5 mm exactly
    const TDMarkingStencil wide = Box(8000, 4000);
    const POINT gap = f.At(22500, 7500);
    // InsertCarrier takes no position of its own and uses the place found here, which is why the
    // hit is updated again before each insertion at another point.
    f.editor.UpdateHitInfo(gap.x, gap.y);
    EXPECT_FALSE(f.editor.InsertCarrier(&wide));
    EXPECT_EQ(f.Marking().GetStencilCount(0), 2);
    EXPECT_EQ(f.Snapshots(), 0);
    EXPECT_FALSE(f.editor.IsModified());
    // Outside every space nothing is inserted either.
    const POINT outside = f.At(5000, 2500);
    f.editor.UpdateHitInfo(outside.x, outside.y);
    EXPECT_FALSE(f.editor.InsertCarrier(&wide));
    EXPECT_EQ(f.Snapshots(), 0);
    // Where it fits: one step, a carrier on every page, offsets cleared.
    TDMarkingStencil narrow = Box(4000, 4000);
    TDMarkingGroup* group = new TDMarkingGroup(100, 100);
    // The offsets belong to the place where the group was measured. The inserted carrier stands
    // somewhere else, so its group has to start with zero offsets and unmeasured.
    group->SetOffsets(7, 8, true);
    narrow.AddGroup(group);
    f.editor.UpdateHitInfo(gap.x, gap.y);
    EXPECT_TRUE(f.editor.InsertCarrier(&narrow));
    EXPECT_EQ(f.Snapshots(), 1);
    ASSERT_EQ(f.Marking().GetStencilCount(0), 3);
    const TDMarkingStencil* placed = f.Marking().GetStencil(0, 2);
    // The carrier is 4000 wide and ends at B's left edge: 15000 - 4000 = 11000.
    EXPECT_EQ(placed->GetX(), 11000);
    EXPECT_FALSE(placed->GetGroup(0)->IsMeasured());
    EXPECT_EQ(placed->GetGroup(0)->GetOffsetX(), 0);
    EXPECT_EQ(f.Marking().GetCarrierLocation(0, 0)->GetCarrierCount(), 3);
    EXPECT_TRUE(f.editor.IsModified());
}

TEST(MarkingCarriers, InkjetCarriersGetSpacesOfTheirOwnAndUndoGivesTheFrameBack) {
    FakeForm form(1000, 800);
    TDPtlMarkingEditor editor(&form);
    ASSERT_TRUE(editor.NewInkjetMarking());
    const TDMarkingStencil stencil = Box(40000, 40000);
    ASSERT_TRUE(editor.InsertCarrier(&stencil));
    ASSERT_TRUE(editor.InsertCarrier(&stencil)); // the spaces end at y = 80 mm
    const TDMarking* marking = editor.GetMarking();
    // The frame's size is kept as numbers before the third insertion, because that insertion
    // enlarges the frame and the undo is checked against the old size.
    const int32_t width = marking->GetFrame()->GetWidth();
    const int32_t height = marking->GetFrame()->GetHeight();
    // Wider than the frame so far. The new space starts below the others at y = 80000, so the
    // frame must grow to a width of 200000 and a height of 80000 + 40000 = 120000.
    const TDMarkingStencil wider = Box(200000, 40000);
    ASSERT_TRUE(editor.InsertCarrier(&wider));
    ASSERT_EQ(marking->GetSpaceCount(), 3);
    const TDMarkingSpace* space = marking->GetFrame()->GetSpace(2);
    EXPECT_TRUE(space->GetRect().IsEqual(TDRect(0, 80000, 200000, 40000)));
    EXPECT_EQ(marking->GetFrame()->GetWidth(), 200000);
    EXPECT_EQ(marking->GetFrame()->GetHeight(), 120000);
    EXPECT_EQ(marking->GetStencil(2, 0)->GetX(), 0);
    EXPECT_EQ(marking->GetCarrierLocation(0, 2)->GetCarrierCount(), 1);
    // The step before the insertion holds the frame as it was.
    ASSERT_TRUE(editor.Undo());
    // Fetched again after the undo, so the checks do not depend on the earlier pointer still
    // naming the editor's marking.
    const TDMarking* before = editor.GetMarking();
    EXPECT_EQ(before->GetSpaceCount(), 2);
    EXPECT_EQ(before->GetFrame()->GetWidth(), width);
    EXPECT_EQ(before->GetFrame()->GetHeight(), height);
}

TEST(MarkingCarriers, DeletingTheSelectedCarriersDeletesEveryOne) {
    std::vector<StencilPlan> stencils;
    // The 41 carriers stand side by side, each 1000 wide with two elements one above the other.
    // Selecting both elements names each carrier twice, and it must still be deleted only once.
    for (int i = 0; i < 41; ++i)
        stencils.push_back({TDRect(i * 1000, 0, 1000, 1000),
                            {TDRect(0, 0, 1000, 500), TDRect(0, 500, 1000, 500)}});
    OpenedMarking f(*PlannedMarking(100000, 50000, {{TDRect(0, 0, 100000, 50000), stencils}}, 2));
    // Both elements of the first 40 carriers.
    const TDRect band(0, 0, 39500, 1000);
    f.editor.SelectElements(E::kSelectInRect | E::kSelectMark, &band);
    ASSERT_EQ(f.editor.GetSelectedCount(), 80);
    f.editor.DeleteSelectedCarriers();
    EXPECT_EQ(f.Marking().GetStencilCount(0), 1);
    EXPECT_EQ(f.Marking().GetStencil(0, 0)->GetX(), 40000);
    // The marking has two pages. A stencil belongs to all of them, so the second page must lose
    // its carriers as well.
    EXPECT_EQ(f.Marking().GetCarrierLocation(1, 0)->GetCarrierCount(), 1);
    EXPECT_EQ(f.editor.GetSelectedCount(), 0);
    EXPECT_FALSE(f.editor.HasSelection());
    EXPECT_EQ(f.Snapshots(), 1);
    EXPECT_TRUE(f.editor.IsModified());
    // The current content alone deletes its carrier.
    OpenedMarking g(*TwoCarriers());
    // This is the only element of carrier B, so carrier A at x = 0 must be the one left.
    g.editor.SetCurrentContent(0, 1, 0);
    g.editor.SelectElements(E::kSelectCurrent | E::kSelectToggle, nullptr);
    g.editor.DeleteSelectedCarriers();
    ASSERT_EQ(g.Marking().GetStencilCount(0), 1);
    EXPECT_EQ(g.Marking().GetStencil(0, 0)->GetX(), 0);
}

TEST(MarkingCarriers, AddedCarriersAreLinedUpSideBySide) {
    OpenedMarking f(*TwoCarriers());
    const TDMarkingStencil stencil = Box(7000, 4000);
    // Unlike InsertCarrier this needs no hit place. All carriers are lined up from the left: B
    // moves from 15000 to 10000, which closes the gap, and the new one follows at 20000.
    EXPECT_TRUE(f.editor.AddCarrier(&stencil));
    ASSERT_EQ(f.Marking().GetStencilCount(0), 3);
    EXPECT_EQ(f.Marking().GetStencil(0, 0)->GetX(), 0);
    EXPECT_EQ(f.Marking().GetStencil(0, 1)->GetX(), 10000);
    EXPECT_EQ(f.Marking().GetStencil(0, 2)->GetX(), 20000);
    EXPECT_EQ(f.Snapshots(), 1);
    EXPECT_FALSE(f.editor.AddCarrier(nullptr));
}

TEST(MarkingCarriers, CopyingAContentsCarrierToTheOthersIsOneUndoStep) {
    // The source carrier has three elements and the other one two, so "a" and "b" are copied and
    // "c" has no place to go.
    OpenedMarking f(*test_support::MarkingOf({{3}, {2}}, 1));
    EXPECT_TRUE(f.editor.AreOtherCarriersEmpty(0, 0));
    for (const auto& [e, text] : {std::pair{0, u"a"}, {1, u"b"}, {2, u"c"}})
        f.Arrange([&](TDMarking& m) { m.GetContent(0, 0, 0, e)->SetText(text); });
    // The carrier's own contents do not count: seen from the filled carrier the other is still
    // empty, while from the other one the filled carrier is not.
    EXPECT_TRUE(f.editor.AreOtherCarriersEmpty(0, 0));
    EXPECT_FALSE(f.editor.AreOtherCarriersEmpty(1, 0));
    f.editor.CopyCarrierContentsToOthers(0, 0);
    EXPECT_EQ(TextAt(f.Marking(), 0, 1, 0, 0), "a");
    EXPECT_EQ(TextAt(f.Marking(), 0, 1, 0, 1), "b");
    EXPECT_EQ(f.Snapshots(), 1);
    EXPECT_TRUE(f.editor.IsModified());
    EXPECT_FALSE(f.editor.AreOtherCarriersEmpty(0, 0));
}

TEST(MarkingCarriers, JobInfoCountsOnlyInInkjetMarkings) {
    OpenedMarking plain(*TwoCarriers());
    // In a marking that is not an inkjet marking the call is ignored: the value still reads 0 and
    // no undo step is taken.
    plain.editor.SetCarrierJobInfo(0, 0, 5);
    EXPECT_EQ(plain.editor.GetCarrierJobInfo(0, 0), 0);
    EXPECT_EQ(plain.Snapshots(), 0);

    FakeForm form;
    TDPtlMarkingEditor inkjet(&form);
    ASSERT_TRUE(inkjet.NewInkjetMarking());
    const TDMarkingStencil stencil = Box(10000, 10000);
    ASSERT_TRUE(inkjet.InsertCarrier(&stencil));
    EXPECT_EQ(inkjet.GetCarrierJobInfo(0, 0), 1); // quantity 0
    inkjet.SetCarrierJobInfo(0, 0, 5);
    EXPECT_EQ(inkjet.GetCarrierJobInfo(0, 0), 5);
    // There is no second carrier in this space. The 0 for a missing carrier differs from the 1
    // that an existing one gives before a value is set.
    EXPECT_EQ(inkjet.GetCarrierJobInfo(0, 1), 0);
    EXPECT_TRUE(inkjet.GetCommandState() & E::kCmdCarrierJobInfo);
}

TEST(MarkingPages, NewPagesKeepCountingWhateverWasDeleted) {
    // The names checked below are English, so the table is loaded before the first page is made
    // and freed at the end of the test.
    ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
    OpenedMarking f(*test_support::MarkingOf({{3}, {2}}, 2));
    f.editor.SetCurrentPage(1);
    EXPECT_TRUE(f.editor.InsertPageAfterCurrent(true));
    EXPECT_EQ(f.editor.GetPageCount(), 3);
    EXPECT_EQ(f.editor.GetCurrentPage(), 2);
    EXPECT_EQ(PageName(f.editor, 2), "Page 3");
    f.editor.DeleteCurrentPage();
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
    // The new page takes the current index and pushes the old page back, so the index stays 1. Its
    // name is "Page 4" although only two pages are left, because the number of the deleted "Page
    // 3" is not used again.
    EXPECT_TRUE(f.editor.InsertPageBeforeCurrent());
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
    EXPECT_EQ(PageName(f.editor, 1), "Page 4");
    char name[80] = {};
    f.editor.GetCurrentPageName(name, sizeof name);
    EXPECT_STREQ(name, "Page 4");
    f.editor.SetCurrentPageName("Front");
    EXPECT_EQ(PageName(f.editor, 1), "Front");
    EXPECT_EQ(PageName(f.editor, 7), "");
    FreeLanguageTable();
}

TEST(MarkingPages, ANewPageAfterTheCurrentOneCanStartEmpty) {
    auto marking = test_support::MarkingOf({{3}, {2}}, 1);
    OpenedMarking f(*marking);
    f.editor.InsertPageAfterCurrent(false);
    // A page made from the template: the template's contents, here empty too.
    f.Arrange([&](TDMarking& m) { m.GetContent(1, 0, 0, 0)->SetText(u"x"); });
    // From page 0 the next insertion lands at index 1 and moves the page with "x" to index 2. The
    // new page is empty, so it is not a copy of that neighbour.
    f.editor.SetCurrentPage(0);
    f.editor.InsertPageAfterCurrent(true);
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
    EXPECT_EQ(f.Marking().GetContent(1, 0, 0, 0)->GetType(), kContentTypeEmpty);
    EXPECT_EQ(TextAt(f.Marking(), 2, 0, 0, 0), "x");
}

TEST(MarkingPages, TheCurrentPageStaysWithinThePages) {
    OpenedMarking f(*test_support::MarkingOf({{3}, {2}}, 3));
    const int states = f.form.stateUpdates;
    EXPECT_FALSE(f.editor.SetCurrentPage(3));
    EXPECT_FALSE(f.editor.SetCurrentPage(-1));
    EXPECT_EQ(f.editor.GetCurrentPage(), 0);
    EXPECT_TRUE(f.editor.SetCurrentPage(2));
    EXPECT_GT(f.form.stateUpdates, states);
    // Deleting the last of three pages leaves index 2 without a page, so the editor moves to index
    // 1. The single snapshot at the end shows that changing the page is not an undo step.
    f.editor.DeleteCurrentPage();
    EXPECT_EQ(f.editor.GetPageCount(), 2);
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
    EXPECT_EQ(f.Snapshots(), 1);
}

TEST(MarkingMeasuring, PointsTravelToTheGroupsAsOneUndoStep) {
    OpenedMarking f(*TwoCarriers());
    f.Arrange([&](TDMarking& m) { m.GetStencil(0, 1)->AddGroup(new TDMarkingGroup(1000, 2000)); });
    const auto points = f.editor.GetMeasuringPoints();
    ASSERT_TRUE(points);
    ASSERT_EQ(points->GetCount(), 1);
    TDMeasure record = *points->GetItem(0);
    EXPECT_EQ(record.StencilIndex, 1);
    // The nominal position adds up the group's place in the carrier, the carrier's place in the
    // space and the space's place in the frame: 1000 + 15000 + 10000 = 26000. Vertically the
    // carrier adds nothing.
    EXPECT_EQ(record.NominalX, 1000 + 15000 + 10000);
    EXPECT_EQ(record.NominalY, 2000 + 5000);
    record.OffsetX = 30;
    record.OffsetY = -40;
    record.Measured = true;
    TDArray<TDMeasure> changed;
    *changed.AppendSlots(1) = record;
    EXPECT_EQ(f.editor.SetMeasuringPoints(changed), 1);
    const TDMarkingGroup* group = f.Marking().GetStencil(0, 1)->GetGroup(0);
    EXPECT_EQ(group->GetOffsetX(), 30);
    EXPECT_EQ(group->GetOffsetY(), -40);
    EXPECT_TRUE(group->IsMeasured());
    EXPECT_EQ(f.Snapshots(), 1);
    EXPECT_TRUE(f.editor.IsModified());
}

// Positions come from the file and may be anything: a measuring point near the end of the range
// is shown with its position wrapping as the marking's lengths do.
TEST(MarkingMeasuring, ShowingAPointAtTheEndOfTheRangeScrollsWithoutOverflow) {
    OpenedMarking f(*MarkingAtTheEndOfTheRange(), 200, 150);
    f.Arrange([&](TDMarking& m) { m.GetStencil(1, 0)->AddGroup(new TDMarkingGroup(5000, 0)); });
    EXPECT_EQ(f.editor.ShowMeasuringPoint(1, 0, 0), 1);
}

TEST(MarkingMeasuring, ShowingAPointCentresItInTheWindow) {
    OpenedMarking f(*TwoCarriers(), 200, 150);
    f.editor.SetZoom(4000, nullptr);
    f.Arrange([&](TDMarking& m) { m.GetStencil(0, 1)->AddGroup(new TDMarkingGroup(1000, 2000)); });
    // These three name a group, a carrier and a space that do not exist. Each call returns 0 and
    // must leave the view unscrolled.
    EXPECT_EQ(f.editor.ShowMeasuringPoint(0, 1, 1), 0);
    EXPECT_EQ(f.editor.ShowMeasuringPoint(0, 2, 0), 0);
    EXPECT_EQ(f.editor.ShowMeasuringPoint(1, 0, 0), 0);
    EXPECT_EQ(f.editor.GetView().GetScrollX(), 0);
    const size_t repaints = f.form.window.invalidated.size();
    EXPECT_EQ(f.editor.ShowMeasuringPoint(0, 1, 0), 1);
    EXPECT_GT(f.form.window.invalidated.size(), repaints);
    // The point is at 26000, 7000 in the frame, and half the window's width of 200 is 100. One
    // pixel of tolerance allows for rounding in the zoom.
    const POINT at = f.At(26000, 7000);
    EXPECT_NEAR(at.x, 100, 1);
    // Highlighting another point repaints the window.
    const size_t again = f.form.window.invalidated.size();
    f.editor.SetActiveMeasuringPoint(-1, -1, -1);
    EXPECT_GT(f.form.window.invalidated.size(), again);
}

TEST(MarkingMeasuring, ElementOrderIsSetPerStencilOrForAll) {
    OpenedMarking f(*TwoCarriers());
    // An answer of 255 stands for an undefined order, and also for a carrier or space that does
    // not exist.
    EXPECT_EQ(f.editor.GetElementOrder(0, 2), 255);
    EXPECT_EQ(f.editor.GetElementOrder(3, 0), 255);
    f.editor.SetElementOrder(0, 1, 2, true);
    EXPECT_EQ(f.editor.GetElementOrder(0, 1), 2);
    EXPECT_EQ(f.editor.GetElementOrder(0, 0), 255); // never set: undefined
    // With -1 for both space and stencil the order goes to all carriers, including carrier 1,
    // which already had an order of 2.
    f.editor.SetElementOrder(-1, -1, 1, false);
    EXPECT_EQ(f.editor.GetElementOrder(0, 0), 1);
    EXPECT_EQ(f.editor.GetElementOrder(0, 1), 1);
    // 255 changes no order: no step.
    f.editor.SetElementOrder(0, 0, 255, true);
    EXPECT_EQ(f.editor.GetElementOrder(0, 0), 1);
    EXPECT_EQ(f.Snapshots(), 2);
}
