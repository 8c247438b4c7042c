// The explorer's folder trees: filling a folder node and its file list from the file system,
// renaming a folder or changing a root by editing its node, and the folder commands.

#include "mainwin/explorer/explorer.h"

#include "mainwin/explorer/explorer_items.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_folder.h"
#include "foundation/program/document_extensions.h"
#include "foundation/program/language_table.h"
#include "foundation/system/last_error_stack.h"
#include "foundation/ui/message_box.h"
#include "platform/files/safe_file_writer.h"
#include "platform/input/system_beep.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// --- Filling

void TDExplorer::FillFileList(QTreeWidgetItem* node, QListWidget* list) {
    if (!node || !list)
        return;
    const std::string path = GetNodePath(node);
    // While this flag is set, the change and edit handlers ignore what the fill does to tree and
    // list. Every way out of the method must clear it, or later user edits and selections would be
    // ignored.
    filling_ = true;
    // A root is exempt: it may be a link, and it keeps its own image when its folder is missing.
    // Such a root fails at the directory iterator below and loses its child nodes there.
    if (!IsRoot(node) && !IsExplorerFolderNoFollow(path)) {
        list->clear();
        SetExplorerNodeImages(node, kImageMissingFolder, kImageMissingFolderSelected);
        DeleteExplorerNodeChildren(node);
        filling_ = false;
        return;
    }
    TDHourGlass hourGlass;
    node->treeWidget()->setUpdatesEnabled(false);
    list->setUpdatesEnabled(false);
    // Only nodes whose folder is gone are removed. The others stay, with their own children, and
    // AddFolderNode skips them when the loop meets their names.
    RemoveMissingFolderNodes(node);
    list->clear();
    std::error_code error;
    // With the error code argument, an unreadable folder does not throw; the loop is skipped and
    // the list stays empty.
    fs::directory_iterator entries(path, error);
    if (error)
        DeleteExplorerNodeChildren(node);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        std::error_code statusError;
        // symlink_status describes the link itself. A link to a folder is thus no directory here,
        // and no regular file through status() below, so it fails both tests and is left out.
        const fs::file_status own = entry.symlink_status(statusError);
        if (fs::is_directory(own)) {
            AddFolderNode(node, QString::fromStdString(name));
            continue;
        }
        // A link to a file lists as the file; a link to a folder is never entered. The files
        // of saves in progress (or killed) are not the user's documents.
        if (!fs::is_regular_file(entry.status(statusError)) || platform::IsSaveTemporaryName(name))
            continue;
        auto* item = new QListWidgetItem();
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        SetExplorerFileName(item, QString::fromStdString(name));
        list->addItem(item);
    }
    node->treeWidget()->setUpdatesEnabled(true);
    list->setUpdatesEnabled(true);
    if (list->count() > 0)
        list->setCurrentRow(0);
    filling_ = false;
}

// Inserts a folder node before the first child whose name is greater by byte order: "B" added to
// "A" and "C" passes "A", stops at "C" and goes in at index 1. A null result means the name was
// already there and nothing was added.
QTreeWidgetItem* TDExplorer::AddFolderNode(QTreeWidgetItem* node, const QString& name) {
    // Names compare exactly: "Sub" and "sub" are two folders.
    int at = 0;
    for (; at < node->childCount(); ++at) {
        const QString existing = node->child(at)->text(0);
        if (existing == name)
            return nullptr;
        if (name.toStdString() < existing.toStdString())
            break;
    }
    auto* child = new QTreeWidgetItem();
    child->setFlags(child->flags() | Qt::ItemIsEditable);
    SetExplorerNodeImages(child, kImageFolder, kImageFolderSelected);
    SetExplorerNodeText(child, name);
    node->insertChild(at, child);
    return child;
}

void TDExplorer::RemoveMissingFolderNodes(QTreeWidgetItem* node) {
    // Counting down keeps the indexes still to be visited valid while children are taken out.
    for (int i = node->childCount() - 1; i >= 0; --i)
        if (!IsExplorerFolderNoFollow(GetNodePath(node->child(i))))
            delete node->takeChild(i);
}

// Walks from the other node up to its root, so a node counts as its own ancestor. TreeDrop uses
// this to refuse moving a folder into itself.
bool TDExplorer::IsSameOrAncestorNode(const QTreeWidgetItem* node, const QTreeWidgetItem* other) {
    for (const QTreeWidgetItem* at = other; at; at = at->parent())
        if (at == node)
            return true;
    return false;
}

// A hidden explorer is not refilled, which spares reading the folder after each file operation.
void TDExplorer::RefreshProjectFiles() {
    if (isVisible() && trePrj->currentItem())
        FillFileList(trePrj->currentItem(), lstPrjFiles);
}

void TDExplorer::RefreshLibraryFiles() {
    if (isVisible() && treLib->currentItem())
        FillFileList(treLib->currentItem(), lstLibFiles);
}

void TDExplorer::RefreshExplorer() {
    RefreshProjectFiles();
    RefreshLibraryFiles();
}

// --- Tree events

void TDExplorer::trePrjChange(QTreeWidgetItem* node) {
    if (filling_ || !node)
        return;
    // During a drag the list must keep the source folder's files, because TreeDrop takes the moved
    // file from the list's current item.
    if (!trePrj->Dragging())
        FillFileList(node, lstPrjFiles);
    if (host_.showStatusText)
        host_.showStatusText(QString::fromStdString(GetNodePath(node)));
}

void TDExplorer::treLibChange(QTreeWidgetItem* node) {
    if (filling_ || !node)
        return;
    FillFileList(node, lstLibFiles);
}

