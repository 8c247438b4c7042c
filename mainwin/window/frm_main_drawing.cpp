/*
 * Joins the main window's commands to the drawing tools and the start page. Construction registers
 * the commands and interface rules; the first call to Tools() builds the tool windows, puts them
 * into floating docks and fills in their captions and text panel. From then on a command runs
 * through Tools(), which can call back here, as its host, for the active drawing, the units and
 * the showing of tool windows. Functions that may run before that first call test tools_, so code
 * added here has to allow for it being null.
 */
#include "mainwin/window/frm_main_drawing.h"

#include "mainwin/start_page/frm_start.h"
#include "mainwin/tools/shape_tool_windows.h"
#include "mainwin/tools/vec_text_window.h"
#include "mainwin/window/frm_main.h"
#include "mainwin/window/tool_window_dock.h"
#include "view/operations/tool_ids.h"
#include "windows/drawings/frm_edit_vector.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>

namespace {

// The commands that start a tool of the drawing window by its id.
struct ToolCommand {
    const char* name;
    int16_t tool;
};
// Each row becomes one command handler in ConnectCommands, and several names may start the same
// tool: mnuGraphicsLine and cmdLine both start kToolLine. A further command for a plain tool id
// needs only a new row.
constexpr ToolCommand kToolCommands[] = {
    {"mnuGraphicsLine", kToolLine},
    {"cmdLine", kToolLine},
    {"mnuGraphicsPolygon", kToolPolygonSmartline},
    {"cmdPolygon", kToolPolygonSmartline},
    {"mnuGraphicsRect", kToolRectangleNotRotated},
    {"cmdRect", kToolRectangleNotRotated},
    {"cmdRectRot", kToolRectangleRotated},
    {"mnuGraphicsCircle", kToolCircleDiagonal},
    {"cmdCircleDiag", kToolCircleDiagonal},
    {"cmdCircleRadius", kToolCircleMidpoint},
    {"cmdCircleDiameter", kToolCircleDiameter},
    {"cmdCircleEdge", kToolCircleEdge},
    {"mnuGraphicsEllipse", kToolEllipseOrthogonal},
    {"cmdEllipseOrth", kToolEllipseOrthogonal},
    {"cmdEllipseRot", kToolEllipseMidpoint},
    {"cmdRoundRect", kToolRoundRectangleNotRotated},
    {"mnuGraphicsInsNode", kToolInsertNode},
    {"cmdInsertNode", kToolInsertNode},
    {"mnuGraphicsDelNode", kToolDeleteNode},
    {"cmdDeleteNode", kToolDeleteNode},
    {"mnuGraphicsMoveObj", kToolMoveObject},
    {"cmdMoveObj", kToolMoveObject},
    {"cmdDeleteOp", kToolDeleteObject},
    {"cmdChgBSplineAttr", kToolModifyCurveAttribute},
    {"cmdChgBSplineCtrl", kToolMoveBSplineControlPoint},
    {"cmdScaleObj3Pt", kToolScaleObject3Point},
    {"cmdChgPolyCurveNode", kToolChangeEdgeRoundNode},
};

} // namespace

TDMainDrawingTools::TDMainDrawingTools(TfrmMain& main)
    : main_(main), startPages_(main.MdiClient(), [&main] { return main.GetStartPageDir(); }) {
    // Until the tool windows exist no drawing window does, and without one they stay hidden.
    for (int flag = 36; flag <= 41; ++flag)
        main_.AddUiRule(flag, [this, flag](const TDUiFacts&) {
            if (tools_)
                tools_->UpdateUi(flag);
        });
    main_.AddToolForm(this);
    ConnectCommands();
}

