#include "mainwin/explorer/explorer.h"

#include "mainwin/explorer/explorer_icons.h"
#include "mainwin/explorer/explorer_paths.h"
#include "mainwin/explorer/explorer_views.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_folder.h"
#include "foundation/program/document_extensions.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/system/last_error_stack.h"
#include "foundation/ui/message_box.h"
#include "platform/safe_file_writer.h"
#include "platform/system_beep.h"

#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The text the user last saw accepted on an item, to put back when an edit is refused.
constexpr int kAcceptedTextRole = Qt::UserRole + 3;

void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
    node->setData(0, kExplorerImageRole, image);
    node->setData(0, kExplorerSelectedImageRole, selectedImage);
    node->setIcon(0, ExplorerIcon(image));
}

void SetAcceptedText(QTreeWidgetItem* node, const QString& text) {
    node->setText(0, text);
    node->setData(0, kAcceptedTextRole, text);
}

void DeleteChildren(QTreeWidgetItem* node) {
    for (QTreeWidgetItem* child : node->takeChildren())
        delete child;
}

// A folder that exists where the path itself is one (a symbolic link is no folder here).
bool IsFolderNoFollow(const std::string& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

} // namespace

TDExplorer::TDExplorer(QWidget* parent, TDExplorerHost host)
    : QTabWidget(parent), host_(std::move(host)) {
    setObjectName("tabExplorer");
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
    setTabVisible(indexOf(tabSea), false);

    connect(trePrj, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { trePrjChange(node); });
    connect(treLib, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { treLibChange(node); });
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

QAction* TDExplorer::AddItem(QMenu* menu, const char* name, void (TDExplorer::*handler)()) {
    auto* action = menu->addAction(QString());
    action->setObjectName(name);
    Connect(action, handler, false);
    return action;
}

void TDExplorer::Connect(QAction* action, void (TDExplorer::*handler)(), bool projectMenu) {
    connect(action, &QAction::triggered, this, [this, handler, action, projectMenu] {
        // The project menu of the main menu shows the project page before its command runs.
        if (projectMenu)
            ShowProjectPage();
        clicked_ = action;
        (this->*handler)();
        clicked_ = nullptr;
    });
}

void TDExplorer::AttachProjectMenu(const ProjectMenuItems& items) {
    mnuPrj = items.menu;
    const std::pair<QAction**, QAction*> slots[] = {
        {&mnuPrjNew, items.newFolder},           {&mnuPrjRename, items.rename},
        {&mnuPrjDelete, items.remove},           {&mnuPrjSearch, items.search},
        {&mnuPrjFilesCopy, items.copyFile},      {&mnuPrjFilesPaste, items.pasteFile},
        {&mnuPrjFilesDelete, items.deleteFile},  {&mnuPrjFilesRename, items.renameFile},
        {&mnuPrjFilesProp, items.fileProperties}};
    for (const auto& [member, action] : slots)
        *member = action;
    Connect(mnuPrjNew, &TDExplorer::popPrjNewClick, true);
    Connect(mnuPrjRename, &TDExplorer::popPrjRenameClick, true);
    Connect(mnuPrjDelete, &TDExplorer::popPrjDeleteClick, true);
    Connect(mnuPrjSearch, &TDExplorer::popPrjSearchClick, true);
    Connect(mnuPrjFilesCopy, &TDExplorer::popPrjFilesCopyClick, true);
    Connect(mnuPrjFilesPaste, &TDExplorer::popPrjFilesPasteClick, true);
    Connect(mnuPrjFilesDelete, &TDExplorer::popPrjFilesDeleteClick, true);
    Connect(mnuPrjFilesRename, &TDExplorer::popPrjFilesRenameClick, true);
    Connect(mnuPrjFilesProp, &TDExplorer::popPrjFilesPropClick, true);
    connect(mnuPrj, &QMenu::aboutToShow, this, [this] { mnuPrjClick(); });
}

void TDExplorer::BuildMenus() {
    popPrj = new QMenu(this);
    popPrj->setObjectName("popPrj");
    popPrjChangeWorkSpace =
        AddItem(popPrj, "popPrjChangeWorkSpace", &TDExplorer::popPrjChangeWorkSpaceClick);
    popPrjSearch = AddItem(popPrj, "popPrjSearch", &TDExplorer::popPrjSearchClick);
    popPrj->addSeparator();
    popPrjNew = AddItem(popPrj, "popPrjNew", &TDExplorer::popPrjNewClick);
    popPrjRename = AddItem(popPrj, "popPrjRename", &TDExplorer::popPrjRenameClick);
    popPrjDelete = AddItem(popPrj, "popPrjDelete", &TDExplorer::popPrjDeleteClick);
    popPrjPaste = AddItem(popPrj, "popPrjPaste", &TDExplorer::popPrjFilesPasteClick);
    popPrj->addSeparator();
    popPrjRefresh = AddItem(popPrj, "popPrjRefresh", &TDExplorer::popPrjRefreshClick);

    auto filesMenu = [this](const char* name, QAction*& open, QAction*& newDoc,
                            QAction*& insertStencil, const char* insertName, QAction*& rename,
                            QAction*& remove, QAction*& cut, QAction*& copy, QAction*& paste,
                            QAction*& properties, QAction*& search, QAction*& refresh) {
        auto* menu = new QMenu(this);
        const std::string prefix = name;
        menu->setObjectName(name);
        auto named = [&prefix](const char* item) { return prefix + item; };
        open = AddItem(menu, named("Open").c_str(), &TDExplorer::popPrjFilesOpenClick);
        newDoc = AddItem(menu, named("NewDoc").c_str(), &TDExplorer::popPrjFilesNewDocClick);
        insertStencil = AddItem(menu, insertName, &TDExplorer::popPrjFilesInsStencilClick);
        menu->addSeparator();
        rename = AddItem(menu, named("Rename").c_str(), &TDExplorer::popPrjFilesRenameClick);
        remove = AddItem(menu, named("Delete").c_str(), &TDExplorer::popPrjFilesDeleteClick);
        menu->addSeparator();
        cut = AddItem(menu, named("Cut").c_str(), &TDExplorer::popPrjFilesCutClick);
        copy = AddItem(menu, named("Copy").c_str(), &TDExplorer::popPrjFilesCopyClick);
        paste = AddItem(menu, named("Paste").c_str(), &TDExplorer::popPrjFilesPasteClick);
        menu->addSeparator();
        properties = AddItem(menu, named("Prop").c_str(), &TDExplorer::popPrjFilesPropClick);
        search = AddItem(menu, named("Search").c_str(), &TDExplorer::popPrjSearchClick);
        refresh = AddItem(menu, named("Refresh").c_str(), &TDExplorer::popPrjRefreshClick);
        return menu;
    };
    popPrjFiles = filesMenu("popPrjFiles", popPrjFilesOpen, popPrjFilesNewDoc,
                            popPrjFilesInsStencil, "popPrjFilesInsStencil", popPrjFilesRename,
                            popPrjFilesDelete, popPrjFilesCut, popPrjFilesCopy, popPrjFilesPaste,
                            popPrjFilesProp, popPrjFilesSearch, popPrjFilesRefresh);
    popLibFiles = filesMenu("popLibFiles", popLibFilesOpen, popLibFilesNewDoc,
                            popLibFilesInsertStencil, "popLibFilesInsertStencil", popLibFilesRename,
                            popLibFilesDelete, popLibFilesCut, popLibFilesCopy, popLibFilesPaste,
                            popLibFilesProp, popLibFilesSearch, popLibFilesRefresh);

    popLib = new QMenu(this);
    popLib->setObjectName("popLib");
    popLibChangeDir = AddItem(popLib, "popLibChangeDir", &TDExplorer::popLibChangeDirClick);
    popLibSearch = AddItem(popLib, "popLibSearch", &TDExplorer::popPrjSearchClick);
    popLib->addSeparator();
    popLibNew = AddItem(popLib, "popLibNew", &TDExplorer::popPrjNewClick);
    popLibRename = AddItem(popLib, "popLibRename", &TDExplorer::popPrjRenameClick);
    popLibDelete = AddItem(popLib, "popLibDelete", &TDExplorer::popPrjDeleteClick);
    popLibPaste = AddItem(popLib, "popLibPaste", &TDExplorer::popPrjFilesPasteClick);
    popLib->addSeparator();
    popLibRefresh = AddItem(popLib, "popLibRefresh", &TDExplorer::popPrjRefreshClick);

    popSea = new QMenu(this);
    popSea->setObjectName("popSea");
    popSeaOpen = AddItem(popSea, "popSeaOpen", &TDExplorer::popPrjFilesOpenClick);
    popSeaNewDoc = AddItem(popSea, "popSeaNewDoc", &TDExplorer::popPrjFilesNewDocClick);
    popSeaInsStencil = AddItem(popSea, "popSeaInsStencil", &TDExplorer::popPrjFilesInsStencilClick);
    popSea->addSeparator();
    popSeaProp = AddItem(popSea, "popSeaProp", &TDExplorer::popPrjFilesPropClick);
    popSeaSearch = AddItem(popSea, "popSeaSearch", &TDExplorer::popPrjSearchClick);

    for (QAction* refresh : {popPrjRefresh, popPrjFilesRefresh, popLibRefresh, popLibFilesRefresh})
        refresh->setShortcut(QKeySequence(Qt::Key_F5));

    connect(popPrj, &QMenu::aboutToShow, this, [this] { popPrjPopup(); });
    connect(popLib, &QMenu::aboutToShow, this, [this] { popLibPopup(); });
    connect(popPrjFiles, &QMenu::aboutToShow, this, [this] { FilesPopup(lstPrjFiles); });
    connect(popLibFiles, &QMenu::aboutToShow, this, [this] { FilesPopup(lstLibFiles); });
    connect(popSea, &QMenu::aboutToShow, this, [this] { FilesPopup(lstSea); });

    auto popupOn = [this](QAbstractItemView* view, QMenu* menu) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [view, menu](const QPoint& at) { menu->popup(view->viewport()->mapToGlobal(at)); });
    };
    popupOn(trePrj, popPrj);
    popupOn(treLib, popLib);
    popupOn(lstPrjFiles, popPrjFiles);
    popupOn(lstLibFiles, popLibFiles);
    popupOn(lstSea, popSea);
    // F5 refreshes the list of the page shown while the focus is in the explorer, with no menu
    // open; the menu items show the key and take it while their menu is open.
    auto* refresh = new QAction(this);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QAction::triggered, this, [this] {
        if (currentWidget() == tabPrj && trePrj->currentItem())
            FillFileList(trePrj->currentItem(), lstPrjFiles);
        else if (currentWidget() == tabLib && treLib->currentItem())
            FillFileList(treLib->currentItem(), lstLibFiles);
    });
    addAction(refresh);
}

