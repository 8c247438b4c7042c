#pragma once

// The program's main window: a multiple-document frame that owns no document itself. It is the
// receiver of command lines that later starts hand over, keeps the default text attributes that
// documents are read with, and opens the files that a command line names. Its menus and tool
// bars are made from one command table (main_commands.h); the command states are recomputed by
// groups on request, in one posted update however many requests come before it runs; the right
// dock area holds the property side window and the character map as tabs.

#include "foundation/documents/data_main_interface.h"
#include "foundation/documents/document_file.h"
#include "foundation/geometry/rect.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/units/length_units.h"
#include "mainwin/documents/collection_target.h"
#include "mainwin/window/command_states.h"
#include "mainwin/window/ui_update_requests.h"
#include "platform/types/win_types.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class TDExplorer;
struct TDExplorerHost;
class QLabel;
class QMdiArea;
class QMenu;
class QTabWidget;
class QToolBar;
class TDBaseDocument;
class TDEditorWindow;
class TDKeyboardReturn;
class TDMainDrawingTools;
class TDProgEnvironment;
class TDProgInstance;
class TDPtlToolFormInterface;
class TDDocumentCommands;
class TDMainDocumentHost;
class TDQp770Port;
class TDSpecialDocumentCommands;
class TDQp770PortHolder;
class TDProgramServices;
class TDWindowServices;
class TdlgCharMap;
class TdlgEditProperties;
class TfrmBesEdit;
class TfrmSchEdit;
class TfrmStripEdit;
class TfrmUniEdit;
class TfrmVecEdit;
struct TDDlgOptionData;

// What every recomputation of the command states starts from: the active child window and its
// document's state.
struct TDUiFacts {
    QWidget* child = nullptr; // the active child window's widget
    TfrmBesEdit* marking = nullptr;
    TfrmStripEdit* strip = nullptr;
    TfrmSchEdit* stencil = nullptr;
    TfrmUniEdit* frame = nullptr;
    TfrmVecEdit* drawing = nullptr;
    bool active = false;         // A
    bool document = false;       // a document window is active (not the start page)
    bool readOnly = false;       // RO
    bool modified = false;       // MOD
    int tool = 0;                // TOOL: the drawing's current operation
    bool defaultTool = false;    // T: the operation is the main window's default drawing tool
    int selected = 0;            // N
    bool locked = false;         // L
    bool frameSelection = false; // the default drawing tool is the frame selection
    bool development = false;    // the development tools are shown
    // Marking(m), Strip(m), Stencil(m), Frame(m): that window is active and shares a bit with m.
    bool Marking(uint32_t mask) const;
    bool Strip(uint32_t mask) const;
    bool Stencil(uint32_t mask) const;
    bool Frame(uint32_t mask) const;
    bool Selection() const { return drawing && selected > 0; } // S
    int SelectedOfType(uint8_t type) const;                    // COUNT(k)
    bool IsSelected(uint32_t classTag) const;                  // IS(type)
};

