/*
 * Builds the program's main window and keeps its parts in step. The constructor makes the
 * commands, status bar and docks first, then the services and settings, and connects the handlers
 * last; DestroyChildWindows takes the windows down while the things they use still exist. A change
 * of command states is not shown where it arises: RequestUiUpdate collects the group numbers and
 * posts an event, and event() answers it with one run of UpdateUiState. Changes of unit, language
 * and fonts are passed on by NotifyChildren to the document windows and, fonts excepted, by
 * NotifyToolForms to the tool windows. The first show handles the command line, and the first
 * paint removes the splash.
 */
#include "mainwin/window/frm_main.h"

#include "dialogs/forms/dlg_char_map.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/side/dlg_edit_properties.h"
#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/program/file_types.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/prog_environment.h"
#include "foundation/program/ptl_tool_form_interface.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/prog_instance.h"
#include "foundation/ui/screen_cursor_resource.h"
#include "mainwin/commands/command_icons.h"
#include "mainwin/commands/main_commands.h"
#include "mainwin/documents/document_commands.h"
#include "mainwin/documents/special_commands.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/window/frm_main_documents.h"
#include "mainwin/window/frm_main_drawing.h"
#include "mainwin/window/keyboard_return.h"
#include "mainwin/window/program_services.h"
#include "output/labelprinter/qp770_port.h"
#include "platform/files/program_folder.h"
#include "platform/process/window_messages.h"
#include "platform/ui/application_window.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "windows/common/editor_window.h"
#include "windows/common/window_dialogs.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

const char kInternalSuffix[] = " [INTERNAL]";
// The pictures of the tool bar buttons, in pixels.
constexpr int kToolBarIconSize = 16;

// The cursor resources of the screen's cursor slots 1 to 10; slots 11 to 31 take 300 to 320.
constexpr int kScreenCursorResources[] = {200, 205, 206, 207, 208, 202, 203, 210, 211, 212};
constexpr int kFirstToolCursorSlot = 11;
constexpr int kFirstToolCursorResource = 300;
constexpr int kToolCursors = 21;
// The status bar's panel widths; the last panel takes the rest.
constexpr int kStatusPanelWidths[] = {316, 57, 35, 36, 110, 110};
// The colour box holds an entry a colour of the drawing palette.
constexpr int kColorBoxEntries = 15;

// The posted update of the command states.
const QEvent::Type kUpdateUiEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The position in the table gives the slot: resource 200 goes to slot 1 and 212 to slot 10. An
// eleventh entry would land in slot 11, which the second loop then fills again.
void LoadScreenCursors() {
    int slot = 1;
    for (const int resource : kScreenCursorResources)
        SetScreenCursorFromResource(slot++, resource);
    for (int i = 0; i < kToolCursors; ++i)
        SetScreenCursorFromResource(kFirstToolCursorSlot + i, kFirstToolCursorResource + i);
}

// The record of one font: its LOGFONT and colour, normal width, nothing mixed.
TDFontSelection FontSelectionOf(const LOGFONTA& font, COLORREF color, bool plotter) {
    TDFontSelection selection;
    selection.LogFont = font;
    selection.Color = color;
    selection.PlotterFont = plotter ? 1 : 0;
    return selection;
}

} // namespace

