/*
 * Checks two ways of moving through a marking by index. A TDMarkingCursor carries flags, indices
 * and resolved objects from one call of Step to the next, so it is filled in before the first call
 * and the same object is passed throughout a walk. ResolveDescriptor and StepDescriptor work on a
 * small descriptor of four indices instead and write the resolved or next indices back into it.
 * The visited positions are turned into one string, so that a failure prints the whole path.
 * MarkingOf takes the element counts of the stencils per space and a number of pages.
 */
#include "sample_marking.h"

#include "marking/contents/content_array.h"
#include "marking/contents/picture_content.h"
#include "marking/walks/marking_cursor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace test_support;

namespace {

using Position = std::array<int, 4>;
using Cursor = TDMarkingCursor;

std::string Show(const std::vector<Position>& positions) {
    std::string out;
    for (const Position& p : positions)
        out += "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
               std::to_string(p[2]) + "," + std::to_string(p[3]) + ")";
    return out;
}

Position At(const Cursor& cursor) {
    return {cursor.PageIndex, cursor.SpaceIndex, cursor.StencilIndex, cursor.ElementIndex};
}

// Every position the walk stops at, each checked against the objects stored in the cursor.
std::vector<Position> Walk(Cursor& cursor) {
    std::vector<Position> visited;
    // The limit of 100 ends the loop if Step keeps returning true; the largest marking walked here
    // has 8 positions. Step is evaluated first, so a normal walk includes the final call that
    // returns false.
    while (Cursor::Step(&cursor) && visited.size() < 100) {
        const Position at = At(cursor);
        visited.push_back(at);
        TDMarking* marking = cursor.Marking;
        // With a given template the cursor's elements and counts belong to another marking and
        // cannot be compared with this one.
        if (!(cursor.Flags & Cursor::kGivenTemplate)) {
            EXPECT_EQ(cursor.Template, marking->GetTemplate());
            EXPECT_EQ(cursor.Element, marking->GetElement(at[1], at[2], at[3]));
            EXPECT_EQ(cursor.StencilCount, marking->GetStencilCount(at[1]));
            EXPECT_EQ(cursor.ElementCount, marking->GetStencilElementCount(at[1], at[2]));
        }
        // With a given page the page index does not name the page in use: further down page 2 is
        // walked with index 0, so a lookup by index would reach the content of another page.
        if (!(cursor.Flags & Cursor::kGivenPage)) {
            EXPECT_EQ(cursor.Content, marking->GetContent(at[0], at[1], at[2], at[3]));
            EXPECT_EQ(cursor.PageCount, marking->GetPageCount());
        }
        EXPECT_NE(cursor.Space, nullptr);
        EXPECT_NE(cursor.CarrierLocation, nullptr);
        EXPECT_NE(cursor.Carrier, nullptr);
        // Holds for a given template too, since the frame is compared with the cursor's own
        // template and not with the marking's.
        EXPECT_EQ(cursor.Frame, cursor.Template->GetFrame());
    }
    return visited;
}

// Builds a cursor that has not been started. The start counts in full without kFromFirst; with it,
// only the page index still matters, and only under kCurrentPageOnly. The limit needs kUseLimit to
// take effect. A given page or template has to be set by the caller before the first step.
Cursor CursorOver(TDMarking* marking, uint32_t flags, Position start = {0, 0, 0, 0},
                  int limit = 0) {
    Cursor cursor;
    cursor.Marking = marking;
    cursor.Flags = flags;
    cursor.Limit = limit;
    cursor.PageIndex = start[0];
    cursor.SpaceIndex = start[1];
    cursor.StencilIndex = start[2];
    cursor.ElementIndex = start[3];
    return cursor;
}

TEST(MarkingCursor, WalksElementsThenStencilsSpacesAndPages) {
    auto one = MarkingOf({{3}}, 1);
    // The start names a stencil 1 that does not exist; kFromFirst replaces it by the first
    // position.
    Cursor cursor = CursorOver(one.get(), Cursor::kFromFirst, {0, 0, 1, 2});
    EXPECT_EQ(Show(Walk(cursor)), "(0,0,0,0)(0,0,0,1)(0,0,0,2)");
    // After the last position the indices are back at zero, while kStarted stays set.
    EXPECT_EQ(Show({At(cursor)}), "(0,0,0,0)");
    EXPECT_NE(cursor.Flags & Cursor::kStarted, 0u);

    auto two = MarkingOf({{2, 1}, {1}}, 2);
    // A new cursor is assigned for each walk, because kStarted from the last one would otherwise
    // remain in the flags.
    cursor = CursorOver(two.get(), Cursor::kFromFirst);
    EXPECT_EQ(Show(Walk(cursor)), "(0,0,0,0)(0,0,0,1)(0,0,1,0)(0,1,0,0)"
                                  "(1,0,0,0)(1,0,0,1)(1,0,1,0)(1,1,0,0)");
    // From the caller's position without kFromFirst.
    cursor = CursorOver(two.get(), 0, {1, 0, 1, 0});
    EXPECT_EQ(Show(Walk(cursor)), "(1,0,1,0)(1,1,0,0)");
    // Staying on page 1 from its first position, and on page 0 from the middle.
    cursor = CursorOver(two.get(), Cursor::kFromFirst | Cursor::kCurrentPageOnly, {1, 1, 0, 0});
    EXPECT_EQ(Show(Walk(cursor)), "(1,0,0,0)(1,0,0,1)(1,0,1,0)(1,1,0,0)");
    // The page index has to survive the end of the walk, as it says which page is the current one.
    EXPECT_EQ(cursor.PageIndex, 1);
    cursor = CursorOver(two.get(), Cursor::kCurrentPageOnly, {0, 0, 1, 0});
    EXPECT_EQ(Show(Walk(cursor)), "(0,0,1,0)(0,1,0,0)");
}

TEST(MarkingCursor, LimitCountsEveryPositionLookedAt) {
    auto marking = MarkingOf({{3}}, 1);
    // Only element 0 holds text, so kSkipText passes over exactly one of the three positions.
    marking->GetContent(0, 0, 0, 0)->SetText(u"t");
    struct Case {
        uint32_t flags;
        int limit;
        const char* visited;
    };
    // With kSkipText and limit 2 the walk looks at elements 0 and 1, drops 0 and reports only 1. A
    // limit of 0 allows no position under kUseLimit and is ignored without that flag.
    const Case cases[] = {
        {Cursor::kFromFirst | Cursor::kUseLimit, 2, "(0,0,0,0)(0,0,0,1)"},
        {Cursor::kFromFirst | Cursor::kUseLimit, 0, ""},
        {Cursor::kFromFirst | Cursor::kUseLimit, 5, "(0,0,0,0)(0,0,0,1)(0,0,0,2)"},
        // The skipped text content counts too.
        {Cursor::kFromFirst | Cursor::kUseLimit | Cursor::kSkipText, 2, "(0,0,0,1)"},
        {Cursor::kFromFirst, 0, "(0,0,0,0)(0,0,0,1)(0,0,0,2)"},
    };
    for (const Case& c : cases) {
        Cursor cursor = CursorOver(marking.get(), c.flags, {0, 0, 0, 0}, c.limit);
        EXPECT_EQ(Show(Walk(cursor)), c.visited) << c.flags << " " << c.limit;
    }
}

TEST(MarkingCursor, FiltersSkipPositions) {
    auto marking = MarkingOf({{4}}, 1);
    TDMarkingStencil* stencil = marking->GetStencil(0, 0);
    // The expected lists below follow from this setup: element 0 is marked and empty, 1 is a
    // border with a bitmap, 2 is marked and has text, 3 is out of bounds and has a metafile.
    stencil->GetElement(0)->SetMarked(true);
    stencil->GetElement(2)->SetMarked(true);
    stencil->GetElement(1)->SetType(kElementTypeBorder);
    stencil->GetElement(3)->SetOutOfBounds(true);
    marking->GetContent(0, 0, 0, 2)->SetText(u"t");
    TDMetafileContent metafile(marking.get(), nullptr);
    marking->GetContent(0, 0, 0, 3)->SetMetafileContent(&metafile);
    TDBitmapContent bitmap(marking.get(), nullptr, 0);
    marking->GetContent(0, 0, 0, 1)->SetBitmapContent(&bitmap);
    // The bitmap and metafile cases mean something only if the contents really report these types.
    ASSERT_EQ(marking->GetContent(0, 0, 0, 3)->GetType(), kContentTypeMetafile);
    ASSERT_EQ(marking->GetContent(0, 0, 0, 1)->GetType(), kContentTypeBitmap);
    struct Case {
        uint32_t flags;
        const char* visited;
    };
    // Flags add up: a position is dropped as soon as one filter applies. In the last case 0 falls
    // to the empty filter, 1 to bitmap, 2 to text and 3 to metafile, so nothing is left.
    const Case cases[] = {
        {0, "(0,0,0,0)(0,0,0,1)(0,0,0,2)(0,0,0,3)"},
        {Cursor::kMarkedOnly, "(0,0,0,0)(0,0,0,2)"},
        {Cursor::kSkipEmpty, "(0,0,0,1)(0,0,0,2)(0,0,0,3)"},
        {Cursor::kSkipText, "(0,0,0,0)(0,0,0,1)(0,0,0,3)"},
        {Cursor::kSkipBitmap, "(0,0,0,0)(0,0,0,2)(0,0,0,3)"},
        {Cursor::kSkipMetafile, "(0,0,0,0)(0,0,0,1)(0,0,0,2)"},
        {Cursor::kSkipBorder, "(0,0,0,0)(0,0,0,2)(0,0,0,3)"},
        {Cursor::kSkipOutOfBounds, "(0,0,0,0)(0,0,0,1)(0,0,0,2)"},
        {Cursor::kSkipEmpty | Cursor::kSkipText | Cursor::kSkipBitmap | Cursor::kSkipMetafile, ""},
    };
    for (const Case& c : cases) {
        Cursor cursor = CursorOver(marking.get(), c.flags | Cursor::kFromFirst);
        EXPECT_EQ(Show(Walk(cursor)), c.visited) << c.flags;
    }
}

TEST(MarkingCursor, PassesOverPositionsThatDoNotExist) {
    // Space 0 without stencils, an empty stencil, a space without any: the walk goes on.
    auto marking = MarkingOf({{}, {0, 2}, {}, {1}}, 2);
    Cursor cursor = CursorOver(marking.get(), Cursor::kFromFirst);
    // Stencil 0 of space 1 has no elements, so each page starts at stencil 1 of that space.
    EXPECT_EQ(Show(Walk(cursor)), "(0,1,1,0)(0,1,1,1)(0,3,0,0)(1,1,1,0)(1,1,1,1)(1,3,0,0)");
    cursor = CursorOver(marking.get(), Cursor::kFromFirst | Cursor::kUseLimit, {}, 2);
    // Positions without an element take nothing from the limit: the walk passes space 0 and the
    // empty stencil and still reports two.
    EXPECT_EQ(Show(Walk(cursor)), "(0,1,1,0)(0,1,1,1)");

    // A missing carrier on page 0 and a missing content on page 1 are passed over as well.
    TDMarkingCarrierLocation* location = marking->GetPage(0)->GetCarrierLocation(1);
    // The carrier is deleted while the location can still return it. RemoveCarrier then takes out
    // the entry, so that the walk does not meet a pointer to a deleted object.
    delete location->GetCarrier(1);
    location->RemoveCarrier(1);
    TDContentArray& contents =
        marking->GetPage(1)->GetCarrierLocation(1)->GetCarrier(1)->GetContents();
    delete contents.GetItem(0);
    // The slot stays in the array as null, so the content after it keeps its index and is still
    // found at (1,1,1,1).
    contents.SetItem(0, nullptr);
    cursor = CursorOver(marking.get(), Cursor::kFromFirst);
    // Page 0 loses both elements of the stencil with its carrier, page 1 only element 0.
    EXPECT_EQ(Show(Walk(cursor)), "(0,3,0,0)(1,1,1,1)(1,3,0,0)");

    // Nothing to walk: no pages, no template's frame spaces.
    auto noPages = MarkingOf({{2}}, 0);
    cursor = CursorOver(noPages.get(), Cursor::kFromFirst);
    EXPECT_EQ(Show(Walk(cursor)), "");
    std::unique_ptr<TDMarking> inkjet(TDMarking::NewInkjet());
    inkjet->InsertPage(0);
    cursor = CursorOver(inkjet.get(), Cursor::kFromFirst);
    EXPECT_EQ(Show(Walk(cursor)), "");
    cursor = CursorOver(nullptr, Cursor::kFromFirst);
    // Null is accepted at both levels: a cursor without a marking, and no cursor at all.
    EXPECT_FALSE(Cursor::Step(&cursor));
    EXPECT_FALSE(Cursor::Step(nullptr));
}

TEST(MarkingCursor, GivenPageAndTemplate) {
    auto marking = MarkingOf({{2}}, 3);
    auto other = MarkingOf({{1}, {1}}, 1);
    Cursor cursor = CursorOver(marking.get(), Cursor::kFromFirst | Cursor::kGivenPage);
    cursor.Page = marking->GetPage(2);
    // The marking has three pages, but only the given one is walked, and it is reported with page
    // index 0 and a page count of 1.
    EXPECT_EQ(Show(Walk(cursor)), "(0,0,0,0)(0,0,0,1)");
    cursor = CursorOver(marking.get(), Cursor::kGivenPage);
    cursor.Page = marking->GetPage(1);
    ASSERT_TRUE(Cursor::Step(&cursor));
    EXPECT_EQ(cursor.Page, marking->GetPage(1));
    EXPECT_EQ(cursor.PageCount, 1);
    EXPECT_EQ(cursor.Content, marking->GetContent(1, 0, 0, 0));

    // The other marking's template over this marking's pages: only space 0 has carriers here.
    cursor = CursorOver(marking.get(), Cursor::kFromFirst | Cursor::kGivenTemplate);
    cursor.Template = other->GetTemplate();
    // The given template's stencil has one element, so one position comes out per page although
    // the marking's own stencil has two.
    EXPECT_EQ(Show(Walk(cursor)), "(0,0,0,0)(1,0,0,0)(2,0,0,0)");
    EXPECT_EQ(cursor.Template, other->GetTemplate());
}

TEST(MarkingDescriptor, ResolvesIndicesAndLastEntries) {
    auto marking = MarkingOf({{1}, {2, 3}}, 2);
    TDMarkingDescriptor last;
    // -2 asks for the last entry of a list and is replaced by its index. Space 1 has stencils of 2
    // and 3 elements, so -2 becomes stencil 1 and then element 2. The stencil has to be settled
    // before the element, since the element count depends on it.
    last.Set(-2, 1, -2, -2);
    TDMarkingPath path = TDMarking::ResolveDescriptor(marking.get(), &last);
    EXPECT_TRUE(path.IsComplete());
    EXPECT_EQ(last.PageIndex, 1);
    EXPECT_EQ(last.StencilIndex, 1);
    EXPECT_EQ(last.ElementIndex, 2);
    EXPECT_EQ(path.Marking, marking.get());
    EXPECT_EQ(path.Element, marking->GetElement(1, 1, 2));
    EXPECT_EQ(path.Content, marking->GetContent(1, 1, 1, 2));
    EXPECT_EQ(path.Page, marking->GetPage(1));
    EXPECT_EQ(path.PageCount, 2);
    EXPECT_EQ(path.SpaceCount, 2);
    EXPECT_EQ(path.StencilCount, 2);
    EXPECT_EQ(path.ElementCount, 3);

    // None, beyond the lists, and the last of an empty list.
    TDMarkingDescriptor none;
    // A fresh descriptor selects nothing. The page count needs only the marking and is 2, while
    // stencils can be counted only once a space is chosen, hence 0.
    path = TDMarking::ResolveDescriptor(marking.get(), &none);
    EXPECT_EQ(path.Template, marking->GetTemplate());
    EXPECT_EQ(path.Frame, marking->GetFrame());
    EXPECT_EQ(path.Space, nullptr);
    EXPECT_EQ(path.StencilLocation, nullptr);
    EXPECT_EQ(path.Page, nullptr);
    EXPECT_EQ(path.StencilCount, 0);
    EXPECT_EQ(path.PageCount, 2);

    TDMarkingDescriptor beyond;
    // Stencil 0 of space 1 has elements 0 and 1, so index 2 ends the path at the stencil and its
    // carrier. The element count is still filled in.
    beyond.Set(0, 1, 0, 2);
    path = TDMarking::ResolveDescriptor(marking.get(), &beyond);
    EXPECT_NE(path.Stencil, nullptr);
    EXPECT_EQ(path.Element, nullptr);
    EXPECT_NE(path.Carrier, nullptr);
    EXPECT_EQ(path.Content, nullptr);
    EXPECT_EQ(path.ElementCount, 2);

    auto empty = MarkingOf({{}}, 0);
    TDMarkingDescriptor lastOfNone;
    lastOfNone.Set(-2, -2, -2, -2);
    path = TDMarking::ResolveDescriptor(empty.get(), &lastOfNone);
    // The last of no pages is none, -1. The single space resolves to 0, and its empty stencil list
    // gives -1 again.
    EXPECT_EQ(lastOfNone.PageIndex, -1);
    EXPECT_EQ(lastOfNone.SpaceIndex, 0);
    EXPECT_EQ(lastOfNone.StencilIndex, -1);
    EXPECT_EQ(lastOfNone.ElementIndex, -2); // no stencil, so its elements are never counted
    EXPECT_NE(path.Space, nullptr);
    EXPECT_EQ(path.Stencil, nullptr);

    path = TDMarking::ResolveDescriptor(nullptr, &last);
    EXPECT_EQ(path.Marking, nullptr);
    EXPECT_EQ(TDMarking::ResolveDescriptor(marking.get(), nullptr).Marking, nullptr);
}

// Every position StepDescriptor visits from the start in the direction until it reports false.
std::vector<Position> Steps(TDMarking* marking, TDMarkingDescriptor start, int direction) {
    std::vector<Position> visited;
    TDMarkingDescriptor at = start;
    // The same bound as in Walk, against a step that keeps returning true.
    while (TDMarking::StepDescriptor(marking, &at, direction) && visited.size() < 100)
        visited.push_back({at.PageIndex, at.SpaceIndex, at.StencilIndex, at.ElementIndex});
    return visited;
}

TEST(MarkingDescriptor, StepsOverTheElementsThatExist) {
    // Space 1 empty, stencil 0 of space 2 without elements.
    auto marking = MarkingOf({{2}, {}, {0, 1}}, 2);
    TDMarkingDescriptor start;
    // Element -1 stands just before the first element, so the first step forward lands on element
    // 0.
    start.Set(0, 0, 0, -1);
    EXPECT_EQ(Show(Steps(marking.get(), start, TDMarking::kNext)),
              "(0,0,0,0)(0,0,0,1)(0,2,1,0)(1,0,0,0)(1,0,0,1)(1,2,1,0)");
    // Element 1 lies one past the only element of this stencil, the mirror of -1 above: the first
    // step back lands on element 0.
    start.Set(1, 2, 1, 1);
    EXPECT_EQ(Show(Steps(marking.get(), start, TDMarking::kPrevious)),
              "(1,2,1,0)(1,0,0,1)(1,0,0,0)(0,2,1,0)(0,0,0,1)(0,0,0,0)");

    // At either end: false, the descriptor unchanged.
    TDMarkingDescriptor at;
    at.Set(1, 2, 1, 0);
    EXPECT_FALSE(TDMarking::StepDescriptor(marking.get(), &at, TDMarking::kNext));
    EXPECT_TRUE(at.IsEqual(TDMarkingDescriptor{1, 2, 1, 0}));
    at.Set(0, 0, 0, 0);
    EXPECT_FALSE(TDMarking::StepDescriptor(marking.get(), &at, TDMarking::kPrevious));
    EXPECT_TRUE(at.IsEqual(TDMarkingDescriptor{0, 0, 0, 0}));
    // A direction other than the two constants is refused, even though a step forward from here
    // exists.
    EXPECT_FALSE(TDMarking::StepDescriptor(marking.get(), &at, 2));
    EXPECT_FALSE(TDMarking::StepDescriptor(nullptr, &at, TDMarking::kNext));

    // A marking without element steps nowhere.
    auto bare = MarkingOf({{}, {0}}, 3);
    at.Set(0, 0, 0, -1);
    // One space has no stencil and the other an empty one, on each of three pages. The search has
    // to run out in both directions instead of going round.
    EXPECT_FALSE(TDMarking::StepDescriptor(bare.get(), &at, TDMarking::kNext));
    at.Set(2, 1, 0, 0);
    EXPECT_FALSE(TDMarking::StepDescriptor(bare.get(), &at, TDMarking::kPrevious));
}

} // namespace
