// The explorer's pop-up menus and the main menu's project menu: their items, captions and
// which items a menu enables when it opens.

#include "mainwin/explorer/explorer.h"

#include "mainwin/explorer/explorer_views.h"

#include "foundation/program/language_table.h"

#include <QMenu>

// The item starts without a caption; ApplyLanguage gives it one. The menu owns the action. It is
// connected as a pop-up item, so its command runs without changing the page first.
QAction* TDExplorer::AddItem(QMenu* menu, const char* name, void (TDExplorer::*handler)()) {
    auto* action = menu->addAction(QString());
    action->setObjectName(name);
    Connect(action, handler, false);
    return action;
}

// The explorer is the context object of the connection, so the connection ends with the explorer
// even when the action belongs to a menu that lives longer, as an item of the main menu may.
void TDExplorer::Connect(QAction* action, void (TDExplorer::*handler)(), bool projectMenu) {
    connect(action, &QAction::triggered, this, [this, handler, action, projectMenu] {
        // The project menu of the main menu shows the project page before its command runs.
        if (projectMenu)
            ShowProjectPage();
        // Several menus share a handler: popPrjNewClick, for one, serves the project, library and
        // main menus. While the handler runs, clicked_ tells which item started it.
        clicked_ = action;
        (this->*handler)();
        // Cleared once the command is done, so code that runs later does not take an old click for
        // the current one.
        clicked_ = nullptr;
    });
}

// Keeps pointers to the main menu's items and leaves their captions alone. The menu and all nine
// items must be present, because Connect and mnuPrjClick use them unchecked. Attach a menu once: a
// second call would connect the same items again and run each command twice.
void TDExplorer::AttachProjectMenu(const ProjectMenuItems& items) {
    mnuPrj = items.menu;
    // Each row pairs the address of a member with the item to store in it. The members have to be
    // filled before the Connect calls below read them.
    const std::pair<QAction**, QAction*> slots[] = {
        {&mnuPrjNew, items.newFolder},           {&mnuPrjRename, items.rename},
        {&mnuPrjDelete, items.remove},           {&mnuPrjSearch, items.search},
        {&mnuPrjFilesCopy, items.copyFile},      {&mnuPrjFilesPaste, items.pasteFile},
        {&mnuPrjFilesDelete, items.deleteFile},  {&mnuPrjFilesRename, items.renameFile},
        {&mnuPrjFilesProp, items.fileProperties}};
    for (const auto& [member, action] : slots)
        *member = action;
    // These are the handlers of the pop-up menus too. The true brings the project page to the
    // front first, so the command works on a page the user can see.
    Connect(mnuPrjNew, &TDExplorer::popPrjNewClick, true);
    Connect(mnuPrjRename, &TDExplorer::popPrjRenameClick, true);
    Connect(mnuPrjDelete, &TDExplorer::popPrjDeleteClick, true);
    Connect(mnuPrjSearch, &TDExplorer::popPrjSearchClick, true);
    Connect(mnuPrjFilesCopy, &TDExplorer::popPrjFilesCopyClick, true);
    Connect(mnuPrjFilesPaste, &TDExplorer::popPrjFilesPasteClick, true);
    Connect(mnuPrjFilesDelete, &TDExplorer::popPrjFilesDeleteClick, true);
    Connect(mnuPrjFilesRename, &TDExplorer::popPrjFilesRenameClick, true);
    Connect(mnuPrjFilesProp, &TDExplorer::popPrjFilesPropClick, true);
    // The current node, the current file and the clipboard can change between openings, so the
    // enabled items are worked out anew each time.
    connect(mnuPrj, &QMenu::aboutToShow, this, [this] { mnuPrjClick(); });
}

