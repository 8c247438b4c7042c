/*
 * Drives the three-point scale tool with simulated mouse input on a selected triangle. The first
 * click gives the reference point, the second the source and the third the target, and the
 * triangle must end up scaled on each axis by the ratio of the target's to the source's distance
 * from the reference. Expected points are worked out from the triangle's starting coordinates.
 * Further tests cover the preview, cancelling with a right press, the return to the chosen tool
 * and selections the tool turns down.
 */
#include "view/tools/scale_object_3point.h"

#include "shape_tool_harness.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

namespace {

using tool_shapes::PointsNear;
using tool_shapes::PointsOf;

// One selected triangle on the page and the scale tool chosen.
class ScaleTool : public ShapeToolHarness {
protected:
    void SetUp() override {
        ShapeToolHarness::SetUp();
        Shape = Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}, {30000, 40000}}));
    }
    // The three clicks, with pointer moves towards the target after the second.
    void ThreeClicks(TDMatPoint reference, TDMatPoint source, TDMatPoint target) {
        ClickAt(reference);
        ClickAt(source);
        // The halfway move gives the tool a position that is not the target, so a result built up
        // from earlier moves would show as a wrong shape.
        MouseMove(0, (source.X + target.X) / 2, (source.Y + target.Y) / 2);
        MouseMove(0, target.X, target.Y);
        ClickAt(target);
    }
    // The triangle's points scaled about the reference point.
    static std::vector<TDMatPoint> Scaled(TDMatPoint reference, double sx, double sy) {
        // Starts from the coordinates given in SetUp, not from the shape's present ones, so
        // factors of 1 and 1 give the untouched triangle and serve to check that nothing moved.
        // The two lists must stay the same.
        std::vector<TDMatPoint> points;
        for (TDMatPoint p :
             {TDMatPoint(10000, 20000), TDMatPoint(30000, 20000), TDMatPoint(30000, 40000)}) {
            p.ScaleAbout(reference, sx, sy);
            points.push_back(p);
        }
        return points;
    }
    // Null when the current tool is of another type, so tests assert on it before reading the
    // factors.
    TDVOMScaleObject3Point* Scale() const { return dynamic_cast<TDVOMScaleObject3Point*>(Tool()); }

    // Not deleted here. The tests count on it being object 0 of the model.
    TDVecPolygon* Shape = nullptr;
};

TEST_F(ScaleTool, WaitsForTheReferencePointWithTheArrow) {
    UseTool(kToolScaleObject3Point);
    ASSERT_EQ(Manager->GetOperationId(), kToolScaleObject3Point);
    EXPECT_EQ(ToolState(), kOperationReady);
    ASSERT_FALSE(Editor.CursorSlots.empty());
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(ScaleTool, ScalesAboutTheReferencePointSoTheSourceReachesTheTarget) {
    // Each factor is (target - reference) / (source - reference) on its axis. The third case gives
    // (10000 - 20000) / (30000 - 20000) = -1 in X. In the second case the X divisor is 0, so the
    // factor must stay 1 wherever the target lies.
    struct Case {
        TDMatPoint reference, source, target;
        double sx, sy;
    };
    // Twice in X and half in Y; a shared X of reference and source keeps the width; a target
    // beyond the reference point mirrors.
    for (const Case& c : {Case{{0, 0}, {10000, 10000}, {20000, 5000}, 2.0, 0.5},
                          Case{{20000, 0}, {20000, 10000}, {50000, 30000}, 1.0, 3.0},
                          Case{{20000, 30000}, {30000, 40000}, {10000, 40000}, -1.0, 1.0}}) {
        auto* shape = Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}, {30000, 40000}}));
        // Triangles of earlier cases stay in the model, and the tool needs exactly one selected
        // object, so the new one, which is last, is selected alone.
        Model.SelectOnly(Model.GetObjectCount() - 1);
        Repaint();
        UseTool(kToolScaleObject3Point);
        ThreeClicks(c.reference, c.source, c.target);
        EXPECT_TRUE(PointsNear(PointsOf(shape->GetPoints()), Scaled(c.reference, c.sx, c.sy)))
            << c.sx << " " << c.sy;
        ASSERT_NE(Scale(), nullptr);
        EXPECT_DOUBLE_EQ(Scale()->GetScaleX(), c.sx);
        EXPECT_DOUBLE_EQ(Scale()->GetScaleY(), c.sy);
        EXPECT_EQ(ToolState(), kOperationFinished);
        EXPECT_TRUE(SurfaceIsFreshRender());
    }
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(ScaleTool, TheRubberBandShowsTheScaledObjectAndTheReleaseTakesItsOwnPoint) {
    UseTool(kToolScaleObject3Point);
    ClickAt({0, 0});
    ClickAt({10000, 10000});
    MouseMove(0, 30000, 30000);
    const TDVecObject* band = Editor.GetPreview();
    ASSERT_NE(band, nullptr);
    // The pointer at 30000 against a source at 10000 gives a factor of 3, so the box runs from
    // 10000 * 3 = 30000 to 30000 * 3 = 90000 in X.
    const TDMatQuad box = band->GetBoundingCorners();
    EXPECT_DOUBLE_EQ(box.P1.X, 30000);
    EXPECT_DOUBLE_EQ(box.P3.X, 90000);
    EXPECT_FALSE(SurfaceIsFreshRender()) << "no rubber band on the page";
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), Scaled({0, 0}, 1, 1)))
        << "the model changed before the target was given";
    // The press on the target takes the band's point; the release decides.
    MouseDown(Qt::LeftButton, 0, 30000, 30000);
    // The release differs from the press on purpose: 20000 / 10000 = 2 and 5000 / 10000 = 0.5,
    // applied to the original points and not to the band's.
    MouseUp(Qt::LeftButton, 0, 20000, 5000);
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), Scaled({0, 0}, 2, 0.5)));
    EXPECT_EQ(Editor.GetPreview(), nullptr);
}

