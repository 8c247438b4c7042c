#include "foundation/geometry/editor_gdi_resources.h"

#include <QRegion>
#include <gtest/gtest.h>

namespace {

class EditorGdiResources : public ::testing::Test {
protected:
    void SetUp() override {
        SetEditorGdiResourceHooks({[this] { ++firstUsers; }, [this] { ++noUsersLeft; }});
    }
    void TearDown() override {
        while (GetEditorGdiResourceUsers() > 0)
            ReleaseEditorGdiResources();
        SetEditorGdiResourceHooks({});
    }
    int firstUsers = 0;
    int noUsersLeft = 0;
};

} // namespace

TEST_F(EditorGdiResources, OnlyTheFirstUserRegistersAndTheLastOneFrees) {
    EXPECT_TRUE(AcquireEditorGdiResources());
    EXPECT_TRUE(AcquireEditorGdiResources());
    EXPECT_EQ(GetEditorGdiResourceUsers(), 2);
    EXPECT_EQ(firstUsers, 1);

    ReleaseEditorGdiResources();
    EXPECT_EQ(noUsersLeft, 0);
    ReleaseEditorGdiResources();
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);
    EXPECT_EQ(noUsersLeft, 1);

    // A release without a user leaves the count at 0; the next user is a first user again.
    ReleaseEditorGdiResources();
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);
    EXPECT_TRUE(AcquireEditorGdiResources());
    EXPECT_EQ(GetEditorGdiResourceUsers(), 1);
    EXPECT_EQ(firstUsers, 2);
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
    EXPECT_EQ(platform::RegionArea(a), QRegion(0, 0, 4, 4));
    EXPECT_TRUE(platform::RegionArea(b).isEmpty());
    EXPECT_TRUE(platform::DeleteRgn(a));
    EXPECT_TRUE(platform::DeleteRgn(b));
}
