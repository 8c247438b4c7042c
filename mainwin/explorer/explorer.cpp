// The explorer's pages and their wiring, its three roots, and which tree and list a command
// works on. The menus are in explorer_menus.cpp, the folder trees in explorer_folders.cpp, the
// file commands in explorer_files.cpp, the search in explorer_search.cpp and the drags in
// explorer_drags.cpp.

#include "mainwin/explorer/explorer.h"

#include "mainwin/explorer/explorer_items.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "foundation/program/preferences.h"

#include <QMenu>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

TDExplorer::TDExplorer(QWidget* parent, TDExplorerHost host)
    : QTabWidget(parent), host_(std::move(host)) {
    setObjectName("tabExplorer");
    // Builds one page with its views stacked and given equal stretch; a null second view leaves
    // the whole page to the first. The tab title stays empty at this point.
    auto page = [this](const char* name, QWidget* first, QWidget* second) {
        auto* widget = new QWidget(this);
        widget->setObjectName(name);
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(first, 1);
        if (second)
            layout->addWidget(second, 1);
        addTab(widget, QString());
        return widget;
    };
    trePrj = new TDExplorerTree(this);
    trePrj->setObjectName("trePrj");
    lstPrjFiles = new TDExplorerList(this, true);
    lstPrjFiles->setObjectName("lstPrjFiles");
    treLib = new TDExplorerTree(this);
    treLib->setObjectName("treLib");
    lstLibFiles = new TDExplorerList(this, true);
    lstLibFiles->setObjectName("lstLibFiles");
    lstSea = new TDExplorerList(this, false);
    lstSea->setObjectName("lstSea");
    tabPrj = page("tabPrj", trePrj, lstPrjFiles);
    tabLib = page("tabLib", treLib, lstLibFiles);
    tabSea = page("tabSea", lstSea, nullptr);
    // The page exists from the start, but its tab begins hidden.
    setTabVisible(indexOf(tabSea), false);

    connect(trePrj, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { trePrjChange(node); });
    connect(treLib, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { treLibChange(node); });
    // The casts give the list one element type. itemChanged also fires for changes made by code,
    // such as new text or flags, not just for edits by the user.
    for (QTreeWidget* tree : {static_cast<QTreeWidget*>(trePrj), static_cast<QTreeWidget*>(treLib)})
        connect(tree, &QTreeWidget::itemChanged, this,
                [this](QTreeWidgetItem* node, int) { TreeEdited(node); });
    for (QListWidget* list :
         {static_cast<QListWidget*>(lstPrjFiles), static_cast<QListWidget*>(lstLibFiles)})
        connect(list, &QListWidget::itemChanged, this,
                [this](QListWidgetItem* item) { ListEdited(item); });
    for (QListWidget* list :
         {static_cast<QListWidget*>(lstPrjFiles), static_cast<QListWidget*>(lstLibFiles),
          static_cast<QListWidget*>(lstSea)})
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { lstPrjFilesDblClick(item); });

    // Each closure hands the view's drag question back to the explorer and, where both halves
    // share a handler, names the tree or side it comes from.
    trePrj->dragData = [this] { return StartTreeDrag(); };
    lstPrjFiles->dragData = [this] { return StartListDrag(Side::Project); };
    lstLibFiles->dragData = [this] { return StartListDrag(Side::Library); };
    trePrj->acceptDrag = [this](const QMimeData* data) { return AcceptsDrag(trePrj, data); };
    treLib->acceptDrag = [this](const QMimeData* data) { return AcceptsDrag(treLib, data); };
    trePrj->drop = [this](QTreeWidgetItem* target, const QMimeData* data) {
        TreeDrop(trePrj, target, data);
    };
    treLib->drop = [this](QTreeWidgetItem* target, const QMimeData* data) {
        TreeDrop(treLib, target, data);
    };
    // A folder is never dragged out of the library tree.
    treLib->dragData = [] { return nullptr; };

    BuildMenus();
    ApplyLanguage();
}

TDExplorer::~TDExplorer() = default;

// --- Roots

bool TDExplorer::IsRoot(const QTreeWidgetItem* node) const {
    return node && !node->parent();
}

bool TDExplorer::IsLibraryRoot(const QTreeWidgetItem* node) const {
    return node && (node == sysLibRoot_ || node == usrLibRoot_);
}

// Creating the item with the tree as parent appends it at the top level and gives the tree
// ownership, so the order of the calls is the order shown.
QTreeWidgetItem* TDExplorer::MakeRoot(QTreeWidget* tree, const std::string& path, int image) {
    auto* root = new QTreeWidgetItem(tree);
    root->setFlags(root->flags() | Qt::ItemIsEditable);
    SetExplorerNodeImages(root, image, image);
    SetExplorerRootPath(root, path);
    return root;
}