// Receives edits of folder nodes and roots alike; a root's text is a path, any other node's text a
// single name, so the two take different ways after the trimming.
void TDExplorer::TreeEdited(QTreeWidgetItem* node) {
    if (filling_ || !node)
        return;
    const QString accepted = node->data(0, kExplorerAcceptedTextRole).toString();
    const QString typed = node->text(0);
    if (typed == accepted)
        return;
    // The node keeps its accepted text until the edit is carried out.
    filling_ = true;
    node->setText(0, accepted);
    filling_ = false;
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || trimmed == accepted)
        return;
    if (IsRoot(node)) {
        // A root takes a text that names an existing folder; any other text is dropped silently.
        // Its edit starts from the whole path, which left as it was changes nothing.
        if (trimmed != node->data(0, kExplorerRootPathRole).toString())
            ChangeRoot(node, trimmed.toStdString());
        return;
    }
    RenameFolderNode(node, trimmed);
}

// Renames on disk first and changes the node only on success. TreeEdited has already put the
// accepted text back, so GetNodePath still yields the old path here.
void TDExplorer::RenameFolderNode(QTreeWidgetItem* node, const QString& name) {
    if (!IsValidFileName(name.toStdString())) {
        platform::MessageBeep(0);
        ShowUiMessageOwner(this, "IDS_PrjNameFalsch", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string oldPath = GetNodePath(node);
    // The parent's path with the new name: "/w/A" renamed to "B" becomes "/w/B". Nodes below need
    // no change, since their paths are built from their parents.
    const std::string newPath = JoinExplorerPath(GetNodePath(node->parent()), name.toStdString());
    if (!MoveExplorerEntry(oldPath, newPath)) {
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    filling_ = true;
    SetExplorerNodeText(node, name);
    filling_ = false;
}

// --- Folder commands

void TDExplorer::popPrjChangeWorkSpaceClick() {
    char buffer[kFolderPathBuffer] = {};
    // Cancelling the dialog leaves the root as it is.
    if (BrowseForFolderDialog(window(), buffer))
        ChangeRoot(prjRoot_, buffer);
}

void TDExplorer::popLibChangeDirClick() {
    QTreeWidgetItem* root = treLib->currentItem();
    // Only the two library roots can be pointed elsewhere; for a folder below them the command
    // does nothing.
    if (!IsLibraryRoot(root))
        return;
    char buffer[kFolderPathBuffer] = {};
    if (BrowseForFolderDialog(window(), buffer))
        ChangeRoot(root, buffer);
}

void TDExplorer::popPrjNewClick() {
    NewFolder(TreeOf(SideOfSender()));
}

// Creates the folder at once under a free default name and then opens the node for editing. The
// user's own name arrives through TreeEdited as an ordinary rename, so an abandoned edit leaves
// the folder with the default name.
void TDExplorer::NewFolder(QTreeWidget* tree) {
    QTreeWidgetItem* node = tree->currentItem();
    if (!node)
        return;
    const std::string folder = GetNodePath(node);
    const std::string name =
        FreeNumberedName(QString::fromStdU16String(GetUiText("IDS_NEWNAME_PROJECT")).toStdString(),
                         [&folder](const std::string& candidate) {
                             return ExplorerEntryExists(JoinExplorerPath(folder, candidate));
                         });
    if (name.empty())
        return;
    std::error_code error;
    if (!fs::create_directory(JoinExplorerPath(folder, name), error)) {
        // create_directory returns false without an error when the folder has appeared since the
        // name was chosen; EEXIST then gives the message a cause.
        SetLastErrorCode(error ? error.value() : EEXIST);
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Keeps TreeEdited from taking the new node's text for something the user typed.
    filling_ = true;
    QTreeWidgetItem* child = AddFolderNode(node, QString::fromStdString(name));
    filling_ = false;
    if (!child)
        return;
    node->setExpanded(true);
    tree->scrollToItem(child);
    // The flag is off again by now, so the change handlers treat this like a selection by the user
    // and fill the list for the new folder.
    tree->setCurrentItem(child);
    tree->editItem(child);
}

void TDExplorer::popPrjRenameClick() {
    QTreeWidget* tree = TreeOf(SideOfSender());
    // TreeEdited completes the command when the edit ends; on a root it changes the root's path
    // instead of renaming a folder.
    if (QTreeWidgetItem* node = tree->currentItem())
        tree->editItem(node);
}

void TDExplorer::popPrjDeleteClick() {
    const Side side = SideOfSender();
    QTreeWidget* tree = TreeOf(side);
    QTreeWidgetItem* node = tree->currentItem();
    if (!node || IsRoot(node))
        return;
    // Only an empty folder is removed; there is no question.
    std::error_code error;
    const std::string path = GetNodePath(node);
    // The first test keeps a link or file that has taken the folder's name from being removed.
    // remove refuses a folder that still has entries, and the user sees the system's error.
    if (!IsExplorerFolderNoFollow(path) || !fs::remove(path, error)) {
        SetLastErrorCode(error ? error.value() : ENOENT);
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Deleting a tree item also takes it out of its parent, so no separate removal is needed.
    delete node;
}

void TDExplorer::popPrjRefreshClick() {
    const Side side = SideOfSender();
    QTreeWidget* tree = TreeOf(side);
    // Fills the list without the visibility test of RefreshProjectFiles and RefreshLibraryFiles.
    if (tree->currentItem())
        FillFileList(tree->currentItem(), ListOf(side));
}
