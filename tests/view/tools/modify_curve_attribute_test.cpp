/*
 * Lets a host read and change the attributes of the one selected curve through the tool's
 * companion. When the tool starts, it fills the companion from the curve and notifies the host;
 * the host writes its values back and calls Apply. Depending on Copy, that changes the curve
 * itself or adds a changed copy, leaving the original alone. An order too high for the control
 * points is refused as a whole with a beep, and the companion returns to the curve's real values
 * with a new notice.
 */
#include "view/tools/modify_curve_attribute.h"

#include "shape_tool_harness.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tool_shapes::Contour;
using tool_shapes::ContourOf;
using tool_shapes::PointsNear;
using tool_shapes::PointsOf;

// The host shows the companion's order at every notice, as the curve tool window would.
class CurveAttributeTool : public ShapeToolHarness {
protected:
    void SetUp() override {
        ShapeToolHarness::SetUp();
        // Installed before a test starts the tool, so the very first notice is recorded. Notices
        // that come while the current operation has another companion are left out.
        Host.OnVariablesChanged = [this] {
            if (Curve())
                ShownOrders.push_back(Curve()->GetOrder());
        };
    }
    TDVOMModifyCurveAttributeExtVar* Curve() const {
        // Null when the current operation has no companion of this type, for example after the
        // default tool has taken over.
        return dynamic_cast<TDVOMModifyCurveAttributeExtVar*>(Variables());
    }
    // A B-spline of four control points, degree 2, resolution 30.
    TDVecBSpline* AddBSpline() {
        auto* curve = tool_shapes::BSpline(
            {{10000, 40000}, {20000, 10000}, {40000, 10000}, {50000, 40000}}, 2);
        curve->SetResolution(30);
        // The curve points depend on the resolution, so they are calculated again after it was
        // changed.
        curve->CalculateCurve();
        return Add(curve);
    }
    TDVecPolyCurve* AddPolyCurve() {
        return Add(tool_shapes::PolyCurve(
            {Contour(10000, 20000), Contour(30000, 20000, true), Contour(50000, 40000)}));
    }
    // The host's confirmation: the tool window's values written back and applied.
    void HostApplies(int32_t order, int32_t resolution, uint8_t controls, uint8_t polygon,
                     uint8_t copy) {
        // A failed assertion leaves only this helper; the calling test goes on after it.
        ASSERT_NE(Curve(), nullptr);
        Curve()->SetOrder(order);
        Curve()->SetResolution(resolution);
        Curve()->SetShowControls(controls);
        Curve()->SetShowPolygon(polygon);
        Curve()->SetCopy(copy);
        Curve()->Apply();
        ProcessPaint();
    }
    const TDVecBSpline* BSplineAt(int index) const {
        return dynamic_cast<const TDVecBSpline*>(Model.GetObject(index));
    }

    std::vector<int32_t> ShownOrders;
};

