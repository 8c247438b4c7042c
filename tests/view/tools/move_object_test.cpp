/*
 * Tests the tool that moves the selected objects so that their common centre lands where the left
 * button is released. A test selects lines and starts the tool, a rubber band follows the pointer
 * with no button held, and a left click places the objects, while a right press ends the tool and
 * leaves them in place. In both cases the default tool takes over afterwards, not the frame-scale
 * tool chosen in the fixture.
 */
#include "view/tools/move_object.h"

#include "tool_harness.h"
#include "tool_shapes.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

namespace {

// Lines A and B, whose centres lie at (20000, 10000) and (20000, 40000), and C apart; the
// frame-scale tool chosen, as in the vector window.
class MoveTool : public ToolHarness {
protected:
    void SetUp() override {
        ToolHarness::SetUp();
        AddLinesABC(Model);
        UseTool(kToolSelectMoveObjectScaleFrame);
    }
    // Selects the objects and makes the move tool current, as the window's command does.
    void StartMove(std::initializer_list<int> selected) {
        // Toggling selects an object only if it was not selected before, so the selection is
        // cleared first.
        Model.DeselectAll();
        for (int i : selected)
            Model.ToggleSelection(i);
        Editor.InvalidateViews();
        Manager->SetOperation(kToolMoveObject);
        ProcessPaint();
    }
    // The pointer goes to the point in a few moves and the left button is pressed and let go.
    void PlaceAt(TDMatPoint to) {
        MouseMove(0, to.X - 3000, to.Y - 2000);
        MouseMove(0, to.X, to.Y);
        Click(Qt::LeftButton, 0, to.X, to.Y);
    }
};

TEST_F(MoveTool, OneLineGoesWithItsCentreToTheRelease) {
    // The centre is now (5000, 0), so placing it at (20000, 20000) shifts the line by (15000,
    // 20000): P1 goes to (15000, 20000) and P2.X from 10000 to 25000.
    static_cast<TDVecLine*>(Model.GetObject(0))->SetPoints({0, 0}, {10000, 0});
    StartMove({0});
    EXPECT_EQ(Manager->GetOperationId(), kToolMoveObject);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(Editor.CursorSlots.back(), 4);
    PlaceAt({20000, 20000});
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 15000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.Y, 20000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.X, 25000);
    EXPECT_TRUE(IsSelected(Model, 0));
    EXPECT_EQ(ToolState(), kOperationOver);
    MouseMove(0, 0, 0); // the manager puts the default tool back
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
}

TEST_F(MoveTool, SeveralObjectsMoveTogetherByTheirCommonCentre) {
    StartMove({0, 1});
    // Both lines shift by (30000, 25000), so B goes from 40000 to 65000 in Y, while the unselected
    // C stays.
    PlaceAt({50000, 50000}); // the centre (20000, 25000) goes there
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 40000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.Y, 35000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 1).P1.Y, 65000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 2).P1.X, 50000);
    EXPECT_EQ(Model.GetSelectedCount(), 2);
}

TEST_F(MoveTool, TheRubberBandFollowsThePointerAndEachStepErasesTheLast) {
    StartMove({0, 1});
    MouseMove(0, 50000, 50000);
    EXPECT_FALSE(SurfaceIsFreshRender()) << "the band is shown";
    const QImage shown = Shown();
    // Going away and back to the same point must give the same picture; a band left behind by a
    // step would still be in it.
    MouseMove(0, 60000, 40000);
    MouseMove(0, 50000, 50000);
    EXPECT_EQ(Shown(), shown);
    MouseDown(Qt::RightButton, 0, 50000, 50000);
    MouseUp(Qt::RightButton, 0, 50000, 50000);
}

TEST_F(MoveTool, ARightPressCancels) {
    StartMove({0});
    MouseMove(0, 50000, 50000);
    MouseDown(Qt::RightButton, 0, 50000, 50000);
    EXPECT_EQ(ToolState(), kOperationOver);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 10000);
    EXPECT_TRUE(SurfaceIsFreshRender()) << "the band is gone";
    MouseUp(Qt::RightButton, 0, 50000, 50000);
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
}

TEST_F(MoveTool, WithNothingMovableSelectedTheDefaultToolTakesOverAtOnce) {
    for (bool allLocked : {false, true}) {
        // The first round starts with an empty selection, the second with two selected lines whose
        // size is locked; neither leaves an object to move.
        Model.GetObject(0)->SetLockSize(allLocked);
        Model.GetObject(1)->SetLockSize(allLocked);
        if (allLocked)
            StartMove({0, 1});
        else
            StartMove({});
        EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject) << allLocked;
        EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 10000);
        Model.GetObject(0)->SetLockSize(false);
        Model.GetObject(1)->SetLockSize(false);
        Editor.InvalidateViews();
        ProcessPaint();
    }
}

TEST_F(MoveTool, OtherButtonsPlaceNothing) {
    StartMove({0});
    MouseMove(0, 50000, 50000);
    Click(Qt::MiddleButton, 0, 50000, 50000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 10000);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    // The left click still places the line, so the middle button did not end the move. The centre
    // goes from 20000 to 50000 in X, which takes P1.X from 10000 to 40000.
    Click(Qt::LeftButton, 0, 50000, 50000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 40000);
}

} // namespace