void TDExplorer::ApplyLanguage() {
    setTabText(indexOf(tabPrj), GetUiTextQ("IDS_MAIN_tabPrj"));
    setTabText(indexOf(tabLib), GetUiTextQ("IDS_MAIN_tabLib"));
    setTabText(indexOf(tabSea), GetUiTextQ("IDS_MAIN_tabSea"));
    struct Caption {
        QAction* item;
        const char* key;
    };
    const Caption captions[] = {
        {popPrjChangeWorkSpace, "IDS_MAIN_popChangeWorkSpace"},
        {popLibChangeDir, "IDS_MAIN_popChangeLibDir"},
        {popPrjSearch, "IDS_MAIN_popSearch"},
        {popPrjFilesSearch, "IDS_MAIN_popSearch"},
        {popLibSearch, "IDS_MAIN_popSearch"},
        {popLibFilesSearch, "IDS_MAIN_popSearch"},
        {popSeaSearch, "IDS_MAIN_popNewSearch"},
        {popPrjNew, "IDS_MAIN_popNew"},
        {popLibNew, "IDS_MAIN_popNew"},
        {popPrjRename, "IDS_MAIN_popRename"},
        {popLibRename, "IDS_MAIN_popRename"},
        {popPrjFilesRename, "IDS_MAIN_popRename"},
        {popLibFilesRename, "IDS_MAIN_popRename"},
        {popPrjDelete, "IDS_MAIN_popDelete"},
        {popLibDelete, "IDS_MAIN_popDelete"},
        {popPrjFilesDelete, "IDS_MAIN_popDelete"},
        {popLibFilesDelete, "IDS_MAIN_popDelete"},
        {popPrjPaste, "IDS_MAIN_popPaste"},
        {popLibPaste, "IDS_MAIN_popPaste"},
        {popPrjFilesPaste, "IDS_MAIN_popPaste"},
        {popLibFilesPaste, "IDS_MAIN_popPaste"},
        {popPrjRefresh, "IDS_MAIN_popRefresh"},
        {popLibRefresh, "IDS_MAIN_popRefresh"},
        {popPrjFilesRefresh, "IDS_MAIN_popRefresh"},
        {popLibFilesRefresh, "IDS_MAIN_popRefresh"},
        {popPrjFilesOpen, "IDS_MAIN_popOpen"},
        {popLibFilesOpen, "IDS_MAIN_popOpen"},
        {popSeaOpen, "IDS_MAIN_popOpen"},
        {popPrjFilesNewDoc, "IDS_MAIN_popNewDoc"},
        {popLibFilesNewDoc, "IDS_MAIN_popNewDoc"},
        {popSeaNewDoc, "IDS_MAIN_popNewDoc"},
        {popPrjFilesInsStencil, "IDS_MAIN_popInsertStencil"},
        {popLibFilesInsertStencil, "IDS_MAIN_popInsertStencil"},
        {popSeaInsStencil, "IDS_MAIN_popInsertStencil"},
        {popPrjFilesCut, "IDS_MAIN_popCut"},
        {popLibFilesCut, "IDS_MAIN_popCut"},
        {popPrjFilesCopy, "IDS_MAIN_popCopy"},
        {popLibFilesCopy, "IDS_MAIN_popCopy"},
        {popPrjFilesProp, "IDS_MAIN_popProp"},
        {popLibFilesProp, "IDS_MAIN_popProp"},
        {popSeaProp, "IDS_MAIN_popProp"},
    };
    for (const Caption& caption : captions)
        caption.item->setText(GetUiTextQ(caption.key));
}