class TfrmMain : public QMainWindow, public TDPtlMainInterface, public TDDataMainInterface {
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // TDPtlMainInterface
    int32_t GetUndoDepth() override { return kUndoDepth; }
    bool SetTextOfActiveEditor(QObject* sender, const std::u16string& text) override;
    void ModifiedChanged() override;
    void ReadOnlyChanged() override;
    void EditModeChanged() override;
    void ZoomChanged() override;
    void DocumentChanged() override;
    void ViewStateChanged() override;
    int32_t GetVectorFontLineWidth() override { return vectorFontLineWidth_; }
    void SetVectorFontLineWidth(int32_t width) override;
    int32_t GetDistance() override { return distance_; }
    void SetDistance(int32_t distance) override;
    int32_t GetCorrection() override { return correction_; }
    void SetCorrection(int32_t correction) override;
    std::string GetDataDir() override { return dataDir_; }
    // The active marking or strip editor's selection text extended by the text; false without
    // such an editor.
    bool AppendTextToActiveEditor(QObject* sender, const std::u16string& text);
    int32_t GetDeviceCorrection() const { return deviceCorrection_; }
    void SetDeviceCorrection(int32_t correction);
    // The folder of the start pages of the current language; empty when there is none.
    std::string GetStartPageDir() const { return startPageDir_; }
    // The manual of the current language (or the German one); empty when there is none.
    std::string GetManualFile() const { return manualFile_; }
    // The label printer's port, bound on first use to the library beside the program and kept;
    // null while the library is missing or does not bind (the next call tries again).
    TDQp770Port* GetQp770Port();
    // The services the main window hands to every editor window it opens.
    TDWindowServices* WindowServices() const;
    void GetDefaultTextAttributes(TDFontSelection& selection) override {
        GetMarkingTextDefaults(selection);
    }
    // Itself, once its start has installed the document reading.
    TDDataMainInterface* GetReadingDefaults() override;
    void GetDefaultStripTextAttributes(TDFontSelection& selection) override {
        GetStripTextDefaults(selection);
    }

    // TDDataMainInterface: the strip defaults first, the marking defaults second.
    void GetStripTextDefaults(TDFontSelection& selection) override;
    void GetMarkingTextDefaults(TDFontSelection& selection) override;

    // Parses a command line and acts on it: opens the files it names and sets internal and
    // development mode from its switches. Names are the file system's bytes (UTF-8).
    void ProcessCommandLine(const std::string& commandLine);

    // The command line that a later start hands over to the running instance: its arguments
    // joined, with every name of a file that is relative made absolute in the sender's working
    // folder (the instance runs in another). Names stay as given when the folder is unknown.
    static std::string HandOverCommandLine(const std::vector<std::string>& arguments,
                                           const std::string& workingFolder);

    // Opens a document file (a file-system path). Until the document windows exist, the
    // opening itself is left to a hook.
    void OpenDocument(const std::string& path);
    using OpenDocumentHook = std::function<void(const std::string& path)>;
    void SetOpenDocumentHook(OpenDocumentHook hook) { openDocumentHook_ = std::move(hook); }
    // The document commands of the File and library menus, which the hook opens documents with.
    TDDocumentCommands* Documents() const { return documents_.get(); }
    // The save command on an editor window (asking for a name when it has none).
    bool SaveDocumentForm(QObject* form) override;

    // What the editor windows do for a content collection: open its target document in the
    // window of its kind, or name the document of the active marking or strip window, and be
    // told that their document changed. Until the editor windows exist nothing answers, and a
    // collection reports that its target cannot be opened.
    struct CollectionTargets {
        std::function<TDCollectionTarget(const std::string& path, const DocumentKind& kind)> open;
        std::function<TDCollectionTarget()> active;
        std::function<void()> changed;
    };
    void SetCollectionTargets(CollectionTargets targets) {
        collectionTargets_ = std::move(targets);
    }
    // Loads the content collection file and pours it into the document it names (or that of
    // the active editor window); a failure beeps and is shown. True when it was poured in.
    bool ApplyContentCollectionFile(const std::string& path);

    bool IsInternalMode() const override { return internalMode_; }
    bool IsDevelopmentMode() const { return developmentMode_; }
    QMdiArea* MdiClient() const { return mdiClient_; }
    // The active child window (the widget of the MDI area's current sub-window), or null; the
    // active editor window, null for a drawing window and without a child.
    QWidget* ActiveChild() const;
    TDEditorWindow* ActiveEditorWindow() const;
    // A new drawing window takes the selected drawing tool, the view's look, the tool windows'
    // notifications and the label-printer port.
    void PrepareDrawingWindow(TfrmVecEdit* drawing);
    // The drawing commands, the tool windows of the drawing tools and the start page. A drawing
    // window added as a child takes the selected drawing tool and the view's look, and its
    // tools' option values reach the tool windows.
    TDMainDrawingTools& DrawingTools() { return *drawingTools_; }

