#pragma once

// The project and library explorer, a page control for the main window's left dock: the
// project tree over the files of its selected folder, the library tree (system and user
// library) over the files of its selected folder, and the results of the last file search. It
// opens, creates from, inserts, renames, moves, copies, deletes and inspects document files
// without a file dialog, working on the file system directly (symbolic links to folders are
// never entered) and handing documents to the main window through its TDExplorerHost.
//
// Paths are the file system's bytes (UTF-8); file and folder names compare exactly.

#include "mainwin/explorer/explorer_host.h"

#include <QTabWidget>

#include <cstdint>
#include <string>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;
class TDExplorerList;
class TDExplorerTree;
class TdlgFileSearch;

// Images of the explorer's image list; a file's image is the code of its extension
// (GetExplorerImageIndex).
constexpr int kImageProjectRoot = 1;
constexpr int kImageFolder = 3;
constexpr int kImageMissingFolder = 4;
constexpr int kImageFolderSelected = 5;
constexpr int kImageMissingFolderSelected = 6;
constexpr int kImageMarking = 7;
constexpr int kImageStencil = 8;
constexpr int kImageFrame = 9;
constexpr int kImageTemplate = 10;
constexpr int kImageMacro = 11;
constexpr int kImageSystemLibraryRoot = 12;
constexpr int kImageUserLibraryRoot = 14;
constexpr int kImageDrawing = 16;

class TDExplorer : public QTabWidget {
public:
    TDExplorer(QWidget* parent, TDExplorerHost host);
    ~TDExplorer() override;

    // The three roots: the work space, the system library and the user library. The explorer
    // stores a root the user changes ("WorkDir", "SysTemplateDir", "UsrTemplateDir") and tells
    // the host.
    void SetRoots(const std::string& project, const std::string& systemLibrary,
                  const std::string& userLibrary);

    // Refills both file lists from their selected folders when the explorer is visible: after
    // editors and file operations wrote files.
    void RefreshExplorer();
    // Captions of the tabs and menu items from the language table.
    void ApplyLanguage();

    // The path of a node: a root's text trimmed and without trailing separators, any other
    // node's parent path, a separator and its name.
    std::string GetNodePath(const QTreeWidgetItem* node) const;
    // A drag from the explorer whose file is a stencil: editor windows accept it.
    bool IsStencilDrag(const QMimeData* data) const;
    // The dragged file of an explorer drag (empty for a folder or a drag from elsewhere).
    std::string DraggedFile(const QMimeData* data) const;

    // The items of the main menu's project menu, which the main window makes: the explorer runs
    // their commands (each shows the project page first) and enables them when the menu opens.
    struct ProjectMenuItems {
        QMenu* menu;
        QAction *newFolder, *rename, *remove, *search, *copyFile, *pasteFile, *deleteFile,
            *renameFile, *fileProperties;
    };
    void AttachProjectMenu(const ProjectMenuItems& items);

    // The closures, for the document commands that are set after the explorer is made.
    TDExplorerHost& Host() { return host_; }
    // What the documents the explorer reads take their default text attributes from.
    TDDataMainInterface* ReadingDefaults() const {
        return host_.readingDefaults ? host_.readingDefaults() : nullptr;
    }

    QWidget* tabPrj = nullptr;
    QWidget* tabLib = nullptr;
    QWidget* tabSea = nullptr;
    TDExplorerTree* trePrj = nullptr;
    TDExplorerList* lstPrjFiles = nullptr;
    TDExplorerTree* treLib = nullptr;
    TDExplorerList* lstLibFiles = nullptr;
    TDExplorerList* lstSea = nullptr;

    QMenu* popPrj = nullptr;
    QAction* popPrjChangeWorkSpace = nullptr;
    QAction* popPrjSearch = nullptr;
    QAction* popPrjNew = nullptr;
    QAction* popPrjRename = nullptr;
    QAction* popPrjDelete = nullptr;
    QAction* popPrjPaste = nullptr;
    QAction* popPrjRefresh = nullptr;

    QMenu* popPrjFiles = nullptr;
    QAction* popPrjFilesOpen = nullptr;
    QAction* popPrjFilesNewDoc = nullptr;
    QAction* popPrjFilesInsStencil = nullptr;
    QAction* popPrjFilesRename = nullptr;
    QAction* popPrjFilesDelete = nullptr;
    QAction* popPrjFilesCut = nullptr;
    QAction* popPrjFilesCopy = nullptr;
    QAction* popPrjFilesPaste = nullptr;
    QAction* popPrjFilesProp = nullptr;
    QAction* popPrjFilesSearch = nullptr;
    QAction* popPrjFilesRefresh = nullptr;

    QMenu* popLib = nullptr;
    QAction* popLibChangeDir = nullptr;
    QAction* popLibSearch = nullptr;
    QAction* popLibNew = nullptr;
    QAction* popLibRename = nullptr;
    QAction* popLibDelete = nullptr;
    QAction* popLibPaste = nullptr;
    QAction* popLibRefresh = nullptr;

    QMenu* popLibFiles = nullptr;
    QAction* popLibFilesOpen = nullptr;
    QAction* popLibFilesNewDoc = nullptr;
    QAction* popLibFilesInsertStencil = nullptr;
    QAction* popLibFilesRename = nullptr;
    QAction* popLibFilesDelete = nullptr;
    QAction* popLibFilesCut = nullptr;
    QAction* popLibFilesCopy = nullptr;
    QAction* popLibFilesPaste = nullptr;
    QAction* popLibFilesProp = nullptr;
    QAction* popLibFilesSearch = nullptr;
    QAction* popLibFilesRefresh = nullptr;

