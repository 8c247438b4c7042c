/*
 * Checks the default tool, which selects, drags objects and nodes, and draws a selection band, all
 * by simulated mouse input on three lines. A press decides what is grabbed, moves past a small
 * distance start the drag, and the release settles the selection and the model. Results are read
 * from the model, from the tool state, from the recorded cursor slots and from the companion
 * variables that report the selection's frame and size. The last test needs no harness and checks
 * the copying of those variables.
 */
#include "view/tools/select_move_node_object.h"

#include "platform/input/input_codes.h"
#include "tool_harness.h"
#include "tool_shapes.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::kStateAlt;
using platform::kStateCtrl;
using platform::kStateShift;

// An inch is 25400 micrometres, so at 96 pixels to the inch a pixel is about 264.6 of them.
constexpr double kPixel = 25400.0 / 96; // world micrometres per pixel at zoom 1

// Three lines: A and B above each other on the left, C on the right.
class DefaultTool : public ToolHarness {
protected:
    void SetUp() override {
        ToolHarness::SetUp();
        AddLinesABC(Model);
        UseTool(kToolSelectMoveNodeObject);
    }
    // The cast is unchecked, so this holds only while the default tool is the current one.
    TDVOMSelectMoveNodeObjExtVar* Companion() const {
        return static_cast<TDVOMSelectMoveNodeObjExtVar*>(Variables());
    }
    // Searches the whole record of cursor changes, so a test that asks about one gesture clears
    // CursorSlots first.
    bool CursorShown(int slot) const {
        return std::find(Editor.CursorSlots.begin(), Editor.CursorSlots.end(), slot) !=
               Editor.CursorSlots.end();
    }
    // Toggling starts from an empty selection, so each index listed once ends up selected. The
    // repaint brings the page up to date before the next gesture.
    void Select(std::initializer_list<int> indices) {
        Model.DeselectAll();
        for (int i : indices)
            Model.ToggleSelection(i);
        Editor.InvalidateViews();
        ProcessPaint();
    }
    // Points on the outlines of A, B and C. The one on A is 10000 from either end, about 38
    // pixels, so a press there takes the object and not a node.
    const TDMatPoint kOnA{20000, 10000}, kOnB{20000, 40000}, kOnC{60000, 20000};
};

TEST_F(DefaultTool, IsTheDefaultToolAndTakesMovesFromTheStart) {
    EXPECT_TRUE(ViewOperationTools().IsRegistered(kToolSelectMoveNodeObject));
    // The default id stands for a real tool: the manager must report the resolved id afterwards.
    Manager->SetOperation(kToolDefault);
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
    EXPECT_TRUE(Editor.GetShowSelectedNodes());
    EXPECT_FALSE(Editor.GetShowSelectionFrame());
}

TEST_F(DefaultTool, ClickSelectsTheObjectAndReportsItsFrame) {
    Select({2});
    Click(Qt::LeftButton, 0, kOnA.X, kOnA.Y);
    EXPECT_TRUE(IsSelected(Model, 0));
    EXPECT_FALSE(IsSelected(Model, 2));
    EXPECT_EQ(Companion()->GetSelectedCount(), 1);
    // A runs level from X 10000 to 30000, which gives the width of 20000 and a height of 0.
    EXPECT_EQ(Companion()->GetFrame().P1.X, 10000);
    EXPECT_EQ(Companion()->GetFrame().P3.X, 30000);
    EXPECT_DOUBLE_EQ(Companion()->GetWidth(), 20000);
    EXPECT_DOUBLE_EQ(Companion()->GetHeight(), 0);
    EXPECT_GE(Host.VariableNotices, 1);
    // A click without a drag leaves the gesture open.
    EXPECT_EQ(ToolState(), kOperationInProgress);
}

