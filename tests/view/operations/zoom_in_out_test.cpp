/*
 * Follows the zoom tool from a mouse press to the changed view. The manager passes the press to
 * the tool, the host is told through the adapter, reads the button and the old zoom from the
 * tool's variables and answers by setting a new zoom on them, and the view then takes that zoom
 * about the pressed point. The fixture wires view, model, editor, host and manager together and
 * counts notices and zoom changes separately, since a press may cause the first without the
 * second. The last test sends its click through the editor component instead.
 */
#include "view/operations/zoom_in_out.h"

#include "operation_fakes.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"
#include "view/zoom_steps.h"

#include <gtest/gtest.h>

namespace {

// Gives the tool whichever view the test has set; the pointer is not owned, and null means there
// is no view to zoom.
struct ViewEditor : FakeEditor {
    TDVecView* GetLastView() const override { return View; }
    TDVecView* View = nullptr;
};

// Answers the zoom tool's click as the main window does: one zoom step in or out from the
// view's zoom at the press.
struct StepHost {
    void VariablesChanged() {
        ++Notices;
        // The cast is unchecked, so this host may serve a manager only while the zoom tool is its
        // current operation.
        auto* variables =
            static_cast<TDVOPZoomInOutExtVar*>(Manager->GetCurrentOperationVariables());
        // Button 1 steps in and button 3 out; any other gives 0 and leaves the zoom alone, though
        // the notice is already counted.
        const int direction =
            variables->GetButton() == 1 ? 1 : (variables->GetButton() == 3 ? -1 : 0);
        // The steps are in thousandths: an old zoom of 1.0 goes in as 1000, one step in gives
        // 1250, and the division makes it 1.25.
        if (direction != 0)
            variables->SetZoom(GetZoomStep(int32_t(variables->GetOldZoom() * 1000), direction) /
                               1000.0);
    }
    TDViewOperationManager* Manager = nullptr;
    int Notices = 0;
};

// A 96 dpi view over a 100 by 80 mm page with 10 mm margins, and the zoom tool current in a
// manager on the program's tools.
class ZoomTool : public ::testing::Test {
protected:
    ZoomTool() : Surface(QSize(200, 150)), View(&Surface) {
        Model.SetTopLeft(TDMatPoint(0, 0));
        Model.SetBottomRight(TDMatPoint(100000, 80000));
        View.SetModel(&Model);
        View.SetMarginX(10000);
        View.SetMarginY(10000);
        View.SetZoomChangeHandler([this] { ++ZoomChanges; });
        Editor.View = &View;
        Manager = std::make_unique<TDViewOperationManager>(&Model, &Editor);
        // VariablesChanged uses this pointer without a check, so it is set before a press can
        // raise a notice.
        Host.Manager = Manager.get();
        Manager->SetInterface(&Adapter);
        Manager->SetOperation(kToolZoomInOut);
    }
    // A press at the device point, in world micrometres as the editor forwards it.
    void Click(uint8_t button, QPoint device = QPoint(100, 75)) {
        Manager->MouseDown(button, 0, View.Engine().DeviceToWorldX(device.x()),
                           View.Engine().DeviceToWorldY(device.y()));
    }

