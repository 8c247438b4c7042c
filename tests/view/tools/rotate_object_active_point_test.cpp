/*
 * Tests rotating the selected objects, or copies of them, about the point where the left button is
 * released. On its start the tool notifies the host, whose callback in the fixture writes the
 * angle and the two options into the shared values and applies them; after a rotation the tool
 * asks again. While the pointer moves, the tool reports its position in those values and draws the
 * turned shapes in xor. The tests compare the model with points turned separately, and the last
 * two check the shared values on their own.
 */
#include "view/tools/rotate_object_active_point.h"

#include "shape_tool_harness.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using tool_shapes::PointNear;
using tool_shapes::PointsNear;
using tool_shapes::PointsOf;

// Two triangles on the page; the host answers the rotate tool as the main window does: while
// the tool has not taken its values, the negated angle of the tool bar's field and its two
// check boxes.
class RotateTool : public ShapeToolHarness {
protected:
    void SetUp() override {
        ShapeToolHarness::SetUp();
        First = Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}, {30000, 40000}}));
        Second = Add(tool_shapes::Polygon({{50000, 30000}, {60000, 30000}, {60000, 50000}}), false);
        // The callback reads FieldAngle, CopyBox and SelectBox when it runs, so a test has to set
        // them before it chooses the tool.
        Host.OnVariablesChanged = [this] {
            auto* variables = Rotate();
            // The pointer is null when the current variables belong to another tool. Values
            // already applied are left alone, so HostWrites counts the requests that were really
            // answered.
            if (!variables || variables->GetApplied())
                return;
            ++HostWrites;
            variables->SetAngle(-FieldAngle);
            variables->SetCopy(CopyBox);
            variables->SetSelectResult(SelectBox);
            variables->Apply();
        };
    }
    TDVOMRotateObjectActPtExtVar* Rotate() const {
        return dynamic_cast<TDVOMRotateObjectActPtExtVar*>(Variables());
    }
    // The object's points turned by degrees about the centre.
    static std::vector<TDMatPoint> Turned(const TDVecPolygon& shape, TDMatPoint centre,
                                          double degrees) {
        // Works on a copy of the current points, so where the object itself will turn, the
        // expectation has to be taken before the rotation.
        std::vector<TDMatPoint> points = PointsOf(shape.GetPoints());
        for (TDMatPoint& p : points)
            p.RotateAbout(centre, degrees);
        return points;
    }
    // A click at the centre after moving the pointer there.
    void RotateAt(TDMatPoint centre) {
        // The press is 3000 to the left of the centre, so a tool that turned about the press point
        // would fail the comparisons.
        MouseDown(Qt::LeftButton, 0, centre.X - 3000, centre.Y);
        MouseMove(0, centre.X - 1000, centre.Y);
        MouseMove(0, centre.X, centre.Y);
        MouseUp(Qt::LeftButton, 0, centre.X, centre.Y);
    }
    const TDVecPolygon* PolygonAt(int index) const {
        return dynamic_cast<const TDVecPolygon*>(Model.GetObject(index));
    }

    TDVecPolygon* First = nullptr;
    TDVecPolygon* Second = nullptr;
    double FieldAngle = 90.0;
    bool CopyBox = false, SelectBox = false;
    int HostWrites = 0;
};

TEST_F(RotateTool, AsksTheHostForItsValuesWhenItStarts) {
    UseTool(kToolRotateObjectActivePoint);
    ASSERT_EQ(Manager->GetOperationId(), kToolRotateObjectActivePoint);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(HostWrites, 1);
    ASSERT_NE(Rotate(), nullptr);
    EXPECT_TRUE(Rotate()->GetApplied());
    EXPECT_EQ(Rotate()->GetSelectedCount(), 1);
    EXPECT_DOUBLE_EQ(Rotate()->GetAngle(), -90.0);
    ASSERT_FALSE(Editor.CursorSlots.empty());
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
}

TEST_F(RotateTool, TurnsTheObjectByTheHostsNegatedAngleAboutTheReleasePoint) {
    const std::vector<TDMatPoint> expected = Turned(*First, {40000, 30000}, -90);
    UseTool(kToolRotateObjectActivePoint);
    RotateAt({40000, 30000});
    EXPECT_TRUE(PointsNear(PointsOf(First->GetPoints()), expected));
    EXPECT_EQ(Model.GetObjectCount(), 2);
    EXPECT_TRUE(First->IsSelected());
    // The chosen tool stays current and takes the next rotation from the turned shape.
    ASSERT_EQ(Manager->GetOperationId(), kToolRotateObjectActivePoint);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(HostWrites, 2) << "each rotation asks the host again";
    const std::vector<TDMatPoint> again = Turned(*First, {20000, 30000}, -90);
    RotateAt({20000, 30000});
    EXPECT_TRUE(PointsNear(PointsOf(First->GetPoints()), again));
}

