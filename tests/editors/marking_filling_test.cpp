/*
 * Fills markings through the editor: runs of numbers, records put one at a time, border texts, and
 * widths changed in a stencil that lets its elements resize. Each test builds a small marking,
 * which Filling saves to a file and opens in an editor. It sets the current content, since filling
 * starts there, then calls the editor and reads the texts back. The current content moves on with
 * each placed record, so the order of the calls decides where a text lands.
 */
#include "marking_fixture.h"
#include "number_run.h"

#include "../marking/sample_marking.h"
#include "editors/import/import_targets.h"
#include "foundation/persistence/font_selection.h"
#include "marking/contents/content.h"
#include "marking/core/marking_enums.h"
#include "marking/template/marking_template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace editors_test;
using test_support::TextAt;

namespace {

using E = TDPtlMarkingEditor;

// One stencil of five elements side by side, 10 mm each, on one page; the elements listed
// are border elements.
std::unique_ptr<TDMarking> RowMarking(std::initializer_list<int> borders, uint32_t flags = 0,
                                      int32_t stencilWidth = 50000) {
    std::vector<TDRect> elements;
    // Element e starts at e * 10000, so the last one ends at 50000, exactly the default stencil
    // width. The resizing tests count on there being no slack.
    for (int e = 0; e < 5; ++e)
        elements.emplace_back(e * 10000, 0, 10000, 10000);
    auto marking = PlannedMarking(
        200000, 100000,
        {SpacePlan{TDRect(0, 0, 200000, 100000),
                   {StencilPlan{TDRect(0, 0, stencilWidth, 10000), elements, flags}}}});
    // A plan carries only rectangles and flags, so the border type is set on the template's
    // elements once the stencil is placed.
    for (const int e : borders)
        marking->GetTemplate()->GetElement(0, 0, e)->SetType(kElementTypeBorder);
    return marking;
}

struct Filling : OpenedMarking {
    // The base saves the marking and loads it back during construction, so tests may pass a
    // marking that dies with the statement.
    explicit Filling(const TDMarking& marking) : OpenedMarking(marking) {}
    // The element comes first and the page second, the reverse of TextAt: Text(1, 2) reads element
    // 1 of page 2.
    std::string Text(int element, int page = 0, int space = 0, int stencil = 0) {
        return TextAt(Marking(), page, space, stencil, element);
    }
    // The content current as a Ctrl-click leaves it: current, nothing marked.
    void CurrentUnmarked(int element) {
        editor.SetCurrentContent(0, 0, element);
        // The toggle takes off the mark that the content got on becoming current. A failed
        // assertion leaves only this helper; the calling test runs on.
        editor.SelectElements(E::kSelectCurrent | E::kSelectToggle, nullptr);
        ASSERT_EQ(editor.GetSelectedCount(), 0);
    }
    // Returns the number PutRecord gives: 1 when the text found a place, 0 when it did not.
    int Put(const char16_t* text, int32_t width = 0) {
        TDImportPlacement record;
        record.Text = text;
        record.ElementWidth = width;
        return editor.PutRecord(&record);
    }
};

} // namespace

TEST(MarkingNumbering, ANewPageRunIsOneUndoStep) {
    Filling f(*test_support::MarkingOf({{5}}, 2));
    // With elements marked, the run would end at the last of them and add no page, even with new
    // pages allowed.
    f.CurrentUnmarked(0);
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    ASSERT_TRUE(f.editor.DistributeText(test_support::NumberRun(12), true, TDFontSelection()));
    // Five on page 0, five and two on the two pages added after it; the old page 1 follows.
    ASSERT_EQ(f.editor.GetPageCount(), 4);
    EXPECT_EQ(f.Text(0), "1");
    EXPECT_EQ(f.Text(4), "5");
    EXPECT_EQ(f.Text(0, 1), "6");
    EXPECT_EQ(f.Text(1, 2), "12");
    EXPECT_EQ(f.Text(2, 2), "");
    // The two inserted pages and all twelve texts share this one snapshot.
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    // One undo gives back the state before the run.
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.editor.GetPageCount(), 2);
    EXPECT_EQ(f.Text(0), "");
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
}

TEST(MarkingNumbering, MarksOrTheMissingOptionStopTheRunAtTheScopesEnd) {
    // Marks end the run although new pages are allowed; without marks the false option ends it.
    // Either way the texts left over do not make the call fail.
    struct Case {
        bool marked;
        bool newPages;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        Filling f(*test_support::MarkingOf({{5}}, 1));
        if (c.marked) {
            f.editor.SelectElements(E::kSelectAll | E::kSelectMark, nullptr);
        } else {
            f.CurrentUnmarked(2);
        }
        ASSERT_TRUE(
            f.editor.DistributeText(test_support::NumberRun(9), c.newPages, TDFontSelection()));
        EXPECT_EQ(f.editor.GetPageCount(), 1) << c.marked;
        // With all five marked, the fifth text lands in element 4. Starting at element 2, texts 1,
        // 2 and 3 go to elements 2, 3 and 4.
        EXPECT_EQ(f.Text(4), c.marked ? "5" : "3") << c.marked;
    }
    Filling none(*test_support::MarkingOf({{5}}, 1));
    EXPECT_FALSE(none.editor.DistributeText(nullptr, true, TDFontSelection()));
}