TEST_F(DefaultTool, TheTopmostObjectWinsAndCtrlOrAltClickAsWithout) {
    AddLine(Model, {10000, 10000}, {30000, 10000}); // D over A
    // D has the same points as A, so the hit depends on model order alone: index 3 must win over
    // index 0 with each modifier.
    for (int modifier : {0, int(kStateCtrl), int(kStateAlt)}) {
        Select({2});
        Click(Qt::LeftButton, modifier, kOnA.X, kOnA.Y);
        EXPECT_FALSE(IsSelected(Model, 0)) << modifier;
        EXPECT_TRUE(IsSelected(Model, 3)) << modifier;
        EXPECT_EQ(Model.GetSelectedCount(), 1) << modifier;
    }
}

TEST_F(DefaultTool, ClickOnEmptySpaceDeselectsAllAndReportsNone) {
    Select({0, 1});
    Click(Qt::LeftButton, 0, 90000, 70000);
    EXPECT_EQ(Model.GetSelectedCount(), 0);
    EXPECT_EQ(Companion()->GetSelectedCount(), 0);
    EXPECT_EQ(ToolState(), kOperationFinished);
}

TEST_F(DefaultTool, ShiftClickTogglesAndGrabsNothing) {
    Select({0});
    Click(Qt::LeftButton, kStateShift, kOnB.X, kOnB.Y);
    EXPECT_TRUE(IsSelected(Model, 0));
    EXPECT_TRUE(IsSelected(Model, 1));
    Click(Qt::LeftButton, kStateShift | kStateCtrl, kOnA.X, kOnA.Y); // Shift wins over Ctrl
    EXPECT_FALSE(IsSelected(Model, 0));
    // B must survive the second click, which shows that Shift toggles the object under the pointer
    // and leaves the rest of the selection alone.
    EXPECT_TRUE(IsSelected(Model, 1));
    // B is now the only selected object, but a Shift press does not grab it.
    Drag(Qt::LeftButton, kStateShift, kOnB, {kOnB.X + 10000, kOnB.Y + 10000});
    EXPECT_EQ(LineOf(Model, 1).P1.X, 10000);
    EXPECT_EQ(LineOf(Model, 1).P1.Y, 40000);
}

TEST_F(DefaultTool, BandSelectsWhatLiesWhollyInside) {
    struct Case {
        int shift;
        std::initializer_list<int> before;
        bool a, b, c;
    };
    // The band from (5000, 5000) to (35000, 45000) encloses A and B, while C starts at X 50000. C
    // therefore ends up selected only where it was before and Shift keeps it; without Shift the
    // band replaces the selection.
    for (const Case& c :
         {Case{0, {2}, true, true, false}, Case{int(kStateShift), {2}, true, true, true},
          Case{int(kStateShift), {}, true, true, false}}) {
        Select(c.before);
        Editor.CursorSlots.clear();
        Drag(Qt::LeftButton, c.shift, {5000, 5000}, {35000, 45000});
        EXPECT_EQ(IsSelected(Model, 0), c.a) << c.shift;
        EXPECT_EQ(IsSelected(Model, 1), c.b) << c.shift;
        EXPECT_EQ(IsSelected(Model, 2), c.c) << c.shift;
        EXPECT_TRUE(CursorShown(3));
        EXPECT_EQ(Editor.CursorSlots.back(), 0);
        EXPECT_EQ(ToolState(), kOperationFinished);
        EXPECT_TRUE(SurfaceIsFreshRender()) << "the band is erased";
    }
}

TEST_F(DefaultTool, BandShowsWhileDraggingAndPartlyCoveredObjectsStayOut) {
    MouseDown(Qt::LeftButton, 0, 5000, 5000);
    MouseMove(0, 20000, 45000);
    EXPECT_FALSE(SurfaceIsFreshRender()) << "the band is on the page";
    // A and B run to X 30000, so a band ending at 25000 covers them in part and must select
    // neither.
    MouseMove(0, 25000, 45000);
    MouseUp(Qt::LeftButton, 0, 25000, 45000);
    EXPECT_EQ(Model.GetSelectedCount(), 0);
}