// --- Roots

bool TDExplorer::IsRoot(const QTreeWidgetItem* node) const {
    return node && !node->parent();
}

bool TDExplorer::IsLibraryRoot(const QTreeWidgetItem* node) const {
    return node && (node == sysLibRoot_ || node == usrLibRoot_);
}

QTreeWidgetItem* TDExplorer::MakeRoot(QTreeWidget* tree, const std::string& path, int image) {
    auto* root = new QTreeWidgetItem(tree);
    root->setFlags(root->flags() | Qt::ItemIsEditable);
    SetNodeImages(root, image, image);
    SetAcceptedText(root, QString::fromStdString(path));
    return root;
}

void TDExplorer::SetRoots(const std::string& project, const std::string& systemLibrary,
                          const std::string& userLibrary) {
    filling_ = true;
    trePrj->clear();
    treLib->clear();
    prjRoot_ = MakeRoot(trePrj, project, kImageProjectRoot);
    sysLibRoot_ = MakeRoot(treLib, systemLibrary, kImageSystemLibraryRoot);
    usrLibRoot_ = MakeRoot(treLib, userLibrary, kImageUserLibraryRoot);
    filling_ = false;
    trePrj->setCurrentItem(prjRoot_);
    treLib->setCurrentItem(sysLibRoot_);
    prjRoot_->setExpanded(true);
    sysLibRoot_->setExpanded(true);
    usrLibRoot_->setExpanded(true);
}

