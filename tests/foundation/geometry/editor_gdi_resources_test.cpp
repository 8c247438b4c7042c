/*
 * Checks a set of drawing pens and brushes shared through a user count, and the separate empty
 * regions that belong to whoever creates them. A user acquires the set, fetches pens and brushes
 * by index and releases it again. The objects come into being when fetched and live until the
 * count returns to 0. The count is shared by all the tests here, so the fixture brings it back to
 * 0 after each one.
 */
#include "foundation/geometry/editor_gdi_resources.h"

#include "allocated_bytes.h"

#include <QRegion>
#include <gtest/gtest.h>

namespace {

class EditorGdiResources : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs even when an ASSERT has left a test early, so users it still held do not reach the
        // next test.
        while (GetEditorGdiResourceUsers() > 0)
            ReleaseEditorGdiResources();
    }
};

} // namespace

TEST_F(EditorGdiResources, UsersAreCountedAndTheCountNeverGoesBelowZero) {
    EXPECT_TRUE(AcquireEditorGdiResources());
    EXPECT_TRUE(AcquireEditorGdiResources());
    EXPECT_EQ(GetEditorGdiResourceUsers(), 2);

    ReleaseEditorGdiResources();
    EXPECT_EQ(GetEditorGdiResourceUsers(), 1);
    ReleaseEditorGdiResources();
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);

    // A release without a user leaves the count at 0; the next user is the only one.
    ReleaseEditorGdiResources();
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);
    EXPECT_TRUE(AcquireEditorGdiResources());
    EXPECT_EQ(GetEditorGdiResourceUsers(), 1);
}

TEST_F(EditorGdiResources, EmptyRegionsAreOwnedByTheCaller) {
    platform::HRGN a = CreateEmptyRegion();
    platform::HRGN b = CreateEmptyRegion();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(platform::RegionArea(a).isEmpty());
    // Each is a region of its own: a change to one leaves the other empty.
    EXPECT_TRUE(platform::SetRectRgn(a, 0, 0, 4, 4));
    // SetRectRgn takes corner coordinates while QRegion takes a position and a size. The two agree
    // here only because the rectangle starts at 0, 0.
    EXPECT_EQ(platform::RegionArea(a), QRegion(0, 0, 4, 4));
    EXPECT_TRUE(platform::RegionArea(b).isEmpty());
    EXPECT_TRUE(platform::DeleteRgn(a));
    EXPECT_TRUE(platform::DeleteRgn(b));
}

TEST_F(EditorGdiResources, SharedPensAndBrushesAreMadeFromTheirTables) {
    struct PenCase {
        int index;
        int32_t width;
        COLORREF color;
    } pens[] = {{0, 1, 0xFF0000}, {1, 1, 0x000000}, {2, 1, 0x007F00},  {3, 1, 0xEFEFEF},
                {4, 1, 0x7F7F7F}, {5, 1, 0x1F1F1F}, {6, 1, 0xBFBFBF},  {7, 1, 0x474747},
                {8, 1, 0x1F1F1F}, {9, 1, 0x5F5F5F}, {10, 1, 0xAAAAAA}, {11, 2, 0x9F5F5F}};
    ASSERT_TRUE(AcquireEditorGdiResources());
    for (const PenCase& c : pens) {
        SCOPED_TRACE(c.index);
        const TDEditorPen* pen = GetSharedPen(c.index);
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(pen->Style, kPenStyleSolid);
        EXPECT_EQ(pen->Width, c.width);
        EXPECT_EQ(pen->Color, c.color);
        // Kept: the same pen on every later fetch.
        EXPECT_EQ(GetSharedPen(c.index), pen);
    }
    const COLORREF brushes[] = {0x9F9F9F, 0xC7C7C7, 0xFFFFFF, 0xEFEFEF, 0xEFEFEF,
                                0xEFEFEF, 0xEFEFEF, 0xCFCFCF, 0xEFEFEF, 0xFFFFFF,
                                0xFF9F9F, 0xFFCFCF, 0xFF6F6F};
    // The loop indexes the list above up to kSharedEditorBrushes, so a further shared brush needs
    // its colour added there as well.
    for (int i = 0; i < kSharedEditorBrushes; ++i) {
        SCOPED_TRACE(i);
        const TDEditorBrush* brush = GetSharedBrush(i);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->Style, kBrushStyleSolid);
        EXPECT_EQ(brush->Color, brushes[i]);
        EXPECT_EQ(GetSharedBrush(i), brush);
    }
    // The count itself is the first index past the end. Such an index gives null, so a caller with
    // a computed index has to check the result.
    for (int index : {-1, kSharedEditorPens, INT32_MIN, INT32_MAX})
        EXPECT_EQ(GetSharedPen(index), nullptr) << index;
    for (int index : {-1, kSharedEditorBrushes, INT32_MIN, INT32_MAX})
        EXPECT_EQ(GetSharedBrush(index), nullptr) << index;
}

TEST_F(EditorGdiResources, OnlyTheLastReleaseDeletesThePensAndBrushes) {
    ASSERT_TRUE(AcquireEditorGdiResources());
    ASSERT_TRUE(AcquireEditorGdiResources());
    // Measured after both acquires but before the first fetch, so the growth up to the next
    // measurement comes from making the pens and brushes on demand.
    const size_t before = test_support::AllocatedBytes();
    for (int i = 0; i < kSharedEditorPens; ++i)
        ASSERT_NE(GetSharedPen(i), nullptr);
    for (int i = 0; i < kSharedEditorBrushes; ++i)
        ASSERT_NE(GetSharedBrush(i), nullptr);
    const size_t made = test_support::AllocatedBytes();
    ASSERT_GE(made, before + kSharedEditorPens * sizeof(TDEditorPen) +
                        kSharedEditorBrushes * sizeof(TDEditorBrush));

    ReleaseEditorGdiResources();
    // One user remains, so the first release must free nothing: the byte count is exactly the same
    // and pen 11 can still be read.
    EXPECT_EQ(test_support::AllocatedBytes(), made);
    EXPECT_EQ(GetSharedPen(11)->Width, 2);
    // From here on, pointers fetched earlier are dangling; a new user has to fetch again.
    ReleaseEditorGdiResources();
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);
    EXPECT_LE(test_support::AllocatedBytes(), before);

    // Made anew for the next user.
    ASSERT_TRUE(AcquireEditorGdiResources());
    EXPECT_EQ(GetSharedPen(11)->Color, 0x9F5F5Fu);
    EXPECT_EQ(GetSharedBrush(12)->Color, 0xFF6F6Fu);
}
