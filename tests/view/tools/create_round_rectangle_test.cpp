/*
 * Tests the round rectangle tool together with the companion object through which a host passes
 * radius, resolution and display flags. The fixture plays the host: choosing the tool raises a
 * change notice, the callback writes the options and applies them, and later notices just record
 * the reported size. Mouse input then produces a curve area whose contour is compared point by
 * point with one built from the box and the radius. Options must be set before the tool is chosen
 * to reach it through the notice. A separate test checks the companion on its own.
 */
#include "view/tools/create_round_rectangle.h"

#include "creation_tool_fixture.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// These defaults equal the companion's own start values, so a test that leaves them alone gets
// radius 0, resolution 5 and both flags off.
struct HostOptions {
    double radius = 0;
    int32_t resolution = 5;
    bool showControls = false, showPolygon = false;
};

// The host answers a change notice as the main window does: while the tool has not taken its
// values, it writes its option fields and applies them.
class RoundRectangleTool : public CreationToolTest {
protected:
    void SetUp() override {
        CreationToolTest::SetUp();
        // Installed before a test chooses the tool, so the notice raised by that choice is already
        // answered here.
        Host.OnVariablesChanged = [this] {
            auto* v = dynamic_cast<TDVOCRoundRectNotRotExtVar*>(Variables());
            if (!v)
                return;
            // The size is recorded before the applied check, so notices that push no options are
            // counted as well.
            ReportedSizes.push_back({v->GetWidth(), v->GetHeight()});
            // Pushing just while the values are unapplied keeps later notices, such as size
            // changes during a drag, from writing the options again.
            if (v->GetApplied())
                return;
            ++Pushes;
            WriteOptions();
            v->Apply();
        };
    }
    void WriteOptions() {
        auto* v = Round();
        v->SetRadius(Options.radius);
        v->SetResolution(Options.resolution);
        v->SetShowControls(Options.showControls);
        v->SetShowPolygon(Options.showPolygon);
    }
    // The cast is unchecked, so this may be called just while the round rectangle tool is the one
    // in use. The callback uses a checked cast because it cannot assume that.
    TDVOCRoundRectNotRotExtVar* Round() const {
        return static_cast<TDVOCRoundRectNotRotExtVar*>(Variables());
    }
    const TDVecPolyCurveArea* Area(int index = 0) const { return Added<TDVecPolyCurveArea>(index); }

    HostOptions Options;
    int Pushes = 0;
    std::vector<TDMatPoint> ReportedSizes;
};

struct ContourPoint {
    double x, y;
    uint8_t type;
};

// Trace numbers start at 1, so they match the thirteen contour points counted from one.
void ExpectContour(const TDVecPolyCurveArea* area, const std::vector<ContourPoint>& expected) {
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetPointCount(), int(expected.size()));
    for (int i = 0; i < area->GetPointCount(); ++i) {
        SCOPED_TRACE(i + 1);
        const TDMatConturPoint* p = area->GetPoint(i);
        EXPECT_DOUBLE_EQ(p->X, expected[i].x);
        EXPECT_DOUBLE_EQ(p->Y, expected[i].y);
        EXPECT_EQ(p->Type, expected[i].type);
        EXPECT_TRUE(p->Joint);
    }
}

// The 13 contour points of the box (x1, y1)-(x2, y2) with corner radius r.
std::vector<ContourPoint> Rounded(double x1, double y1, double x2, double y2, double r) {
    // Each box corner is a spline point between two line points that lie r away from it. For the
    // box (10000, 10000)-(40000, 30000) with r = 2000 the contour begins (12000, 10000), (38000,
    // 10000), then the spline point (40000, 10000), then (40000, 12000). The last point repeats
    // the first to close the contour.
    const uint8_t L = kConturPointLine, Q = kConturPointQSpline;
    return {{x1 + r, y1, L}, {x2 - r, y1, L}, {x2, y1, Q},     {x2, y1 + r, L}, {x2, y2 - r, L},
            {x2, y2, Q},     {x2 - r, y2, L}, {x1 + r, y2, L}, {x1, y2, Q},     {x1, y2 - r, L},
            {x1, y1 + r, L}, {x1, y1, Q},     {x1 + r, y1, L}};
}

TEST_F(RoundRectangleTool, TheHostPushesItsOptionsOnceWhenTheToolIsChosen) {
    Options = {2000, 12, true, true};
    UseTool(kToolRoundRectangleNotRotated);
    EXPECT_EQ(Pushes, 1);
    EXPECT_TRUE(Round()->GetApplied());
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(View.GetCursorSlot(), 20);
    Drag(Qt::LeftButton, 0, {10000, 10000}, {40000, 30000});
    EXPECT_EQ(Pushes, 1);
    const auto* area = Area();
    ExpectContour(area, Rounded(10000, 10000, 40000, 30000, 2000));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetResolution(), 12);
    EXPECT_TRUE(area->GetShowControls());
    EXPECT_TRUE(area->GetShowPolygon());
    EXPECT_TRUE(area->GetRectangularLock());
    EXPECT_FALSE(area->IsSelected());
    EXPECT_EQ(area->GetColor(), kDrawColor);
    EXPECT_EQ(ToolState(), kOperationFinished);
}