std::string TDExplorer::GetNodePath(const QTreeWidgetItem* node) const {
    if (!node)
        return std::string();
    if (!node->parent())
        return ExplorerRootPath(node->text(0).toStdString());
    return JoinExplorerPath(GetNodePath(node->parent()), node->text(0).toStdString());
}

void TDExplorer::SetRootPath(QTreeWidgetItem* root, const std::string& path) {
    filling_ = true;
    SetAcceptedText(root, QString::fromStdString(path));
    DeleteChildren(root);
    filling_ = false;
}

bool TDExplorer::ChangeRoot(QTreeWidgetItem* root, const std::string& path) {
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error))
        return false;
    SetRootPath(root, path);
    QTreeWidget* tree = root->treeWidget();
    QListWidget* list = tree == trePrj ? static_cast<QListWidget*>(lstPrjFiles) : lstLibFiles;
    if (tree->currentItem() == root)
        FillFileList(root, list);
    else
        tree->setCurrentItem(root);
    root->setExpanded(true);
    if (root == prjRoot_)
        WritePrefWorkDir(path);
    else if (root == sysLibRoot_)
        WritePrefSysTemplateDir(path);
    else
        WritePrefUsrTemplateDir(path);
    if (host_.rootsChanged)
        host_.rootsChanged(GetNodePath(prjRoot_), GetNodePath(sysLibRoot_),
                           GetNodePath(usrLibRoot_));
    return true;
}