// Builds the five pop-up menus and ties each to its tree or list. The views must exist by now,
// since popupOn sets their context menu policy at once. The captions stay empty until
// ApplyLanguage runs.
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
    // Pasting on a folder node runs the same handler as pasting in a file list.
    popPrjPaste = AddItem(popPrj, "popPrjPaste", &TDExplorer::popPrjFilesPasteClick);
    popPrj->addSeparator();
    popPrjRefresh = AddItem(popPrj, "popPrjRefresh", &TDExplorer::popPrjRefreshClick);

    // Builds the menu of one file list and stores its items in the caller's members through the
    // reference parameters. The project and library lists thus get the same items in the same
    // order with the same handlers.
    auto filesMenu = [this](const char* name, QAction*& open, QAction*& newDoc,
                            QAction*& insertStencil, const char* insertName, QAction*& rename,
                            QAction*& remove, QAction*& cut, QAction*& copy, QAction*& paste,
                            QAction*& properties, QAction*& search, QAction*& refresh) {
        auto* menu = new QMenu(this);
        const std::string prefix = name;
        menu->setObjectName(name);
        // With the prefix "popPrjFiles", the item "Open" is named "popPrjFilesOpen". The temporary
        // string lives until AddItem returns, by which time the object name has been set from it.
        auto named = [&prefix](const char* item) { return prefix + item; };
        open = AddItem(menu, named("Open").c_str(), &TDExplorer::popPrjFilesOpenClick);
        newDoc = AddItem(menu, named("NewDoc").c_str(), &TDExplorer::popPrjFilesNewDocClick);
        // This name is passed whole because the two menus do not build it alike:
        // popPrjFilesInsStencil but popLibFilesInsertStencil.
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
    // Apart from changing the folder, the library tree uses the handlers of the project tree.
    popLibSearch = AddItem(popLib, "popLibSearch", &TDExplorer::popPrjSearchClick);
    popLib->addSeparator();
    popLibNew = AddItem(popLib, "popLibNew", &TDExplorer::popPrjNewClick);
    popLibRename = AddItem(popLib, "popLibRename", &TDExplorer::popPrjRenameClick);
    popLibDelete = AddItem(popLib, "popLibDelete", &TDExplorer::popPrjDeleteClick);
    popLibPaste = AddItem(popLib, "popLibPaste", &TDExplorer::popPrjFilesPasteClick);
    popLib->addSeparator();
    popLibRefresh = AddItem(popLib, "popLibRefresh", &TDExplorer::popPrjRefreshClick);

    // The menu of the search results has no items for renaming, deleting, the clipboard or
    // refreshing; FilesPopup holds null pointers in their place.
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

    // aboutToShow comes before the menu is on screen, so the user sees the items already enabled
    // or disabled for the current state.
    connect(popPrj, &QMenu::aboutToShow, this, [this] { popPrjPopup(); });
    connect(popLib, &QMenu::aboutToShow, this, [this] { popLibPopup(); });
    connect(popPrjFiles, &QMenu::aboutToShow, this, [this] { FilesPopup(lstPrjFiles); });
    connect(popLibFiles, &QMenu::aboutToShow, this, [this] { FilesPopup(lstLibFiles); });
    connect(popSea, &QMenu::aboutToShow, this, [this] { FilesPopup(lstSea); });

    // For a scrolling view the requested position is in viewport coordinates. Mapping it through
    // the view itself would shift the menu by the frame and by any header.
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
        // The search page has no branch here, so F5 does nothing on it, nor on the other pages
        // while their tree has no current folder.
        if (currentWidget() == tabPrj && trePrj->currentItem())
            FillFileList(trePrj->currentItem(), lstPrjFiles);
        else if (currentWidget() == tabLib && treLib->currentItem())
            FillFileList(treLib->currentItem(), lstLibFiles);
    });
    addAction(refresh);
}