TEST_F(RotateTool, ReportsThePointerAndDrawsTheTurnedBandThere) {
    FieldAngle = 30;
    UseTool(kToolRotateObjectActivePoint);
    MouseDown(Qt::LeftButton, 0, 20000, 20000);
    MouseMove(0, 25000, 25000);
    MouseMove(0, 40000, 35000);
    EXPECT_TRUE(PointNear(Rotate()->GetActivePoint(), {40000, 35000}));
    EXPECT_FALSE(SurfaceIsFreshRender()) << "no band on the page";
    // Drawing the expected band once more in xor erases it: nothing else was left behind.
    const std::unique_ptr<TDVecObject> band(First->Clone());
    // The 30 degrees of the field become -30 here, as the callback negates them.
    band->Rotate(40000, 35000, -30);
    Editor.DrawObject(band.get(), true);
    EXPECT_TRUE(SurfaceIsFreshRender());
    // Puts the band back as the tool left it, so that the release starts from the page the tool
    // drew.
    Editor.DrawObject(band.get(), true);
    MouseUp(Qt::LeftButton, 0, 40000, 35000);
    EXPECT_TRUE(SurfaceIsFreshRender());
}

TEST_F(RotateTool, TheBandOfSeveralObjectsFollowsThePointerWithoutTrails) {
    Model.SelectAll();
    Repaint();
    UseTool(kToolRotateObjectActivePoint);
    EXPECT_EQ(Rotate()->GetSelectedCount(), 2);
    MouseDown(Qt::LeftButton, 0, 20000, 20000);
    // The last of the five moves ends at (45000, 30000), the centre used for the expected bands
    // below; a trail from an earlier step would survive their erasing.
    for (int i = 1; i <= 5; ++i)
        MouseMove(0, 20000 + 5000 * i, 20000 + 2000 * i);
    for (const TDVecPolygon* shape : {First, Second}) {
        const std::unique_ptr<TDVecObject> band(shape->Clone());
        band->Rotate(45000, 30000, -90);
        Editor.DrawObject(band.get(), true);
    }
    EXPECT_TRUE(SurfaceIsFreshRender());
    MouseUp(Qt::LeftButton, 0, 45000, 30000);
}

TEST_F(RotateTool, SeveralObjectsTurnTogether) {
    Model.SelectAll();
    Repaint();
    // Both expectations use the one centre (40000, 40000): the objects turn as a group and not
    // about their own centres.
    const std::vector<TDMatPoint> first = Turned(*First, {40000, 40000}, -90);
    const std::vector<TDMatPoint> second = Turned(*Second, {40000, 40000}, -90);
    UseTool(kToolRotateObjectActivePoint);
    RotateAt({40000, 40000});
    EXPECT_TRUE(PointsNear(PointsOf(First->GetPoints()), first));
    EXPECT_TRUE(PointsNear(PointsOf(Second->GetPoints()), second));
    EXPECT_EQ(Model.GetObjectCount(), 2);
    EXPECT_EQ(Model.GetSelectedCount(), 2);
}

TEST_F(RotateTool, CopyAddsTurnedCopiesAndSelectResultSelectsOnlyThem) {
    struct Case {
        bool several, select;
    };
    for (const Case& c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        // Removes the copies of the round before and leaves the two originals. Going from the last
        // index down keeps the lower indexes valid.
        for (int i = Model.GetObjectCount() - 1; i >= 2; --i)
            Model.DeleteObject(i);
        Model.Pack();
        if (c.several)
            Model.SelectAll();
        else
            Model.SelectOnly(0);
        Repaint();
        CopyBox = true;
        SelectBox = c.select;
        // The originals must stay where they are, which also lets Turned take its input from them
        // after the rotation.
        const std::vector<TDMatPoint> firstBefore = PointsOf(First->GetPoints());
        const std::vector<TDMatPoint> secondBefore = PointsOf(Second->GetPoints());
        UseTool(kToolRotateObjectActivePoint);
        RotateAt({40000, 40000});
        const int copies = c.several ? 2 : 1;
        ASSERT_EQ(Model.GetObjectCount(), 2 + copies) << c.several << c.select;
        EXPECT_TRUE(PointsNear(PointsOf(First->GetPoints()), firstBefore));
        EXPECT_TRUE(PointsNear(PointsOf(Second->GetPoints()), secondBefore));
        // The copies follow the originals in the same order: index 2 comes from First and, with
        // both selected, index 3 from Second.
        EXPECT_TRUE(
            PointsNear(PointsOf(PolygonAt(2)->GetPoints()), Turned(*First, {40000, 40000}, -90)));
        if (c.several) {
            EXPECT_TRUE(PointsNear(PointsOf(PolygonAt(3)->GetPoints()),
                                   Turned(*Second, {40000, 40000}, -90)));
        }
        // Without SelectBox the selection stays on the originals that were rotated; with it the
        // selection passes to the copies.
        EXPECT_EQ(First->IsSelected(), !c.select);
        EXPECT_EQ(Second->IsSelected(), c.several && !c.select);
        for (int i = 2; i < Model.GetObjectCount(); ++i)
            EXPECT_EQ(Model.GetObject(i)->IsSelected(), c.select) << "copy " << i;
        EXPECT_TRUE(SurfaceIsFreshRender());
    }
}