TEST_F(DefaultTool, PressOnAnUnselectedObjectSelectsAndDragsItInOneGesture) {
    Editor.CursorSlots.clear();
    // The shift of (5000, 3000) takes the first point from (10000, 10000) to (15000, 13000) and
    // the second from X 30000 to 35000.
    Drag(Qt::LeftButton, 0, kOnA, {kOnA.X + 5000, kOnA.Y + 3000});
    EXPECT_TRUE(IsSelected(Model, 0));
    EXPECT_EQ(LineOf(Model, 0).P1.X, 15000);
    EXPECT_EQ(LineOf(Model, 0).P1.Y, 13000);
    EXPECT_EQ(LineOf(Model, 0).P2.X, 35000);
    EXPECT_TRUE(CursorShown(4));
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(Companion()->GetFrame().P1.X, 15000) << "the dragged copy's frame";
}

TEST_F(DefaultTool, ADragStartsAtSevenPixels) {
    struct Case {
        int dx, dy;
        bool moves;
    };
    // Each axis is judged by itself: (6, 6) is about 8.5 pixels along the diagonal and still no
    // drag, while 7 on one axis is enough in either direction.
    for (const Case& c : {Case{6, 0, false}, Case{0, -6, false}, Case{6, 6, false},
                          Case{7, 0, true}, Case{0, -7, true}}) {
        const TDMatPoint before = LineOf(Model, 0).P1;
        const TDMatPoint to(kOnA.X + c.dx * kPixel, kOnA.Y + c.dy * kPixel);
        Drag(Qt::LeftButton, 0, kOnA, to, 1);
        const bool moved = LineOf(Model, 0).P1.X != before.X || LineOf(Model, 0).P1.Y != before.Y;
        EXPECT_EQ(moved, c.moves) << c.dx << ", " << c.dy;
        // Undoing the move keeps A under the press point at the same distance for each case.
        if (moved) // back for the next case
            Model.GetObject(0)->Move(before.X - LineOf(Model, 0).P1.X,
                                     before.Y - LineOf(Model, 0).P1.Y);
        Editor.InvalidateViews();
        ProcessPaint();
    }
}

TEST_F(DefaultTool, PressOnANodeDragsTheNodeEvenOnTheOutline) {
    Select({0});
    // The press falls on a node and on the outline at once. Six pixels are too few here as well,
    // so node drags share the distance of object drags.
    Drag(Qt::LeftButton, 0, {10000, 10000}, {10000 + 6 * kPixel, 10000}, 1);
    EXPECT_EQ(LineOf(Model, 0).P1.X, 10000) << "short of the drag distance";
    Drag(Qt::LeftButton, 0, {10000, 10000}, {12000, 15000});
    EXPECT_EQ(LineOf(Model, 0).P1.X, 12000);
    EXPECT_EQ(LineOf(Model, 0).P1.Y, 15000);
    // The far end stays put, which tells a node drag from a move of the whole line.
    EXPECT_EQ(LineOf(Model, 0).P2.X, 30000);
    EXPECT_EQ(LineOf(Model, 0).P2.Y, 10000);
}

TEST_F(DefaultTool, SeveralSelectedObjectsMoveTogetherAndStaySelected) {
    Select({0, 1});
    Drag(Qt::LeftButton, 0, kOnA, {kOnA.X + 5000, kOnA.Y + 5000});
    EXPECT_EQ(LineOf(Model, 0).P1.X, 15000);
    EXPECT_EQ(LineOf(Model, 1).P1.Y, 45000);
    // C is not selected and must stay where it was.
    EXPECT_EQ(LineOf(Model, 2).P1.X, 50000);
    EXPECT_EQ(Model.GetSelectedCount(), 2);
    EXPECT_EQ(Companion()->GetSelectedCount(), 2);
    EXPECT_EQ(ToolState(), kOperationFinished);
}

