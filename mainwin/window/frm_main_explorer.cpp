// The explorer in the main window's left dock: what it asks of the window, the project menu's
// items it runs, and the stencils it drops onto marking and strip windows.

#include "mainwin/window/frm_main.h"
#include "mainwin/window/program_services.h"

#include "editors/markings/marking_editor.h"
#include "mainwin/explorer/editor_drop_target.h"
#include "mainwin/explorer/explorer.h"
#include "view/ui/graphic_edit.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

TDExplorerHost TfrmMain::ExplorerHost() {
    TDExplorerHost host;
    host.openDocument = [this](const std::string& path) { OpenDocument(path); };
    host.activeWindowKind = [this] {
        QWidget* child = ActiveChild();
        if (!child)
            return TDExplorerWindowKind::None;
        if (dynamic_cast<TfrmBesEdit*>(child))
            return TDExplorerWindowKind::Marking;
        if (dynamic_cast<TfrmStripEdit*>(child))
            return TDExplorerWindowKind::Strip;
        return TDExplorerWindowKind::Other;
    };
    host.showStatusText = [this](const QString& text) { StatusPanel(0)->setText(text); };
    host.showExplorer = [this] {
        explorerDock_->show();
        Command("mnuViewExplorer")->setChecked(true);
    };
    host.rootsChanged = [this](const std::string& project, const std::string& systemLibrary,
                               const std::string& userLibrary) {
        workFolder_ = project;
        sysLibFolder_ = systemLibrary;
        usrLibFolder_ = userLibrary;
    };
    host.help = [this](int context) { services_->ShowHelp(context); };
    return host;
}

void TfrmMain::ConnectExplorer() {
    explorer_->AttachProjectMenu(
        {Menu("mnuPrj"), Command("mnuPrjNew"), Command("mnuPrjRename"), Command("mnuPrjDelete"),
         Command("mnuPrjSearch"), Command("mnuPrjFilesCopy"), Command("mnuPrjFilesPaste"),
         Command("mnuPrjFilesDelete"), Command("mnuPrjFilesRename"), Command("mnuPrjFilesProp")});
    auto reRoot = [this] { explorer_->SetRoots(workFolder_, sysLibFolder_, usrLibFolder_); };
    onWorkFolderChanged = reRoot;
    onLibraryFoldersChanged = reRoot;
}

void TfrmMain::RefreshExplorer() {
    explorer_->RefreshExplorer();
}

void TfrmMain::HookEditorDrops(QWidget* child) {
    auto* marking = dynamic_cast<TfrmBesEdit*>(child);
    auto* strip = dynamic_cast<TfrmStripEdit*>(child);
    if (!marking && !strip)
        return;
    TDEditorWindow* window = marking ? static_cast<TDEditorWindow*>(marking) : strip;
    TDGraphicEdit* surface = window->GetSurface();
    if (!surface)
        return;
    // Drops reach the viewport; its coordinates are the surface's client coordinates.
    new TDEditorDropTarget(surface->viewport(), explorer_,
                           [this, child, marking](const std::string& path, const QPoint& at) {
                               // The stencil goes into the window dropped on, which becomes the
                               // active one; a marking editor takes the drop point as its
                               // current place first.
                               if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
                                   mdiClient_->setActiveSubWindow(sub);
                               if (ActiveChild() != child)
                                   return;
                               if (marking && marking->GetEditor())
                                   marking->GetEditor()->UpdateHitInfo(at.x(), at.y());
                               if (explorer_->Host().insertStencilFile)
                                   explorer_->Host().insertStencilFile(path, kInsertStencilDropped);
                           });
}
