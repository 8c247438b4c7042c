// The explorer's drags: a folder of the project tree or a file of a list dragged onto a folder
// node moves there; a dragged stencil is offered to editor windows.

#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_documents.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "foundation/system/last_error_stack.h"
#include "foundation/ui/message_box.h"
#include "platform/text/code_page.h"

#include <QMimeData>

QMimeData* TDExplorer::StartTreeDrag() {
    // Both drag starts reset the state first, so a start that is refused below leaves valid false
    // and no drop can act on an earlier drag.
    drag_ = DragState();
    QTreeWidgetItem* node = trePrj->currentItem();
    if (!node || !ExplorerFolderExists(GetNodePath(node)))
        return nullptr;
    drag_.valid = true;
    drag_.source = trePrj;
    auto* data = new QMimeData;
    // The empty payload only marks the drag as the explorer's; what is dragged is kept in drag_,
    // whose path stays empty for a folder.
    data->setData(kExplorerDragFormat, QByteArray());
    return data;
}

QMimeData* TDExplorer::StartListDrag(Side side) {
    drag_ = DragState();
    QTreeWidgetItem* node = TreeOf(side)->currentItem();
    QListWidgetItem* item = ListOf(side)->currentItem();
    if (!node || !item || !ExplorerFolderExists(GetNodePath(node)))
        return nullptr;
    // The list holds the files of the tree's selected folder, so folder path and item text
    // together give the file. It may have vanished since the list was filled, hence the check that
    // follows.
    const std::string path = JoinExplorerPath(GetNodePath(node), item->text().toStdString());
    if (!ExplorerEntryExists(path))
        return nullptr;
    drag_.valid = true;
    drag_.path = path;
    drag_.source = ListOf(side);
    auto* data = new QMimeData;
    data->setData(kExplorerDragFormat, QByteArray::fromStdString(path));
    return data;
}

// The answer comes from drag_, not from the bytes in the mime data; the data only has to carry the
// explorer's format.
std::string TDExplorer::DraggedFile(const QMimeData* data) const {
    if (!data || !data->hasFormat(kExplorerDragFormat) || !drag_.valid)
        return std::string();
    return drag_.path;
}

bool TDExplorer::IsStencilDrag(const QMimeData* data) const {
    const std::string path = DraggedFile(data);
    return !path.empty() && ExplorerDocumentKind(path) == 2;
}

// The project tree takes its own folders and the files of its own list, while the other tree takes
// only files of the library list. Nothing is therefore dragged between project and library, and
// library folders do not move.
bool TDExplorer::AcceptsDrag(const QObject* tree, const QMimeData* data) const {
    if (!data || !data->hasFormat(kExplorerDragFormat) || !drag_.valid)
        return false;
    if (tree == trePrj)
        return drag_.source == trePrj || drag_.source == lstPrjFiles;
    return drag_.source == lstLibFiles;
}

void TDExplorer::TreeDrop(QTreeWidget* tree, QTreeWidgetItem* target, const QMimeData* data) {
    if (!AcceptsDrag(tree, data) || !target)
        return;
    // The drop finds its source through the tree's current item, so the selection must still be
    // the folder the drag started from.
    QTreeWidgetItem* selected = tree->currentItem();
    if (!selected)
        return;
    const std::string targetPath = GetNodePath(target);
    if (drag_.source == trePrj) {
        // Moving the selected folder: never onto itself or below itself.
        if (IsSameOrAncestorNode(selected, target))
            return;
        const std::string oldPath = GetNodePath(selected);
        const std::string newPath = JoinExplorerPath(targetPath, selected->text(0).toStdString());
        // Dropping a folder onto its present parent ends here: "/w/A/B" dropped on "/w/A" gives
        // "/w/A/B" again.
        if (newPath == oldPath)
            return;
        if (ShowUiMessage("IDS_DocPrjVeschiebenJaNein", MB_YESNO | MB_ICONQUESTION,
                          platform::Utf8ToWide(selected->text(0).toStdString()),
                          platform::Utf8ToWide(targetPath)) != IDYES)
            return;
        if (!MoveExplorerEntry(oldPath, newPath)) {
            ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The target survives this delete, because the ancestor test above has ruled out targets
        // below the moved node.
        delete selected;
        RefreshProjectFiles();
        tree->setCurrentItem(target);
        // trePrjChange skips the fill while the tree reports a drag, so the target is filled
        // explicitly; this adds the moved folder as its child node.
        RefreshProjectFiles();
        return;
    }
    // Moving the selected file of the tree's list.
    const QListWidget* list = drag_.source == lstLibFiles ? lstLibFiles : lstPrjFiles;
    if (!list->currentItem())
        return;
    const std::string name = list->currentItem()->text().toStdString();
    const std::string oldPath = JoinExplorerPath(GetNodePath(selected), name);
    const std::string newPath = JoinExplorerPath(targetPath, name);
    // The file was dropped onto the folder that already holds it.
    if (oldPath == newPath)
        return;
    if (ShowUiMessage("IDS_DocPrjVeschiebenJaNein", MB_YESNO | MB_ICONQUESTION,
                      platform::Utf8ToWide(name), platform::Utf8ToWide(targetPath)) != IDYES)
        return;
    if (!MoveExplorerEntry(oldPath, newPath)) {
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The source folder is still selected, so refilling its list makes the moved file disappear
    // from it.
    if (tree == trePrj)
        RefreshProjectFiles();
    else
        RefreshLibraryFiles();
}
