/*
 * Joins a document window's widget events to its editor. Paint, display, size and cursor events of
 * the surface go to the editor or the derived window's hooks, while saving, zooming, mode changes
 * and the close question look the editor up through GetBaseEditor and allow for null. Key handling
 * also depends on the alive bit, which FinishConstruction sets and BeginDestruction clears, so the
 * derived class must call both at the right moments. A window with its own canvas has a null
 * surface_, and none of the surface handlers or key filters are installed for it.
 */
#include "windows/common/editor_window.h"

#include "dialogs/forms/dlg_file_properties.h"
#include "editors/core/base_editor.h"
#include "foundation/program/language_table.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/form_tag_bits.h"
#include "foundation/ui/message_box.h"
#include "platform/input/input_codes.h"
#include "platform/text/code_page.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_services.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The keys a form would take for its focus chain or its default buttons, as virtual keys; 0 for
// any other key.
int KeptNavigationKey(const QKeyEvent* key) {
    // Backtab yields the same code as Tab; the direction survives in the Shift bit of the state,
    // which RunSurfaceKey reads.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return platform::VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return platform::VK_RETURN;
    case Qt::Key_Escape:
        return platform::VK_ESCAPE;
    default:
        return 0;
    }
}

// The characters of a document's description, less its terminator.
constexpr int32_t kDescriptionLength = 99;

