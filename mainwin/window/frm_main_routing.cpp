// The routing of the Edit, View, Extras, Window and Help menus and of the main tool bar: each
// command finds the active child window, tests its kind and calls the window or its editor; a
// command that does not apply to the active window does nothing.

#include "mainwin/window/frm_main.h"

#include "dialogs/forms/dlg_about.h"
#include "editors/markings/marking_editor.h"
#include "editors/strips/strip_editor.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/shell_open.h"
#include "mainwin/window/frm_main_drawing.h"
#include "mainwin/window/support_address.h"
#include "view/ui/vector_view_widget.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <filesystem>

namespace {

enum : int { kCut = 0, kCopy = 1, kPaste = 2 };

} // namespace

void TfrmMain::ConnectCommands() {
    auto on = [this](std::initializer_list<const char*> names, std::function<void()> handler) {
        OnCommands(names, [handler](bool) { handler(); });
    };
    on({"mnuEditUndo", "cmdUndo"}, [this] { RouteUndo(false); });
    on({"mnuEditRedo", "cmdRedo"}, [this] { RouteUndo(true); });
    on({"mnuEditModeSelect", "cmdSelect"}, [this] { SetEditMode(0); });
    on({"mnuEditModeZoom", "cmdZoom"}, [this] { SetEditMode(1); });
    on({"mnuEditModeEdit", "cmdEdit"}, [this] { SetEditMode(2); });
    on({"mnuEditCut", "cmdCut"}, [this] { RouteCutCopyPaste(kCut); });
    on({"mnuEditCopy", "cmdCopy"}, [this] { RouteCutCopyPaste(kCopy); });
    on({"mnuEditPaste", "cmdPaste"}, [this] { RouteCutCopyPaste(kPaste); });
    on({"mnuEditDelete", "cmdDelete"}, [this] { RouteDelete(); });
    on({"mnuEditSelectAll"}, [this] { RouteSelectAll(); });
    const char* alignments[][2] = {
        {"mnuEditAlignLeft", "cmdAlignLeft"},     {"mnuEditAlignCenter", "cmdAlignCenter"},
        {"mnuEditAlignRight", "cmdAlignRight"},   {"mnuEditAlignTop", "cmdAlignTop"},
        {"mnuEditAlignMiddle", "cmdAlignMiddle"}, {"mnuEditAlignBottom", "cmdAlignBottom"}};
    for (int i = 0; i < 6; ++i)
        on({alignments[i][0], alignments[i][1]}, [this, i] { RouteAlign(i < 3, i % 3 + 1); });
    on({"mnuEditRotation"}, [this] { RouteRotate(false); });
    on({"cmdRotate"}, [this] { RouteRotate(true); });
    on({"mnuEditFont", "cmdFont"}, [this] { RouteFont(); });
    on({"cmdStretch"}, [this] { RouteStretch(100); });
    on({"cmdSqueeze"}, [this] { RouteStretch(-100); });
    on({"mnuViewExplorer"}, [this] { explorerDock_->setVisible(!explorerDock_->isVisible()); });
    on({"mnuViewStatusBar"}, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    on({"mnuViewToolBar"}, [this] {
        toolBarsVisible_ = !toolBarsVisible_;
        RequestUiUpdate(22);
    });
    on({"mnuViewShowGrid", "mnuViewUseGrid"}, [this] { RequestUiUpdate(31); });
    on({"mnuViewFit", "cmdFitInView"}, [this] { RouteFitToWindow(); });
    on({"mnuFilePrint", "cmdPrint"}, [this] { RoutePrint(); });
    on({"mnuFileExit"}, [this] { close(); });
    on({"mnuExtraOption"}, [this] { ShowOptionsDialog(); });
    on({"mnuWndCascade"}, [this] { mdiClient_->cascadeSubWindows(); });
    on({"mnuWndTileH"}, [this] { TileChildren(true); });
    on({"mnuWndTileV"}, [this] { TileChildren(false); });
    on({"mnuWndArrangeIcons"}, [this] { mdiClient_->tileSubWindows(); });
    on({"mnuWndMinAll"}, [this] { MinimizeAllChildren(); });
    on({"mnuWndCloseAll"}, [this] { CloseAllChildren(); });
    on({"mnuAbout"}, [this] { ShowAbout(); });
    on({"mnuHelpContent"}, [this] { OpenManual(); });
    on({"mnuHelpSupport"}, [this] { OpenSupportAddress(); });
    ConnectWindowCommands();
    connect(Menu("mnuView"), &QMenu::aboutToShow, this, [this] { ViewMenuShown(); });
    connect(mdiClient_, &QMdiArea::subWindowActivated, this, [this] { RequestContextUiUpdates(); });
    // Paste follows the clipboard, whoever changed it: a window's own command or another program.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { RequestUiUpdate(10); });
}

void TfrmMain::RouteUndo(bool redo) {
    QWidget* child = ActiveChild();
    if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        redo ? drawing->GetEditor()->Redo() : drawing->GetEditor()->Undo();
    else if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        redo ? marking->GetEditor()->Redo() : marking->GetEditor()->Undo();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        redo ? strip->GetEditor()->Redo() : strip->GetEditor()->Undo();
}

void TfrmMain::RouteCutCopyPaste(int which) {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child)) {
        which == kCut ? marking->Cut() : which == kCopy ? marking->Copy() : marking->Paste();
    } else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child)) {
        // The window pastes what the clipboard offers (texts, pictures, its own content).
        if (which == kPaste)
            strip->Paste();
        else
            which == kCut ? strip->GetEditor()->Cut() : strip->GetEditor()->Copy();
    } else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child)) {
        which == kCut ? drawing->Cut() : which == kCopy ? drawing->Copy() : drawing->Paste();
    }
    // What the clipboard holds now decides whether Paste is possible.
    if (which != kPaste)
        RequestUiUpdate(10);
}

