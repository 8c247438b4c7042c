/*
 * Checks the user count behind the shared scratch regions, the resource cursor and the share of
 * the editor's pens and brushes. The first acquisition creates what is shared, later ones raise
 * the counts and hand out the same objects, and the last release takes the regions away. The
 * counts outlive a single test, so the fixture releases whatever a test leaves held.
 */
#include "foundation/ui/shared_gdi_resources.h"

#include "foundation/geometry/editor_gdi_resources.h"
#include "platform/cursor_resource.h"
#include "qt_app.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <gtest/gtest.h>

namespace {

class SharedGdiResources : public ::testing::Test {
protected:
    void SetUp() override { EnsureQApplication(); }
    // An ASSERT that fails, or a test that ends while still holding a share, leaves users behind.
    // Both counts are drained so that the next test starts as the first user again; the second
    // loop takes what the shared releases did not give back.
    void TearDown() override {
        while (GetSharedGdiUsers() > 0)
            ReleaseSharedGdiResources();
        while (GetEditorGdiResourceUsers() > 0)
            ReleaseEditorGdiResources();
    }
    const int module = 0; // any address stands for the program's module
};

} // namespace

TEST_F(SharedGdiResources, RegionsAreMadeOnceAndGoWithTheLastUser) {
    ASSERT_TRUE(AcquireSharedGdiResources(200, &module));
    platform::HRGN first[kSharedScratchRegions];
    for (int i = 0; i < kSharedScratchRegions; ++i) {
        first[i] = GetSharedScratchRegion(i);
        ASSERT_NE(first[i], nullptr) << i;
        EXPECT_TRUE(platform::RegionArea(first[i]).isEmpty()) << i;
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    // Valid indexes run from 0 to kSharedScratchRegions - 1; those just outside give null.
    EXPECT_EQ(GetSharedScratchRegion(kSharedScratchRegions), nullptr);
    EXPECT_EQ(GetSharedScratchRegion(-1), nullptr);

    // The second user shares them; every acquisition takes a share of the pens and brushes.
    const int other = 0;
    ASSERT_TRUE(AcquireSharedGdiResources(206, &other));
    for (int i = 0; i < kSharedScratchRegions; ++i)
        EXPECT_EQ(GetSharedScratchRegion(i), first[i]) << i;
    EXPECT_EQ(GetSharedGdiUsers(), 2);
    EXPECT_EQ(GetEditorGdiResourceUsers(), 2);
    // The module stays the one the first user passed; the second user's address is not taken over.
    EXPECT_EQ(GetSharedGdiModule(), &module);

    ReleaseSharedGdiResources();
    EXPECT_EQ(GetSharedScratchRegion(0), first[0]);
    EXPECT_EQ(GetEditorGdiResourceUsers(), 1);
    ReleaseSharedGdiResources();
    EXPECT_EQ(GetSharedGdiUsers(), 0);
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);
    for (int i = 0; i < kSharedScratchRegions; ++i)
        EXPECT_EQ(GetSharedScratchRegion(i), nullptr) << i;

    // Releasing more often than acquiring keeps both counts at 0.
    ReleaseSharedGdiResources();
    EXPECT_EQ(GetSharedGdiUsers(), 0);
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);
}

TEST_F(SharedGdiResources, TheFirstUserLoadsTheResourceCursor) {
    ASSERT_TRUE(AcquireSharedGdiResources(200, &module));
    const QCursor zoom = GetSharedResourceCursor();
    EXPECT_EQ(zoom.shape(), Qt::BitmapCursor);
    // Compared pixel by pixel with a direct load of resource 200, which the later request for 206
    // must not replace.
    EXPECT_EQ(zoom.pixmap().toImage(), platform::LoadCursorResource(200)->pixmap().toImage());
    EXPECT_EQ(GetSharedArrowCursor().shape(), Qt::ArrowCursor);
    // Later users do not load another one.
    ASSERT_TRUE(AcquireSharedGdiResources(206, &module));
    EXPECT_EQ(GetSharedResourceCursor().pixmap().toImage(), zoom.pixmap().toImage());
    ReleaseSharedGdiResources();
    ReleaseSharedGdiResources();

    // A resource that is not there leaves the arrow in its place.
    ASSERT_TRUE(AcquireSharedGdiResources(9999, &module));
    EXPECT_EQ(GetSharedResourceCursor().shape(), Qt::ArrowCursor);
}