    // The command of a name of the command table ("mnuFileSave", "cmdSave") or a menu's
    // action; null for an unknown name.
    QAction* Command(const char* name) const;
    // Runs the handler on the commands named (a name without command is left out), as every
    // command of the main window runs: the document window that had the keyboard has it again
    // afterwards, unless the command opened a window of its own.
    void OnCommands(std::initializer_list<const char*> names,
                    std::function<void(bool checked)> handler);
    // The commands whose tag is the given one, in the table's order.
    QList<QAction*> CommandsTagged(int tag) const;
    QMenu* Menu(const char* name) const;
    QToolBar* ToolBar(const char* name) const; // "tlbMain", "tlbDraw"
    // A routine run whenever a group is recomputed, after the window's own rules of it.
    void AddUiRule(int flag, std::function<void(const TDUiFacts&)> rule);
    TDUiFacts ComputeUiFacts() const;

    // Requests the recomputation of a group of command states (in one posted update),
    // of every group, or of every group that follows the active window (all but 0 and 46).
    void RequestUiUpdate(int flag);
    void RequestAllUiUpdates();
    void RequestContextUiUpdates();

    // The status bar's panels 0 to 6; panel 6 is never written.
    static constexpr int kStatusPanels = 7;
    QLabel* StatusPanel(int index) const;
    // Docks a tool window into an area; one docked into the right area is tabbed with the
    // property side window and the character map.
    void AddDockWindow(Qt::DockWidgetArea area, QDockWidget* dock);
    // A docked tool window told of every new language and unit, until its window is freed.
    void AddToolForm(TDPtlToolFormInterface* form);
    // The property side window and the character map; null once freed.
    TdlgEditProperties* PropertySideWindow() const;
    TdlgCharMap* CharacterMap() const;
    // The explorer's page control of the left dock, with the tabs tabPrj, tabLib and tabSea.
    QTabWidget* ExplorerTabs() const { return tabExplorer_; }
    // The explorer on those tabs; its host takes the document commands it hands files to.
    TDExplorer* Explorer() const { return explorer_; }
    // Refills the explorer's lists after files were written.
    void RefreshExplorer() override;
    // The save dialog of stencil files on the path; false when cancelled.
    bool ChooseStencilFileName(std::string& path) override;
    QComboBox* ColorBox() const { return cmbColor_; }

    // The unit lengths are shown in.
    const UnitContext& GetUnitContext() const { return units_; }
    UnitContext* Units() { return &units_; }
    // The explorer's three roots: the work folder, the system and the user library.
    const std::string& WorkFolder() const { return workFolder_; }
    const std::string& SystemLibraryFolder() const { return sysLibFolder_; }
    const std::string& UserLibraryFolder() const { return usrLibFolder_; }
    // Told when the options changed the work folder or the libraries (to refill the lists).
    std::function<void()> onWorkFolderChanged;
    std::function<void()> onLibraryFoldersChanged;
    bool WarnOnMissingDescription() const { return warnProps_; }
    // The explorer's sizes as read at the start and written when the window closes.
    TDPrefExplorer& ExplorerSizes() { return explorerPrefs_; }
    // The drawing tool a drawing window returns to, 114 with frame selection, else 109.
    int DefaultDrawingTool() const { return defaultDrawingTool_; }
    void SetDefaultDrawingTool(int tool);

    // Tells every child window of a new unit, language or default fonts (and the start page of
    // the new language), and the tool windows of a new unit or language.
    void NotifyChildren(bool unit, bool language, bool fonts);
    void NotifyToolForms(bool unit, bool language);
    // The start page, told of every new language while it is open.
    void SetStartPage(QWidget* page, std::function<void()> updateLanguage);