TDDrawingTools& TDMainDrawingTools::Tools() {
    if (!tools_) {
        // Has to be assigned before DockToolWindows, which reads the windows out of tools_.
        // Docking in turn comes before UpdateLanguage, so that a window title changed there also
        // reaches the dock's title bar.
        tools_ = std::make_unique<TDDrawingTools>(&main_, *this, main_.ColorBox());
        DockToolWindows();
        // What the main window gave its tool forms so far: captions, units, development tools.
        tools_->UpdateLanguage();
        tools_->FillTextPanel();
        for (QWidget* control : std::initializer_list<QWidget*>{tools_->tlwVecText->cmbVecTextFont,
                                                                tools_->tlwVecText->lblVecTextFont})
            control->setVisible(main_.IsDevelopmentMode());
    }
    return *tools_;
}

void TDMainDrawingTools::UpdateLanguage() {
    if (tools_)
        tools_->UpdateLanguage();
}

// The context passed in is not used: the text panel is filled again, and the tools can ask for the
// current units through Units().
void TDMainDrawingTools::SetUnitContext(const UnitContext&) {
    if (tools_)
        tools_->FillTextPanel();
}

void TDMainDrawingTools::DockToolWindows() {
    for (QWidget* window :
         std::initializer_list<QWidget*>{tools_->tlwVecText, tools_->tlwCurve, tools_->tlwRotate,
                                         tools_->tlwRoundRect, tools_->tlwLineInfo}) {
        auto* dock = new TDToolWindowDock(&main_, [this] { return DrawingPlace(); });
        // The dock takes the name before the window's own name is changed. A window named "X"
        // gives a dock "X" holding a window "XForm"; in the reverse order both would carry the
        // suffix.
        dock->setObjectName(window->objectName());
        window->setObjectName(window->objectName() + "Form");
        // Clears the window's top-level flags so that it can be embedded as the dock's content.
        window->setWindowFlags(Qt::Widget);
        dock->setWindowTitle(window->windowTitle());
        QObject::connect(window, &QWidget::windowTitleChanged, dock, &QWidget::setWindowTitle);
        dock->setWidget(window);
        // A child that was hidden explicitly would stay hidden when its dock appears. The window
        // is therefore shown once here, and from then on visibility is switched on the dock.
        window->show();
        // Floating from the start, never tabbed with the docked side windows.
        main_.addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setFloating(true);
        dock->hide();
        dock->installEventFilter(this);
    }
}

// Gives two rectangles, the frame first and then the content. A frame at screen position (100, 80)
// of 640 by 480 gives QRect(100, 80, 640, 480). Without an active drawing, or when it has no
// parent, the result is empty.
TDToolWindowDock::Drawing TDMainDrawingTools::DrawingPlace() {
    TfrmVecEdit* drawing = ActiveDrawing();
    QWidget* frame = drawing ? drawing->parentWidget() : nullptr;
    if (!frame)
        return {};
    return {QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()),
            QRect(drawing->mapToGlobal(QPoint(0, 0)), drawing->size())};
}

// Installed on the docks only, and they are made after tools_ is set, so tools_ needs no test
// here. The event is passed on, and the dock still closes itself.
bool TDMainDrawingTools::eventFilter(QObject* watched, QEvent* event) {
    // Only the user's closing sends a close event; showing and hiding by tool do not.
    if (event->type() == QEvent::Close && qobject_cast<QDockWidget*>(watched))
        tools_->RestoreDrawingTool();
    return QObject::eventFilter(watched, event);
}

void TDMainDrawingTools::ShowToolWindow(QWidget* window, bool show) {
    // Once docked, a tool window has its dock as parent, and hiding the window alone would leave
    // an empty dock on the screen. A window without a dock is switched directly.
    if (auto* dock = qobject_cast<QDockWidget*>(window->parentWidget()))
        dock->setVisible(show);
    else
        window->setVisible(show);
}