// Each step relies on those before it. The commands must exist before ConnectCommands, because
// OnCommands passes over a name it does not find without any report, and the services must exist
// before InitSharedResources calls them.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    mdiClient_ = new QMdiArea(this);
    mdiClient_->setObjectName("mdiClient");
    setCentralWidget(mdiClient_);
    // Lets eventFilter see the first paint of the document area; FormPaint takes the filter off
    // again.
    mdiClient_->viewport()->installEventFilter(this);
    keyboard_ = new TDKeyboardReturn(mdiClient_);
    BuildCommands();
    BuildStatusBar();
    BuildDocks();
    qp770_ = std::make_unique<TDQp770PortHolder>(platform::ProgramLibraryFolder());

    environment_ = TDProgEnvironment::GetInstance();
    instance_ = TDProgInstance::GetOwn(&platform::ApplicationWindow::Instance());
    LoadScreenCursors();
    instance_->SetCopyDataTarget(this);
    // Dialogs are owned by the window, and every Help button and F1 opens the manual (a manual
    // file has no topics to jump to).
    services_ = std::make_unique<TDProgramServices>(this, [this] { OpenManual(); });
    tabExplorer_->setCurrentIndex(0);
    for (int i = 0; i < kColorBoxEntries; ++i)
        cmbColor_->addItem(QString());
    // A box selects its first entry by itself when one is added to an empty list, so the choice is
    // cleared after filling.
    cmbColor_->setCurrentIndex(-1);
    RestoreMainSettings();
    InitSharedResources();
    ApplyLanguage();
    ConnectCommands();
    ConnectDocumentCommands();
    ConnectExplorer();
    drawingTools_ = std::make_unique<TDMainDrawingTools>(*this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { ApplicationStateChanged(state); });
    connect(Menu("mnuWnd"), &QMenu::aboutToShow, this, [this] { RebuildWindowMenu(); });
    setAcceptDrops(true);
    statusPanels_[0]->setText(GetUiTextQ("IDS_MAIN_Ready"));
    // Every text object falls back on the built-in font; without it, say so at once.
    if (!LoadBuiltInVectorFont())
        ShowUiMessage("IDS_ERR_BUILTIN_FONT", MB_OK | MB_ICONERROR);
    // Sets the state only: OnCommands handlers hang on triggered, which setChecked does not emit.
    Command("cmdFrameSelect")->setChecked(true);

    dlgEditProperties_ = new TdlgEditProperties(this);
    // The window opens on the page it shows without a document, so that the first command-state
    // update, between the window's map and its first paint, has no page to switch.
    dlgEditProperties_->ShowForForm(ActiveChild());
    AddDockWindow(Qt::RightDockWidgetArea, dlgEditProperties_);
    dlgCharMap_ = new TdlgCharMap(this, this);
    AddDockWindow(Qt::RightDockWidgetArea, dlgCharMap_);
    // The character map is reached through the list of tool forms, while NotifyToolForms handles
    // the properties window by its own pointer. Adding that one to the list too would notify it
    // twice.
    AddToolForm(dlgCharMap_);
    // The character map has been tabbed onto the properties window; this keeps the properties in
    // front.
    dlgEditProperties_->raise();
    // The side windows were created after ApplyLanguage had run, so the unit and the captions are
    // handed to them here.
    NotifyToolForms(true, true);
    services_->InstallDocumentReading(this);
}

// The windows go first, since they may still use the services, the fonts and the captions while
// they close down. The font manager and the language table are shared by the whole program and are
// released last.
TfrmMain::~TfrmMain() {
    DestroyChildWindows();
    services_.reset();
    TDFontManager::DeleteInstance();
    FreeLanguageTable();
}

// Deletes by hand what Qt would otherwise delete only after the members of this class are gone. A
// second call finds the pointers null and has nothing left to delete.
void TfrmMain::DestroyChildWindows() {
    startPage_ = nullptr;
    // The entries hold plain pointers to the tool windows' interfaces, so they are dropped before
    // the windows are deleted.
    toolForms_.clear();
    delete dlgCharMap_.data();
    delete dlgEditProperties_.data();
    if (mdiClient_) {
        // The filter is removed and the pointer cleared before the deletion, so that a call
        // arriving meanwhile finds no document area: ActiveChild then returns null and
        // NotifyChildren sees an empty list.
        mdiClient_->viewport()->removeEventFilter(this);
        mdiClient_ = nullptr;
        delete takeCentralWidget(); // the MDI area with every document window in it
    }
    // Collected first, because deleting changes the list of children. Deleting one window may take
    // another with it; its QPointer is then null, and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            windows.append(child);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    drawingTools_.reset(); // its tool windows went with the windows above
}