// Sets the captions of the tabs and the pop-up items from the language table. It uses the items
// unchecked, so BuildMenus must have run; it can be called again after the language changes.
void TDExplorer::ApplyLanguage() {
    setTabText(indexOf(tabPrj), GetUiTextQ("IDS_MAIN_tabPrj"));
    setTabText(indexOf(tabLib), GetUiTextQ("IDS_MAIN_tabLib"));
    setTabText(indexOf(tabSea), GetUiTextQ("IDS_MAIN_tabSea"));
    struct Caption {
        QAction* item;
        const char* key;
    };
    // Items with the same meaning share a key across the menus. A new pop-up item needs a row
    // here, or it shows no text. The captions for opening and for a new document are only the
    // plain ones; FilesPopup replaces them for some kinds of file.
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

// --- Enabling the items when a menu opens

void TDExplorer::popPrjPopup() {
    QTreeWidgetItem* node = trePrj->currentItem();
    // Only the project root can be given another folder. The test for a node keeps the item off
    // when both the current node and prjRoot_ are null.
    popPrjChangeWorkSpace->setEnabled(node && node == prjRoot_);
    for (QAction* item : {popPrjSearch, popPrjNew, popPrjRename, popPrjRefresh})
        item->setEnabled(node != nullptr);
    // A root can be renamed, searched and refreshed but not deleted.
    popPrjDelete->setEnabled(node && !IsRoot(node));
    popPrjPaste->setEnabled(node && clipboard_.HoldsFile());
}

// Works like popPrjPopup, but tests with IsLibraryRoot where that one compares with a single
// stored root, and leaves Refresh enabled even without a current node.
void TDExplorer::popLibPopup() {
    QTreeWidgetItem* node = treLib->currentItem();
    popLibChangeDir->setEnabled(IsLibraryRoot(node));
    for (QAction* item : {popLibSearch, popLibNew, popLibRename})
        item->setEnabled(node != nullptr);
    popLibDelete->setEnabled(node && !IsLibraryRoot(node));
    popLibPaste->setEnabled(node && clipboard_.HoldsFile());
    popLibRefresh->setEnabled(true);
}

// Serves the menus of all three file lists. It first picks the items that belong to the list, then
// sets them by the selection, the clipboard and the kind of the current file. The Search and
// Refresh items are not touched here.
void TDExplorer::FilesPopup(QListWidget* list) {
    struct Items {
        QAction *open, *newDoc, *insertStencil, *rename, *remove, *cut, *copy, *paste, *prop;
        QMenu* menu;
        QTreeWidget* tree;
    };
    // Any list other than the two file lists is taken as the search results. Its missing items and
    // its tree are null, so the code below checks those before use.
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
    // Pasting needs no selected file, so it is settled before the early return below.
    if (items.paste)
        items.paste->setEnabled(clipboard_.HoldsFile());
    QListWidgetItem* item = list->currentItem();
    // In the project and library lists a file counts as selected only while the tree has a current
    // folder too. The search results have no tree, so there the current item is enough.
    const bool selected = item && (!items.tree || items.tree->currentItem());
    for (QAction* action : {items.rename, items.remove, items.cut, items.copy})
        if (action)
            action->setEnabled(selected);
    // These four exist in all three menus and need no null check. They start disabled, and the
    // switch enables just what suits the kind of file.
    for (QAction* action : {items.open, items.newDoc, items.insertStencil, items.prop})
        action->setEnabled(false);
    if (!selected)
        return;
    // An earlier opening may have left another caption: after a stencil, Open still reads as the
    // stencil's text when the menu next opens on a marking.
    items.open->setText(GetUiTextQ("IDS_MAIN_popOpen"));
    items.newDoc->setText(GetUiTextQ("IDS_MAIN_popNewDoc"));
    int image = item->data(kExplorerImageRole).toInt();
    // A drawing keeps its own case only in the project list; in the library list and the search
    // results it is handled as image 0.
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
        // Without a closure from the host no window counts as active, so inserting stays disabled.
        const TDExplorerWindowKind kind =
            host_.activeWindowKind ? host_.activeWindowKind() : TDExplorerWindowKind::None;
        // A stencil needs an active marking or strip window to go into; with another kind of
        // window it can still be opened.
        items.insertStencil->setEnabled(kind == TDExplorerWindowKind::Marking ||
                                        kind == TDExplorerWindowKind::Strip);
        items.prop->setEnabled(true);
        items.menu->setDefaultAction(items.insertStencil);
        break;
    }
    case kImageFrame:
        // A frame can be opened for itself or used to start a new document, and the second is the
        // default.
        items.open->setEnabled(true);
        items.open->setText(GetUiTextQ("IDS_MAIN_popOpenFrame"));
        items.newDoc->setEnabled(true);
        items.prop->setEnabled(true);
        items.menu->setDefaultAction(items.newDoc);
        break;
    case kImageTemplate:
        // Open stays disabled for a template: it only serves to start a new document.
        items.newDoc->setEnabled(true);
        items.prop->setEnabled(true);
        items.menu->setDefaultAction(items.newDoc);
        break;
    case kImageMacro:
        // The item for a new document doubles as the command that runs the macro. Open and
        // Properties stay disabled.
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
    // The host shows the dock first, then the page is chosen inside it. Without the closure the
    // page still changes.
    if (host_.showExplorer)
        host_.showExplorer();
    setCurrentWidget(tabPrj);
}

void TDExplorer::mnuPrjClick() {
    // Null until AttachProjectMenu has stored the menu; the items are not set before that either.
    if (!mnuPrj)
        return;
    // The commands on the current node or file are enabled only while the project page is in view,
    // so the user can see what they would act on.
    const bool pageShown = isVisible() && currentWidget() == tabPrj;
    QTreeWidgetItem* node = trePrj->currentItem();
    const bool nodeShown = pageShown && node;
    const bool fileShown = pageShown && lstPrjFiles->currentItem();
    mnuPrjRename->setEnabled(nodeShown);
    mnuPrjSearch->setEnabled(nodeShown);
    mnuPrjDelete->setEnabled(nodeShown && !IsRoot(node));
    for (QAction* item : {mnuPrjFilesCopy, mnuPrjFilesProp, mnuPrjFilesDelete, mnuPrjFilesRename})
        item->setEnabled(fileShown);
    // Pasting asks only that the explorer is visible, on whichever page, and that the project tree
    // has a current folder to receive the file.
    mnuPrjFilesPaste->setEnabled(isVisible() && clipboard_.HoldsFile() && node);
    // Enabled even while the explorer is hidden, since the command shows the project page before
    // it runs.
    mnuPrjNew->setEnabled(true);
}