TEST_F(DefaultTool, GroupDragShowsTheWholeSelectionWhileMoving) {
    Select({0, 1});
    MouseDown(Qt::LeftButton, 0, kOnA.X, kOnA.Y);
    MouseMove(0, kOnA.X + 5000, kOnA.Y);
    // Taken at an offset of 5000. Going on to 10000 and back must give the same picture, so any
    // trace of the copy at 10000 would show as a difference.
    const QImage shown = Shown();
    MouseMove(0, kOnA.X + 10000, kOnA.Y);
    MouseMove(0, kOnA.X + 5000, kOnA.Y);
    EXPECT_EQ(Shown(), shown) << "each step erases the previous copy";
    MouseUp(Qt::LeftButton, 0, kOnA.X + 5000, kOnA.Y);
    EXPECT_EQ(LineOf(Model, 1).P1.X, 15000);
}

TEST_F(DefaultTool, ARepeatedPositionDuringAGroupDragKeepsTheDrag) {
    Select({0, 1});
    MouseDown(Qt::LeftButton, 0, kOnA.X, kOnA.Y);
    MouseMove(0, kOnA.X + 5000, kOnA.Y);
    // The second move brings no change of position. It must neither end the drag nor count the
    // offset twice.
    MouseMove(0, kOnA.X + 5000, kOnA.Y); // the same position again, as a repeated move gives it
    MouseUp(Qt::LeftButton, 0, kOnA.X + 5000, kOnA.Y);
    EXPECT_EQ(LineOf(Model, 0).P1.X, 15000);
    EXPECT_EQ(LineOf(Model, 1).P1.X, 15000);
    EXPECT_EQ(Model.GetSelectedCount(), 2);
}

TEST_F(DefaultTool, ClickWithoutDragOnOneOfSeveralLeavesOnlyThatOne) {
    Select({0, 1, 2});
    // A press on one of several selected objects has to keep them all in case a drag follows, so
    // the reduction to one belongs to a click that ends without a drag.
    Click(Qt::LeftButton, 0, kOnB.X, kOnB.Y);
    EXPECT_EQ(Model.GetSelectedCount(), 1);
    EXPECT_TRUE(IsSelected(Model, 1));
    EXPECT_EQ(LineOf(Model, 1).P1.X, 10000);
}

TEST_F(DefaultTool, LockedObjectsShowTheNoEntryCursorAndStay) {
    struct Case {
        std::initializer_list<int> selected;
        TDMatPoint press;
        bool lockSize, lockResize;
    };
    // The cases cover an object drag under a size lock, a node drag under a resize lock and a
    // group drag under a size lock. The move of 8000, about 30 pixels, is well past the drag
    // distance, so it is the lock that stops it.
    for (const Case& c : {Case{{0}, kOnA, true, false}, Case{{0}, {10000, 10000}, false, true},
                          Case{{0, 1}, kOnA, true, false}}) {
        for (int i : c.selected) {
            Model.GetObject(i)->SetLockSize(c.lockSize);
            Model.GetObject(i)->SetLockResize(c.lockResize);
        }
        Select(c.selected);
        Editor.CursorSlots.clear();
        Drag(Qt::LeftButton, 0, c.press, {c.press.X + 8000, c.press.Y + 8000});
        // Slot 5 is the no-entry cursor; slot 4, shown by a real drag, must not appear.
        EXPECT_TRUE(CursorShown(5));
        EXPECT_FALSE(CursorShown(4));
        EXPECT_EQ(Editor.CursorSlots.back(), 0);
        EXPECT_EQ(LineOf(Model, 0).P1.X, 10000);
        EXPECT_EQ(LineOf(Model, 0).P1.Y, 10000);
        EXPECT_EQ(LineOf(Model, 1).P1.Y, 40000);
        EXPECT_EQ(Beeps(), 0) << "the cursor tells, no beep";
        // Lifts the locks again, since the next case works on the same lines.
        for (int i : c.selected) {
            Model.GetObject(i)->SetLockSize(false);
            Model.GetObject(i)->SetLockResize(false);
        }
        Editor.InvalidateViews(); // the lock marks change
        ProcessPaint();
    }
}