    QMenu* popSea = nullptr;
    QAction* popSeaOpen = nullptr;
    QAction* popSeaNewDoc = nullptr;
    QAction* popSeaInsStencil = nullptr;
    QAction* popSeaProp = nullptr;
    QAction* popSeaSearch = nullptr;

    QMenu* mnuPrj = nullptr;
    QAction* mnuPrjNew = nullptr;
    QAction* mnuPrjRename = nullptr;
    QAction* mnuPrjDelete = nullptr;
    QAction* mnuPrjSearch = nullptr;
    QAction* mnuPrjFilesCopy = nullptr;
    QAction* mnuPrjFilesPaste = nullptr;
    QAction* mnuPrjFilesDelete = nullptr;
    QAction* mnuPrjFilesRename = nullptr;
    QAction* mnuPrjFilesProp = nullptr;

    QTreeWidgetItem* PrjRoot() const { return prjRoot_; }
    QTreeWidgetItem* SysLibRoot() const { return sysLibRoot_; }
    QTreeWidgetItem* UsrLibRoot() const { return usrLibRoot_; }

private:
    struct Clipboard {
        uint8_t move = 0;
        std::string sourceFolder;
        std::string fileName;
        std::string targetFolder;
        bool HoldsFile() const { return !sourceFolder.empty() && !fileName.empty(); }
    };
    struct DragState {
        bool valid = false;
        std::string path; // the dragged file; empty for a folder
        QObject* source = nullptr;
    };
    struct SearchState {
        uint8_t noSubFolders = 0;
        QString what;
        QString where;
    };

    // Roots and which tree and list a command works on (explorer.cpp).
    bool IsRoot(const QTreeWidgetItem* node) const;
    bool IsLibraryRoot(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* MakeRoot(QTreeWidget* tree, const std::string& path, int image);
    void SetRootPath(QTreeWidgetItem* root, const std::string& path);
    bool ChangeRoot(QTreeWidgetItem* root, const std::string& path);
    enum class Side { Project, Library, Search };
    Side SideOfSender() const;
    QTreeWidget* TreeOf(Side side) const;
    QListWidget* ListOf(Side side) const;
    // The full path of the selected file of the list of that side; empty when none.
    std::string SelectedFilePath(Side side) const;

    // The menus (explorer_menus.cpp).
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const char* name, void (TDExplorer::*handler)());
    void Connect(QAction* action, void (TDExplorer::*handler)(), bool projectMenu);
    void popPrjPopup();
    void popLibPopup();
    void FilesPopup(QListWidget* list);
    void mnuPrjClick();
    void ShowProjectPage();

    // The folder trees: filling, edits of nodes and the folder commands (explorer_folders.cpp).
    void FillFileList(QTreeWidgetItem* node, QListWidget* list);
    QTreeWidgetItem* AddFolderNode(QTreeWidgetItem* node, const QString& name);
    void RemoveMissingFolderNodes(QTreeWidgetItem* node);
    static bool IsSameOrAncestorNode(const QTreeWidgetItem* node, const QTreeWidgetItem* other);
    void RefreshProjectFiles();
    void RefreshLibraryFiles();
    void trePrjChange(QTreeWidgetItem* node);
    void treLibChange(QTreeWidgetItem* node);
    void TreeEdited(QTreeWidgetItem* node);
    void RenameFolderNode(QTreeWidgetItem* node, const QString& typed);
    void NewFolder(QTreeWidget* tree);
    void popPrjChangeWorkSpaceClick();
    void popLibChangeDirClick();
    void popPrjNewClick();
    void popPrjRenameClick();
    void popPrjDeleteClick();
    void popPrjRefreshClick();

    // The file commands (explorer_files.cpp).
    void lstPrjFilesDblClick(QListWidgetItem* item);
    void ActOnFile(const std::string& path, int image);
    void ListEdited(QListWidgetItem* item);
    void popPrjFilesOpenClick();
    void popPrjFilesNewDocClick();
    void popPrjFilesInsStencilClick();
    void popPrjFilesRenameClick();
    void popPrjFilesDeleteClick();
    void popPrjFilesCutClick();
    void popPrjFilesCopyClick();
    void popPrjFilesPasteClick();
    void popPrjFilesPropClick();
    bool DeleteExplorerFile(const std::string& path);
    bool RenameExplorerFile(const std::string& folder, const std::string& oldName,
                            const std::string& newName);
    void CutOrCopy(Side side, uint8_t move);
    bool PasteExplorerFiles();
    bool ShowFileProperties(const std::string& path);

    // The file search (explorer_search.cpp).
    void popPrjSearchClick();
    void SearchFiles(Side side);
    void ShowSearchTab();
    void AddSearchHit(const QString& relativeName, const QString& what);

    // Drags (explorer_drags.cpp).
    QMimeData* StartTreeDrag();
    QMimeData* StartListDrag(Side side);
    bool AcceptsDrag(const QObject* tree, const QMimeData* data) const;
    void TreeDrop(QTreeWidget* tree, QTreeWidgetItem* target, const QMimeData* data);

    TDExplorerHost host_;
    QTreeWidgetItem* prjRoot_ = nullptr;
    QTreeWidgetItem* sysLibRoot_ = nullptr;
    QTreeWidgetItem* usrLibRoot_ = nullptr;
    Clipboard clipboard_;
    DragState drag_;
    SearchState search_;
    bool filling_ = false;
    QAction* clicked_ = nullptr; // the menu item whose command runs
};