TEST_F(CurveAttributeTool, ShowsTheHostTheAttributesOfTheSelectedCurve) {
    auto* bspline = AddBSpline();
    // Set before the tool starts, since that is when the attributes are read into the companion.
    bspline->SetShowPolygon(true);
    Repaint();
    UseTool(kToolModifyCurveAttribute);
    ASSERT_EQ(Manager->GetOperationId(), kToolModifyCurveAttribute);
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
    EXPECT_EQ(ShownOrders, std::vector<int32_t>{2});
    EXPECT_EQ(Curve()->GetResolution(), 30);
    EXPECT_EQ(Curve()->GetShowPolygon(), 1);
    EXPECT_EQ(Curve()->GetShowControls(), 0);
    // Copy is on from the start, so a host that leaves it alone gets a new curve and keeps the old
    // one.
    EXPECT_EQ(Curve()->GetCopy(), 1);
    EXPECT_EQ(Curve()->GetObjectType(), kVecBSpline);

    // With both curves selected the tool would hand over to the default tool.
    Model.DeselectAll();
    auto* polycurve = AddPolyCurve();
    polycurve->SetResolution(7);
    polycurve->SetShowControls(true);
    Repaint();
    UseTool(kToolModifyCurveAttribute);
    // The order stands for the degree of a B-spline; a poly-curve reports 0.
    EXPECT_EQ(Curve()->GetOrder(), 0);
    EXPECT_EQ(Curve()->GetResolution(), 7);
    EXPECT_EQ(Curve()->GetShowControls(), 1);
    EXPECT_EQ(Curve()->GetObjectType(), kVecPolycurve);
    // Presses change nothing.
    Click(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(Model.GetObjectCount(), 2);
}

TEST_F(CurveAttributeTool, AppliesToTheBSplineItselfOrToANewUnselectedCopy) {
    auto* bspline = AddBSpline();
    const std::vector<TDMatPoint> controls = PointsOf(bspline->GetControlPoints());
    UseTool(kToolModifyCurveAttribute);
    HostApplies(3, 40, 1, 1, 1);
    ASSERT_EQ(Model.GetObjectCount(), 2);
    EXPECT_EQ(bspline->GetDegree(), 2) << "the copy leaves the curve alone";
    EXPECT_EQ(bspline->GetResolution(), 30);
    const TDVecBSpline* copy = BSplineAt(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsSelected());
    EXPECT_EQ(copy->GetDegree(), 3);
    EXPECT_EQ(copy->GetResolution(), 40);
    EXPECT_TRUE(copy->GetShowControls());
    EXPECT_TRUE(copy->GetShowPolygon());
    // Four control points are just enough for degree 3 and need 4 + 3 + 1 = 8 knots.
    EXPECT_EQ(copy->GetKnots().size(), size_t(4 + 3 + 1));
    EXPECT_TRUE(PointsNear(PointsOf(copy->GetControlPoints()), controls));
    // A second apply with Copy adds a second copy; without it the curve itself changes.
    HostApplies(3, 40, 0, 0, 1);
    EXPECT_EQ(Model.GetObjectCount(), 3);
    // A resolution of 0 asks for the default one. With Copy off the number of objects stays at 3.
    HostApplies(3, 0, 1, 0, 0);
    EXPECT_EQ(Model.GetObjectCount(), 3);
    EXPECT_EQ(bspline->GetDegree(), 3);
    EXPECT_EQ(bspline->GetResolution(), TDVecBSpline::kDefaultResolution);
    EXPECT_TRUE(bspline->GetShowControls());
    EXPECT_EQ(bspline->GetKnots().size(), size_t(4 + 3 + 1));
    // The clone is calculated anew from the changed curve; equal points show that Apply had
    // already recalculated the original.
    std::unique_ptr<TDVecBSpline> fresh(static_cast<TDVecBSpline*>(bspline->Clone()));
    fresh->CalculateCurve();
    EXPECT_TRUE(PointsNear(PointsOf(bspline->GetCurvePoints()), PointsOf(fresh->GetCurvePoints())));
    EXPECT_EQ(Beeps(), 0);
    EXPECT_EQ(ShownOrders.size(), 1u) << "an apply does not notify the host again";
}

TEST_F(CurveAttributeTool, ADegreeTheControlPointsCannotCarryBeepsAndTheHostSeesTheRealDegree) {
    struct Case {
        int32_t order;
        uint8_t copy;
    };
    // Four control points carry degree 3 at most: degree 4 would need five and degree 7 eight. The
    // refusal has to be the same with and without Copy.
    for (const Case& c : {Case{4, 1}, Case{4, 0}, Case{7, 0}}) {
        Model.DeselectAll();
        auto* bspline = AddBSpline();
        const int objects = Model.GetObjectCount();
        UseTool(kToolModifyCurveAttribute);
        // Drops the notice from the start of the tool, so the list holds only what the refused
        // apply sends.
        ShownOrders.clear();
        const int beeps = Beeps();
        HostApplies(c.order, 45, 1, 1, c.copy);
        EXPECT_EQ(Beeps() - beeps, 1) << c.order << " copy " << int(c.copy);
        EXPECT_EQ(Model.GetObjectCount(), objects);
        EXPECT_EQ(bspline->GetDegree(), 2);
        // The resolution 45 and the flags could be applied by themselves, but the refused order
        // holds them back too.
        EXPECT_EQ(bspline->GetResolution(), 30);
        EXPECT_FALSE(bspline->GetShowControls());
        EXPECT_EQ(Curve()->GetOrder(), 2);
        EXPECT_EQ(Curve()->GetResolution(), 30);
        EXPECT_EQ(Curve()->GetShowControls(), 0);
        EXPECT_EQ(ShownOrders, std::vector<int32_t>{2}) << "the host was not told";
        EXPECT_EQ(ToolState(), kOperationReady);
    }
}

TEST_F(CurveAttributeTool, AppliesResolutionAndFlagsToAPolyCurveOrItsCopy) {
    auto* polycurve = AddPolyCurve();
    const auto points = ContourOf(polycurve->GetPoints());
    UseTool(kToolModifyCurveAttribute);
    // The order 9 means nothing to a poly-curve, so it causes neither a beep nor a refusal.
    HostApplies(9, 12, 1, 1, 0);
    EXPECT_EQ(Model.GetObjectCount(), 1);
    EXPECT_EQ(polycurve->GetResolution(), 12u);
    EXPECT_TRUE(polycurve->GetShowControls());
    EXPECT_TRUE(polycurve->GetShowPolygon());
    EXPECT_EQ(ContourOf(polycurve->GetPoints()).size(), points.size());
    HostApplies(0, 0, 0, 0, 1);
    ASSERT_EQ(Model.GetObjectCount(), 2);
    const auto* copy = dynamic_cast<const TDVecPolyCurve*>(Model.GetObject(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsSelected());
    // The 0 becomes the default resolution in the copy, while the original keeps the 12 from the
    // first apply.
    EXPECT_EQ(copy->GetResolution(), TDVecPolyCurve::kDefaultResolution);
    EXPECT_FALSE(copy->GetShowControls());
    EXPECT_EQ(polycurve->GetResolution(), 12u);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(CurveAttributeTool, AppliesNothingOnceTheCurveIsNoLongerTheSelection) {
    auto* bspline = AddBSpline();
    UseTool(kToolModifyCurveAttribute);
    // The tool started with the curve selected and loses it afterwards, so Apply has to look at
    // the selection again.
    Model.DeselectAll();
    Repaint();
    HostApplies(3, 40, 1, 1, 0);
    EXPECT_EQ(bspline->GetDegree(), 2);
    EXPECT_EQ(Model.GetObjectCount(), 1);
}

TEST_F(CurveAttributeTool, AnotherSelectionHandsOverToTheDefaultTool) {
    // 0 selects nothing, 1 a polygon, and 2 two curves at once, each of which the tool would
    // accept alone.
    for (int selection : {0, 1, 2}) {
        Model.DeselectAll();
        if (selection == 1)
            Add(tool_shapes::Polygon({{10000, 10000}, {20000, 20000}}));
        if (selection == 2) {
            AddBSpline();
            AddPolyCurve();
        }
        UseTool(kToolModifyCurveAttribute);
        ExpectReplacedByDefault(kToolModifyCurveAttribute);
        // The tool hands over without a notice that carries curve attributes.
        EXPECT_TRUE(ShownOrders.empty());
    }
}

TEST(CurveAttributeCompanion, ClonesEveryField) {
    TDVOMModifyCurveAttributeExtVar variables(nullptr);
    variables.SetOrder(3);
    variables.SetResolution(40);
    variables.SetShowControls(1);
    variables.SetShowPolygon(1);
    variables.SetCopy(1);
    variables.SetObjectType(kVecBSpline);
    std::unique_ptr<TDVOPExternalVariables> copy(variables.Clone());
    // The smart pointer keeps the clone and frees it; this pointer only gives access to the
    // getters.
    auto* clone = static_cast<TDVOMModifyCurveAttributeExtVar*>(copy.get());
    EXPECT_EQ(clone->GetOrder(), 3);
    EXPECT_EQ(clone->GetResolution(), 40);
    EXPECT_EQ(clone->GetShowControls(), 1);
    EXPECT_EQ(clone->GetShowPolygon(), 1);
    EXPECT_EQ(clone->GetCopy(), 1);
    EXPECT_EQ(clone->GetObjectType(), kVecBSpline);
}

} // namespace