void TfrmMain::GetStripTextDefaults(TDFontSelection& selection) {
    selection = FontSelectionOf(defFontStrip_, defFontStripColor_, defFontStripPlotter_);
}

void TfrmMain::GetMarkingTextDefaults(TDFontSelection& selection) {
    selection = FontSelectionOf(defFont_, defFontColor_, defFontPlotter_);
}

// A failure is reported but does not end the start: the editor services are installed either way.
// They get a function for the port instead of the port itself, so it is fetched when they ask for
// it.
void TfrmMain::InitSharedResources() {
    if (!services_->InstallSharedResources())
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
    services_->InstallEditorServices([this] { return GetQp770Port(); });
}

// Builds the menus, the tool bars and their actions from the command table.
void TfrmMain::BuildCommands() {
    // The buttons show their pictures, their captions as tips; the drawing tools get a row of
    // their own, so that each bar fits a screen 1280 pixels wide (with the tools of development
    // mode too).
    tlbMain_ = addToolBar(QString());
    tlbMain_->setObjectName("tlbMain");
    addToolBarBreak();
    tlbDraw_ = addToolBar(QString());
    tlbDraw_->setObjectName("tlbDraw");
    for (QToolBar* bar : {tlbMain_, tlbDraw_}) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(kToolBarIconSize, kToolBarIconSize));
    }
    tlbDraw_->setVisible(false); // shown while a drawing window is active
    cmbColor_ = new QComboBox(tlbDraw_);
    cmbColor_->setObjectName("cmbColor");
    // The order of the table matters. A menu has to come before the rows that name it as their
    // parent, or menus_.at throws std::out_of_range. Only a menu may have no parent, and it then
    // goes to the menu bar; any other row calls its parent directly.
    for (const MainCommand& row : MainCommands()) {
        QWidget* parent = nullptr;
        const std::string parentName = row.parent;
        if (parentName == "tlbMain")
            parent = tlbMain_;
        else if (parentName == "tlbDraw")
            parent = tlbDraw_;
        else if (!parentName.empty())
            parent = menus_.at(parentName);
        QAction* action = nullptr;
        if (row.flags & kCommandMenu) {
            auto* menu = new QMenu(parent ? parent : this);
            menu->setObjectName(row.name);
            menus_[row.name] = menu;
            // The action that stands for the menu is registered like any other command, so a whole
            // menu can be enabled or hidden by its name.
            action = menu->menuAction();
            if (parent) {
                // The casts need a menu as the parent; a menu row must not name a tool bar.
                if (row.flags & kCommandSeparator)
                    static_cast<QMenu*>(parent)->addSeparator();
                static_cast<QMenu*>(parent)->addMenu(menu);
            } else {
                menuBar()->addMenu(menu);
            }
        } else {
            action = new QAction(this);
            if (row.flags & kCommandSeparator) {
                auto* separator = new QAction(this);
                separator->setSeparator(true);
                parent->addAction(separator);
            }
            parent->addAction(action);
        }
        action->setObjectName(row.name);
        action->setIcon(CommandIcon(row.name)); // none for a command without a picture
        action->setProperty("name", QString::fromLatin1(row.name));
        action->setProperty("tag", row.tag);
        action->setCheckable((row.flags & kCommandCheckable) != 0);
        // Both kinds start hidden. ShowDevelopmentTools changes only the rows with the development
        // flag, so a row that is merely hidden stays so.
        if (row.flags & (kCommandHidden | kCommandDevelopment))
            action->setVisible(false);
        if (row.group) {
            // The map creates a null entry for a group name seen for the first time, and the
            // reference stores the new group in that entry, so later rows with the same name join
            // it.
            QActionGroup*& group = groups_[row.group];
            if (!group) {
                group = new QActionGroup(this);
                // At most one action of the group is checked, and the checked one can be switched
                // off again, which leaves none.
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
        }
        commands_[row.name] = action;
        // The colour box sits after the drawing tools.
        if (std::string(row.name) == "cmdUseGrid")
            tlbDraw_->addWidget(cmbColor_);
    }
    Command("mnuEditUndo")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto lookup = [this](const char* name) { return Command(name); };
    // Comes after the loop because each name needs its action by now. This call and the check
    // below throw std::logic_error for an unknown name, which stops the window from being built.
    commandStates_ = BindCommandStates(CommandStateRows(), lookup);
    CheckFollowingCommands(lookup);
}

void TfrmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("tlbStatus");
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString("tlbStatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        // The last panel has no fixed width and takes the stretch instead. The table of widths has
        // six entries, so there can be at most seven panels.
        if (i < kStatusPanels - 1)
            panel->setFixedWidth(kStatusPanelWidths[i]);
        bar->addWidget(panel, i == kStatusPanels - 1 ? 1 : 0);
        statusPanels_[i] = panel;
    }
}

void TfrmMain::BuildDocks() {
    explorerDock_ = new QDockWidget(this);
    explorerDock_->setObjectName("dockExplorer");
    explorerDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget replaces the title bar, so the dock shows no caption; without features it
    // can be neither moved, floated nor closed.
    explorerDock_->setTitleBarWidget(new QWidget(explorerDock_));
    // The explorer's tabs tabPrj, tabLib and tabSea; the search tab appears once a search has
    // results.
    explorer_ = new TDExplorer(explorerDock_, ExplorerHost());
    tabExplorer_ = explorer_;
    explorerDock_->setWidget(tabExplorer_);
    addDockWidget(Qt::LeftDockWidgetArea, explorerDock_);
}

// On the right side a new dock becomes a tab of the first one already docked there. The properties
// window finds none and takes the side; the character map, added next, finds it and is tabbed onto
// it. Floating docks and those of other sides are passed over, as is the new dock itself, which
// may already be a child of the window.
void TfrmMain::AddDockWindow(Qt::DockWidgetArea area, QDockWidget* dock) {
    QDockWidget* first = nullptr;
    if (area == Qt::RightDockWidgetArea)
        for (QDockWidget* docked :
             findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (docked != dock && dockWidgetArea(docked) == area && !docked->isFloating()) {
                first = docked;
                break;
            }
    addDockWidget(area, dock);
    if (first)
        tabifyDockWidget(first, dock);
}

// A form may have no window. The third value records whether there was one, so that
// NotifyToolForms can tell a window that has since gone from one that never existed.
void TfrmMain::AddToolForm(TDPtlToolFormInterface* form) {
    if (!form)
        return;
    QWidget* window = form->GetForm();
    toolForms_.push_back({form, window, window != nullptr});
}

TdlgEditProperties* TfrmMain::PropertySideWindow() const {
    return dlgEditProperties_.data();
}

TdlgCharMap* TfrmMain::CharacterMap() const {
    return dlgCharMap_.data();
}

// Null for an unknown name. Callers treat that differently: the binding of the states throws,
// while OnCommands leaves the name out.
QAction* TfrmMain::Command(const char* name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : found->second;
}

// Each action gets its own copy of the handler. Since triggered is used, a command runs when it is
// chosen, not when an update changes its checked or enabled state.
void TfrmMain::OnCommands(std::initializer_list<const char*> names,
                          std::function<void(bool checked)> handler) {
    for (const char* name : names)
        if (QAction* action = Command(name))
            connect(action, &QAction::triggered, this, [this, handler](bool checked) {
                // Lives until the handler has returned, and is also destroyed if the handler
                // throws.
                const TDKeyboardReturn::Command command(*keyboard_);
                handler(checked);
            });
}

QList<QAction*> TfrmMain::CommandsTagged(int tag) const {
    QList<QAction*> tagged;
    for (const MainCommand& row : MainCommands())
        if (row.tag == tag)
            tagged.append(Command(row.name));
    return tagged;
}

QMenu* TfrmMain::Menu(const char* name) const {
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

QToolBar* TfrmMain::ToolBar(const char* name) const {
    const std::string which = name;
    return which == "tlbMain" ? tlbMain_ : which == "tlbDraw" ? tlbDraw_ : nullptr;
}

QLabel* TfrmMain::StatusPanel(int index) const {
    return index >= 0 && index < kStatusPanels ? statusPanels_[index] : nullptr;
}

QWidget* TfrmMain::ActiveChild() const {
    if (!mdiClient_)
        return nullptr;
    // The current window is asked for and not the active one, because it stays known while the
    // program or its main window is not active.
    QMdiSubWindow* sub = mdiClient_->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

// Null without a child window and also for a child that is no editor, such as the start page, so
// callers have to test the result.
TDEditorWindow* TfrmMain::ActiveEditorWindow() const {
    return dynamic_cast<TDEditorWindow*>(ActiveChild());
}

void TfrmMain::PrepareDrawingWindow(TfrmVecEdit* drawing) {
    TDDrawingTools& tools = drawingTools_->Tools();
    tools.PrepareDrawingWindow(drawing);
    tools.HookDrawingWindow(drawing);
}

TDWindowServices* TfrmMain::WindowServices() const {
    return services_.get();
}

// Null until the constructor has made the services and again once the destructor has released
// them.
TDDataMainInterface* TfrmMain::GetReadingDefaults() {
    return services_ ? services_->ReadingDefaults() : nullptr;
}

void TfrmMain::SetStartPage(QWidget* page, std::function<void()> updateLanguage) {
    startPage_ = page;
    startPageLanguage_ = std::move(updateLanguage);
}

TDQp770Port* TfrmMain::GetQp770Port() {
    return qp770_->Get();
}

namespace {

// Runs a text command on the active marking or strip editor; false without one.
template <typename Command> bool RunOnActiveTextEditor(QWidget* child, Command command) {
    // The command is a generic lambda, compiled once for each editor type, so the two editors need
    // the called method by name but no common base class.
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child)) {
        command(*marking->GetEditor());
        return true;
    }
    if (auto* strip = dynamic_cast<TfrmStripEdit*>(child)) {
        command(*strip->GetEditor());
        return true;
    }
    return false;
}

} // namespace

// The sender is ignored; the active window decides. False tells the caller that no marking or
// strip was there to take the text, for example while a drawing is active.
bool TfrmMain::SetTextOfActiveEditor(QObject*, const std::u16string& text) {
    return RunOnActiveTextEditor(ActiveChild(),
                                 [&text](auto& editor) { editor.SetSelectionText(text.c_str()); });
}

bool TfrmMain::AppendTextToActiveEditor(QObject*, const std::u16string& text) {
    return RunOnActiveTextEditor(
        ActiveChild(), [&text](auto& editor) { editor.AppendSelectionText(text.c_str()); });
}

// As in the setters below, the value is written to the preferences at once and does not wait for
// the window to close.
void TfrmMain::SetDistance(int32_t distance) {
    distance_ = distance;
    WritePrefDistance(distance);
}

void TfrmMain::SetCorrection(int32_t correction) {
    correction_ = correction;
    WritePrefCorrection(correction);
}

void TfrmMain::SetDeviceCorrection(int32_t correction) {
    deviceCorrection_ = correction;
    WritePrefDeviceCorrection(correction);
}

void TfrmMain::SetVectorFontLineWidth(int32_t width) {
    vectorFontLineWidth_ = width;
    WritePrefVectorFontLineWidth(width);
}

void TfrmMain::NotifyChildren(bool unit, bool language, bool fonts) {
    if (!unit && !language && !fonts)
        return;
    // The document area is gone during teardown; the empty list then ends the call below.
    const QList<QMdiSubWindow*> subs =
        mdiClient_ ? mdiClient_->subWindowList() : QList<QMdiSubWindow*>();
    if (subs.isEmpty())
        return;
    if (unit)
        ShowObjectRectangle();
    // Walks the list from its end; it is in order of creation, so the newest window is told first.
    for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub) {
        QWidget* child = (*sub)->widget();
        if (auto* window = dynamic_cast<TDEditorWindow*>(child)) {
            if (unit)
                window->SetUnitContext(&units_);
            if (language)
                window->UpdateLanguage();
            if (fonts) {
                // Default fonts concern markings and strips only; other editor windows are left as
                // they are. The strip takes its defaults as one record, the marking as separate
                // values.
                if (auto* marking = dynamic_cast<TfrmBesEdit*>(window)) {
                    marking->GetEditor()->SetDefaultTextAttributes(defFont_, defFontColor_,
                                                                   defFontPlotter_ ? 1 : 0);
                } else if (auto* strip = dynamic_cast<TfrmStripEdit*>(window)) {
                    TDFontSelection defaults;
                    GetStripTextDefaults(defaults);
                    strip->GetEditor()->SetDefaultTextAttributes(defaults);
                    strip->GetEditor()->Invalidate();
                }
            }
        }
        if (startPage_ && startPageLanguage_)
            startPageLanguage_();
    }
}