TEST_F(RotateTool, TakesTheValuesTheHostAppliesLater) {
    UseTool(kToolRotateObjectActivePoint);
    // The host applied -90 at the start, and this later Apply replaces it. The value -45.7 is cut
    // to -45 when it is stored, hence the expected turn of -45 degrees.
    Rotate()->SetAngle(-45.7);
    Rotate()->Apply();
    const std::vector<TDMatPoint> expected = Turned(*First, {30000, 30000}, -45);
    RotateAt({30000, 30000});
    EXPECT_TRUE(PointsNear(PointsOf(First->GetPoints()), expected));
}

TEST_F(RotateTool, TheRightButtonReturnsToTheChosenTool) {
    Manager->SetSelectedToolId(kToolZoomInOut);
    Manager->SetOperation(kToolRotateObjectActivePoint);
    MouseDown(Qt::LeftButton, 0, 20000, 20000);
    MouseMove(0, 30000, 30000);
    MouseDown(Qt::RightButton, 0, 30000, 30000);
    // The chosen tool is the zoom tool here, so the right press alone ends the rotation, with the
    // left button still down.
    EXPECT_EQ(Manager->GetOperationId(), kToolZoomInOut);
    MouseUp(Qt::RightButton, 0, 30000, 30000);
    // The rotate tool is no longer current at this release, so the object must not turn.
    MouseUp(Qt::LeftButton, 0, 30000, 30000);
    EXPECT_TRUE(
        PointsNear(PointsOf(First->GetPoints()), {{10000, 20000}, {30000, 20000}, {30000, 40000}}));
}

TEST_F(RotateTool, ARightPressOnTheChosenToolKeepsItWaiting) {
    UseTool(kToolRotateObjectActivePoint);
    MouseDown(Qt::LeftButton, 0, 20000, 20000);
    MouseMove(0, 30000, 30000);
    MouseDown(Qt::RightButton, 0, 30000, 30000);
    MouseUp(Qt::RightButton, 0, 30000, 30000);
    EXPECT_EQ(Manager->GetOperationId(), kToolRotateObjectActivePoint);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    const std::vector<TDMatPoint> expected = Turned(*First, {35000, 30000}, -90);
    // The left button has been down since before the right press, and its release still rotates
    // about the new point: the right press did not end the wait.
    MouseMove(0, 35000, 30000);
    MouseUp(Qt::LeftButton, 0, 35000, 30000);
    EXPECT_TRUE(PointsNear(PointsOf(First->GetPoints()), expected));
}

TEST_F(RotateTool, NothingSelectedHandsOverToTheDefaultTool) {
    Model.DeselectAll();
    Repaint();
    UseTool(kToolRotateObjectActivePoint);
    ExpectReplacedByDefault(kToolRotateObjectActivePoint);
    // With nothing selected the tool gives way without asking the host for values.
    EXPECT_EQ(HostWrites, 0);
}

TEST(RotateToolCompanion, StoresWholeDegreesTruncatedTowardZero) {
    struct Case {
        double given, stored;
    };
    // The cut goes toward zero, so -45.7 gives -45 and not -46. NaN gives 0, and values beyond the
    // 32-bit range stop at its ends: 1e12 becomes 2147483647 and -1e12 becomes -2147483648.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c :
         {Case{45.7, 45}, Case{-45.7, -45}, Case{12.9, 12}, Case{-12.9, -12}, Case{0.4, 0},
          Case{nan, 0}, Case{1e12, std::numeric_limits<int32_t>::max()},
          Case{-1e12, std::numeric_limits<int32_t>::min()}}) {
        TDVOMRotateObjectActPtExtVar variables(nullptr);
        variables.SetAngle(c.given);
        EXPECT_DOUBLE_EQ(variables.GetAngle(), c.stored) << c.given;
    }
}

TEST(RotateToolCompanion, ClonesEveryField) {
    TDVOMRotateObjectActPtExtVar variables(nullptr);
    EXPECT_DOUBLE_EQ(variables.GetAngle(), 0);
    EXPECT_FALSE(variables.GetApplied());
    // Numbers other than zero and flags set to true let a field that Clone leaves out show up. The
    // angle is a whole number so that it survives the truncation, while the active point keeps its
    // fractions.
    variables.SetAngle(30);
    variables.SetActivePoint(1.5, 2.5);
    variables.SetCopy(true);
    variables.SetSelectResult(true);
    variables.SetApplied(true);
    variables.SetSelectedCount(3);
    std::unique_ptr<TDVOPExternalVariables> copy(variables.Clone());
    auto* clone = static_cast<TDVOMRotateObjectActPtExtVar*>(copy.get());
    EXPECT_DOUBLE_EQ(clone->GetAngle(), 30);
    EXPECT_TRUE(PointNear(clone->GetActivePoint(), {1.5, 2.5}));
    EXPECT_TRUE(clone->GetCopy());
    EXPECT_TRUE(clone->GetSelectResult());
    EXPECT_TRUE(clone->GetApplied());
    EXPECT_EQ(clone->GetSelectedCount(), 3);
}

} // namespace