    // Re-reads every caption from the language table of the current language.
    void ApplyLanguage();
    // The options dialog: what changed is stored, written and passed on.
    void ShowOptionsDialog();
    // The file-dialog filter of a document kind (IDS_DOCNAME_... key and extension) and the
    // name of a new document, from the current language.
    static QString FileFilter(const char* nameKey, const char* extension);
    QString NewDocumentName() const { return newDocumentName_; }
    QString NewProjectName() const { return newProjectName_; }

    // Edit modes of the active window: 0 select, 1 zoom, 2 edit.
    void SetEditMode(int mode);
    // Fills status panels 4 and 5 from the object rectangle in the window's unit.
    void ShowObjectRectangle();

    static constexpr int32_t kUndoDepth = 20;
    static constexpr int kToolSelectFrame = 114;
    static constexpr int kToolSelect = 109;
    static constexpr int kToolEdit = 112;
    static constexpr int kToolZoom = 1000;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Files dropped on the window are opened in turn.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The MDI area covers the whole client area, so the window's first paint is its viewport's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The document commands' host hooks new editor windows for the explorer's drops.
    friend class TDMainDocumentHost;

    // The first step of closing: the document and tool windows, whose documents use the fonts,
    // the language table and the shared drawing resources, go before these services.
    void DestroyChildWindows();
    // Steps of the start-up.
    void BuildCommands();
    // The document commands and their menu entries (frm_main_documents.cpp).
    void ConnectDocumentCommands();
    void BuildStatusBar();
    void BuildDocks();
    void ConnectCommands();
    void RestoreMainSettings();
    void RestorePlacement();
    void RestoreExplorerRoots();
    // The explorer's closures, its project menu and its drops onto marking and strip windows.
    TDExplorerHost ExplorerHost();
    void ConnectExplorer();
    void HookEditorDrops(QWidget* child);
    // Stores the placement and the explorer's sizes.
    void StoreMainSettings();
    // Takes the editors' shared resources (released by the destructor); a failure is shown.
    void InitSharedResources();
    void ApplyCaptions();
    void FindLanguageFiles();
    void ApplyOptions(const TDDlgOptionData& before, const TDDlgOptionData& after);
    void FillOptionData(TDDlgOptionData& data) const;

    // The recomputation of the requested groups, run by the posted update.
    void UpdateUiState();
    void ShowGroup(int flag, const TDUiFacts& facts);
    void ShowModifiedPanel(const TDUiFacts& facts);
    void ShowZoomPanel(const TDUiFacts& facts);
    void ShowSelectionAlignment(const TDUiFacts& facts);
    void ShowReadOnlyPanel(const TDUiFacts& facts);
    void ShowEditMode(const TDUiFacts& facts);
    void ShowSelectionRect(const TDUiFacts& facts);
    void ShowDrawingTool(const TDUiFacts& facts);
    void ShowToolBars(const TDUiFacts& facts);
    void ShowColorBox(const TDUiFacts& facts);
    void ApplyToolRules(int flag, const TDUiFacts& facts);
    void ShowEditModeButtons(int mode);
    void ShowAlignmentButtons(int horizontal, int vertical);
    void PressToolButton(int tool);
    void ShowToolWindow(const char* name, bool shown);
    void UncheckTagged(int tag);

    // Handlers of the Edit, View, Extras, Window and Help menus and the main tool bar.
    void RouteUndo(bool redo);
    void RouteCutCopyPaste(int which);
    void RouteDelete();
    void RouteSelectAll();
    void RouteAlign(bool horizontal, int value);
    void RouteRotate(bool fromToolBar);
    void RouteFont();
    void RouteStretch(int amount);
    void RouteFitToWindow();
    void RoutePrint();
    // The File menu's output and import commands, numbering and the drawing's element grid and
    // order, each reaching the active window of a kind it applies to (frm_main_window_commands).
    void ConnectWindowCommands();
    void RouteOutput(int command);
    void RouteAutoNumber();
    void ViewMenuShown();
    void TileChildren(bool sideBySide);
    void MinimizeAllChildren();
    void CloseAllChildren();
    void OpenManual();
    void OpenSupportAddress();
    void ShowAbout();