TEST_F(ScaleTool, ARightPressCancelsAndTheNextSequenceTakesNewPoints) {
    UseTool(kToolScaleObject3Point);
    ClickAt({0, 0});
    ClickAt({10000, 10000});
    MouseMove(0, 40000, 40000);
    ClickAt({40000, 40000}, Qt::RightButton);
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), Scaled({0, 0}, 1, 1)));
    EXPECT_EQ(ToolState(), kOperationFinished);
    ASSERT_EQ(Manager->GetOperationId(), kToolScaleObject3Point) << "the chosen tool stays";
    // The new reference is not (0, 0), so a point kept from the cancelled sequence would spoil the
    // result. Both factors are (30000 - 10000) / (20000 - 10000) = 2 in X and likewise in Y.
    ThreeClicks({10000, 20000}, {20000, 30000}, {30000, 40000});
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), Scaled({10000, 20000}, 2, 2)));
}

TEST_F(ScaleTool, ARightPressBeforeAnyPointChangesNothing) {
    UseTool(kToolScaleObject3Point);
    ClickAt({10000, 10000}, Qt::RightButton);
    EXPECT_EQ(ToolState(), kOperationFinished);
    // The right press must not count as a point, or these clicks would be taken one place too
    // late.
    ThreeClicks({0, 0}, {10000, 10000}, {20000, 20000});
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), Scaled({0, 0}, 2, 2)));
}

TEST_F(ScaleTool, ReturnsToTheChosenToolWhenFinished) {
    // The chosen tool and the running operation are set apart, so the scale tool runs here for one
    // sequence while zoom remains the choice.
    Manager->SetSelectedToolId(kToolZoomInOut);
    Manager->SetOperation(kToolScaleObject3Point);
    ThreeClicks({0, 0}, {10000, 10000}, {20000, 20000});
    EXPECT_EQ(Manager->GetOperationId(), kToolZoomInOut);
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), Scaled({0, 0}, 2, 2)));
}

TEST_F(ScaleTool, AnUnsuitableSelectionHandsOverToTheDefaultTool) {
    struct Case {
        const char* what;
        bool lockSize, lockResize, second, none;
        int beeps;
    };
    for (const Case& c : {Case{"LockSize", true, false, false, false, 1},
                          Case{"LockResize", false, true, false, false, 1},
                          Case{"two selected", false, false, true, false, 0},
                          Case{"nothing selected", false, false, false, true, 0}}) {
        // The beep count runs on across the cases, so each one compares the difference.
        const int beepsBefore = Beeps();
        Shape->SetLockSize(c.lockSize);
        Shape->SetLockResize(c.lockResize);
        // The extra polygon is added in each case, but its flag is set for the "two selected" case
        // alone.
        Add(tool_shapes::Polygon({{50000, 50000}, {60000, 60000}}), c.second);
        if (c.none)
            Model.DeselectAll();
        Repaint();
        UseTool(kToolScaleObject3Point);
        ExpectReplacedByDefault(kToolScaleObject3Point);
        EXPECT_EQ(Beeps() - beepsBefore, c.beeps) << c.what;
        // Removes the extra polygon and selects the triangle again, so that the next case starts
        // from one object at index 0.
        Model.DeleteObject(Model.GetObjectCount() - 1);
        Model.Pack();
        Model.SelectOnly(0);
        Repaint();
    }
}

} // namespace
