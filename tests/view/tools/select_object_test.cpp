#include "view/tools/select_object.h"

#include "platform/input/input_codes.h"
#include "tool_harness.h"
#include "tool_shapes.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

namespace {

// Two lines crossing at (20000, 20000), A below B in the model, and a selected line C apart.
class SelectTool : public ToolHarness {
protected:
    void SetUp() override {
        ToolHarness::SetUp();
        AddLine(Model, {10000, 20000}, {30000, 20000}); // A
        AddLine(Model, {20000, 10000}, {20000, 30000}); // B
        AddLine(Model, {50000, 50000}, {70000, 50000}); // C
        Model.SelectOnly(2);
        UseTool(kToolSelectObject);
    }
};

TEST_F(SelectTool, AClickSelectsTheTopmostObjectOnlyAndFinishes) {
    EXPECT_EQ(ToolState(), kOperationInProgress);
    // Both lines pass through this point; B was added later, so it lies on top and wins.
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_TRUE(IsSelected(Model, 1));
    EXPECT_EQ(Model.GetSelectedCount(), 1);
    EXPECT_EQ(ToolState(), kOperationFinished);
    // Finished, it keeps working as the chosen tool.
    Click(Qt::LeftButton, 0, 60000, 50000);
    EXPECT_TRUE(IsSelected(Model, 2));
    EXPECT_EQ(Model.GetSelectedCount(), 1);
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectObject);
}

TEST_F(SelectTool, AClickBesideEveryObjectDeselectsAllAndStaysInProgress) {
    Click(Qt::LeftButton, 0, 90000, 70000);
    EXPECT_EQ(Model.GetSelectedCount(), 0);
    EXPECT_EQ(ToolState(), kOperationInProgress);
}

TEST_F(SelectTool, ShiftClickKeepsTheSelectionButFinishes) {
    // The point is on A and 5000 clear of B. The hit finishes the operation even though Shift
    // leaves the selection as it was.
    Click(Qt::LeftButton, platform::kStateShift, 15000, 20000);
    EXPECT_FALSE(IsSelected(Model, 0));
    EXPECT_TRUE(IsSelected(Model, 2));
    EXPECT_EQ(ToolState(), kOperationFinished);
}

TEST_F(SelectTool, OnlyTheLeftButtonSelects) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Click(button, 0, 15000, 20000);
        EXPECT_FALSE(IsSelected(Model, 0));
        EXPECT_TRUE(IsSelected(Model, 2));
    }
    // Unlike the default tool, this one asks for no menu on a right press.
    EXPECT_EQ(Host.ContextMenus, 0);
}

TEST_F(SelectTool, ASelectedObjectIsHitByItsNodeToo) {
    // The corner node of the ellipse's frame lies far from its outline.
    AddEllipse(Model, 60000, 65000, 10000, 5000);
    // The frame's corner is at 60000 - 10000 and 65000 - 5000. This first click misses and also
    // deselects C, so the count drops to 0.
    Click(Qt::LeftButton, 0, 50000, 60000);
    EXPECT_EQ(Model.GetSelectedCount(), 0) << "an unselected ellipse has no nodes to hit";
    Model.SelectOnly(3);
    // The new selection is painted before the second click at the same point, which now meets a
    // node.
    Editor.InvalidateViews();
    ProcessPaint();
    Click(Qt::LeftButton, 0, 50000, 60000);
    EXPECT_TRUE(IsSelected(Model, 3));
    EXPECT_EQ(ToolState(), kOperationFinished);
}

TEST_F(SelectTool, StandingInForAnotherToolItSelectsBeforeHandingBack) {
    // The frame tool is the chosen one and the selection tool merely runs, so its first finished
    // click must change the selection before the manager switches back.
    Manager->SetSelectedToolId(kToolSelectMoveObjectScaleFrame);
    Manager->SetOperation(kToolSelectObject);
    Click(Qt::LeftButton, 0, 15000, 20000);
    EXPECT_TRUE(IsSelected(Model, 0));
    EXPECT_EQ(Model.GetSelectedCount(), 1);
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveObjectScaleFrame);
}

} // namespace