TEST_F(DefaultTool, ADragRefusedByALockDoesNotStartTheNextDragEarly) {
    Model.GetObject(0)->SetLockSize(true);
    Select({0});
    // This gesture passes the drag distance but is refused. If the tool kept that state, the short
    // move on B below would count as a drag at once.
    Drag(Qt::LeftButton, 0, kOnA, {kOnA.X + 10000, kOnA.Y});
    // B is unlocked: a move of two pixels from its press is below the drag distance.
    Drag(Qt::LeftButton, 0, kOnB, {kOnB.X + 2 * kPixel, kOnB.Y}, 1);
    EXPECT_TRUE(IsSelected(Model, 1));
    EXPECT_EQ(LineOf(Model, 1).P1.X, 10000);
}

TEST_F(DefaultTool, RightPressAsksForTheMenuAndEndsTheGesture) {
    Select({0});
    // The press lands on B while A is selected, so a tool that selected on a right press would be
    // found out.
    MouseDown(Qt::RightButton, 0, kOnB.X, kOnB.Y);
    EXPECT_EQ(Host.ContextMenus, 1);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_TRUE(IsSelected(Model, 0)) << "the selection stays";
    MouseUp(Qt::RightButton, 0, kOnB.X, kOnB.Y);
}

TEST_F(DefaultTool, RightPressDuringADragIsIgnored) {
    MouseDown(Qt::LeftButton, 0, kOnA.X, kOnA.Y);
    MouseMove(0, kOnA.X + 5000, kOnA.Y);
    MouseDown(Qt::RightButton, 0, kOnA.X + 5000, kOnA.Y);
    EXPECT_EQ(Host.ContextMenus, 0);
    // The left drag goes on after the right press, and the total offset of 6000 takes A from 10000
    // to 16000.
    MouseMove(0, kOnA.X + 6000, kOnA.Y);
    MouseUp(Qt::LeftButton, 0, kOnA.X + 6000, kOnA.Y);
    EXPECT_EQ(LineOf(Model, 0).P1.X, 16000);
    MouseUp(Qt::RightButton, 0, kOnA.X + 6000, kOnA.Y);
}

TEST_F(DefaultTool, TheMiddleButtonSelectsButNeverDrags) {
    // The move of 8000 would be a drag with the left button.
    Drag(Qt::MiddleButton, 0, kOnC, {kOnC.X + 8000, kOnC.Y + 8000});
    EXPECT_TRUE(IsSelected(Model, 2));
    EXPECT_EQ(LineOf(Model, 2).P1.X, 50000);
    EXPECT_EQ(ToolState(), kOperationFinished);
}

TEST_F(DefaultTool, StandingInForTheFrameToolItHandsBackAfterAGesture) {
    UseTool(kToolSelectMoveObjectScaleFrame);
    // Runs the default tool without changing the chosen one, which is why the manager returns to
    // the frame tool after one gesture.
    Manager->SetOperation(kToolDefault);
    ProcessPaint();
    ASSERT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
    Drag(Qt::LeftButton, 0, kOnA, {kOnA.X + 5000, kOnA.Y});
    EXPECT_EQ(LineOf(Model, 0).P1.X, 15000);
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveObjectScaleFrame);
    EXPECT_TRUE(Editor.GetShowSelectionFrame());
}

TEST(DefaultToolCompanion, CloneCopiesEveryValue) {
    TDVOMSelectMoveNodeObjExtVar variables(nullptr);
    TDMatQuad frame;
    frame.SetRect({1, 2}, {3, 4});
    variables.SetFrame(frame);
    variables.SetWidth(2);
    // The frame is only 2 high, so a height of 5 shows that the clone takes the stored value and
    // does not work it out from the frame.
    variables.SetHeight(5);
    variables.SetSelectedCount(7);
    // The caller owns the clone, hence the smart pointer around it.
    std::unique_ptr<TDVOPExternalVariables> copy(variables.Clone());
    auto* clone = static_cast<TDVOMSelectMoveNodeObjExtVar*>(copy.get());
    EXPECT_EQ(clone->GetFrame().P3.Y, 4);
    EXPECT_EQ(clone->GetWidth(), 2);
    EXPECT_EQ(clone->GetHeight(), 5);
    EXPECT_EQ(clone->GetSelectedCount(), 7);
}

} // namespace
