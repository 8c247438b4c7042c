/*
 * Draws circles and ellipses through simulated mouse input and compares the object added to the
 * model, or the preview, with a known geometry. Previews trail the pointer by one event, so many
 * tests send the last move twice to let the preview catch up before the press or release. The
 * tools differ in when they refuse a figure that is too small, in whether they beep, and in the
 * state a right press leaves. CircleThroughPoints is also tested directly, without a tool.
 */
#include "view/tools/create_circle_ellipse.h"

#include "creation_tool_fixture.h"
#include "platform/input/input_codes.h"
#include "vector/shapes/vec_ellipse.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

namespace {

struct Geometry {
    double cx, cy, rx, ry, angle;
};

// The ASSERT leaves only this helper, not the calling test. A caller that dereferences the same
// pointer afterwards needs its own ASSERT_NE.
void ExpectEllipse(const TDVecEllipse* ellipse, const Geometry& expected, double tolerance = 1e-6) {
    ASSERT_NE(ellipse, nullptr);
    const TDMatEllipse& g = ellipse->GetGeometry();
    EXPECT_NEAR(g.CenterX, expected.cx, tolerance);
    EXPECT_NEAR(g.CenterY, expected.cy, tolerance);
    EXPECT_NEAR(g.RadiusX, expected.rx, tolerance);
    EXPECT_NEAR(g.RadiusY, expected.ry, tolerance);
    EXPECT_NEAR(g.Angle, expected.angle, tolerance);
}

class CircleTools : public CreationToolTest {
protected:
    const TDVecEllipse* Ellipse(int index = 0) const { return Added<TDVecEllipse>(index); }
    // A circle is stored as an ellipse with equal radii and angle 0; the proportional resize flag
    // is what sets it apart from an ellipse that happens to be round.
    void ExpectCircle(int index, double cx, double cy, double r) {
        const TDVecEllipse* e = Ellipse(index);
        ExpectEllipse(e, {cx, cy, r, r, 0});
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->GetResizeProportional());
        EXPECT_FALSE(e->IsSelected());
        EXPECT_EQ(e->GetColor(), kDrawColor);
    }
};

TEST_F(CircleTools, EveryToolWaitsReadyWithItsFirstCursor) {
    for (const auto& [id, cursor] :
         {std::pair{kToolCircleEdge, 8}, std::pair{kToolCircleMidpoint, 8},
          std::pair{kToolCircleDiameter, 8}, std::pair{kToolEllipseMidpoint, 10},
          std::pair{kToolEllipseOrthogonal, 12}, std::pair{kToolCircleDiagonal, 8}}) {
        UseTool(id);
        EXPECT_EQ(Manager->GetOperationId(), id);
        EXPECT_EQ(ToolState(), kOperationReady) << id;
        EXPECT_EQ(View.GetCursorSlot(), cursor) << id;
    }
}