void TDExplorer::SetRoots(const std::string& project, const std::string& systemLibrary,
                          const std::string& userLibrary) {
    // Clearing and building the roots can emit item signals that are already wired to handlers;
    // filling_ marks them as the explorer's own changes. The clear also deletes the old root
    // items, so all three pointers are replaced before the flag drops.
    filling_ = true;
    trePrj->clear();
    treLib->clear();
    prjRoot_ = MakeRoot(trePrj, project, kImageProjectRoot);
    sysLibRoot_ = MakeRoot(treLib, systemLibrary, kImageSystemLibraryRoot);
    usrLibRoot_ = MakeRoot(treLib, userLibrary, kImageUserLibraryRoot);
    filling_ = false;
    // Selected after the flag is down, so trePrjChange and treLibChange see this as an ordinary
    // selection.
    trePrj->setCurrentItem(prjRoot_);
    treLib->setCurrentItem(sysLibRoot_);
    prjRoot_->setExpanded(true);
    sysLibRoot_->setExpanded(true);
    usrLibRoot_->setExpanded(true);
}

// Walks up to the root and joins the labels on the way back: a node b under a, under a root at
// /work, gives /work, then /work/a, then /work/a/b. The root contributes its stored path instead
// of its label; null gives an empty path.
std::string TDExplorer::GetNodePath(const QTreeWidgetItem* node) const {
    if (!node)
        return std::string();
    if (!node->parent())
        return ExplorerRootPath(node->data(0, kExplorerRootPathRole).toString().toStdString());
    return JoinExplorerPath(GetNodePath(node->parent()), node->text(0).toStdString());
}

void TDExplorer::SetRootPath(QTreeWidgetItem* root, const std::string& path) {
    filling_ = true;
    SetExplorerRootPath(root, path);
    // The children belong to the old folder, so they go with its path.
    DeleteExplorerNodeChildren(root);
    filling_ = false;
}

bool TDExplorer::ChangeRoot(QTreeWidgetItem* root, const std::string& path) {
    std::error_code error;
    // The error_code overload makes an unreadable path count as no directory instead of throwing.
    // Nothing has changed yet when this returns false.
    if (path.empty() || !fs::is_directory(path, error))
        return false;
    SetRootPath(root, path);
    QTreeWidget* tree = root->treeWidget();
    QListWidget* list = tree == trePrj ? static_cast<QListWidget*>(lstPrjFiles) : lstLibFiles;
    // Selecting an item that is already current emits no currentItemChanged, so the list is filled
    // directly in that case; otherwise the selection change runs the tree's handler.
    if (tree->currentItem() == root)
        FillFileList(root, list);
    else
        tree->setCurrentItem(root);
    root->setExpanded(true);
    // Any root other than the first two is stored as the user library, so callers must pass one of
    // the three.
    if (root == prjRoot_)
        WritePrefWorkDir(path);
    else if (root == sysLibRoot_)
        WritePrefSysTemplateDir(path);
    else
        WritePrefUsrTemplateDir(path);
    // Called last, once the tree and the preference hold the new path; all three roots are passed,
    // whichever one changed.
    if (host_.rootsChanged)
        host_.rootsChanged(GetNodePath(prjRoot_), GetNodePath(sysLibRoot_),
                           GetNodePath(usrLibRoot_));
    return true;
}

// --- Which tree and list a command works on

QTreeWidget* TDExplorer::TreeOf(Side side) const {
    // Anything but Library gives the project tree, Search included; SelectedFilePath deals with
    // the search side before it comes here.
    return side == Side::Library ? static_cast<QTreeWidget*>(treLib) : trePrj;
}

QListWidget* TDExplorer::ListOf(Side side) const {
    switch (side) {
    case Side::Project:
        return lstPrjFiles;
    case Side::Library:
        return lstLibFiles;
    default:
        return lstSea;
    }
}

TDExplorer::Side TDExplorer::SideOfSender() const {
    // The menu is found as the parent of the clicked action. With no action, or a menu not named
    // here, the project side is taken.
    const QObject* menu = clicked_ ? clicked_->parent() : nullptr;
    if (menu == popLib || menu == popLibFiles)
        return Side::Library;
    if (menu == popSea)
        return Side::Search;
    return Side::Project;
}

// Outside the search, a path needs both a current list item and a current folder in the tree; if
// either is lacking the result is empty.
std::string TDExplorer::SelectedFilePath(Side side) const {
    QListWidget* list = ListOf(side);
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return std::string();
    // Search hits are joined to search_.where, and no tree is consulted.
    if (side == Side::Search)
        return JoinExplorerPath(search_.where.toStdString(), item->text().toStdString());
    QTreeWidgetItem* node = TreeOf(side)->currentItem();
    if (!node)
        return std::string();
    return JoinExplorerPath(GetNodePath(node), item->text().toStdString());
}
