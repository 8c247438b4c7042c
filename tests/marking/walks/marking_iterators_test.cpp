/*
 * Checks the order, the counts and the resolved pointers of two iterators over a marking made by
 * MarkingOf, whose nested list gives the element counts of the stencils per space and whose second
 * argument gives the pages. Both iterators follow one protocol: Reset puts them before the first
 * entry, Next moves on and reports whether there is an entry, and Current is read after a
 * successful Next. Walk turns a whole pass into index tuples, so order and filtering are compared
 * at once; pointers are then compared for a single chosen entry.
 */
#include "sample_marking.h"

#include "marking/contents/clipped_content.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/walks/marking_iterators.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace test_support;

namespace {

using Place = std::tuple<int, int, int, int>;

// A template, because both iterators are used through the same member names. Reset comes first so
// that an iterator that has already moved can be walked again; afterwards it stands past its last
// entry and needs another Reset before further use.
template <typename Iterator> std::vector<Place> Walk(Iterator& iterator) {
    std::vector<Place> places;
    iterator.Reset();
    while (iterator.Next()) {
        const TDMarkingDescriptor2 d = iterator.Current();
        places.emplace_back(d.PageIndex, d.SpaceIndex, d.StencilIndex, d.ElementIndex);
    }
    return places;
}

TEST(MarkingCarrierIterator, OneEntryPerPageSpaceAndStencilWithItsLinks) {
    auto marking = MarkingOf({{1}, {2}, {1}}, 2);
    TDMarkingCarrierIterator2 carriers(marking.get());
    // 2 pages times 3 spaces of one stencil each. The 2 elements of space 1 add nothing, because
    // an entry stands for a stencil's carrier and not for an element.
    EXPECT_EQ(carriers.GetCount(), 6);
    const std::vector<Place> expected = {{0, 0, 0, -1}, {0, 1, 0, -1}, {0, 2, 0, -1},
                                         {1, 0, 0, -1}, {1, 1, 0, -1}, {1, 2, 0, -1}};
    EXPECT_EQ(Walk(carriers), expected);

    carriers.Reset();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(carriers.Next());
    const TDMarkingDescriptor2 d = carriers.Current(); // page 1, space 1
    EXPECT_EQ(d.Marking, marking.get());
    EXPECT_EQ(d.Template, marking->GetTemplate());
    EXPECT_EQ(d.Frame, marking->GetFrame());
    EXPECT_EQ(d.Space, marking->GetFrame()->GetSpace(1));
    EXPECT_EQ(d.StencilLocation, marking->GetStencilLocation(1));
    EXPECT_EQ(d.Stencil, marking->GetStencil(1, 0));
    EXPECT_EQ(d.CarrierLocation, marking->GetPage(1)->GetCarrierLocation(1));
    EXPECT_EQ(d.Carrier, d.CarrierLocation->GetCarrier(0));
    // A carrier entry ends at the stencil level: its element index is -1 and both pointers below
    // that level stay null.
    EXPECT_EQ(d.Element, nullptr);
    EXPECT_EQ(d.Content, nullptr);
    EXPECT_FALSE(carriers.IsLast());
    ASSERT_NE(carriers.PeekNext(), nullptr);
    // Moves to the sixth and last entry, page 1, space 2.
    carriers.Next();
    EXPECT_TRUE(carriers.IsLast());
    EXPECT_EQ(carriers.PeekNext(), nullptr);

    TDMarkingCarrierIterator2 none(nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_FALSE(none.Next());
}

TEST(MarkingContentIterator, EveryElementPlaceFilteredByStencil) {
    // Space 0 holds stencils of 2 and 1 elements, space 1 one of 3; a space without stencil.
    auto marking = MarkingOf({{2, 1}, {3}, {}}, 2);
    TDMarkingCarrier* carrier = marking->GetPage(1)->GetCarrierLocation(1)->GetCarrier(0);
    // Made from any part of the marking.
    TDMarkingContentIterator2 all(nullptr, carrier);
    EXPECT_EQ(all.GetMarking(), marking.get());
    // The null stencil means no filter, and a carrier of page 1 as the starting part still gives
    // the places of both pages.
    EXPECT_EQ(all.GetCount(), 2 * (2 + 1 + 3));
    const std::vector<Place> firstPage = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0},
                                          {0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2}};
    const std::vector<Place> walked = Walk(all);
    EXPECT_EQ(std::vector<Place>(walked.begin(), walked.begin() + 6), firstPage);

    TDMarkingStencil* three = marking->GetStencil(1, 0);
    TDMarkingContentIterator2 filtered(three, static_cast<TDBaseDocument*>(marking.get()));
    const std::vector<Place> expected = {{0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2},
                                         {1, 1, 0, 0}, {1, 1, 0, 1}, {1, 1, 0, 2}};
    EXPECT_EQ(Walk(filtered), expected);
    filtered.Reset();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(filtered.Next());
    // The sixth entry is (1, 1, 0, 2), so its carrier is the one fetched from page 1 above.
    const TDMarkingDescriptor2 last = filtered.Current();
    EXPECT_EQ(last.Element, three->GetElement(2));
    EXPECT_EQ(last.Carrier, carrier);
    EXPECT_EQ(last.Content, carrier->GetContent(2));
    EXPECT_EQ(last.Content, marking->GetContent(1, 1, 0, 2));
    EXPECT_FALSE(filtered.Next());

    // Marked elements are walked as well as the others.
    three->GetElement(1)->SetMarked(true);
    TDMarkingContentIterator2 again(three, static_cast<TDBaseDocument*>(marking.get()));
    EXPECT_EQ(again.GetCount(), 6);

    // Parts of other documents lead to no places.
    TDClippedContent clipped;
    TDContent content(&clipped);
    TDMarkingContentIterator2 elsewhere(nullptr, &content);
    EXPECT_EQ(elsewhere.GetMarking(), nullptr);
    EXPECT_EQ(elsewhere.GetCount(), 0);
    EXPECT_TRUE(elsewhere.IsLast());
}

} // namespace