// --- Filling

void TDExplorer::FillFileList(QTreeWidgetItem* node, QListWidget* list) {
    if (!node || !list)
        return;
    const std::string path = GetNodePath(node);
    filling_ = true;
    if (!IsRoot(node) && !IsFolderNoFollow(path)) {
        list->clear();
        SetNodeImages(node, kImageMissingFolder, kImageMissingFolderSelected);
        DeleteChildren(node);
        filling_ = false;
        return;
    }
    TDHourGlass hourGlass;
    node->treeWidget()->setUpdatesEnabled(false);
    list->setUpdatesEnabled(false);
    RemoveMissingFolderNodes(node);
    list->clear();
    std::error_code error;
    fs::directory_iterator entries(path, error);
    if (error)
        DeleteChildren(node);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        std::error_code statusError;
        const fs::file_status own = entry.symlink_status(statusError);
        if (fs::is_directory(own)) {
            AddFolderNode(node, QString::fromStdString(name));
            continue;
        }
        // A link to a file lists as the file; a link to a folder is never entered. The files
        // of saves in progress (or killed) are not the user's documents.
        if (!fs::is_regular_file(entry.status(statusError)) || platform::IsSaveTemporaryName(name))
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(name));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        const int image = GetExplorerImageIndex(fs::path(name).extension().string());
        item->setData(kExplorerImageRole, image);
        item->setData(kAcceptedTextRole, item->text());
        item->setIcon(ExplorerIcon(image));
        list->addItem(item);
    }
    node->treeWidget()->setUpdatesEnabled(true);
    list->setUpdatesEnabled(true);
    if (list->count() > 0)
        list->setCurrentRow(0);
    filling_ = false;
}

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
    SetNodeImages(child, kImageFolder, kImageFolderSelected);
    SetAcceptedText(child, name);
    node->insertChild(at, child);
    return child;
}

void TDExplorer::RemoveMissingFolderNodes(QTreeWidgetItem* node) {
    for (int i = node->childCount() - 1; i >= 0; --i)
        if (!IsFolderNoFollow(GetNodePath(node->child(i))))
            delete node->takeChild(i);
}

bool TDExplorer::IsSameOrAncestorNode(const QTreeWidgetItem* node, const QTreeWidgetItem* other) {
    for (const QTreeWidgetItem* at = other; at; at = at->parent())
        if (at == node)
            return true;
    return false;
}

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

void TDExplorer::TreeEdited(QTreeWidgetItem* node) {
    if (filling_ || !node)
        return;
    const QString accepted = node->data(0, kAcceptedTextRole).toString();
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
        ChangeRoot(node, trimmed.toStdString());
        return;
    }
    RenameFolderNode(node, trimmed);
}