void TDMainDrawingTools::ConnectCommands() {
    const auto on = [this](std::initializer_list<const char*> names,
                           std::function<void(bool checked)> handler) {
        main_.OnCommands(names, std::move(handler));
    };
    // The tool id is copied into each handler. Tools() is called when the command runs, so
    // registering the commands does not create the tool windows.
    for (const ToolCommand& command : kToolCommands)
        on({command.name}, [this, tool = command.tool](bool) { Tools().StartTool(tool); });
    on({"cmdBSpline"}, [this](bool) { Tools().StartCurveTool(kCurveDrawBSpline); });
    on({"cmdPolyCurve"}, [this](bool) { Tools().StartCurveTool(kCurveDrawPolyCurve); });
    on({"mnuGraphicsText", "cmdVecText"}, [this](bool) { Tools().StartTextTool(false); });
    on({"mnuGraphicsTextPH", "cmdTextPlaceholder"}, [this](bool) { Tools().StartTextTool(true); });
    on({"cmdRotObjActivePt"}, [this](bool) { Tools().StartRotateTool(); });
    on({"mnuGraphicsMakeGroup", "cmdMakeGroup"}, [this](bool) { Tools().GroupSelection(); });
    on({"mnuGraphicsResolveGroup", "cmdResolveGroup"},
       [this](bool) { Tools().UngroupSelection(); });
    on({"mnuGraphicsProps"}, [this](bool) { Tools().ShowDrawingProperties(); });
    on({"mnuGraphicsObjProps", "cmdVecObjProps"}, [this](bool) { Tools().ShowObjectProperties(); });
    // Checkable items: the check mark has already turned when the handler runs.
    on({"mnuGraphicsLockObj", "cmdLockObject"},
       [this](bool checked) { Tools().SetObjectsLocked(checked); });
    on({"mnuGraphicsFrameSelect", "cmdFrameSelect"},
       [this](bool checked) { Tools().SetFrameSelection(checked); });
    on({"mnuViewShowGrid", "cmdShowGrid"},
       [this](bool checked) { Tools().SetDrawingGridVisible(checked); });
    on({"mnuViewUseGrid", "cmdUseGrid"},
       [this](bool checked) { Tools().SetDrawingGridSnap(checked); });
    on({"mnuHelpStart"}, [this](bool) {
        // Has to be read before Open(), which makes a page current. For a page that is already
        // open the handler stops after Open(), so the page is not registered and connected a
        // second time.
        const bool fresh = !startPages_.Current();
        TfrmStart* page = startPages_.Open();
        if (!fresh)
            return;
        main_.SetStartPage(page, [this] { startPages_.UpdateLanguage(); });
        // Clears the main window's pointer when the page is destroyed, so that it does not dangle.
        // With main_ as the context object, the connection also ends if the main window goes
        // first.
        QObject::connect(page, &QObject::destroyed, &main_,
                         [this] { main_.SetStartPage(nullptr, nullptr); });
    });
}

// Null both when no child window is active and when the active one is not a drawing; callers have
// to handle it.
TfrmVecEdit* TDMainDrawingTools::ActiveDrawing() {
    return dynamic_cast<TfrmVecEdit*>(main_.ActiveChild());
}

std::vector<TfrmVecEdit*> TDMainDrawingTools::DrawingWindows() {
    std::vector<TfrmVecEdit*> windows;
    if (QMdiArea* area = main_.MdiClient())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* drawing = dynamic_cast<TfrmVecEdit*>(sub->widget()))
                windows.push_back(drawing);
    return windows;
}

void TDMainDrawingTools::RequestUiUpdate(int flag) {
    main_.RequestUiUpdate(flag);
}

const UnitContext* TDMainDrawingTools::Units() {
    return main_.Units();
}

bool TDMainDrawingTools::IsDevelopmentMode() {
    return main_.IsDevelopmentMode();
}

// The rectangle itself is ignored; the call only asks for the panels to be refreshed.
void TDMainDrawingTools::ShowObjectRectangle(const RECT&) {
    // The status panels show the active window's object rectangle, which group 13 reads.
    main_.RequestUiUpdate(13);
}

void TDMainDrawingTools::SelectedToolChanged(int16_t tool) {
    main_.SetDefaultDrawingTool(tool);
}

// Null until the first use of Tools(), so a caller that goes through the tool forms must accept a
// form without a widget. Afterwards the text window stands for all the tool windows.
QWidget* TDMainDrawingTools::GetForm() {
    return tools_ ? tools_->tlwVecText : nullptr;
}
