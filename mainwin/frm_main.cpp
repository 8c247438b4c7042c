/*
 * Builds up the main window, ties its first show and first paint to start-up work, and takes
 * everything down in order. The constructor creates the MDI area, then loads cursors, settings,
 * language, shared resources and the built-in font, where later steps rely on earlier ones. The
 * first show processes the command line, and the first paint removes the splash. Command lines
 * from later starts arrive as copy-data events in event(). The destructor deletes the child
 * windows before the services they use.
 */
#include "mainwin/frm_main.h"

#include "foundation/documents/document_file.h"
#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/modules/module_library.h"
#include "foundation/program/file_types.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/prog_environment.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/prog_instance.h"
#include "foundation/ui/screen_cursor_resource.h"
#include "foundation/ui/shared_gdi_resources.h"
#include "platform/program_folder.h"
#include "platform/ui/application_window.h"
#include "platform/window_messages.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "view/clipboard_formats.h"

#include <QList>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPointer>
#include <QShowEvent>

namespace {

const char kInternalSuffix[] = " [INTERNAL]";
const BuiltInModuleTable kNoBuiltInModules = {0, nullptr};

// The cursor resources of the screen's cursor slots 1 to 10; slots 11 to 31 take 300 to 320.
constexpr int kScreenCursorResources[] = {200, 205, 206, 207, 208, 202, 203, 210, 211, 212};
constexpr int kFirstToolCursorSlot = 11;
constexpr int kFirstToolCursorResource = 300;
constexpr int kToolCursors = 21;
// The cursor the stencil editors show beside the arrow.
constexpr int kZoomCursorResource = 200;

// A resource's position in the list is its slot: 207 stands fourth and goes to slot 4. An
// insertion shifts all slots behind it, and an eleventh entry would be overwritten by the first
// tool cursor.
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

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    mdiClient_ = new QMdiArea(this);
    mdiClient_->setObjectName("mdiClient");
    setCentralWidget(mdiClient_);
    // Paint events of a scroll area go to its viewport, so the filter sits there and not on the
    // area.
    mdiClient_->viewport()->installEventFilter(this);

    environment_ = TDProgEnvironment::GetInstance();
    instance_ = TDProgInstance::GetOwn(&platform::ApplicationWindow::Instance());
    LoadScreenCursors();
    instance_->SetCopyDataTarget(this);
    SetDataMainInterface(this);
    RegisterFileTypes(platform::ProgramPath());
    // The language id and the default fonts are read first, since ApplyLanguage picks its table by
    // that id. The table in turn has to be loaded before the messages of the steps below can be
    // shown in the user's language.
    RestoreMainSettings();
    ApplyLanguage();
    InitSharedResources();
    // Every text object falls back on the built-in font; without it, say so at once.
    if (!LoadBuiltInVectorFont())
        ShowUiMessage("IDS_ERR_BUILTIN_FONT", MB_OK | MB_ICONERROR);
}

// The windows are deleted here by hand because the base class would delete them only after this
// body, when the fonts and the language table are already gone.
TfrmMain::~TfrmMain() {
    DestroyChildWindows();
    // A failed acquire took nothing that has to be given back.
    if (sharedResourcesHeld_)
        ReleaseSharedGdiResources();
    SetDataMainInterface(nullptr);
    TDFontManager::DeleteInstance();
    ClearBuiltInModules();
    FreeLanguageTable();
}

void TfrmMain::DestroyChildWindows() {
    if (mdiClient_) {
        // The filter goes and the member becomes null before the area is deleted, so events sent
        // during the deletion do not reach a dying viewport through it.
        mdiClient_->viewport()->removeEventFilter(this);
        mdiClient_ = nullptr;
        delete takeCentralWidget(); // the MDI area with every document window in it
    }
    // Deleting one window may delete another in the list. A QPointer turns null then, and deleting
    // null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            windows.append(child);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

void TfrmMain::GetStripTextDefaults(TDFontSelection& selection) {
    selection = FontSelectionOf(defFontStrip_, defFontStripColor_, defFontStripPlotter_);
}

void TfrmMain::GetMarkingTextDefaults(TDFontSelection& selection) {
    selection = FontSelectionOf(defFont_, defFontColor_, defFontPlotter_);
}

void TfrmMain::RestoreMainSettings() {
    SetLanguageId(ReadStartupLanguage());
    ReadPrefDefFont(defFont_, defFontColor_, defFontPlotter_);
    ReadPrefDefFontStrip(defFontStrip_, defFontStripColor_, defFontStripPlotter_);
}

void TfrmMain::InitSharedResources() {
    RegisterBuiltInModules(&kNoBuiltInModules);
    // The first user of the editors' shared resources registers the program's clipboard formats.
    SetEditorGdiResourceHooks({RegisterEditorClipboardFormats, {}});
    sharedResourcesHeld_ = AcquireSharedGdiResources(kZoomCursorResource, nullptr);
    if (!sharedResourcesHeld_)
        ShowLastErrorMessage(MB_OK | MB_ICONINFORMATION);
}

// Expects the language id to be set. The caption is kept without its suffix, so UpdateCaption can
// add or drop the suffix at will.
void TfrmMain::ApplyLanguage() {
    LoadLanguageTable(LanguageFilePath(GetLanguageId()));
    caption_ = GetUiTextQ("IDS_MAIN_frmMain");
    UpdateCaption();
}

void TfrmMain::UpdateCaption() {
    setWindowTitle(internalMode_ ? caption_ + QString::fromLatin1(kInternalSuffix) : caption_);
}

void TfrmMain::ShowDevelopmentTools(bool) {
    // The drawing tools of development mode come with the drawing tool bars.
}

// The answer travels back to the sender inside the event, so it has to be set before returning.
bool TfrmMain::event(QEvent* event) {
    if (event->type() == platform::CopyDataEvent::EventType()) {
        auto* copy = static_cast<platform::CopyDataEvent*>(event);
        copy->SetResult(WMCopyData(copy->Kind(), copy->Data()));
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. The flag makes sure that hiding and showing the window again does not open the
    // command line's files twice.
    if (firstShow_ && !event->spontaneous()) {
        firstShow_ = false;
        FormShow();
    }
}

void TfrmMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    FormPaint();
}

// Watches without consuming: the event goes on to the base class in either case.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && mdiClient_ && watched == mdiClient_->viewport())
        FormPaint();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::FormShow() {
    ProcessCommandLine(environment_->GetCommandLine());
}

// Reached from the window's own paint and from the viewport's, whichever comes first; the flag
// lets just one of them through. The filter has then done its work and is removed.
void TfrmMain::FormPaint() {
    if (!firstPaint_)
        return;
    firstPaint_ = false;
    mdiClient_->viewport()->removeEventFilter(this);
    instance_->DismissSplash();
}