void TfrmMain::RouteDelete() {
    QWidget* child = ActiveChild();
    if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        drawing->GetEditor()->DeleteSelection();
    else if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        marking->DeleteSelection();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        strip->GetEditor()->DeleteSelection();
    else if (auto* stencil = dynamic_cast<TfrmSchEdit*>(child))
        stencil->DeleteSelection();
    else if (auto* frame = dynamic_cast<TfrmUniEdit*>(child))
        frame->DeleteSpace();
}

void TfrmMain::RouteSelectAll() {
    QWidget* child = ActiveChild();
    if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        drawing->GetEditor()->SelectAll();
    else if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        marking->SelectAll();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        strip->GetEditor()->SelectAll(TDPtlStripEditor::kMark);
    else if (auto* stencil = dynamic_cast<TfrmSchEdit*>(child))
        stencil->SelectAll();
}

void TfrmMain::RouteAlign(bool horizontal, int value) {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child)) {
        horizontal ? marking->GetEditor()->SetSelectionHorizontalAlign(value)
                   : marking->GetEditor()->SetSelectionVerticalAlign(value);
    } else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child)) {
        horizontal ? strip->GetEditor()->SetSelectionHorizontalAlign(value)
                   : strip->GetEditor()->SetSelectionVerticalAlign(value);
    } else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child)) {
        // The drawing counts its alignments from 0.
        horizontal ? drawing->GetEditor()->AlignSelectionHorizontal(value - 1)
                   : drawing->GetEditor()->AlignSelectionVertical(value - 1);
    }
}

void TfrmMain::RouteRotate(bool fromToolBar) {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        marking->RotateSelection();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        strip->GetEditor()->RotateSelection();
    else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child); drawing && fromToolBar)
        drawing->GetEditor()->RotateSelection(-90.0);
    if (fromToolBar) {
        RequestUiUpdate(13);
        RequestUiUpdate(49);
    }
}

void TfrmMain::RouteFont() {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        marking->ChooseFont();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        strip->ChooseFont();
}

void TfrmMain::RouteStretch(int amount) {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        marking->StretchText(amount);
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        strip->GetEditor()->ChangeSelectionTextWidth(amount);
    else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        drawing->GetEditor()->StretchText(amount);
}

void TfrmMain::RouteFitToWindow() {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        marking->ZoomToFit();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        strip->GetEditor()->ZoomToFit();
    else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        drawing->ZoomToFit();
}

void TfrmMain::RoutePrint() {
    ViewStateChanged();
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child)) {
        marking->Print();
    } else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child)) {
        strip->Print();
    } else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child)) {
        // A tool started from the tool windows ends before the drawing is printed.
        drawing->GetEditor()->RestoreSelectedTool();
        drawing->Print();
    }
}

void TfrmMain::SetEditMode(int mode) {
    QWidget* child = ActiveChild();
    if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child)) {
        drawing->GetEditor()->SetOperation(static_cast<int16_t>(mode == 1   ? kToolZoom
                                                                : mode == 2 ? kToolEdit
                                                                            : defaultDrawingTool_));
        // The edit tool's texts go into the text window.
        if (mode == 2)
            drawingTools_->Tools().TakeEditedTextValues();
    } else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child)) {
        strip->GetEditor()->SetEditMode(static_cast<uint8_t>(mode));
    } else if (auto* window = dynamic_cast<TDEditorWindow*>(child)) {
        window->SetEditMode(static_cast<uint8_t>(mode));
    }
}

void TfrmMain::ViewMenuShown() {
    Command("mnuViewToolBar")->setChecked(tlbMain_->isVisible());
    Command("mnuViewExplorer")->setChecked(explorerDock_->isVisible());
    Command("mnuViewStatusBar")->setChecked(statusBar()->isVisible());
}

// Side by side: one column a child, the full height; one above another: one row a child.
void TfrmMain::TileChildren(bool sideBySide) {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : mdiClient_->subWindowList())
        if (!sub->isMinimized() && sub->isVisible())
            shown.append(sub);
    if (shown.isEmpty())
        return;
    const QRect area = mdiClient_->viewport()->rect();
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = shown[i];
        if (sub->isMaximized())
            sub->showNormal();
        if (sideBySide) {
            const int left = area.width() * i / count;
            const int right = area.width() * (i + 1) / count;
            sub->setGeometry(left, 0, right - left, area.height());
        } else {
            const int top = area.height() * i / count;
            const int bottom = area.height() * (i + 1) / count;
            sub->setGeometry(0, top, area.width(), bottom - top);
        }
    }
}

void TfrmMain::MinimizeAllChildren() {
    const QList<QMdiSubWindow*> subs = mdiClient_->subWindowList();
    for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub)
        (*sub)->showMinimized();
}

void TfrmMain::CloseAllChildren() {
    for (QMdiSubWindow* sub : mdiClient_->subWindowList())
        sub->close();
}

void TfrmMain::ShowAbout() {
    TdlgAboutBox about(this);
    about.ShowModal();
}

void TfrmMain::OpenManual() {
    std::error_code error;
    if (!manualFile_.empty() && std::filesystem::is_regular_file(manualFile_, error))
        ShellOpen(manualFile_);
    else
        ShowUiMessage("IDS_MAIN_NoManual", MB_OK | MB_ICONINFORMATION);
}

void TfrmMain::OpenSupportAddress() {
    const std::string address = ReadSupportAddress();
    if (IsWebAddress(address))
        ShellOpen(address);
    else
        ShowUiMessage("IDS_MAIN_NoSupportAddress", MB_OK | MB_ICONINFORMATION);
}