void TDExplorer::RenameFolderNode(QTreeWidgetItem* node, const QString& name) {
    if (!IsValidFileName(name.toStdString())) {
        platform::MessageBeep(0);
        ShowUiMessageOwner(this, "IDS_PrjNameFalsch", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string oldPath = GetNodePath(node);
    const std::string newPath = JoinExplorerPath(GetNodePath(node->parent()), name.toStdString());
    if (!MoveExplorerEntry(oldPath, newPath)) {
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    filling_ = true;
    SetAcceptedText(node, name);
    filling_ = false;
}

// --- Folder commands

QTreeWidget* TDExplorer::TreeOf(Side side) const {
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
    const QObject* menu = clicked_ ? clicked_->parent() : nullptr;
    if (menu == popLib || menu == popLibFiles)
        return Side::Library;
    if (menu == popSea)
        return Side::Search;
    return Side::Project;
}

void TDExplorer::popPrjChangeWorkSpaceClick() {
    char buffer[kFolderPathBuffer] = {};
    if (BrowseForFolderDialog(window(), buffer))
        ChangeRoot(prjRoot_, buffer);
}

void TDExplorer::popLibChangeDirClick() {
    QTreeWidgetItem* root = treLib->currentItem();
    if (!IsLibraryRoot(root))
        return;
    char buffer[kFolderPathBuffer] = {};
    if (BrowseForFolderDialog(window(), buffer))
        ChangeRoot(root, buffer);
}

void TDExplorer::popPrjNewClick() {
    NewFolder(TreeOf(SideOfSender()));
}

void TDExplorer::NewFolder(QTreeWidget* tree) {
    QTreeWidgetItem* node = tree->currentItem();
    if (!node)
        return;
    const std::string folder = GetNodePath(node);
    const std::string name = FreeNumberedName(
        QString::fromStdU16String(GetUiText("IDS_NEWNAME_PROJECT")).toStdString(),
        [&folder](const std::string& candidate) {
            std::error_code error;
            return fs::exists(fs::symlink_status(JoinExplorerPath(folder, candidate), error));
        });
    if (name.empty())
        return;
    std::error_code error;
    if (!fs::create_directory(JoinExplorerPath(folder, name), error)) {
        SetLastErrorCode(error ? error.value() : EEXIST);
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    filling_ = true;
    QTreeWidgetItem* child = AddFolderNode(node, QString::fromStdString(name));
    filling_ = false;
    if (!child)
        return;
    node->setExpanded(true);
    tree->scrollToItem(child);
    tree->setCurrentItem(child);
    tree->editItem(child);
}

void TDExplorer::popPrjRenameClick() {
    QTreeWidget* tree = TreeOf(SideOfSender());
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
    if (!IsFolderNoFollow(path) || !fs::remove(path, error)) {
        SetLastErrorCode(error ? error.value() : ENOENT);
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
        return;
    }
    delete node;
}

void TDExplorer::popPrjRefreshClick() {
    const Side side = SideOfSender();
    QTreeWidget* tree = TreeOf(side);
    if (tree->currentItem())
        FillFileList(tree->currentItem(), ListOf(side));
}

// --- Pop-up menus

void TDExplorer::popPrjPopup() {
    QTreeWidgetItem* node = trePrj->currentItem();
    popPrjChangeWorkSpace->setEnabled(node && node == prjRoot_);
    for (QAction* item : {popPrjSearch, popPrjNew, popPrjRename, popPrjRefresh})
        item->setEnabled(node != nullptr);
    popPrjDelete->setEnabled(node && !IsRoot(node));
    popPrjPaste->setEnabled(node && clipboard_.HoldsFile());
}

void TDExplorer::popLibPopup() {
    QTreeWidgetItem* node = treLib->currentItem();
    popLibChangeDir->setEnabled(IsLibraryRoot(node));
    for (QAction* item : {popLibSearch, popLibNew, popLibRename})
        item->setEnabled(node != nullptr);
    popLibDelete->setEnabled(node && !IsLibraryRoot(node));
    popLibPaste->setEnabled(node && clipboard_.HoldsFile());
    popLibRefresh->setEnabled(true);
}

void TDExplorer::FilesPopup(QListWidget* list) {
    struct Items {
        QAction *open, *newDoc, *insertStencil, *rename, *remove, *cut, *copy, *paste, *prop;
        QMenu* menu;
        QTreeWidget* tree;
    };
    const Items items =
        list == lstPrjFiles ? Items{popPrjFilesOpen,
                                    popPrjFilesNewDoc,
                                    popPrjFilesInsStencil,
                                    popPrjFilesRename,
                                    popPrjFilesDelete,
                                    popPrjFilesCut,
                                    popPrjFilesCopy,
                                    popPrjFilesPaste,
                                    popPrjFilesProp,
                                    popPrjFiles,
                                    trePrj}
        : list == lstLibFiles
            ? Items{popLibFilesOpen,
                    popLibFilesNewDoc,
                    popLibFilesInsertStencil,
                    popLibFilesRename,
                    popLibFilesDelete,
                    popLibFilesCut,
                    popLibFilesCopy,
                    popLibFilesPaste,
                    popLibFilesProp,
                    popLibFiles,
                    treLib}
            : Items{popSeaOpen, popSeaNewDoc, popSeaInsStencil, nullptr, nullptr, nullptr,
                    nullptr,    nullptr,      popSeaProp,       popSea,  nullptr};
    if (items.paste)
        items.paste->setEnabled(clipboard_.HoldsFile());
    QListWidgetItem* item = list->currentItem();
    const bool selected = item && (!items.tree || items.tree->currentItem());
    for (QAction* action : {items.rename, items.remove, items.cut, items.copy})
        if (action)
            action->setEnabled(selected);
    for (QAction* action : {items.open, items.newDoc, items.insertStencil, items.prop})
        action->setEnabled(false);
    if (!selected)
        return;
    items.open->setText(GetUiTextQ("IDS_MAIN_popOpen"));
    items.newDoc->setText(GetUiTextQ("IDS_MAIN_popNewDoc"));
    int image = item->data(kExplorerImageRole).toInt();
    if (image == kImageDrawing && list != lstPrjFiles)
        image = 0;
    switch (image) {
    case kImageMarking:
    case kImageDrawing:
        items.open->setEnabled(true);
        items.prop->setEnabled(true);
        items.menu->setDefaultAction(items.open);
        break;
    case kImageStencil: {
        items.open->setEnabled(true);
        items.open->setText(GetUiTextQ("IDS_MAIN_popOpenStencil"));
        const TDExplorerWindowKind kind =
            host_.activeWindowKind ? host_.activeWindowKind() : TDExplorerWindowKind::None;
        items.insertStencil->setEnabled(kind == TDExplorerWindowKind::Marking ||
                                        kind == TDExplorerWindowKind::Strip);
        items.prop->setEnabled(true);
        items.menu->setDefaultAction(items.insertStencil);
        break;
    }
    case kImageFrame:
        items.open->setEnabled(true);
        items.open->setText(GetUiTextQ("IDS_MAIN_popOpenFrame"));
        items.newDoc->setEnabled(true);
        items.prop->setEnabled(true);
        items.menu->setDefaultAction(items.newDoc);
        break;
    case kImageTemplate:
        items.newDoc->setEnabled(true);
        items.prop->setEnabled(true);
        items.menu->setDefaultAction(items.newDoc);
        break;
    case kImageMacro:
        items.newDoc->setEnabled(true);
        items.newDoc->setText(GetUiTextQ("IDS_MAIN_popRunMacro"));
        items.menu->setDefaultAction(items.newDoc);
        break;
    default:
        break;
    }
}

// --- Project menu of the main menu

void TDExplorer::ShowProjectPage() {
    if (host_.showExplorer)
        host_.showExplorer();
    setCurrentWidget(tabPrj);
}

void TDExplorer::mnuPrjClick() {
    if (!mnuPrj)
        return;
    const bool pageShown = isVisible() && currentWidget() == tabPrj;
    QTreeWidgetItem* node = trePrj->currentItem();
    const bool nodeShown = pageShown && node;
    const bool fileShown = pageShown && lstPrjFiles->currentItem();
    mnuPrjRename->setEnabled(nodeShown);
    mnuPrjSearch->setEnabled(nodeShown);
    mnuPrjDelete->setEnabled(nodeShown && !IsRoot(node));
    for (QAction* item : {mnuPrjFilesCopy, mnuPrjFilesProp, mnuPrjFilesDelete, mnuPrjFilesRename})
        item->setEnabled(fileShown);
    mnuPrjFilesPaste->setEnabled(isVisible() && clipboard_.HoldsFile() && node);
    mnuPrjNew->setEnabled(true);
}

// --- List events

std::string TDExplorer::SelectedFilePath(Side side) const {
    QListWidget* list = ListOf(side);
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return std::string();
    if (side == Side::Search)
        return JoinExplorerPath(search_.where.toStdString(), item->text().toStdString());
    QTreeWidgetItem* node = TreeOf(side)->currentItem();
    if (!node)
        return std::string();
    return JoinExplorerPath(GetNodePath(node), item->text().toStdString());
}

void TDExplorer::lstPrjFilesDblClick(QListWidgetItem* item) {
    if (!item)
        return;
    QListWidget* list = item->listWidget();
    const Side side = list == lstPrjFiles   ? Side::Project
                      : list == lstLibFiles ? Side::Library
                                            : Side::Search;
    list->setCurrentItem(item);
    const std::string path = SelectedFilePath(side);
    if (path.empty())
        return;
    ActOnFile(path, item->data(kExplorerImageRole).toInt());
}

void TDExplorer::ActOnFile(const std::string& path, int image) {
    switch (image) {
    case kImageStencil: {
        const TDExplorerWindowKind kind =
            host_.activeWindowKind ? host_.activeWindowKind() : TDExplorerWindowKind::None;
        if (kind == TDExplorerWindowKind::None) {
            platform::MessageBeep(0);
        } else if (host_.insertStencilFile) {
            host_.insertStencilFile(path, kInsertStencilFromCommand);
        }
        break;
    }
    case kImageFrame:
    case kImageTemplate:
        if (host_.newFromTemplate)
            host_.newFromTemplate(path);
        break;
    default:
        if (host_.openDocument)
            host_.openDocument(path);
        break;
    }
}

void TDExplorer::popPrjFilesOpenClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty() && host_.openDocument)
        host_.openDocument(path);
}

void TDExplorer::popPrjFilesNewDocClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty() && host_.newFromTemplate)
        host_.newFromTemplate(path);
}