TEST(MarkingNumbering, BorderElementsAreSkipped) {
    Filling f(*RowMarking({1, 3}));
    f.CurrentUnmarked(0);
    ASSERT_TRUE(f.editor.DistributeText(test_support::NumberRun(4), true, TDFontSelection()));
    // Elements 0, 2 and 4 can take a number, so three fit on page 0 and the fourth opens page 1.
    EXPECT_EQ(f.Text(0), "1");
    EXPECT_EQ(f.Text(1), "");
    EXPECT_EQ(f.Text(2), "2");
    EXPECT_EQ(f.Text(4), "3");
    EXPECT_EQ(f.Text(0, 1), "4");
}

TEST(MarkingRecords, RecordsPassBorderElementsAndAddPagesAtTheEnd) {
    Filling f(*RowMarking({0, 2}));
    // The start is itself a border element, so the first record has to move on before it is
    // written.
    f.editor.SetCurrentContent(0, 0, 0);
    for (const char16_t* text : {u"a", u"b", u"c", u"d"})
        EXPECT_EQ(f.Put(text), 1);
    EXPECT_EQ(f.Text(0), "");
    EXPECT_EQ(f.Text(1), "a");
    EXPECT_EQ(f.Text(3), "b");
    EXPECT_EQ(f.Text(4), "c");
    ASSERT_EQ(f.editor.GetPageCount(), 2);
    EXPECT_EQ(f.Text(1, 1), "d");
    // Ready for the next record at the next non-border content.
    EXPECT_EQ(f.editor.GetCurrent().ElementIndex, 3);
    EXPECT_EQ(f.editor.PutRecord(nullptr), 0);
}

TEST(MarkingRecords, ATemplateOfBorderElementsOnlyTakesNoRecordAndAddsNoPages) {
    Filling f(*RowMarking({0, 1, 2, 3, 4}));
    f.editor.SetCurrentContent(0, 0, 0);
    EXPECT_EQ(f.Put(u"a"), 0);
    EXPECT_EQ(f.Put(u"b"), 0);
    // The limit allows one page beyond the first. Adding a page for each refused record would give
    // three.
    EXPECT_LE(f.editor.GetPageCount(), 2);
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(f.Text(e), "") << e;
}

TEST(MarkingRecords, RecordsPastAResizableStencilAreNotPlaced) {
    Filling f(*RowMarking({}, TDMarkingStencil::kCanResizeElements));
    f.editor.SetCurrentContent(0, 0, 0);
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
        EXPECT_EQ(f.Put(text), 1);
    // In a stencil without the resize flag the sixth record would open a page; here it is refused
    // and the page count stays.
    EXPECT_EQ(f.Put(u"f"), 0);
    EXPECT_EQ(f.Put(u"g"), 0);
    EXPECT_EQ(f.editor.GetPageCount(), 1);
    const char* expected[] = {"a", "b", "c", "d", "e"};
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(f.Text(e), expected[e]) << e;
}

TEST(MarkingRecords, BorderTextsGoToTheCarriersBorderElements) {
    Filling f(*RowMarking({0, 4}));
    // Set before the border text is written, because the content's orientation is derived from its
    // element's: 3 gives 1, and 0 stays 0.
    f.Arrange([&](TDMarking& m) { m.GetTemplate()->GetElement(0, 0, 4)->SetOrientation(3); });
    // The current content only picks the carrier; its own text must stay empty.
    f.editor.SetCurrentContent(0, 0, 2);
    EXPECT_FALSE(f.editor.SetBorderText(nullptr));
    ASSERT_TRUE(f.editor.SetBorderText(u"key"));
    EXPECT_EQ(f.Text(0), "key");
    EXPECT_EQ(f.Text(2), "");
    EXPECT_EQ(f.Text(4), "key");
    const TDContent* turned = f.Marking().GetContent(0, 0, 0, 4);
    EXPECT_EQ(turned->GetOrientation(), 1);
    EXPECT_EQ(f.Marking().GetContent(0, 0, 0, 0)->GetOrientation(), 0);
    EXPECT_EQ(turned->GetHorizontalAlign(), 2);
    EXPECT_EQ(turned->GetVerticalAlign(), 2);
    EXPECT_EQ(turned->GetLeftMargin(), 0);
}

