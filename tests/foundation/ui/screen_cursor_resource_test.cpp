/*
 * Loads cursor resources, puts them into numbered screen cursor slots and checks picture, size and
 * hot spot. A slot can be filled from a resource, with a ready cursor or with a loader that runs
 * on first use; a slot that holds nothing gives the arrow. The slots outlive a single test, so the
 * fixture resets them afterwards.
 */
#include "foundation/ui/screen_cursor_resource.h"

#include "platform/input/screen_cursors.h"
#include "platform/resources/cursor_resource.h"
#include "qt_app.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct CursorPicture {
    int id;
    QPoint hotSpot;
};

// Every cursor resource the program's windows load, with the hot spot of its picture.
std::vector<CursorPicture> ProgramCursors() {
    std::vector<CursorPicture> cursors = {
        {200, {11, 11}}, {202, {16, 16}}, {203, {0, 0}},   {205, {16, 16}},
        {206, {15, 15}}, {207, {15, 15}}, {208, {15, 15}}, {210, {0, 0}},
        {211, {0, 0}},   {212, {15, 15}}, {320, {8, 8}},
    };
    // Ids 300 to 319 have one hot spot in common; with the 11 cursors above that makes 31.
    for (int id = 300; id < 320; ++id)
        cursors.push_back({id, {7, 7}});
    return cursors;
}

class ScreenCursors : public ::testing::Test {
protected:
    void SetUp() override { EnsureQApplication(); }
    void TearDown() override {
        for (int slot = 0; slot < 40; ++slot)
            platform::ResetScreenCursor(slot);
    }
};

} // namespace

TEST_F(ScreenCursors, EveryProgramCursorIsADistinctPictureWithItsHotSpot) {
    std::vector<QImage> pictures;
    for (const CursorPicture& expected : ProgramCursors()) {
        const auto cursor = platform::LoadCursorResource(expected.id);
        ASSERT_TRUE(cursor) << expected.id;
        EXPECT_EQ(cursor->shape(), Qt::BitmapCursor) << expected.id;
        EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32)) << expected.id;
        EXPECT_EQ(cursor->hotSpot(), expected.hotSpot) << expected.id;
        const QImage picture = cursor->pixmap().toImage();
        // Comparing with the pictures collected so far covers each pair once, so one picture
        // stored under two ids is noticed.
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << expected.id;
        pictures.push_back(picture);
    }
}

TEST_F(ScreenCursors, ResourcesFillSlotsAndMissingOrDamagedOnesLeaveTheArrow) {
    SetScreenCursorFromResource(11, 300);
    ASSERT_TRUE(platform::HasScreenCursor(11));
    EXPECT_EQ(platform::ScreenCursor(11).shape(), Qt::BitmapCursor);
    EXPECT_EQ(platform::ScreenCursor(11).pixmap().toImage(),
              platform::LoadCursorResource(300)->pixmap().toImage());

    // A slot that held a cursor falls back to the arrow when its new resource cannot be loaded.
    for (const int missing : {201, 9999, -1, 7001}) {
        // Refilled in each round; otherwise, from the second round on, an already empty slot would
        // pass without any fallback having happened.
        SetScreenCursorFromResource(11, 300);
        SetScreenCursorFromResource(11, missing);
        EXPECT_FALSE(platform::HasScreenCursor(11)) << missing;
        EXPECT_EQ(platform::ScreenCursor(11).shape(), Qt::ArrowCursor) << missing;
    }
    // Slot 0 is the arrow whatever is put there.
    SetScreenCursorFromResource(0, 200);
    EXPECT_EQ(platform::ScreenCursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(platform::ScreenCursor(25).shape(), Qt::ArrowCursor);
}

TEST_F(ScreenCursors, AMissingOrOutlyingHotSpotIsTheCentre) {
    for (const int id : {7002, 7003}) {
        const auto cursor = platform::LoadCursorResource(id);
        ASSERT_TRUE(cursor) << id;
        EXPECT_EQ(cursor->pixmap().size(), QSize(4, 2)) << id;
        // The centre of a 4 by 2 picture: 4 / 2 = 2 and 2 / 2 = 1.
        EXPECT_EQ(cursor->hotSpot(), QPoint(2, 1)) << id;
    }
    EXPECT_FALSE(platform::LoadCursorResource(7001));
}

TEST_F(ScreenCursors, ASlotsPictureIsMadeOnceWhenTheSlotIsFirstAskedFor) {
    int loads = 0;
    platform::SetScreenCursorLoader(12, [&loads] {
        ++loads;
        return platform::LoadCursorResource(301);
    });
    // Registering a loader does not run it. The count rises to 1 at the first request and stays
    // there for the second; the direct LoadCursorResource call used for comparison does not count.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(platform::ScreenCursor(12).pixmap().toImage(),
              platform::LoadCursorResource(301)->pixmap().toImage());
    EXPECT_TRUE(platform::HasScreenCursor(12));
    EXPECT_EQ(loads, 1);

    // A load that gives nothing leaves the arrow, and is not tried again.
    platform::SetScreenCursorLoader(13, [&loads] {
        ++loads;
        return std::optional<QCursor>();
    });
    // The two requests together raise the shared count from 1 to 2, so the empty result is
    // remembered after the first try.
    EXPECT_FALSE(platform::HasScreenCursor(13));
    EXPECT_EQ(platform::ScreenCursor(13).shape(), Qt::ArrowCursor);
    EXPECT_EQ(loads, 2);
    // A cursor set later replaces a load not yet made.
    platform::SetScreenCursorLoader(14, [&loads] {
        ++loads;
        return platform::LoadCursorResource(301);
    });
    platform::SetScreenCursor(14, QCursor(Qt::CrossCursor));
    EXPECT_EQ(platform::ScreenCursor(14).shape(), Qt::CrossCursor);
    // Still 2: setting the cursor dropped the loader of slot 14 before it ran.
    EXPECT_EQ(loads, 2);
}