    platform::DrawingSurface Surface;
    TDVecModel Model;
    TDVecView View;
    ViewEditor Editor;
    StepHost Host;
    TDVOPManagerInterfaceTemplate<StepHost> Adapter{&Host, &StepHost::VariablesChanged, nullptr,
                                                    nullptr, nullptr};
    // Declared after the model, editor, host and adapter, so it is destroyed before the objects it
    // was given.
    std::unique_ptr<TDViewOperationManager> Manager;
    int ZoomChanges = 0;
};

TEST_F(ZoomTool, RegistersItselfWithTheProgramsTools) {
    EXPECT_TRUE(ViewOperationTools().IsRegistered(kToolZoomInOut));
    ASSERT_EQ(Manager->GetOperationId(), kToolZoomInOut);
    EXPECT_EQ(Manager->GetCurrentOperation()->GetState(), kOperationInProgress);
    EXPECT_EQ(Editor.Cursor, 1);
}

TEST_F(ZoomTool, LeftClickZoomsInAboutTheClickedPoint) {
    const QPoint device(120, 90);
    // Taken before the click, because the zoom changes the mapping; afterwards the same world
    // point must lie within a pixel of where it was.
    const double worldX = View.Engine().DeviceToWorldX(device.x());
    const double worldY = View.Engine().DeviceToWorldY(device.y());
    Click(1, device);
    EXPECT_DOUBLE_EQ(View.GetZoom(), 1.25);
    EXPECT_NEAR(View.Engine().WorldToDeviceX(worldX), device.x(), 1);
    EXPECT_NEAR(View.Engine().WorldToDeviceY(worldY), device.y(), 1);
    // The tool stays in progress after a click, so the next press zooms again without selecting it
    // anew.
    EXPECT_EQ(Manager->GetCurrentOperation()->GetState(), kOperationInProgress);
}

TEST_F(ZoomTool, StepsFromTheViewsZoom) {
    struct Case {
        double from;
        uint8_t button;
        double to;
    };
    // A zoom between steps has the same targets as the step below it: 1.1 goes up to 1.25 and down
    // to 0.75, just as 1.0 does.
    for (const Case& c : {Case{1.0, 1, 1.25}, Case{1.0, 3, 0.75}, Case{1.1, 1, 1.25},
                          Case{1.1, 3, 0.75}, Case{2.0, 1, 2.5}}) {
        View.SetZoom(nullptr, c.from);
        Click(c.button);
        EXPECT_DOUBLE_EQ(View.GetZoom(), c.to) << c.from << " button " << int(c.button);
        auto* variables =
            static_cast<TDVOPZoomInOutExtVar*>(Manager->GetCurrentOperationVariables());
        EXPECT_DOUBLE_EQ(variables->GetNewZoom(), c.to);
        EXPECT_EQ(variables->GetButton(), c.button);
    }
}

TEST_F(ZoomTool, ClickBeyondTheLastStepChangesNothing) {
    for (const auto& [from, button] : {std::pair{20.0, uint8_t(1)}, std::pair{0.1, uint8_t(3)}}) {
        View.SetZoom(nullptr, from);
        // Setting the starting zoom may itself count as a change, so the counter is cleared before
        // the click.
        ZoomChanges = 0;
        Click(button);
        EXPECT_DOUBLE_EQ(View.GetZoom(), from);
        EXPECT_EQ(ZoomChanges, 0);
    }
    // One notice for each of the two clicks: the host is asked even when no step is left.
    EXPECT_EQ(Host.Notices, 2);
}

TEST_F(ZoomTool, MiddleClickReportsButDoesNotZoom) {
    Manager->MouseDown(2, 2, 0, 0);
    EXPECT_EQ(Host.Notices, 1);
    auto* variables = static_cast<TDVOPZoomInOutExtVar*>(Manager->GetCurrentOperationVariables());
    EXPECT_EQ(variables->GetButton(), 2);
    EXPECT_EQ(variables->GetModifier(), 2);
    EXPECT_DOUBLE_EQ(View.GetZoom(), 1.0);
    EXPECT_EQ(ZoomChanges, 0);
}

TEST_F(ZoomTool, CompanionKeepsThePreviousZoomAndClones) {
    TDVOPZoomInOutExtVar variables(nullptr);
    EXPECT_DOUBLE_EQ(variables.GetNewZoom(), 1.0);
    EXPECT_DOUBLE_EQ(variables.GetOldZoom(), 1.0);
    EXPECT_EQ(variables.GetButton(), 0);
    // SetZoom moves the current zoom to the old one: after 1.5 and then 2.0 the old zoom is 1.5,
    // and the initial 1.0 is gone.
    variables.SetZoom(1.5);
    variables.SetZoom(2.0);
    EXPECT_DOUBLE_EQ(variables.GetOldZoom(), 1.5);
    EXPECT_DOUBLE_EQ(variables.GetNewZoom(), 2.0);
    std::unique_ptr<TDVOPExternalVariables> copy(variables.Clone());
    auto* clone = static_cast<TDVOPZoomInOutExtVar*>(copy.get());
    EXPECT_DOUBLE_EQ(clone->GetOldZoom(), 1.5);
    EXPECT_DOUBLE_EQ(clone->GetNewZoom(), 2.0);
}

TEST_F(ZoomTool, WithoutAViewOnlyReports) {
    Editor.View = nullptr;
    Click(1);
    EXPECT_EQ(Host.Notices, 1);
    EXPECT_DOUBLE_EQ(View.GetZoom(), 1.0);
}

// The editor component hands the tool the view of the click: a left click in a view of the
// editor zooms that view one step about the clicked point.
TEST(ZoomToolThroughTheEditor, AClickInAViewZoomsThatView) {
    platform::DrawingSurface surface(QSize(200, 150));
    TDVecModel model;
    model.SetTopLeft(TDMatPoint(0, 0));
    model.SetBottomRight(TDMatPoint(100000, 80000));
    TDVecView view(&surface);
    view.SetModel(&model);
    TRMVecEditCad editor;
    editor.AddView(&view);
    editor.SetModel(&model);
    StepHost host;
    TDVOPManagerInterfaceTemplate<StepHost> adapter{&host, &StepHost::VariablesChanged, nullptr,
                                                    nullptr, nullptr};
    TDViewOperationManager manager(&model, &editor); // ends before the host it tells
    host.Manager = &manager;
    manager.SetInterface(&adapter);
    manager.SetOperation(kToolZoomInOut);
    const QPoint device(120, 90);
    const double worldX = view.Engine().DeviceToWorldX(device.x());
    const double worldY = view.Engine().DeviceToWorldY(device.y());
    // The Qt left button must reach the host as button 1, or there would be no step in to 1.25.
    editor.MouseDown(&view, Qt::LeftButton, 0, worldX, worldY);
    EXPECT_EQ(host.Notices, 1);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.25);
    EXPECT_NEAR(view.Engine().WorldToDeviceX(worldX), device.x(), 1);
    EXPECT_NEAR(view.Engine().WorldToDeviceY(worldY), device.y(), 1);
}

} // namespace
