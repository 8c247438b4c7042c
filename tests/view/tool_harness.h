#pragma once

// The vector editor window without its window, for the tools' tests: a model, the CAD editor with
// the window's key table, one 96 dpi view on a drawing surface, the operation manager on the
// program's tools, a host that records its notices, a beep counter and a recorder of the cursor
// slots the tools ask for. Events are given in world micrometres, as the editor forwards them.
//
// The view repaints between events when something invalidated it, as a window's event loop
// would. When a test ends, the surface must equal a fresh render of the model in a new view:
// a rubber band or preview left on the page, or a drawing state a tool failed to restore,
// fails the test. A test therefore ends the gestures it starts.

#include "vector/model/vec_model.h"
#include "view/operations/manager_interface.h"
#include "view/operations/operation_manager.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <Qt>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDViewOperationRegistry;
class TDVOPExternalVariables;

// The CAD editor, recording every cursor slot the tools set.
class RecordingVecEditCad : public TRMVecEditCad {
public:
    void SetCursorIndex(int index) override {
        CursorSlots.push_back(index);
        TRMVecEditCad::SetCursorIndex(index);
    }
    std::vector<int> CursorSlots;
};

// The host's notices, counted; a test may answer a notice as the main window does.
struct RecordingHost {
    void VariablesChanged();
    void Ending() { ++Endings; }
    void Started() { ++Starts; }
    void ContextMenu() { ++ContextMenus; }

    int VariableNotices = 0, Endings = 0, Starts = 0, ContextMenus = 0;
    std::function<void()> OnVariablesChanged;
};

class ToolHarness : public ::testing::Test {
protected:
    // The page is 100 by 80 mm with 10 mm margins on a 400 by 300 pixel client; at zoom 1 a
    // pixel is 264.583 micrometres and world (0, 0) lies at device (38, 38).
    static constexpr int kClientWidth = 400, kClientHeight = 300;
    static constexpr double kPageWidth = 100000, kPageHeight = 80000, kMargin = 10000;

    ToolHarness();
    ~ToolHarness() override;
    void SetUp() override;
    void TearDown() override;

    // Makes the tool chosen and current, as the window does when its button is pressed: the
    // escape and finish rules on, the host attached. A registry replaces the program's tools.
    void UseTool(uint16_t id);
    void UseTools(const TDViewOperationRegistry* tools);

    // The window's events: button a Qt button, shift the state mask's modifier bits
    // (kStateShift, kStateCtrl, kStateAlt); the held buttons are tracked as a window would.
    void MouseDown(TDVecView* view, Qt::MouseButton button, int shift, double x, double y);
    void MouseMove(TDVecView* view, int shift, double x, double y);
    void MouseUp(TDVecView* view, Qt::MouseButton button, int shift, double x, double y);
    void MouseDown(Qt::MouseButton button, int shift, double x, double y) {
        MouseDown(&View, button, shift, x, y);
    }
    void MouseMove(int shift, double x, double y) { MouseMove(&View, shift, x, y); }
    void MouseUp(Qt::MouseButton button, int shift, double x, double y) {
        MouseUp(&View, button, shift, x, y);
    }
    // Press, moves in `steps` equal steps, release.
    void Drag(Qt::MouseButton button, int shift, TDMatPoint from, TDMatPoint to, int steps = 4);
    // A press and release at one point.
    void Click(Qt::MouseButton button, int shift, double x, double y);
    // A virtual-key press and release through the editor's key table.
    void Key(uint16_t virtualKey, int shift = 0);

    // The world point of a device pixel of the view, and back.
    TDMatPoint World(int deviceX, int deviceY);
    QPoint Device(TDMatPoint world);

    // The surface as the window shows it now, and a render of the model in a new view with the
    // same settings, zoom and scroll position.
    QImage Shown() const;
    QImage FreshRender();
    // Whether the shown surface equals a fresh render; on a difference, the first differing
    // pixel in the message.
    ::testing::AssertionResult SurfaceIsFreshRender();

    TDViewOperation* Tool() const { return Manager->GetCurrentOperation(); }
    uint8_t ToolState() const;
    TDVOPExternalVariables* Variables() const { return Manager->GetCurrentOperationVariables(); }
    int Beeps() const;
    // Repaints the view now when it was invalidated (the event loop's paint).
    void ProcessPaint();

    // Applied to the harness's view and to every fresh render's view: margins, grid, colours.
    virtual void ConfigureView(TDVecView& view);

    TDVecModel Model;
    platform::DrawingSurface Surface{QSize(kClientWidth, kClientHeight)};
    TDVecView View{&Surface};
    RecordingVecEditCad Editor;
    RecordingHost Host;
    TDVOPManagerInterfaceTemplate<RecordingHost> Adapter{
        &Host, &RecordingHost::VariablesChanged, &RecordingHost::Ending, &RecordingHost::Started,
        &RecordingHost::ContextMenu};
    std::unique_ptr<TDViewOperationManager> Manager;
    int Invalidations = 0;

private:
    void MakeManager(const TDViewOperationRegistry* tools);

    bool dirty_ = false;
    int heldButtons_ = 0;
};