TEST(MarkingRecords, NextCarrierMovesOnAndAddsAPageAfterTheLast) {
    Filling f(*test_support::MarkingOf({{3, 2}}, 1));
    // Starts in the middle of the first stencil: the move goes to the next stencil's first
    // element, not to the next element.
    f.editor.SetCurrentContent(0, 0, 1);
    ASSERT_TRUE(f.editor.NextCarrier());
    EXPECT_TRUE(f.IsCurrent(0, 1, 0));
    EXPECT_EQ(f.editor.GetPageCount(), 1);
    ASSERT_TRUE(f.editor.NextCarrier());
    EXPECT_EQ(f.editor.GetPageCount(), 2);
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
    EXPECT_TRUE(f.IsCurrent(0, 0, 0));
    EXPECT_GE(f.form.pageUpdates, 1);
}

TEST(MarkingResizing, WideningHidesLaterElementsAndNarrowingRestoresThem) {
    Filling f(*RowMarking({}, TDMarkingStencil::kCanResizeElements));
    const TDMarkingTemplate* tmpl = f.Marking().GetTemplate();
    f.editor.SetCurrentContent(0, 0, 1);
    // Element 1 now ends at 35000 and element 2 at 45000. Element 3 would end at 55000, past the
    // stencil's 50000, so it and element 4 go out of bounds. False means that the width was not
    // cut at the edge.
    EXPECT_FALSE(f.editor.SetElementWidth(25000));
    EXPECT_EQ(tmpl->GetElement(0, 0, 1)->GetWidth(), 25000);
    EXPECT_EQ(tmpl->GetElement(0, 0, 2)->GetX(), 35000);
    EXPECT_FALSE(tmpl->GetElement(0, 0, 2)->IsOutOfBounds());
    EXPECT_TRUE(tmpl->GetElement(0, 0, 3)->IsOutOfBounds());
    EXPECT_TRUE(tmpl->GetElement(0, 0, 4)->IsOutOfBounds());
    EXPECT_TRUE(f.IsCurrent(0, 0, 1));
    f.editor.SetCurrentContent(0, 0, 1);
    // Element 4 ends at exactly 50000 again, and touching the edge still counts as inside.
    EXPECT_FALSE(f.editor.SetElementWidth(10000));
    EXPECT_EQ(tmpl->GetElement(0, 0, 2)->GetX(), 20000);
    for (int e = 2; e < 5; ++e)
        EXPECT_FALSE(tmpl->GetElement(0, 0, e)->IsOutOfBounds()) << e;
    EXPECT_EQ(tmpl->GetElement(0, 0, 4)->GetX(), 40000);
}

TEST(MarkingResizing, TheWidthIsCutAtTheEdgeAndHeldToItsLeast) {
    Filling f(*RowMarking({}, TDMarkingStencil::kCanResizeElements));
    const TDMarkingTemplate* tmpl = f.Marking().GetTemplate();
    f.editor.SetCurrentContent(0, 0, 0);
    // The width is raised to 100, yet the result is false: only a cut at the edge returns true.
    EXPECT_FALSE(f.editor.SetElementWidth(50));
    EXPECT_EQ(tmpl->GetElement(0, 0, 0)->GetWidth(), 100);
    f.editor.SetCurrentContent(0, 0, 3);
    // Element 0 is now 100 wide, so element 3 starts at 20100. A width of 30000 would reach 50100
    // and is cut to 29900.
    EXPECT_TRUE(f.editor.SetElementWidth(30000));
    EXPECT_EQ(tmpl->GetElement(0, 0, 3)->GetWidth(), 50000 - tmpl->GetElement(0, 0, 3)->GetX());
}

TEST(MarkingResizing, ARecordsWidthResizesItsElementAndTheNextRecordFollowsIt) {
    Filling f(*RowMarking({}, TDMarkingStencil::kCanResizeElements));
    const TDMarkingTemplate* tmpl = f.Marking().GetTemplate();
    f.editor.SetCurrentContent(0, 0, 1);
    EXPECT_EQ(f.Put(u"wide", 25000), 1);
    EXPECT_EQ(tmpl->GetElement(0, 0, 1)->GetWidth(), 25000);
    EXPECT_TRUE(tmpl->GetElement(0, 0, 3)->IsOutOfBounds());
    EXPECT_EQ(f.Text(1), "wide");
    EXPECT_TRUE(f.IsCurrent(0, 0, 2));
    EXPECT_EQ(f.Put(u"next"), 1);
    EXPECT_EQ(f.Text(2), "next");
    // The hidden elements are passed over: the marking is full.
    EXPECT_EQ(f.Put(u"over"), 0);
    // The refused record must neither overwrite a placed text nor open a page.
    EXPECT_EQ(f.Text(1), "wide");
    EXPECT_EQ(f.editor.GetPageCount(), 1);
}
