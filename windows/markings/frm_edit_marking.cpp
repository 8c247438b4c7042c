/*
 * Runs the window around a marking editor: surface events go to the editor, and the results come
 * back through UpdateState, which brings the mode items and the main window into line. The page
 * tabs are rebuilt from the editor's pages, while a tab chosen by the user goes through SetPage,
 * which the editor may refuse. Opening, zooming, font changes and stencil insertion follow the
 * same pattern: ask the editor, then refresh. The handlers are connected before the editor is
 * created, so they test editor_ when they run.
 */
#include "windows/markings/frm_edit_marking.h"

#include "dialogs/conventions/hour_glass.h"
#include "editors/core/document_reading.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/file_error_message.h"
#include "foundation/ui/form_tag_bits.h"
#include "foundation/ui/message_box.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/screen/glide_cursor.h"
#include "marking/screen/view_transform.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_stencil.h"
#include "platform/text/code_page.h"
#include "platform/ui/theme_icons.h"
#include "view/ui/desktop_pointer.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/surface_events.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_import.h"
#include "windows/markings/marking_selection_editor.h"

#include <QAction>
#include <QBoxLayout>
#include <QCursor>
#include <QTabBar>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The size of a page name with its terminator.
constexpr int kPageNameSize = 64;
// The binary files' tags of stencils and marked stencils; their XML files carry the classes' own.
constexpr uint32_t kStencilBinaryTag = MakeClassTag("stnc");
constexpr uint32_t kMarkedStencilBinaryTag = MakeClassTag("mstn");
// The pointer glides into the surface in this many steps of 1 ms.
constexpr int32_t kGlideSteps = 25;

} // namespace

TfrmBesEdit::TfrmBesEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs,
                         TDWindowServices* services)
    : TDEditorWindow(owner, main, dialogs, services), importDialogs_(&StandardImportDialogs()) {
    setObjectName("frmBesEdit");
    setWindowIcon(ThemeIcon(nullptr, QStringLiteral(":/icons/document.svg")));
    tabPages = new QTabBar(this);
    tabPages->setObjectName("tabPages");
    tabPages->setShape(QTabBar::RoundedSouth);
    tabPages->setFocusPolicy(Qt::NoFocus);
    tabPages->setExpanding(false);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->addWidget(tabPages);
    // The bar emits this signal for changes made by code as well, which rebuilding_ filters out,
    // and sends -1 when its last tab goes. If the editor refuses a move from tab 0 to tab 2, the
    // rebuild selects tab 0 again.
    connect(tabPages, &QTabBar::currentChanged, this, [this](int index) {
        if (rebuilding_ || index < 0)
            return;
        if (!SetPage(index))
            RebuildPageTabs(); // the editor kept its page: so does the tab
    });
    BuildMenus();
    ConnectSurface();
    editor_ = std::make_unique<TDPtlMarkingEditor>(this);
    // The selection object is built on a reference to the editor, so the editor has to exist
    // first.
    selection_ = std::make_unique<TDMarkingSelectionEditor>(*editor_);
    RebuildPageTabs();
    FinishConstruction();
}

// The selection goes before the editor it refers to. A reset pointer is already null while its
// object is being deleted, so a handler running meanwhile finds no editor.
TfrmBesEdit::~TfrmBesEdit() {
    BeginDestruction();
    selection_.reset();
    editor_.reset();
}

void TfrmBesEdit::ConnectSurface() {
    TDGraphicEdit* surface = GetSurface();
    // The editor is passed as a function, not a pointer, because it does not exist yet when the
    // constructor connects the surface.
    ConnectEditorSurface<TDPtlMarkingEditor>(
        surface, [this] { return editor_.get(); },
        [this](TDHitInfo& hit) { ShowElementPopup(&hit); }, [this] { UpdateState(); });
    // Assigned after the shared connection, so from here on these handlers replace any it set for
    // the same events.
    surface->OnMouseDown = [this](int button, int state, int x, int y) {
        SurfaceMouseDown(button, state, x, y);
    };
    surface->OnDblClick = [this] { SurfaceDoubleClick(); };
    surface->OnKeyPress = [this](char16_t character) {
        bool handled = false;
        if (editor_)
            editor_->KeyChar(character, handled);
    };
    surface->OnDisplayChange = [this](int, int, int) {
        if (!editor_)
            return;
        editor_->Refresh();
        RebuildPageTabs();
    };
    // The focus changes while the window is being built or torn down as well.
    surface->OnSetFocus = [this](platform::WindowHandle) {
        // The alive bit is tested first; when it is clear, editor_ is not even looked at.
        if (HasFormTagBits(this, kFormAliveTagBit) && editor_)
            editor_->GotFocus();
    };
    surface->OnKillFocus = [this](platform::WindowHandle) {
        if (HasFormTagBits(this, kFormAliveTagBit) && editor_)
            editor_->LostFocus();
    };
}

