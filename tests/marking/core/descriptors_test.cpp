/*
 * Checks the plain records that name a place in a strip or a marking, by indices, by links, or by
 * both. The indices start at -1 and the links at null. The tests set them step by step and ask
 * when a record counts as complete, resolved or equal to another. Since the records only store and
 * compare links, made-up addresses from Link stand in for real objects.
 */
#include "marking/core/descriptors.h"

#include <gtest/gtest.h>

namespace {

// Any distinct addresses serve as links: nothing is followed.
template <typename T> T* Link(int n) {
    // Each type T gets its own array, so the same type and number give the same address on every
    // call. The number must stay below 16; the tests use 0 to 10.
    static char storage[16];
    return reinterpret_cast<T*>(&storage[n]);
}

TEST(StripDescriptor, EmptyInitAndCompare) {
    const TDStripDescriptor empty;
    EXPECT_EQ(empty.BlockIndex, -1);
    EXPECT_EQ(empty.CellIndex, -1);
    EXPECT_EQ(empty.Strip, nullptr);
    EXPECT_TRUE(EmptyStripDescriptor.IsSameCell(empty));
    EXPECT_TRUE(EmptyStripIndices.IsSameCell(empty));
    EXPECT_FALSE(EmptyStripDescriptor.IsResolved());

    TDStripDescriptor d;
    // The link is set before any index, so that the checks below can show that InitBlock and
    // ClearIndices leave it in place.
    d.Row = Link<TDStripRow>(1);
    d.InitBlock(3);
    EXPECT_EQ(d.BlockIndex, 3);
    EXPECT_EQ(d.RowIndex, -1);
    EXPECT_EQ(d.Row, Link<TDStripRow>(1)); // index setters keep the links

    struct Case {
        int32_t block, row, cell;
        bool hasCell, sameAs_1_2_3;
    };
    // Zero is a valid index. One negative index out of three is enough to have no cell, and only
    // 1, 2, 3 matches the reference below.
    const Case cases[] = {
        {1, 2, 3, true, true},    {0, 0, 0, true, false},   {1, 2, 4, true, false},
        {1, -1, 3, false, false}, {-1, 2, 3, false, false}, {1, 2, -1, false, false},
    };
    TDStripIndices reference;
    reference.InitCell(1, 2, 3);
    for (const Case& c : cases) {
        TDStripDescriptor x;
        x.InitCell(c.block, c.row, c.cell);
        EXPECT_EQ(x.HasCell(), c.hasCell) << c.block << c.row << c.cell;
        EXPECT_EQ(x.IsSameCell(reference), c.sameAs_1_2_3) << c.block << c.row << c.cell;
        EXPECT_EQ(x.Differs(reference), !c.sameAs_1_2_3) << c.block << c.row << c.cell;
    }
    d.ClearIndices();
    EXPECT_TRUE(d.IsSameCell(EmptyStripIndices));
    EXPECT_EQ(d.Row, Link<TDStripRow>(1));
}

TEST(StripDescriptor, ResolvedNeedsAllFourLinksAndFromIndicesDropsThem) {
    TDStripDescriptor d;
    d.Strip = Link<TDStrip>(0);
    d.Block = Link<TDStripBlock>(1);
    d.Row = Link<TDStripRow>(2);
    // Three of the four links are not enough.
    EXPECT_FALSE(d.IsResolved());
    d.Cell = Link<TDStripCell>(3);
    EXPECT_TRUE(d.IsResolved());

    TDStripIndices cursor;
    cursor.InitCell(4, 5, 6);
    // Only the indices are taken over. The old links belong to the former place, so keeping them
    // would make indices and links disagree.
    d.FromIndices(cursor);
    EXPECT_TRUE(d.IsSameCell(cursor));
    EXPECT_EQ(d.Strip, nullptr);
    EXPECT_EQ(d.Cell, nullptr);
    EXPECT_FALSE(d.IsResolved());
}

TEST(MarkingDescriptor, CompleteAndEqual) {
    const TDMarkingDescriptor none;
    EXPECT_TRUE(none.IsEqual(EmptyMarkingDescriptor));
    EXPECT_EQ(none.PageIndex, -1);
    EXPECT_EQ(none.ElementIndex, -1);
    struct Case {
        int32_t page, space, stencil, element;
        bool complete;
    };
    // Each incomplete case has just one negative index, each time in another field, so every field
    // is shown to count.
    const Case cases[] = {
        {0, 0, 0, 0, true},   {3, 1, 2, 9, true},   {-1, 0, 0, 0, false},
        {0, -2, 0, 0, false}, {0, 0, -1, 0, false}, {0, 0, 0, -2, false},
    };
    for (const Case& c : cases) {
        TDMarkingDescriptor d;
        d.Set(c.page, c.space, c.stencil, c.element);
        EXPECT_EQ(d.IsComplete(), c.complete) << c.page << c.space << c.stencil << c.element;
        TDMarkingDescriptor same;
        same.Set(c.page, c.space, c.stencil, c.element);
        EXPECT_TRUE(d.IsEqual(same));
        EXPECT_FALSE(d.Differs(same));
        // A difference in the last index alone must be seen. In the final case -2 becomes -1: both
        // are invalid, yet they still differ.
        same.ElementIndex += 1;
        EXPECT_TRUE(d.Differs(same));
        EXPECT_FALSE(d.IsEqual(same));
    }
}

TEST(MarkingPath, CompleteNeedsAllElevenLinks) {
    TDMarkingPath path;
    EXPECT_FALSE(path.IsComplete());
    EXPECT_FALSE(EmptyMarkingPath.IsComplete());
    EXPECT_EQ(EmptyMarkingPath.Content, nullptr);
    path.Marking = Link<TDMarking>(0);
    path.Template = Link<TDMarkingTemplate>(1);
    path.Frame = Link<TDMarkingFrame>(2);
    path.Space = Link<TDMarkingSpace>(3);
    path.StencilLocation = Link<TDMarkingStencilLocation>(4);
    path.Stencil = Link<TDMarkingStencil>(5);
    path.Element = Link<TDMarkingElement>(6);
    path.Page = Link<TDMarkingPage>(7);
    path.CarrierLocation = Link<TDMarkingCarrierLocation>(8);
    path.Carrier = Link<TDMarkingCarrier>(9);
    // Ten of the eleven links are set here; Content is the one still missing.
    EXPECT_FALSE(path.IsComplete());
    path.Content = Link<TDContent>(10);
    EXPECT_TRUE(path.IsComplete());
    // Taking away a link set early shows that completeness is worked out from all links, not just
    // from the last.
    path.Frame = nullptr;
    EXPECT_FALSE(path.IsComplete());
}

TEST(MarkingDescriptor2, StartsEmpty) {
    const TDMarkingDescriptor2 d;
    // Compared with the plain descriptor only the indices matter; the links are checked one by one
    // below.
    EXPECT_TRUE(d.IsEqual(EmptyMarkingDescriptor));
    EXPECT_TRUE(EmptyMarkingDescriptor2.IsEqual(EmptyMarkingDescriptor));
    EXPECT_EQ(d.Marking, nullptr);
    EXPECT_EQ(d.Content, nullptr);
    EXPECT_EQ(EmptyMarkingDescriptor2.Element, nullptr);
}

} // namespace