void TDExplorer::popPrjFilesInsStencilClick() {
    const std::string path = SelectedFilePath(SideOfSender());
    if (!path.empty() && host_.insertStencilFile)
        host_.insertStencilFile(path, kInsertStencilFromCommand);
}

void TDExplorer::popPrjFilesRenameClick() {
    const Side side = SideOfSender();
    QListWidget* list = ListOf(side);
    if (QListWidgetItem* item = list->currentItem(); item && TreeOf(side)->currentItem())
        list->editItem(item);
}

void TDExplorer::ListEdited(QListWidgetItem* item) {
    if (filling_ || !item)
        return;
    const QString accepted = item->data(kAcceptedTextRole).toString();
    const QString typed = item->text();
    if (typed == accepted)
        return;
    QListWidget* list = item->listWidget();
    filling_ = true;
    item->setText(accepted);
    filling_ = false;
    const QString trimmed = typed.trimmed();
    QTreeWidgetItem* node =
        TreeOf(list == lstLibFiles ? Side::Library : Side::Project)->currentItem();
    if (trimmed.isEmpty() || trimmed == accepted || !node)
        return;
    if (!RenameExplorerFile(GetNodePath(node), accepted.toStdString(), trimmed.toStdString()))
        return;
    filling_ = true;
    item->setText(trimmed);
    item->setData(kAcceptedTextRole, trimmed);
    const int image = GetExplorerImageIndex(fs::path(trimmed.toStdString()).extension().string());
    item->setData(kExplorerImageRole, image);
    item->setIcon(ExplorerIcon(image));
    filling_ = false;
}
