// The harness's own checks: it drives tools as the window does and catches a gesture that leaves
// the page unlike a fresh render of the model.

#include "tool_harness.h"

#include "platform/input/input_codes.h"
#include "platform/input/system_beep.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A line tool in miniature: the press starts an xor rubber band, moves redraw it, the release
// erases it and adds the line; with `leaveBand` set it forgets the band without erasing it and
// adds nothing.
class BandTool : public TDVOCreate {
public:
    BandTool(TDVecModel* model, TDViewOperationEditor* editor, TDViewOperationManager* manager)
        : TDVOCreate(model, editor, manager) {
        Reset();
        SetState(kOperationReady);
    }
    static inline bool leaveBand = false;

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<BandTool>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override {
        Record("down", button, modifier);
        FirstPoint = TDMatPoint(x, y);
        Band.SetPoints(FirstPoint, FirstPoint);
        Editor->ShowPreview(&Band, true);
        SetState(kOperationInProgress);
    }
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override {
        Record("move", button, modifier);
        Band.SetPoints(FirstPoint, TDMatPoint(x, y));
        Editor->ShowPreview(&Band, true);
    }
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override {
        Record("up", button, modifier);
        if (!leaveBand)
            Editor->ShowPreview(&Band, true); // the second xor erases the band
        Editor->DropPreview();
        if (leaveBand) {
            SetState(kOperationReady);
            return;
        }
        if (x == FirstPoint.X && y == FirstPoint.Y) {
            Refuse();
        } else {
            auto* line = new TDVecLine();
            line->SetPoints(FirstPoint, TDMatPoint(x, y));
            Model->AddObject(line);
            Editor->DrawObject(line, false);
        }
        SetState(kOperationReady);
    }
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

private:
    static void Record(const char* what, uint8_t button, uint8_t modifier) {
        Log().push_back(std::string(what) + " " + std::to_string(button) + " " +
                        std::to_string(modifier));
    }
    TDVecLine Band;
};

class Harness : public ToolHarness {
protected:
    void SetUp() override {
        ToolHarness::SetUp();
        Log().clear();
        BandTool::leaveBand = false;
        Tools.Register(kToolSelectMoveNodeObject, &MakeViewOperation<BandTool>);
        Tools.Register(kToolLine, &MakeViewOperation<BandTool>);
        UseTools(&Tools);
        UseTool(kToolLine);
    }
    TDViewOperationRegistry Tools;
};

TEST_F(Harness, ABalancedRubberBandLeavesTheFreshRenderAndTheLine) {
    Drag(Qt::LeftButton, 0, TDMatPoint(10000, 10000), TDMatPoint(60000, 40000));
    ASSERT_EQ(Model.GetObjectCount(), 1);
    EXPECT_TRUE(SurfaceIsFreshRender());
    // The line is on the page: the fresh render differs from an empty page.
    Model.DeleteObject(0);
    Model.Pack();
    EXPECT_FALSE(SurfaceIsFreshRender());
    Editor.InvalidateViews();
    ProcessPaint();
}

TEST_F(Harness, ARubberBandLeftOnThePageIsCaught) {
    BandTool::leaveBand = true;
    Drag(Qt::LeftButton, 0, TDMatPoint(10000, 10000), TDMatPoint(60000, 40000));
    EXPECT_FALSE(SurfaceIsFreshRender());
    // A repaint wipes the band, as the window's next paint would.
    Editor.InvalidateViews();
    ProcessPaint();
    EXPECT_TRUE(SurfaceIsFreshRender());
}

TEST_F(Harness, EventsReachTheToolInItsButtonAndModifierCodes) {
    Drag(Qt::RightButton, platform::kStateCtrl | platform::kStateAlt, TDMatPoint(10000, 10000),
         TDMatPoint(30000, 10000), 1);
    const std::vector<std::string> expected = {"down 3 2", "move 3 2", "up 3 2"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(Harness, RefusalsAreCountedAndTheCursorSlotsRecorded) {
    EXPECT_EQ(Beeps(), 0);
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_EQ(Beeps(), 1);
    Editor.SetCursorIndex(4);
    ASSERT_FALSE(Editor.CursorSlots.empty());
    EXPECT_EQ(Editor.CursorSlots.back(), 4);
    EXPECT_EQ(View.GetCursorSlot(), 4);
}

TEST_F(Harness, TheFreshRenderFollowsZoomAndScroll) {
    Drag(Qt::LeftButton, 0, TDMatPoint(10000, 10000), TDMatPoint(60000, 40000));
    QPoint centre(200, 150);
    View.SetZoom(&centre, 2.5);
    View.Scroll(false, scLineDown, 0);
    ProcessPaint();
    EXPECT_TRUE(SurfaceIsFreshRender());
}

} // namespace