// A radius set without Apply is ignored, so the first area keeps radius 0. After Apply the tool
// uses the size of the radius without its sign: -3000 rounds the corners by 3000.
TEST_F(RoundRectangleTool, LaterHostValuesTakeEffectOnlyWhenApplied) {
    UseTool(kToolRoundRectangleNotRotated);
    Round()->SetRadius(1000);
    Drag(Qt::LeftButton, 0, {10000, 10000}, {40000, 30000});
    ExpectContour(Area(0), Rounded(10000, 10000, 40000, 30000, 0));
    Round()->SetRadius(-3000);
    Round()->Apply();
    Drag(Qt::LeftButton, 0, {10000, 10000}, {40000, 30000});
    ExpectContour(Area(1), Rounded(10000, 10000, 40000, 30000, 3000));
}

TEST_F(RoundRectangleTool, RadiusZeroGivesAPlainRectangleAsCurveArea) {
    UseTool(kToolRoundRectangleNotRotated);
    Drag(Qt::LeftButton, 0, {10000, 20000}, {30000, 50000});
    const auto* area = Area();
    // With r = 0 the contour still has 13 points; the three points at a corner simply coincide.
    ExpectContour(area, Rounded(10000, 20000, 30000, 50000, 0));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetResolution(), 5);
    EXPECT_FALSE(area->GetShowControls());
    EXPECT_FALSE(area->GetShowPolygon());
}

// The box is 10000 by 4000, so the largest possible radius is 4000 / 2 = 2000 and the requested
// 5000 is cut to that. The left and right sides then have no straight part left.
TEST_F(RoundRectangleTool, ARadiusTooLargeIsCutToHalfTheShorterSide) {
    Options.radius = 5000;
    UseTool(kToolRoundRectangleNotRotated);
    Drag(Qt::LeftButton, 0, {10000, 10000}, {20000, 14000});
    ExpectContour(Area(), Rounded(10000, 10000, 20000, 14000, 2000));
}

// The box is put in order before the contour is built, unlike the plain rectangle tool, which
// keeps the order of the drag.
TEST_F(RoundRectangleTool, CornersInAnyOrderGiveTheSameContour) {
    Options.radius = 1500;
    UseTool(kToolRoundRectangleNotRotated);
    Drag(Qt::LeftButton, 0, {40000, 30000}, {10000, 10000});
    Drag(Qt::LeftButton, 0, {10000, 30000}, {40000, 10000});
    ExpectContour(Area(0), Rounded(10000, 10000, 40000, 30000, 1500));
    ExpectContour(Area(1), Rounded(10000, 10000, 40000, 30000, 1500));
}

TEST_F(RoundRectangleTool, TheReportedSizeIsThatOfTheRectangleShown) {
    UseTool(kToolRoundRectangleNotRotated);
    MouseDown(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 30000, 20000);
    MouseMove(0, 45000, 35000);
    ASSERT_GE(ReportedSizes.size(), 2u);
    // The band shown ends at the earlier move, so the reported size is 30000 - 10000 by 20000 -
    // 10000. The pointer's own box would be 35000 by 25000, and that is what the release commits.
    EXPECT_DOUBLE_EQ(Round()->GetWidth(), 20000);
    EXPECT_DOUBLE_EQ(Round()->GetHeight(), 10000);
    const auto* band = Preview<TDVecPolyCurveArea>();
    ExpectContour(band, Rounded(10000, 10000, 30000, 20000, 0));
    MouseUp(Qt::LeftButton, 0, 45000, 35000);
    ExpectContour(Area(), Rounded(10000, 10000, 45000, 35000, 0));
}

TEST_F(RoundRectangleTool, ABoxWithoutHeightIsRefusedAndTheRightButtonFinishes) {
    UseTool(kToolRoundRectangleNotRotated);
    Drag(Qt::LeftButton, 0, {10000, 10000}, {40000, 10000});
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    // The refused drag leaves the first corner pending, so the right press has an open sequence to
    // end. It must do so without a second beep.
    MouseMove(0, 40000, 20000);
    MouseDown(Qt::RightButton, 0, 40000, 20000);
    EXPECT_EQ(ToolState(), kOperationFinished);
    MouseUp(Qt::RightButton, 0, 40000, 20000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 1);
}

TEST(RoundRectangleCompanion, StartsWithTheDefaultsMapsResolutionZeroAndClones) {
    TDVOCRoundRectNotRotExtVar v(nullptr);
    EXPECT_EQ(v.GetRadius(), 0);
    EXPECT_EQ(v.GetResolution(), 5);
    EXPECT_FALSE(v.GetShowControls());
    EXPECT_FALSE(v.GetShowPolygon());
    EXPECT_FALSE(v.GetApplied());
    // Resolution 9 comes first so that the 5 read afterwards proves that zero is mapped to the
    // default, and not that the call was ignored.
    v.SetResolution(9);
    v.SetResolution(0);
    EXPECT_EQ(v.GetResolution(), 5);
    // The companion stores a negative radius as given; dropping the sign is not its work.
    v.SetRadius(-4);
    v.SetWidth(7);
    v.SetHeight(8);
    v.SetApplied(true);
    std::unique_ptr<TDVOPExternalVariables> copy(v.Clone());
    const auto* c = static_cast<const TDVOCRoundRectNotRotExtVar*>(copy.get());
    EXPECT_EQ(c->GetRadius(), -4);
    EXPECT_EQ(c->GetWidth(), 7);
    EXPECT_EQ(c->GetHeight(), 8);
    EXPECT_TRUE(c->GetApplied());
}

} // namespace