void TfrmMain::NotifyToolForms(bool unit, bool language) {
    if (dlgEditProperties_) {
        if (unit)
            dlgEditProperties_->SetUnitContext(&units_);
        if (language)
            dlgEditProperties_->UpdateLanguage();
    }
    // An entry that had a window and has lost it is removed before the loop, which would otherwise
    // call into a deleted form. Entries that never had a window are kept.
    std::erase_if(toolForms_, [](const ToolForm& tool) { return tool.windowed && !tool.form; });
    for (const ToolForm& tool : toolForms_) {
        if (unit)
            tool.face->SetUnitContext(units_);
        if (language)
            tool.face->UpdateLanguage();
    }
}

void TfrmMain::UpdateCaption() {
    setWindowTitle(internalMode_ ? caption_ + QString::fromLatin1(kInternalSuffix) : caption_);
}

void TfrmMain::ShowDevelopmentTools(bool show) {
    for (const MainCommand& row : MainCommands())
        if (row.flags & kCommandDevelopment)
            Command(row.name)->setVisible(show);
    // These two belong to the vector text window and are found by object name among all
    // descendants. If that window does not exist, nothing is found and nothing happens.
    for (const char* name : {"cmbVecTextFont", "lblVecTextFont"})
        if (auto* control = findChild<QWidget*>(name))
            control->setVisible(show);
}