TEST_F(CircleTools, MidpointCircleIsTheOneOfTheLastPreview) {
    UseTool(kToolCircleMidpoint);
    MouseDown(Qt::LeftButton, 0, 30000, 30000);
    MouseMove(0, 40000, 30000);
    // This move goes 15000 from the centre, but the preview still shows the previous position,
    // 10000 away. The release then adds the previewed circle, so the radius is 10000 and not
    // 15000.
    MouseMove(0, 30000, 45000);
    EXPECT_EQ(View.GetCursorSlot(), 9);
    ExpectEllipse(Preview<TDVecEllipse>(), {30000, 30000, 10000, 10000, 0});
    MouseUp(Qt::LeftButton, 0, 30000, 45000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectCircle(0, 30000, 30000, 10000);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(View.GetCursorSlot(), 8);
}

TEST_F(CircleTools, DiameterCircleSpansBothEnds) {
    UseTool(kToolCircleDiameter);
    // A release right after the press does nothing: the tool waits for the other end.
    Click(Qt::LeftButton, 0, 20000, 30000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 0);
    MouseMove(0, 40000, 30000);
    // Repeating the move brings the trailing preview to (40000, 30000). The ends are then 20000
    // apart, which gives centre (30000, 30000) and radius 10000.
    MouseMove(0, 40000, 30000);
    Click(Qt::LeftButton, 0, 40000, 30000);
    ExpectCircle(0, 30000, 30000, 10000);
}

TEST_F(CircleTools, RadiusToolsRefuseACircleWithinThePickDistance) {
    for (uint16_t id : {kToolCircleMidpoint, kToolCircleDiameter}) {
        UseTool(id);
        // Beeps are counted from here because the count runs on from one tool to the next.
        const int beeps = Beeps();
        // A second press without any move has no valid circle.
        Click(Qt::LeftButton, 0, 30000, 30000);
        Click(Qt::LeftButton, 0, 30000, 30000);
        EXPECT_EQ(Beeps(), beeps + 1) << id;
        // The refused press keeps the first point, so the right button has to drop it before the
        // drag below can start a new figure.
        CancelWithRightButton();
        // A short drag is refused at the release and the first point stays.
        MouseDown(Qt::LeftButton, 0, 30000, 30000);
        // One pixel of travel is a radius of kPixel for the midpoint tool and half of that for the
        // diameter tool; both are refused.
        MouseMove(0, 30000 + kPixel, 30000);
        MouseMove(0, 30000 + kPixel, 30000);
        MouseUp(Qt::LeftButton, 0, 30000 + kPixel, 30000);
        EXPECT_EQ(Beeps(), beeps + 2) << id;
        EXPECT_EQ(Model.GetObjectCount(), 0);
        CancelWithRightButton();
        EXPECT_EQ(ToolState(), kOperationReady);
        EXPECT_EQ(Manager->GetOperationId(), id);
    }
}

TEST_F(CircleTools, BoxToolsInscribeTheirEllipseInTheBox) {
    UseTool(kToolEllipseOrthogonal);
    Drag(Qt::LeftButton, 0, {0, 0}, {30000, 10000});
    const TDVecEllipse* ellipse = Ellipse(0);
    // The box is 30000 by 10000, so its centre is (15000, 5000) and the radii are half the sides.
    ExpectEllipse(ellipse, {15000, 5000, 15000, 5000, 0});
    ASSERT_NE(ellipse, nullptr);
    EXPECT_FALSE(ellipse->GetResizeProportional());
    EXPECT_EQ(ellipse->GetColor(), kDrawColor);
    EXPECT_FALSE(ellipse->IsSelected());
    EXPECT_EQ(View.GetCursorSlot(), 12);
    UseTool(kToolCircleDiagonal);
    Drag(Qt::LeftButton, 0, {0, 0}, {30000, 10000});
    // The circle takes half the longer side as its radius, 15000, around the centre of the box. It
    // therefore reaches above and below the box, from Y -10000 to 20000.
    ExpectCircle(1, 15000, 5000, 15000);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(CircleTools, ABoxOnePixelHighIsRefusedAtTheSecondPressByTheEllipseOnly) {
    UseTool(kToolEllipseOrthogonal);
    Click(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 40000, 10000 + kPixel);
    // The ellipse would have a vertical radius of only kPixel / 2, so the second press beeps. The
    // start point survives that, hence the cancel before the next tool is used.
    Click(Qt::LeftButton, 0, 40000, 10000 + kPixel);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(View.GetCursorSlot(), 12);
    CancelWithRightButton();
    UseTool(kToolCircleDiagonal);
    Click(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 40000, 10000 + kPixel);
    Click(Qt::LeftButton, 0, 40000, 10000 + kPixel);
    // Still the one beep of the ellipse: the circle depends on the longer side, 30000, and so the
    // low box does not make it too small.
    EXPECT_EQ(Beeps(), 1);
    ExpectCircle(0, 25000, 10000 + kPixel / 2, 15000);
}

TEST_F(CircleTools, RightPressFinishesTheBoxToolsAndLeavesTheOthersReady) {
    for (const auto& [id, state] : {std::pair{kToolCircleEdge, kOperationReady},
                                    std::pair{kToolCircleMidpoint, kOperationReady},
                                    std::pair{kToolCircleDiameter, kOperationReady},
                                    std::pair{kToolEllipseMidpoint, kOperationReady},
                                    std::pair{kToolEllipseOrthogonal, kOperationFinished},
                                    std::pair{kToolCircleDiagonal, kOperationFinished}}) {
        UseTool(id);
        Click(Qt::LeftButton, 0, 20000, 20000);
        MouseMove(0, 30000, 35000);
        MouseMove(0, 35000, 40000);
        // The Alt state goes along with the press to show that it makes no difference to the
        // cancel. Whatever state the tool ends in, the preview must be gone and nothing may be
        // added.
        MouseDown(Qt::RightButton, platform::kStateAlt, 35000, 40000);
        EXPECT_EQ(ToolState(), state) << id;
        EXPECT_EQ(Editor.GetPreview(), nullptr) << id;
        EXPECT_TRUE(SurfaceIsFreshRender()) << id;
        MouseUp(Qt::RightButton, 0, 35000, 40000);
    }
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(CircleTools, EdgeCircleThroughThreeClicks) {
    UseTool(kToolCircleEdge);
    Click(Qt::LeftButton, 0, 0, 0);
    Click(Qt::LeftButton, 0, 20000, 0);
    EXPECT_NE(Shown(), FreshRender()) << "the clicked points are marked";
    Click(Qt::LeftButton, 0, 10000, 10000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    // (0, 0), (20000, 0) and (10000, 10000) are each 10000 away from (10000, 0), which makes that
    // the centre.
    ExpectCircle(0, 10000, 0, 10000);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(View.GetCursorSlot(), 8);
}

TEST_F(CircleTools, EdgeCircleWhoseLastClickSharesTheFirstClicksRow) {
    UseTool(kToolCircleEdge);
    Click(Qt::LeftButton, 0, 0, 0);
    Click(Qt::LeftButton, 0, 10000, 10000);
    // These are the three points of the previous test in another order. The chord from the first
    // to the last click is now horizontal, and the circle must come out the same.
    Click(Qt::LeftButton, 0, 20000, 0);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectCircle(0, 10000, 0, 10000);
}

TEST_F(CircleTools, EdgeCirclePreviewFollowsThePointerAfterTheSecondPress) {
    UseTool(kToolCircleEdge);
    Click(Qt::LeftButton, 0, 0, 0);
    // The second point is pressed and held, so the third one comes from dragging and is fixed by
    // the release instead of a third click.
    MouseDown(Qt::LeftButton, 0, 20000, 0);
    MouseMove(0, 15000, 8000);
    MouseMove(0, 10000, 10000);
    MouseMove(0, 10000, 10000);
    EXPECT_EQ(View.GetCursorSlot(), 9);
    ExpectEllipse(Preview<TDVecEllipse>(), {10000, 0, 10000, 10000, 0});
    MouseUp(Qt::LeftButton, 0, 10000, 10000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectCircle(0, 10000, 0, 10000);
}

TEST_F(CircleTools, EdgeCircleThroughCollinearPointsEndsSilently) {
    UseTool(kToolCircleEdge);
    Click(Qt::LeftButton, 0, 0, 0);
    Click(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 20000, 20000);
    // The three points lie on Y = X, so no circle exists. The tool ends the figure without a beep,
    // unlike the radius tools, which beep and keep their first point.
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 0);
    EXPECT_EQ(ToolState(), kOperationFinished);
    // The next clicks start a new circle.
    Click(Qt::LeftButton, 0, 0, 0);
    Click(Qt::LeftButton, 0, 20000, 0);
    Click(Qt::LeftButton, 0, 10000, 10000);
    EXPECT_EQ(Model.GetObjectCount(), 1);
}

TEST(CircleThroughPoints, NoCircleOnlyForCollinearOrCoincidentPoints) {
    struct Case {
        TDMatPoint a, b, c;
        bool found;
        TDMatCircle circle;
    };
    // The found cases put a horizontal or a vertical chord between the first and last point. For
    // (0, 0), (0.5, 3), (1, 0) the centre has X 0.5, and 0.25 + y² = (3 - y)² gives y = 8.75 / 6 =
    // 1.4583, so the radius is 3 - 1.4583 = 1.5417. The cases without a circle are collinear
    // points, two equal points and three equal points.
    for (const Case& t :
         {Case{{0, 0}, {10000, 10000}, {20000, 0}, true, {10000, 0, 10000}},
          Case{{0, 10}, {10, 0}, {0, -10}, true, {0, 0, 10}},
          Case{{0, 0}, {0.5, 3}, {1, 0}, true, {0.5, 1.4583333333333333, 1.5416666666666667}},
          Case{{0, 0}, {4, 4}, {8, 8}, false, {}}, Case{{0, 0}, {5, 5}, {5, 5}, false, {}},
          Case{{3, 3}, {3, 3}, {3, 3}, false, {}}}) {
        TDMatCircle out{-1, -1, -1};
        ASSERT_EQ(CircleThroughPoints(t.a, t.b, t.c, &out), t.found);
        // Without a circle only the return value is checked; what the output then holds is left
        // open.
        if (!t.found)
            continue;
        EXPECT_NEAR(out.X, t.circle.X, 1e-9);
        EXPECT_NEAR(out.Y, t.circle.Y, 1e-9);
        EXPECT_NEAR(out.Radius, t.circle.Radius, 1e-9);
    }
}

class EllipseByMidpoint : public CircleTools {
protected:
    void SetUp() override {
        // The base set-up has to run first, because UseTool works on the manager it provides.
        CircleTools::SetUp();
        UseTool(kToolEllipseMidpoint);
    }
    // Centre and axis end by clicks, the third point by two moves and a click; the previews
    // trail the pointer by one event.
    void Draw(TDMatPoint centre, TDMatPoint axisEnd, TDMatPoint third) {
        Click(Qt::LeftButton, 0, centre.X, centre.Y);
        MouseMove(0, axisEnd.X, axisEnd.Y);
        MouseMove(0, axisEnd.X, axisEnd.Y);
        Click(Qt::LeftButton, 0, axisEnd.X, axisEnd.Y);
        MouseMove(0, third.X, third.Y);
        MouseMove(0, third.X, third.Y);
        Click(Qt::LeftButton, 0, third.X, third.Y);
    }
};

TEST_F(EllipseByMidpoint, CentreAxisAndThirdPointGiveTheEllipse) {
    // The third point gives the second radius by its distance from the axis line, here 40000 -
    // 30000 = 10000. Its position along the axis does not count, so the ellipse need not pass
    // through it.
    Draw({30000, 30000}, {50000, 30000}, {40000, 40000});
    ASSERT_EQ(Model.GetObjectCount(), 1);
    const TDVecEllipse* e = Ellipse();
    ExpectEllipse(e, {30000, 30000, 20000, 10000, 0});
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->GetResizeProportional());
    EXPECT_EQ(e->GetColor(), kDrawColor);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(View.GetCursorSlot(), 10);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(EllipseByMidpoint, AVerticalAxisIsStoredUprightWithTheRadiiExchanged) {
    // The axis end is 20000 below or above the centre on the same X and the third point is 10000
    // beside it. The result is stored with radii 10000 and 20000 at angle 0, not as 20000 by 10000
    // turned by a right angle.
    Draw({30000, 30000}, {30000, 50000}, {40000, 40000});
    ExpectEllipse(Ellipse(), {30000, 30000, 10000, 20000, 0});
}

TEST_F(EllipseByMidpoint, ATiltedAxisKeepsItsAngle) {
    Draw({30000, 30000}, {40000, 40000}, {30000, 40000});
    // The expected radii come from EllipseFromThreePoints itself, so this proves that the tool
    // stores what that function computes. Only the angle is checked against a fixed number, in
    // degrees.
    const TDMatEllipse expected = EllipseFromThreePoints(30000, 30000, 40000, 40000, 30000, 40000);
    ExpectEllipse(Ellipse(), {30000, 30000, expected.RadiusX, expected.RadiusY, expected.Angle});
    EXPECT_NEAR(expected.Angle, -45, 1e-9);
}

TEST_F(EllipseByMidpoint, TheThirdPressMayBeDragged) {
    Click(Qt::LeftButton, 0, 30000, 30000);
    MouseMove(0, 50000, 30000);
    MouseMove(0, 50000, 30000);
    Click(Qt::LeftButton, 0, 50000, 30000);
    MouseMove(0, 45000, 35000);
    MouseMove(0, 45000, 38000);
    MouseDown(Qt::LeftButton, 0, 45000, 38000);
    MouseMove(0, 45000, 40000);
    // The preview trails at Y 40000 and would give a radius of 10000. The expected 12000 shows
    // that the release point counts here, unlike the midpoint circle, which takes its last
    // preview.
    MouseMove(0, 45000, 42000);
    EXPECT_EQ(View.GetCursorSlot(), 11);
    MouseUp(Qt::LeftButton, 0, 45000, 42000);
    // The release point sets the other radius.
    ExpectEllipse(Ellipse(), {30000, 30000, 20000, 12000, 0});
}

TEST_F(EllipseByMidpoint, TooShortAnAxisOrTooFlatAnEllipseIsRefusedAtThePress) {
    Click(Qt::LeftButton, 0, 30000, 30000);
    // Axis end and centre coincide, so the axis has no length. The press beeps, the centre stays,
    // and the moves below go on from it.
    Click(Qt::LeftButton, 0, 30000, 30000);
    EXPECT_EQ(Beeps(), 1);
    MouseMove(0, 50000, 30000);
    MouseMove(0, 50000, 30000);
    Click(Qt::LeftButton, 0, 50000, 30000);
    EXPECT_EQ(Beeps(), 1);
    MouseMove(0, 40000, 30000 + kPixel);
    MouseMove(0, 40000, 30000 + kPixel);
    // The point is far along the axis but only kPixel away from it, and that distance alone is the
    // second radius, so the ellipse is too flat.
    Click(Qt::LeftButton, 0, 40000, 30000 + kPixel);
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    // Centre and axis stay: a wider third point completes the ellipse.
    MouseMove(0, 40000, 38000);
    MouseMove(0, 40000, 38000);
    Click(Qt::LeftButton, 0, 40000, 38000);
    ExpectEllipse(Ellipse(), {30000, 30000, 20000, 8000, 0});
}

TEST_F(EllipseByMidpoint, AReleaseThatFindsTheEllipseTooSmallBeepsAndStartsOver) {
    Click(Qt::LeftButton, 0, 30000, 30000);
    MouseMove(0, 50000, 30000);
    MouseMove(0, 50000, 30000);
    Click(Qt::LeftButton, 0, 50000, 30000);
    MouseMove(0, 40000, 40000);
    MouseMove(0, 40000, 40000);
    // A right release at count 3 goes through the same test; the axis check is passed here,
    // the ellipse of the drag too, so the ellipse is taken from the release point.
    MouseDown(Qt::LeftButton, 0, 40000, 40000);
    // The drag returns to the axis line, which makes the second radius at the release 0. A refusal
    // at the press keeps centre and axis; this one at the release beeps and ends the figure.
    MouseMove(0, 40000, 30000);
    MouseMove(0, 40000, 30000);
    MouseUp(Qt::LeftButton, 0, 40000, 30000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(ToolState(), kOperationFinished);
}

} // namespace