    void ApplicationStateChanged(Qt::ApplicationState state);
    // The window menu's entries of the child windows, made again whenever the menu opens.
    void RebuildWindowMenu();
    void FormShow();
    void FormPaint();
    std::int64_t WMCopyData(std::uint64_t kind, const std::string& data);
    void UpdateCaption();
    // Shows or hides the vector tools that only development mode offers.
    void ShowDevelopmentTools(bool show);

    TDProgEnvironment* environment_ = nullptr;
    TDProgInstance* instance_ = nullptr;
    QMdiArea* mdiClient_ = nullptr;
    TDKeyboardReturn* keyboard_ = nullptr; // owned by the window
    std::map<std::string, QAction*> commands_;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QActionGroup*> groups_;
    QList<QAction*> windowEntries_;
    QToolBar* tlbMain_ = nullptr;
    QToolBar* tlbDraw_ = nullptr;
    QComboBox* cmbColor_ = nullptr;
    QLabel* statusPanels_[kStatusPanels] = {};
    QDockWidget* explorerDock_ = nullptr;
    QTabWidget* tabExplorer_ = nullptr;
    TDExplorer* explorer_ = nullptr;
    // Tool windows may close and free themselves while the main window lives.
    QPointer<TdlgEditProperties> dlgEditProperties_;
    QPointer<TdlgCharMap> dlgCharMap_;
    struct ToolForm {
        TDPtlToolFormInterface* face;
        QPointer<QWidget> form; // null once the tool window is freed
        bool windowed;          // the face has a window to outlive
    };
    std::vector<ToolForm> toolForms_;
    QPointer<QWidget> startPage_;
    std::function<void()> startPageLanguage_;
    std::unique_ptr<TDQp770PortHolder> qp770_;
    // What the libraries below reach while the window lives; withdrawn after its children.
    std::unique_ptr<TDProgramServices> services_;
    std::unique_ptr<TDMainDrawingTools> drawingTools_;
    std::unique_ptr<TDMainDocumentHost> documentHost_;
    std::unique_ptr<TDDocumentCommands> documents_;
    std::unique_ptr<TDSpecialDocumentCommands> specialDocuments_;

    TDUiUpdateRequests requests_;
    std::vector<BoundCommandState> commandStates_; // the declared states bound to the actions
    std::vector<std::pair<int, std::function<void(const TDUiFacts&)>>> uiRules_;
    TDRect shownObjectRect_{};
    bool toolBarsVisible_ = true;
    int defaultDrawingTool_ = kToolSelectFrame;

    UnitContext units_{kUnitMillimetre, 2};
    int32_t distance_ = 0;
    int32_t correction_ = 1000;
    int32_t deviceCorrection_ = 1000;
    int32_t vectorFontLineWidth_ = 200;
    bool warnProps_ = false;
    TDPrefExplorer explorerPrefs_{};
    std::string workFolder_, sysLibFolder_, usrLibFolder_;
    std::string startPageDir_, manualFile_, dataDir_;
    QString newDocumentName_, newProjectName_;

    // Default text attributes of markings and of strips.
    LOGFONTA defFont_{};
    COLORREF defFontColor_ = 0;
    bool defFontPlotter_ = true;
    LOGFONTA defFontStrip_{};
    COLORREF defFontStripColor_ = 0;
    bool defFontStripPlotter_ = false;

    bool internalMode_ = false;
    bool developmentMode_ = false;
    bool firstShow_ = true;
    bool firstPaint_ = true;
    QString caption_;
    OpenDocumentHook openDocumentHook_;
    CollectionTargets collectionTargets_;
};