// The file-name part of the path without its extension.
std::string DocumentNameOf(const std::string& path) {
    // The folder is cut off first, so that a dot in a folder name is not taken for an extension.
    // Only the last dot counts: "jobs/plate.v2.xml" gives "plate.v2", and ".xml" gives an empty
    // name.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

// The canvas must not be null, as its resolution sets up the text device. The help callback asks
// for Services() only when it runs, so it may be stored before services_ is initialised.
TDEditorWindow::TDEditorWindow(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                               TDWindowServices* services, TDSurfaceScrollArea* canvas)
    : QWidget(owner), main_(main),
      standardDialogs_([this](int context) { Services().ShowHelp(context); }),
      dialogs_(dialogs ? dialogs : &standardDialogs_),
      services_(services ? services : &NoWindowServices()), surface_(nullptr), canvas_(canvas),
      text_(canvas->DpiX(), canvas->DpiY()) {
    // Qt deletes the window once its close is accepted, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // Activating the window gives the keys to the canvas at once.
    setFocusProxy(canvas_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);
}

TDEditorWindow::TDEditorWindow(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                               TDWindowServices* services)
    : TDEditorWindow(owner, main, dialogs, services, new TDGraphicEdit) {
    // The delegated constructor left surface_ null and stored the new TDGraphicEdit as canvas_, so
    // the cast gives back the type just created.
    surface_ = static_cast<TDGraphicEdit*>(canvas_);
    surface_->installEventFilter(this);
    surface_->viewport()->installEventFilter(this);
    // The editor's painting, refresh, size and cursor; the windows connect their input.
    surface_->OnPaint = [this](const TDPaintInfo&) {
        // The editor is looked up at each event instead of being captured, because the derived
        // window makes it only after this constructor has finished.
        if (TDPtlBaseEditor* editor = GetBaseEditor())
            editor->Paint();
    };
    surface_->OnDisplayChange = [this](int, int, int) {
        if (TDPtlBaseEditor* editor = GetBaseEditor())
            editor->Refresh();
    };
    surface_->OnResize = [this](int) {
        if (TDPtlBaseEditor* editor = GetBaseEditor())
            editor->Resize();
    };
    surface_->OnSetCursor = [this](int, int) {
        if (GetBaseEditor())
            UpdateCursor();
    };
    surface_->OnKeyDown = [this](int key, int state) {
        // SurfaceKeyDown is pure virtual here, so keys are dropped unless the derived window is
        // fully built and not yet being destroyed.
        if (HasFormTagBits(this, kFormAliveTagBit))
            SurfaceKeyDown(key, state);
    };
}

TDEditorWindow::~TDEditorWindow() {
    ClearFormTagBits(this, kFormAliveTagBit);
}

// UpdateLanguage is pure virtual in this class, so this has to be called from the derived
// constructor and not from the base one. Keys reach SurfaceKeyDown only from here on.
void TDEditorWindow::FinishConstruction() {
    UpdateLanguage();
    SetFormTagBits(this, kFormAliveTagBit);
}

// Must run while the derived part and its editor still exist: the surface is a child widget,
// destroyed only later by QWidget's destructor, and its handlers call virtual methods of this
// window.
void TDEditorWindow::BeginDestruction() {
    ClearFormTagBits(this, kFormAliveTagBit);
    if (!surface_)
        return;
    surface_->removeEventFilter(this);
    surface_->viewport()->removeEventFilter(this);
    // The surface loses the focus as the widgets below this window go: no longer ours.
    surface_->ClearHandlers();
}

void TDEditorWindow::SetUnitContext(UnitContext* context) {
    if (TDPtlBaseEditor* editor = GetBaseEditor())
        editor->SetUnitContext(context);
}

UnitContext* TDEditorWindow::Units() const {
    TDPtlBaseEditor* editor = GetBaseEditor();
    return editor ? editor->GetUnitContext() : nullptr;
}

TDEditorDrawHandle TDEditorWindow::GetDrawHandle() {
    if (!surface_) // the canvas's own editor draws it
        return {platform::HandleOf(canvas_), nullptr, nullptr, nullptr, nullptr};
    // The handle points at members of this window and its surface, so it must not be used after
    // the window is gone.
    return {surface_->Handle(), surface_->DrawingWindow(), &surface_->Surface(), &text_,
            &measurer_};
}

POINT TDEditorWindow::ClientToScreen(const POINT& client) {
    const QPoint screen = canvas_->viewport()->mapToGlobal(QPoint(client.x, client.y));
    return POINT{screen.x(), screen.y()};
}

platform::WindowHandle TDEditorWindow::GetFormHandle() const {
    return platform::HandleOf(this);
}

bool TDEditorWindow::SaveAs(const std::string& path, bool binary) {
    TDPtlBaseEditor* editor = GetBaseEditor();
    if (!editor)
        return false;
    const std::string name = DocumentNameOf(path);
    const bool saved = binary ? editor->SaveBinary(path.c_str(), name.c_str())
                              : editor->SaveXml(path.c_str(), name.c_str());
    if (saved) {
        path_ = path;
        UpdateState();
    }
    return saved;
}

bool TDEditorWindow::SaveBinaryAs(const std::string& path) {
    return SaveAs(path, true);
}

bool TDEditorWindow::SaveXmlAs(const std::string& path) {
    return SaveAs(path, false);
}

bool TDEditorWindow::HasDescription() const {
    TDPtlBaseEditor* editor = GetBaseEditor();
    return editor && editor->HasDescription();
}

void TDEditorWindow::SetZoom(int32_t zoom) {
    TDPtlBaseEditor* editor = GetBaseEditor();
    if (!editor)
        return;
    // The centre is in viewport pixels: a client area of 801 by 600 gives the point 400, 300.
    const QSize client = canvas_->viewport()->size();
    const POINT centre{client.width() / 2, client.height() / 2};
    editor->SetZoom(zoom, &centre);
    UpdateState();
}

void TDEditorWindow::SetEditMode(uint8_t mode) {
    TDPtlBaseEditor* editor = GetBaseEditor();
    if (!editor)
        return;
    editor->SetEditMode(mode);
    UpdateState();
}

TDDataMainInterface* TDEditorWindow::ReadingDefaults() const {
    return main_ ? main_->GetReadingDefaults() : nullptr;
}

bool TDEditorWindow::IsCommandEnabled(uint32_t mask) const {
    // The editor is tested first, so GetCommandState is not called from here without one.
    return GetBaseEditor() && (GetCommandState() & mask) != 0;
}

void TDEditorWindow::SetDialogs(TDWindowDialogs* dialogs) {
    // The window does not take ownership: a set passed in must stay alive as long as it is in use
    // here. Null returns to the window's own standard set.
    dialogs_ = dialogs ? dialogs : &standardDialogs_;
}

bool TDEditorWindow::MayClose() {
    canvas_->setFocus();
    TDPtlBaseEditor* editor = GetBaseEditor();
    // A text typed but not yet written back counts as a change, so the question is asked and a
    // save holds it.
    if (editor)
        editor->CommitPendingEdit();
    if (!editor || !editor->IsModified())
        return true;
    const int answer = ShowUiMessageOwner(this, "IDS_DocAEnderungSpeichernJaNein",
                                          MB_YESNOCANCEL | MB_ICONWARNING, windowTitle());
    // Yes closes the window only if the main window reports the save as done; a false answer, or
    // no main window at all, keeps it open with its changes. No closes without saving, and Cancel
    // keeps it open.
    if (answer == IDYES)
        return main_ && main_->SaveDocumentForm(this);
    return answer == IDNO;
}

void TDEditorWindow::closeEvent(QCloseEvent* event) {
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

void TDEditorWindow::ShareEditKeys(const TDEditMenuItems& items) {
    // The items are kept because event() compares later key presses with their shortcuts. The
    // qualified call below reaches the free function, which this member's name would otherwise
    // hide.
    editItems_ = items;
    ::ShareEditKeys(this, items);
}

bool TDEditorWindow::event(QEvent* event) {
    // Qt sends ShortcutOverride before it looks for a matching shortcut, so the items' enabled
    // state is brought up to date in time for this very key press. The event is not accepted here,
    // which lets the shortcut still run.
    if (event->type() == QEvent::ShortcutOverride &&
        RunsEditKey(*static_cast<QKeyEvent*>(event), editItems_))
        RefreshEditItems();
    return QWidget::event(event);
}

bool TDEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const int navigation = KeptNavigationKey(key)) {
            // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress
            // instead of a shortcut; that second event then runs the handler, so the key acts
            // once. Returning true keeps both events from the surface and from Qt's focus
            // handling.
            event->accept();
            if (event->type() == QEvent::KeyPress && HasFormTagBits(this, kFormAliveTagBit))
                SurfaceKeyDown(navigation, platform::ModifierState(key->modifiers()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TDEditorWindow::EditDescription(uint8_t kind, std::string& description) {
    TDPtlBaseEditor* editor = GetBaseEditor();
    if (!editor)
        return false;
    TDDlgQuickInfoData data{};
    data.Kind = kind;
    data.ReadOnly = editor->IsReadOnly() ? 1 : 0;
    data.Description = platform::AnsiToWide(description);
    data.MaxLengths[0] = kDescriptionLength;
    // A read-only document still gets the dialog, but even OK then answers false and leaves the
    // description as it was.
    if (!Dialogs().EditQuickInfo(this, data) || editor->IsReadOnly())
        return false;
    description = platform::WideToAnsi(data.Description);
    // The limit applies to the converted text in bytes, whatever length the dialog returned: 120
    // bytes are cut to the first 99.
    if (description.size() > size_t(kDescriptionLength))
        description.resize(size_t(kDescriptionLength));
    return true;
}

bool TDEditorWindow::RunSurfaceKey(int key, int state, const TDSurfaceKeyActions& actions) {
    // Bits other than Shift, Ctrl and Alt are dropped before the comparison. Only Tab looks at the
    // modifiers: Ctrl+Tab runs nothing yet still answers true, so the caller treats it as handled,
    // while Shift+Enter acts like Enter. The action for a key must be set, since calling an empty
    // std::function throws.
    const int modifiers = state & kModifierMask;
    switch (key) {
    case platform::VK_TAB:
        if (modifiers == 0)
            actions.Next();
        else if (modifiers == platform::kStateShift)
            actions.Previous();
        return true;
    case platform::VK_RETURN:
        actions.Enter();
        return true;
    case platform::VK_ESCAPE:
        actions.Escape();
        return true;
    case platform::VK_DELETE:
        actions.Delete();
        return true;
    case kMenuKey:
        actions.Menu();
        return true;
    default:
        return false;
    }
}