void TfrmBesEdit::SurfaceMouseDown(int button, int state, int x, int y) {
    if (!editor_)
        return;
    editor_->MouseDown(uint32_t(state & kModifierMask), uint32_t(button), x, y);
    // A click that found no room leaves a flag in the editor. It is cleared once the message was
    // shown, or the next click would report it again.
    if (TDPtlMarkingEditor::GetPlaceFailed(editor_.get())) {
        ShowUiMessage("IDS_DOCU_KeinSchablonenPlatz", MB_OK | MB_ICONWARNING);
        TDPtlMarkingEditor::SetPlaceFailed(editor_.get(), false);
    }
    UpdateState();
}

void TfrmBesEdit::SurfaceDoubleClick() {
    if (editor_ && editor_->GetLastHitInfo().Part == kHitOnPage &&
        editor_->GetEditMode() == TDPtlMarkingEditor::kModeSelect)
        ZoomToFit();
}

uint32_t TfrmBesEdit::GetCommandState() const {
    return editor_ ? editor_->GetCommandState() : 0;
}

void TfrmBesEdit::UpdateState() {
    // The mode item of the editor's mode; any other mode leaves the items as they are.
    if (editor_) {
        // The order has to match the editor's mode numbers: mode 1 checks popElemZoomMode. The
        // test for less than 3 also keeps the index inside the array.
        QAction* const modes[] = {popElemSelectMode, popElemZoomMode, popElemEditMode};
        if (const uint8_t mode = editor_->GetEditMode(); mode < 3)
            modes[mode]->setChecked(true);
    }
    if (TDPtlMainInterface* main = GetMainInterface()) {
        main->EditModeChanged();
        main->ZoomChanged();
        main->DocumentChanged();
    }
}

void TfrmBesEdit::SurfaceKeyDown(int key, int state) {
    if (!editor_)
        return;
    // Return is not passed to KeyDown, yet the state and the tabs are refreshed for it too. For
    // other keys the editor can ask for the element menu through popup; it is then opened without
    // a hit.
    if (key != platform::VK_RETURN) {
        bool popup = false;
        editor_->KeyDown(key, uint32_t(state & kModifierMask), popup);
        if (popup)
            ShowElementPopup(nullptr);
    }
    UpdateState();
    RebuildPageTabs();
}

bool TfrmBesEdit::NewDocument(const TDPageFormat& format) {
    return Started(editor_ && editor_->NewFreeMarking(format));
}

bool TfrmBesEdit::NewInkjetDocument() {
    return Started(editor_ && editor_->NewInkjetMarking());
}

bool TfrmBesEdit::OpenFile(const std::string& path, const DocumentKind& kind, int* result) {
    int code = 0;
    const bool opened = editor_ && editor_->LoadMarkingFile(path.c_str(), kind, &code);
    // The code is handed out before the failure return, so the caller has it for its message;
    // without an editor it is 0.
    if (result)
        *result = code;
    if (!opened)
        return false; // the main window reports the result code
    // The path is set first, so that the main window's DocumentChanged, called from UpdateState,
    // already finds the new one.
    SetFilePath(path);
    UpdateState();
    RebuildPageTabs();
    return true;
}

bool TfrmBesEdit::IsInkjet() const {
    return editor_ && editor_->GetMarking() && editor_->GetMarking()->IsInkjet();
}

void TfrmBesEdit::ZoomToFit() {
    const TDMarking* marking = editor_ ? editor_->GetMarking() : nullptr;
    const TDMarkingFrame* frame = marking ? marking->GetFrame() : nullptr;
    if (!frame)
        return;
    constexpr int kMargin = 40;
    const int64_t width = UmToPixels(frame->GetWidth(), 1000, GetSurface()->DpiX());
    const int64_t height = UmToPixels(frame->GetHeight(), 1000, GetSurface()->DpiY());
    if (width <= 0 || height <= 0)
        return; // a frame without extent has no zoom that fits it
    const QSize client = GetSurface()->viewport()->size();
    // The frame's pixel size at scale 1000 is set against the client area less both margins, and
    // the tighter direction wins. A 400 by 500 pixel frame in an 880 by 580 client gives 800 *
    // 1000 / 400 - 1 = 1999 and 500 * 1000 / 500 - 1 = 999, so the zoom becomes 999.
    const int64_t zx = (client.width() - 2 * kMargin) * int64_t(1000) / width - 1;
    const int64_t zy = (client.height() - 2 * kMargin) * int64_t(1000) / height - 1;
    SetZoom(int32_t(std::min(zx, zy)));
    UpdateState();
}

bool TfrmBesEdit::SetPage(int index) {
    if (!editor_ || !editor_->SetCurrentPage(index))
        return false;
    UpdateState();
    return true;
}

