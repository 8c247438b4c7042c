/*
 * Drives the corner-rounding tool with simulated clicks and reads back the type of the clicked
 * point, the operation state and the beep count. A successful click switches a point between
 * kConturPointLine and kConturPointQSpline; a refused one leaves the type alone and beeps. Each
 * test adds its shape before it calls UseTool, and the click coordinates match a contour point
 * exactly unless a miss is intended.
 */
#include "view/tools/change_edge_round_node.h"

#include "shape_tool_harness.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

namespace {

using tool_shapes::Contour;

class CornerTool : public ShapeToolHarness {
protected:
    // An open poly-curve of five sharp points; the fourth has a rounded corner beside it when
    // asked.
    TDVecPolyCurve* AddCurve(bool roundedFourth = false) {
        return Add(tool_shapes::PolyCurve(
            {Contour(10000, 20000), Contour(30000, 20000), Contour(50000, 20000),
             Contour(50000, 40000, roundedFourth), Contour(50000, 60000)}));
    }
};

TEST_F(CornerTool, RoundsAnInnerSharpCornerAndSharpensItAgain) {
    TDVecPolyCurve* curve = AddCurve();
    UseTool(kToolChangeEdgeRoundNode);
    ASSERT_EQ(Manager->GetOperationId(), kToolChangeEdgeRoundNode);
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
    Click(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(curve->GetPoint(1)->Type, kConturPointQSpline);
    EXPECT_EQ(ToolState(), kOperationFinished);
    // The tool is already finished here, yet the same spot is clicked without another UseTool: a
    // finished tool takes the next press, and that press undoes the rounding.
    Click(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(curve->GetPoint(1)->Type, kConturPointLine);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(CornerTool, RefusesEndPointsAndCornersBesideARoundedOne) {
    struct Case {
        const char* what;
        TDMatPoint node;
        int index;
    };
    for (const Case& c :
         {Case{"first point", {10000, 20000}, 0}, Case{"last point", {50000, 60000}, 4},
          Case{"beside a rounded corner", {50000, 20000}, 2}}) {
        // Curves of earlier rounds stay in the model at the same coordinates, so the selection is
        // cleared before the next one is added.
        Model.DeselectAll();
        TDVecPolyCurve* curve = AddCurve(true);
        // Beeps add up over the rounds, so each round is judged by the difference from this count.
        const int beeps = Beeps();
        UseTool(kToolChangeEdgeRoundNode);
        Click(Qt::LeftButton, 0, c.node.X, c.node.Y);
        EXPECT_EQ(curve->GetPoint(c.index)->Type, kConturPointLine) << c.what;
        EXPECT_EQ(Beeps() - beeps, 1) << c.what;
        EXPECT_EQ(ToolState(), kOperationFinished) << c.what;
    }
}

TEST_F(CornerTool, RoundsACornerOfAPolyCurveArea) {
    // The last point repeats the first to close the area. The clicked corner, index 2, lies
    // opposite that doubled point.
    auto* area = Add(tool_shapes::PolyCurveArea({Contour(10000, 10000), Contour(30000, 10000),
                                                 Contour(30000, 30000), Contour(10000, 30000),
                                                 Contour(10000, 10000)}));
    UseTool(kToolChangeEdgeRoundNode);
    Click(Qt::LeftButton, 0, 30000, 30000);
    EXPECT_EQ(area->GetPoint(2)->Type, kConturPointQSpline);
}

TEST_F(CornerTool, APressBesideCancelsAndTheToolTakesTheNextPress) {
    TDVecPolyCurve* curve = AddCurve();
    UseTool(kToolChangeEdgeRoundNode);
    // (40000, 20000) is halfway between points 1 and 2: on the outline but on no point, so the
    // tool stays ready. (70000, 70000) is off the shape and cancels.
    Click(Qt::LeftButton, 0, 40000, 20000);
    EXPECT_EQ(ToolState(), kOperationReady) << "a press on the outline waits";
    Click(Qt::LeftButton, 0, 70000, 70000);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    Click(Qt::LeftButton, 0, 50000, 20000);
    EXPECT_EQ(curve->GetPoint(2)->Type, kConturPointQSpline);
}

TEST_F(CornerTool, APolygonHandsOverToTheDefaultTool) {
    Add(tool_shapes::Polygon({{10000, 10000}, {20000, 20000}, {30000, 10000}}));
    UseTool(kToolChangeEdgeRoundNode);
    ExpectReplacedByDefault(kToolChangeEdgeRoundNode);
}

} // namespace