// Going inactive only reports the view state; the hidden and suspended states do nothing. The rest
// runs when the program comes to the front again.
void TfrmMain::ApplicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        if (state == Qt::ApplicationInactive)
            ViewStateChanged();
        return;
    }
    // With a changed separator the unit context is sent round again, to documents and tool
    // windows, while language and fonts are left alone.
    if (UpdateDecimalSeparator()) {
        NotifyChildren(true, false, false);
        NotifyToolForms(true, false);
    }
    // Only when the main window itself is in front, so that an open dialog keeps its focus.
    if (QApplication::activeWindow() == this)
        setFocus();
    // Group 10 holds the paste commands, and the clipboard may have changed while another program
    // was in front; 15 and 44 hold engraving and measuring.
    for (int flag : {10, 15, 44})
        RequestUiUpdate(flag);
}

// Runs each time the menu is about to open, so titles and the check mark are current. Only the
// entries added here are replaced, the separator among them; deleting an action also takes it out
// of the menu. The fixed commands stay.
void TfrmMain::RebuildWindowMenu() {
    QMenu* menu = Menu("mnuWnd");
    for (QAction* entry : windowEntries_)
        delete entry;
    windowEntries_.clear();
    const QList<QMdiSubWindow*> subs = mdiClient_->subWindowList();
    if (subs.isEmpty())
        return;
    windowEntries_.append(menu->addSeparator());
    for (QMdiSubWindow* sub : subs) {
        QAction* entry = menu->addAction(sub->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(sub == mdiClient_->currentSubWindow());
        // The entry outlives the opening of the menu, and its window may be closed in the
        // meantime; the QPointer is then null and the choice does nothing.
        connect(entry, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                mdiClient_->setActiveSubWindow(sub);
        });
        windowEntries_.append(entry);
    }
}

