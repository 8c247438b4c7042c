#include "foundation/geometry/selection_rect.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

class SelectionRect : public ::testing::Test {
protected:
    void TearDown() override {
        while (GetEditorGdiResourceUsers() > 0)
            ReleaseEditorGdiResources();
    }
};

} // namespace

TEST_F(SelectionRect, TwoOutlinesInsideWithAHollowBrushAndSharedPen1) {
    ASSERT_TRUE(AcquireEditorGdiResources());
    const TDSelectionRectDrawing drawing = GetSelectionRectDrawing(RECT{10, 20, 110, 70});
    EXPECT_EQ(drawing.Pen, GetSharedPen(1));
    ASSERT_NE(drawing.Pen, nullptr);
    EXPECT_EQ(drawing.Pen->Color, 0x000000u);
    EXPECT_EQ(drawing.Brush.Style, kBrushStyleHollow);
    EXPECT_EQ(Edges(drawing.Outlines[0]), Edges(RECT{11, 21, 109, 69}));
    EXPECT_EQ(Edges(drawing.Outlines[1]), Edges(RECT{12, 22, 108, 68}));
}

TEST_F(SelectionRect, DrawnAfterTheLastReleaseItTakesALivePen) {
    ASSERT_TRUE(AcquireEditorGdiResources());
    const TDEditorPen* first = GetSelectionRectDrawing(RECT{0, 0, 10, 10}).Pen;
    ASSERT_NE(first, nullptr);
    // The last user leaves and the pens are deleted; a new user draws again.
    ReleaseEditorGdiResources();
    ASSERT_TRUE(AcquireEditorGdiResources());
    const TDSelectionRectDrawing drawing = GetSelectionRectDrawing(RECT{0, 0, 10, 10});
    // The drawing's pen is the pen kept now (reading a deleted one fails under the sanitizer).
    EXPECT_EQ(drawing.Pen, GetSharedPen(1));
    EXPECT_EQ(drawing.Pen->Width, 1);
    EXPECT_EQ(drawing.Pen->Color, 0x000000u);
}