void TfrmBesEdit::RebuildPageTabs() {
    if (!editor_ || editor_->IsMarkedCarrierMode() || editor_->IsAutoSpaceMarking()) {
        tabPages->hide();
        return;
    }
    // Removing and adding tabs changes the current one and emits currentChanged. Without this
    // flag, clearing three tabs with the last one current would make tab 1 current and switch the
    // editor to that page, and the tab selected at the end would then be the wrong one.
    rebuilding_ = true;
    while (tabPages->count() > 0)
        tabPages->removeTab(tabPages->count() - 1);
    const int32_t pages = editor_->GetMarking() ? editor_->GetPageCount() : 0;
    for (int32_t i = 0; i < pages; ++i) {
        // Zeroed for each page, so a name that is not filled in shows as an empty tab rather than
        // the previous page's name.
        char name[kPageNameSize] = {};
        editor_->GetPageName(i, name, kPageNameSize);
        // The names are the document's code-page text; a "&" in one is shown, not a mnemonic.
        tabPages->addTab(ToQString(platform::AnsiToWide(name)).replace(u'&', QStringLiteral("&&")));
    }
    if (pages > 0)
        tabPages->setCurrentIndex(editor_->GetCurrentPage());
    rebuilding_ = false;
    tabPages->show();
    tabPages->update();
}

void TfrmBesEdit::AddStencilFromFile(const std::string& path) {
    if (!editor_)
        return;
    TDHourGlass hourGlass;
    DocumentFileInfo info{};
    int code = 0;
    // The kind is fixed to the XML form here, not detected from the file as InsertStencilFile
    // does.
    std::unique_ptr<TDMarkingStencil> stencil = ReadEditorDocumentAs<TDMarkingStencil>(
        path.c_str(), {TDMarkingStencil::kClassTag, kDocumentFormXml}, TDMarkingStencil::kClassTag,
        &info, &code, ReadingDefaults());
    if (!stencil) {
        ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
        return;
    }
    editor_->AddCarrier(stencil.get()); // the editor keeps its own copy
    UpdateState();
}

void TfrmBesEdit::SelectAll() {
    if (!editor_)
        return;
    editor_->SelectElements(0x21, nullptr);
    UpdateState();
}

TDSelectionPropertiesEditor* TfrmBesEdit::GetPropertiesEditor() {
    // Null without an editor, so callers have to test the result.
    return editor_ ? selection_.get() : nullptr;
}

void TfrmBesEdit::ChooseFont() {
    if (!editor_)
        return;
    TDFontSelection font = editor_->GetSelectionFontRecord();
    if (!Dialogs().EditFont(nullptr, font))
        return;
    // Started only after the dialog has closed, so the wait cursor covers the change of the
    // selection and not the user's choice. Cancel has returned before anything was set.
    TDHourGlass hourGlass;
    editor_->SetSelectionTextAttributes(font);
    UpdateState();
}

void TfrmBesEdit::InsertStencilFile(const std::string& path, bool atHit) {
    if (!editor_ || !editor_->GetMarking())
        return;
    std::unique_ptr<TDMarkingStencil> stencil;
    // At most one of the two pointers is filled. Past the block below exactly one is, since an
    // unknown kind and a failed reading both return, so the later code tests stencil alone and
    // otherwise takes marked.
    std::unique_ptr<TDMarkingMarkedStencil> marked;
    {
        // The block ends the hour-glass before the carrier is placed or the pointer glides.
        TDHourGlass hourGlass;
        const DocumentKind kind = DetectDocumentKind(path.c_str());
        DocumentFileInfo info{};
        int code = 0;
        // Either tag of a class is accepted, the binary file's or the class's own, and the
        // detected one is passed on as the expected tag, so both forms take the same path.
        if (kind.tag == kStencilBinaryTag || kind.tag == TDMarkingStencil::kClassTag)
            stencil = ReadEditorDocumentAs<TDMarkingStencil>(path.c_str(), kind, kind.tag, &info,
                                                             &code, ReadingDefaults());
        else if (kind.tag == kMarkedStencilBinaryTag ||
                 kind.tag == TDMarkingMarkedStencil::kClassTag)
            marked = ReadEditorDocumentAs<TDMarkingMarkedStencil>(path.c_str(), kind, kind.tag,
                                                                  &info, &code, ReadingDefaults());
        else
            return; // no carrier in the file
        if (!stencil && !marked) {
            ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
            return;
        }
    }
    if (atHit) {
        // The carrier lands where the drop's hit points; the editor keeps its own copy.
        const bool placed = stencil ? editor_->InsertCarrier(stencil.get())
                                    : editor_->InsertMarkedCarrier(marked.get());
        if (!placed)
            ShowUiMessage("IDS_DOCU_KeinSchablonenPlatz", MB_OK | MB_ICONWARNING);
    } else {
        // The pointer glides into the surface, where the next click places the carrier.
        const QPoint from = QCursor::pos();
        POINT target{from.x(), from.y()};
        editor_->ClampPopupPoint(target);
        TDDesktopPointer pointer;
        TDBlockingSleep sleep;
        // The glide blocks for its 25 steps of 1 ms and comes before placing begins, so the editor
        // starts placing with the pointer already moved.
        GlideCursor(pointer, sleep, POINT{from.x(), from.y()}, target, kGlideSteps, 1);
        // Unlike the insertion at the hit, which only lends the carrier, placing has to outlast
        // this method, so ownership moves to the editor.
        if (stencil)
            editor_->BeginPlaceCarrier(std::move(stencil));
        else
            editor_->BeginPlaceMarkedCarrier(std::move(marked));
    }
    UpdateState();
}