// Anything with URLs is accepted here; dropEvent then opens the local files among them and passes
// over the rest.
void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Each file is opened in the order of the list; toStdString gives its path as UTF-8.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            OpenDocument(url.toLocalFile().toStdString());
}

bool TfrmMain::event(QEvent* event) {
    // Handled here because QMainWindow would show the tip as a message of the status bar, which
    // covers the panels.
    if (event->type() == QEvent::StatusTip) {
        statusPanels_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (event->type() == kUpdateUiEvent) {
        UpdateUiState();
        // The pages and panels the update shows are laid out before the window is painted again:
        // an exposure handled first (the window's first, at start) would show a frame that the
        // layout then corrects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Only after the update, which works from the collected requests; cleared earlier, they
        // would be lost to it.
        requests_.Clear();
        return true;
    }
    if (event->type() == platform::CopyDataEvent::EventType()) {
        auto* copy = static_cast<platform::CopyDataEvent*>(event);
        // The answer is stored in the event itself, where the sender can read it.
        copy->SetResult(WMCopyData(copy->Kind(), copy->Data()));
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Showing that comes from the window system, such as restoring a minimised window, is
    // spontaneous and does not count as the first show.
    if (firstShow_ && !event->spontaneous()) {
        firstShow_ = false;
        FormShow();
    }
}

void TfrmMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    FormPaint();
}

// The document area paints on a viewport of its own, so its first paint is caught as well as that
// of the window. The event is passed on and the painting goes ahead as usual.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && mdiClient_ && watched == mdiClient_->viewport())
        FormPaint();
    return QMainWindow::eventFilter(watched, event);
}

// The document windows are closed first, and each may refuse. If one is left, the main window
// stays open and its settings are not stored.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (mdiClient_) {
        mdiClient_->closeAllSubWindows();
        if (!mdiClient_->subWindowList().isEmpty()) {
            event->ignore(); // a child refused its close question
            return;
        }
    }
    StoreMainSettings();
    QMainWindow::closeEvent(event);
}

// Request decides whether an event has to be posted, so that flags can gather until the event loop
// comes to it. The event queue owns the posted event and deletes it.
void TfrmMain::RequestUiUpdate(int flag) {
    if (requests_.Request(flag))
        QCoreApplication::postEvent(this, new QEvent(kUpdateUiEvent));
}

void TfrmMain::RequestAllUiUpdates() {
    for (int flag = 0; flag < kUiUpdateFlags; ++flag)
        RequestUiUpdate(flag);
}

// Leaves out flag 0 and group 46, the frame selection, whose shown state is therefore not
// recomputed by this request.
void TfrmMain::RequestContextUiUpdates() {
    for (int flag = 1; flag < kUiUpdateFlags; ++flag)
        if (flag != 46)
            RequestUiUpdate(flag);
}

// The command line comes first, so that documents opened by it are there when the states are
// computed.
void TfrmMain::FormShow() {
    ProcessCommandLine(environment_->GetCommandLine());
    RequestAllUiUpdates();
}

// Reached from paintEvent and from eventFilter, whichever comes first; later calls return at once.
void TfrmMain::FormPaint() {
    if (!firstPaint_)
        return;
    firstPaint_ = false;
    mdiClient_->viewport()->removeEventFilter(this);
    instance_->DismissSplash();
    // What the first sight of the window need not wait for comes once it is up: the program's
    // icon (reading its picture loads the image readers; every window without an icon of its
    // own, this one included, takes the application's), and the desktop learning the document
    // kinds (the files are written durably).
    QTimer::singleShot(0, this, [] {
        QApplication::setWindowIcon(ProgramIcon());
        RegisterFileTypes(platform::ProgramPath());
    });
}
