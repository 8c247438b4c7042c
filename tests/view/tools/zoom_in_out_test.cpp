/*
 * Clicks the zoom tool through the harness and checks the view's zoom, the values the tool reports
 * and how often the view announces a change. A click makes the tool fill its external variables
 * and notify Host; the handler set in SetUp answers by writing the next zoom into those same
 * variables, and the view is then expected to show it. The last test works on a
 * TDVOPZoomInOutExtVar alone, without a view.
 */
#include "view/tools/zoom_in_out.h"

#include "platform/input/input_codes.h"
#include "tool_harness.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"
#include "view/zoom_steps.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The zoom tool chosen in the harness, with the host answering each click as the main window
// does: one zoom step in or out from the view's zoom at the press.
class ZoomTool : public ToolHarness {
protected:
    void SetUp() override {
        ToolHarness::SetUp();
        View.SetZoomChangeHandler([this] { ++ZoomChanges; });
        Host.OnVariablesChanged = [this] {
            auto* variables = static_cast<TDVOPZoomInOutExtVar*>(Variables());
            const int direction =
                variables->GetButton() == 1 ? 1 : (variables->GetButton() == 3 ? -1 : 0);
            // GetZoomStep works in thousandths: a left click at 1.0 passes 1000 and gets 1250,
            // stored as 1.25. With any button but 1 and 3 the direction is 0 and the zoom is left
            // alone.
            if (direction != 0)
                variables->SetZoom(GetZoomStep(int32_t(variables->GetOldZoom() * 1000), direction) /
                                   1000.0);
        };
        UseTool(kToolZoomInOut);
    }
    TDVOPZoomInOutExtVar* Zoom() const { return static_cast<TDVOPZoomInOutExtVar*>(Variables()); }
    void ClickAt(Qt::MouseButton button, QPoint device = QPoint(200, 150), int shift = 0) {
        const TDMatPoint world = World(device.x(), device.y());
        Click(button, shift, world.X, world.Y);
    }

    int ZoomChanges = 0;
};

TEST_F(ZoomTool, RegistersItselfAndWaitsForClicksWithTheMagnifier) {
    EXPECT_TRUE(ViewOperationTools().IsRegistered(kToolZoomInOut));
    ASSERT_EQ(Manager->GetOperationId(), kToolZoomInOut);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    ASSERT_FALSE(Editor.CursorSlots.empty());
    EXPECT_EQ(Editor.CursorSlots.back(), 1);
    EXPECT_EQ(View.GetCursorSlot(), 1);
}

TEST_F(ZoomTool, LeftClickZoomsInAboutTheClickedPoint) {
    const QPoint device(260, 190);
    const TDMatPoint world = World(device.x(), device.y());
    ClickAt(Qt::LeftButton, device);
    EXPECT_DOUBLE_EQ(View.GetZoom(), 1.25);
    EXPECT_NEAR(Device(world).x(), device.x(), 1);
    EXPECT_NEAR(Device(world).y(), device.y(), 1);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(ZoomChanges, 1);
}

TEST_F(ZoomTool, StepsFromTheViewsZoom) {
    struct Case {
        double from;
        Qt::MouseButton button;
        double to;
    };
    // A zoom between two steps moves like the step below it: 1.1 goes to 1.25 or 0.75, just as 1.0
    // does, and not back to 1.0.
    for (const Case& c : {Case{1.0, Qt::LeftButton, 1.25}, Case{1.0, Qt::RightButton, 0.75},
                          Case{1.1, Qt::LeftButton, 1.25}, Case{1.1, Qt::RightButton, 0.75},
                          Case{2.0, Qt::LeftButton, 2.5}}) {
        View.SetZoom(nullptr, c.from);
        ClickAt(c.button);
        EXPECT_DOUBLE_EQ(View.GetZoom(), c.to) << c.from << " button " << int(c.button);
        EXPECT_DOUBLE_EQ(Zoom()->GetNewZoom(), c.to);
        EXPECT_EQ(Zoom()->GetButton(), c.button == Qt::LeftButton ? 1 : 3);
    }
}

TEST_F(ZoomTool, ClickBeyondTheLastStepChangesNothing) {
    for (const auto& [from, button] :
         {std::pair{20.0, Qt::LeftButton}, std::pair{0.1, Qt::RightButton}}) {
        View.SetZoom(nullptr, from);
        // Cleared after SetZoom, so that only a change caused by the click is counted.
        ZoomChanges = 0;
        ClickAt(button);
        EXPECT_DOUBLE_EQ(View.GetZoom(), from);
        EXPECT_EQ(ZoomChanges, 0);
    }
    // One notice for each of the two clicks: the tool reports a click even when no further step
    // exists.
    EXPECT_EQ(Host.VariableNotices, 2);
}

TEST_F(ZoomTool, MiddleClickReportsButDoesNotZoom) {
    ClickAt(Qt::MiddleButton, QPoint(200, 150), platform::kStateCtrl);
    EXPECT_EQ(Host.VariableNotices, 1);
    EXPECT_EQ(Zoom()->GetButton(), 2);
    EXPECT_EQ(Zoom()->GetModifier(), 2);
    EXPECT_DOUBLE_EQ(View.GetZoom(), 1.0);
    EXPECT_EQ(ZoomChanges, 0);
}

TEST_F(ZoomTool, ShiftWinsOverCtrlInTheReportedModifier) {
    ClickAt(Qt::LeftButton, QPoint(200, 150), platform::kStateShift | platform::kStateCtrl);
    EXPECT_EQ(Zoom()->GetModifier(), 1);
}

TEST_F(ZoomTool, APressBeforeAnyViewEventOnlyReports) {
    // Goes straight to the manager instead of through the harness's Click, so no view event
    // precedes the press.
    Manager->MouseDown(1, 0, 20000, 20000);
    EXPECT_EQ(Host.VariableNotices, 1);
    EXPECT_DOUBLE_EQ(View.GetZoom(), 1.0);
}

TEST(ZoomToolCompanion, KeepsThePreviousZoomAndClones) {
    TDVOPZoomInOutExtVar variables(nullptr);
    EXPECT_DOUBLE_EQ(variables.GetNewZoom(), 1.0);
    EXPECT_DOUBLE_EQ(variables.GetOldZoom(), 1.0);
    EXPECT_EQ(variables.GetButton(), 0);
    // Each SetZoom moves the new zoom into the old one: 1.5 leaves 1.0 as the old zoom, then 2.0
    // leaves 1.5.
    variables.SetZoom(1.5);
    variables.SetZoom(2.0);
    EXPECT_DOUBLE_EQ(variables.GetOldZoom(), 1.5);
    EXPECT_DOUBLE_EQ(variables.GetNewZoom(), 2.0);
    // The caller owns the clone, so it is held in a unique_ptr of the base type.
    std::unique_ptr<TDVOPExternalVariables> copy(variables.Clone());
    auto* clone = static_cast<TDVOPZoomInOutExtVar*>(copy.get());
    EXPECT_DOUBLE_EQ(clone->GetOldZoom(), 1.5);
    EXPECT_DOUBLE_EQ(clone->GetNewZoom(), 2.0);
}

} // namespace
