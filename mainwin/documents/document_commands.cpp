/*
 * Carries out the main window's document commands: opening, creating, inserting, saving and
 * showing properties of documents in the sub-windows of the MDI area. OpenDocument picks the way
 * by the file's detected kind. The openers read into a window that is not yet shown, then present
 * it and set it up, so a file that cannot be read leaves no window behind. Saving runs through
 * SaveDocument, or SaveDocumentAs with its dialog, to SaveXml. The host supplies units, folders,
 * hooks and services in nearly every step, so it must outlive this object, as must the main
 * interface.
 */
#include "mainwin/documents/document_commands.h"

#include "dialogs/conventions/file_dialogs.h"
#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "dialogs/forms/dlg_free_format.h"
#include "editors/core/document_reading.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/document_extensions.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/system/file_system.h"
#include "foundation/ui/file_error_message.h"
#include "foundation/ui/message_box.h"
#include "mainwin/documents/document_dialogs.h"
#include "mainwin/documents/document_host.h"
#include "mainwin/documents/document_windows.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/strips/strip.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/page_format.h"
#include "platform/input/system_beep.h"
#include "platform/text/code_page.h"
#include "vector/model/vec_document.h"
#include "view/ui/graphic_edit.h"
#include "view/ui/vector_view_widget.h"
#include "view/vector_view.h"
#include "windows/common/window_services.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstring>
#include <memory>
#include <utility>

namespace {

// Extension kinds of GetDocumentKindOfExtension.
constexpr int kStencilExtension = 2;
constexpr int kFrameExtension = 3;
// The one kind that OpenDocument decides by the extension, before it looks at the file's content.
constexpr int kTemplateExtension = 4;

// The main window stays disabled while a document is read or written.
class DisabledWhile {
public:
    // The widget may be null; the guard then does nothing at either end.
    explicit DisabledWhile(QWidget* widget) : widget_(widget) {
        if (widget_)
            widget_->setEnabled(false);
    }
    // Runs on every way out of the scope, early returns included. It enables the widget whatever
    // its state was before, so two guards for the same widget are not to be nested: the inner one
    // would enable it while the outer work still runs.
    ~DisabledWhile() {
        if (widget_)
            widget_->setEnabled(true);
    }
    // A copy would enable the widget at its own end, possibly before the work of the original is
    // done.
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget* widget_;
};

// The window when reading its document succeeded. Otherwise the reader's result code is shown
// (unless the window showed it itself) and the window is destroyed before anyone saw it. The
// main window is disabled while the file is read, unless the window may show its message box
// meanwhile, which a disabled owner would disable too.
template <class W, class Read>
W* ReadInto(std::unique_ptr<W> window, QWidget* owner, const std::string& path, const Read& read,
            bool windowReports = false) {
    int code = 0;
    bool done = false;
    if (windowReports) {
        done = read(*window, &code);
    } else {
        // Both guards end with this branch, so the main window is enabled again and the busy
        // cursor gone before the message box below appears.
        TDHourGlass busy;
        DisabledWhile disabled(owner);
        done = read(*window, &code);
    }
    if (done)
        return window.release(); // to be presented, owned by the area from then on
    if (!windowReports)
        ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
    return nullptr;
}

// A stencil or frame window that read its document, shown with the unit context; its undo
// records nothing meanwhile.
template <class W>
void PresentLibraryWindow(TDDocumentCommands& commands, W* window, const std::u16string& caption) {
    // Has to be matched by the ResumeUndo at the end, so no early return belongs between the two.
    window->SuspendUndo();
    window->SetUnitContext(commands.Host()->Units());
    commands.Present(window, caption);
    window->ResumeUndo();
}

// A new stencil or frame in a new window.
template <class W> void PresentNewLibraryDocument(TDDocumentCommands& commands) {
    // Nothing is read here that could fail, so the window needs no guard and goes straight to
    // Present, which gives it to the area. NewDocument comes first so that there is a document
    // when the units are set and the window is shown.
    auto* window = new W(nullptr, commands.Main(), commands.Host()->WindowDialogs(),
                         commands.Host()->WindowServices());
    window->NewDocument();
    window->SetUnitContext(commands.Host()->Units());
    commands.Present(window, NewDocumentName());
}

// Reads a stencil of the class S and inserts it at the last hit, or hands it to the editor for
// the user to place; false when it could not be read (the code says why) or found no room.
template <class S>
bool PlaceStencilFile(TDPtlMarkingEditor& editor, const std::string& path, const DocumentKind& kind,
                      TDDataMainInterface* defaults, bool atHit,
                      bool (TDPtlMarkingEditor::*insert)(const S*),
                      void (TDPtlMarkingEditor::*beginPlace)(std::unique_ptr<S>), int* code) {
    DocumentFileInfo info{};
    std::unique_ptr<S> stencil =
        ReadEditorDocumentAs<S>(path.c_str(), kind, kind.tag, &info, code, defaults);
    if (!stencil)
        return false;
    // Only this way can fail for want of room. With atHit false the place is still to be chosen by
    // the user, so the function answers true as soon as the file was read.
    if (atHit)
        return (editor.*insert)(stencil.get()); // the editor keeps its own copy
    (editor.*beginPlace)(std::move(stencil));
    return true;
}

std::u16string Wide(const std::string& path) {
    return platform::Utf8ToWide(path);
}

std::u16string CaptionOf(const std::string& path) {
    return Wide(FileNameOnly(path));
}

// For files turned away before or instead of reading, where the key alone says why; the path is
// filled into the text. A failed read has a result code and goes through ShowFileErrorMessage.
void Refuse(const char* key, UINT icon, const std::string& path) {
    platform::MessageBeep(0);
    ShowUiMessage(key, MB_OK | icon, Wide(path));
}

// The binary extension of a window class's documents: a file of it is never overwritten.
bool HasBinaryExtension(TDWindowClass windowClass, const std::string& path) {
    // The answer depends on the window as well as on the file: "lqs" counts for a stencil window
    // but not for a marking window, and "lqi" for a marking window but not for a strip window.
    // SaveDocument sends such a file to the save dialog, because what it writes is XML.
    switch (windowClass) {
    case TDWindowClass::Marking:
        return HasFileExt(path, "lqc") || HasFileExt(path, "lqi");
    case TDWindowClass::Strip:
        return HasFileExt(path, "lqc");
    case TDWindowClass::Stencil:
        return HasFileExt(path, "lqs");
    case TDWindowClass::Frame:
        return HasFileExt(path, "lqf");
    case TDWindowClass::Drawing:
        return HasFileExt(path, "lqd");
    case TDWindowClass::None:
        break;
    }
    return false;
}

// A null window, or one that is no editor window, counts as having no description.
bool HasDescriptionOf(QWidget* window) {
    if (auto* editorWindow = dynamic_cast<TDEditorWindow*>(window))
        return editorWindow->HasDescription();
    return false;
}

void FocusSurface(TDEditorWindow* window) {
    window->GetCanvas()->setFocus();
}

} // namespace

// With dialogs null the standard ones are used. An object of the caller's takes over only the
// free-format dialog of NewFreeFormatMarking and NewDrawing; the file dialogs and message boxes
// here do not go through it.
TDDocumentCommands::TDDocumentCommands(QMdiArea* area, QWidget* owner, TDPtlMainInterface* main,
                                       TDDocumentHost* host, TDDocumentDialogs* dialogs)
    : area_(area), owner_(owner), main_(main), host_(host),
      dialogs_(dialogs ? dialogs : &StandardDocumentDialogs()) {}

// ---- Opening ----

int TDDocumentCommands::OpenDocument(const std::string& path) {
    // The result 0 stands for a missing file, a template by extension that gave no marking window,
    // or a document that was already open and only came to the front. The result 1 says that the
    // file was dealt with, which includes refusals and read errors the user was told about.
    if (!FileExistsA(path.c_str())) {
        Refuse("IDS_DocExistiertNicht", MB_ICONERROR, path);
        return 0;
    }
    if (GetDocumentKindOfExtension(FileExtensionOf(path)) == kTemplateExtension)
        return NewFromTemplate(path) ? 1 : 0;
    const DocumentKind kind = DetectDocumentKind(path.c_str());
    const TDDocumentGroup group = DocumentGroupOf(kind.tag);
    // Only documents that a window holds under their own path are looked for among the open
    // windows. A template makes a new document each time and a collection is poured into another
    // one, so neither can be open already.
    switch (group) {
    case TDDocumentGroup::Stencil:
    case TDDocumentGroup::Marking:
    case TDDocumentGroup::Frame:
    case TDDocumentGroup::Drawing:
    case TDDocumentGroup::Strip:
        if (ActivateOpenDocument(path))
            return 0;
        break;
    default:
        break;
    }
    switch (group) {
    case TDDocumentGroup::Stencil:
        OpenStencil(path, kind);
        break;
    case TDDocumentGroup::Marking:
        OpenMarking(path, kind, CaptionOf(path));
        break;
    case TDDocumentGroup::ContentCollection:
        ApplyContentCollection(path);
        break;
    case TDDocumentGroup::Template:
        // For a file whose content is a template although its extension is not that of one.
        NewFromTemplate(path);
        break;
    case TDDocumentGroup::Frame:
        OpenFrame(path, kind);
        break;
    case TDDocumentGroup::MarkedStencil:
        // A marked stencil has no editor window of its own; it can be put into a marking through
        // InsertStencilFile.
        Refuse("IDS_DocNichtEditierbar", MB_ICONINFORMATION, path);
        break;
    case TDDocumentGroup::Drawing:
        OpenDrawing(path, kind);
        break;
    case TDDocumentGroup::Strip:
        OpenStrip(path, kind, CaptionOf(path));
        break;
    case TDDocumentGroup::None:
        Refuse("IDS_DocIstKeinPrgDoc", MB_ICONERROR, path);
        break;
    }
    return 1;
}

void TDDocumentCommands::OpenStencil(const std::string& path, const DocumentKind& kind) {
    // The last argument, true, says that this window shows its read errors itself. The main window
    // therefore stays enabled during the read, and ReadInto adds no second message.
    auto* window = ReadInto(
        std::make_unique<TfrmSchEdit>(nullptr, main_, host_->WindowDialogs(),
                                      host_->WindowServices()),
        owner_, path, [&](TfrmSchEdit& w, int* code) { return w.OpenFile(path, kind, code); },
        true);
    if (window)
        PresentLibraryWindow(*this, window, CaptionOf(path));
}

TfrmBesEdit* TDDocumentCommands::OpenMarking(const std::string& path, const DocumentKind& kind,
                                             const std::u16string& caption) {
    // CreateMarkingWindow lets the host hook the window before the file is read, so the hooks are
    // in place for whatever the reading sets off.
    TfrmBesEdit* window =
        ReadInto(std::unique_ptr<TfrmBesEdit>(CreateMarkingWindow()), owner_, path,
                 [&](TfrmBesEdit& w, int* code) { return w.OpenFile(path, kind, code); });
    if (!window)
        return nullptr;
    Present(window, caption);
    // Follows Present because fitting the page to the view needs the size the window gets when it
    // is shown maximized.
    SetUpMarkingWindow(window);
    return window;
}

void TDDocumentCommands::OpenFrame(const std::string& path, const DocumentKind& kind) {
    // The frame window's OpenFile takes the kind before the path, the other way round from the
    // other windows.
    auto* window = ReadInto(
        std::make_unique<TfrmUniEdit>(nullptr, main_, host_->WindowDialogs(),
                                      host_->WindowServices()),
        owner_, path, [&](TfrmUniEdit& w, int* code) { return w.OpenFile(kind, path, code); });
    if (window)
        PresentLibraryWindow(*this, window, CaptionOf(path));
}

void TDDocumentCommands::OpenDrawing(const std::string& path, const DocumentKind& kind) {
    auto drawing = std::make_unique<TfrmVecEdit>(nullptr, main_, host_->WindowDialogs(), nullptr,
                                                 host_->WindowServices());
    host_->HookDrawingWindow(drawing.get());
    TfrmVecEdit* window =
        ReadInto(std::move(drawing), owner_, path,
                 [&](TfrmVecEdit& w, int* code) { return w.OpenFile(path, kind, code); });
    if (!window)
        return;
    // Undo stays off until the tool, the zoom and the units are set, so the user's first undo step
    // is a change of their own and not part of the opening.
    window->SuspendUndo();
    Present(window, CaptionOf(path));
    window->GetEditor()->SetSelectedToolId(host_->DefaultDrawingTool());
    window->GetEditor()->SetOperation(host_->DefaultDrawingTool());
    // The page fills the view from its top-left corner, whatever the view showed before.
    window->ZoomToFit();
    window->SetUnitContext(host_->Units());
    window->ResumeUndo();
}

TfrmStripEdit* TDDocumentCommands::OpenStrip(const std::string& path, const DocumentKind& kind,
                                             const std::u16string& caption) {
    TfrmStripEdit* window =
        ReadInto(std::unique_ptr<TfrmStripEdit>(CreateStripWindow()), owner_, path,
                 [&](TfrmStripEdit& w, int* code) { return w.OpenFile(path, kind, code); });
    if (!window)
        return nullptr;
    // Covers the showing and the text defaults set by SetUpStripWindow; both belong to the opening
    // and are not to be undone by the user.
    window->SuspendUndo();
    Present(window, caption);
    SetUpStripWindow(window);
    window->ResumeUndo();
    return window;
}

// Makes a new untitled document from a template, a marking, a frame or a strip file. A null result
// is not always a failure: for a strip file the new window is a strip window, which this return
// type cannot carry.
TfrmBesEdit* TDDocumentCommands::NewFromTemplate(const std::string& path) {
    if (!FileExistsA(path.c_str())) {
        Refuse("IDS_DocExistiertNicht", MB_ICONERROR, path);
        return nullptr;
    }
    const DocumentKind kind = DetectDocumentKind(path.c_str());
    const TDDocumentGroup group = DocumentGroupOf(kind.tag);
    // An ordinary marking serves as a template too, so its class tag is accepted beside the
    // template group. Frames are not counted here; they pass the check below and are read by
    // NewFromFrameFile.
    const bool fromTemplate =
        group == TDDocumentGroup::Template || kind.tag == TDMarking::kClassTag;
    // Has to come before the refusal below, since a strip is neither of the kinds that the check
    // lets through.
    if (group == TDDocumentGroup::Strip) {
        NewStripFromTemplate(path, kind);
        return nullptr;
    }
    if (!fromTemplate && group != TDDocumentGroup::Frame) {
        Refuse("IDS_DocIstKeinPrgDoc", MB_ICONINFORMATION, path);
        return nullptr;
    }
    TfrmBesEdit* window = ReadInto(
        std::unique_ptr<TfrmBesEdit>(CreateMarkingWindow()), owner_, path,
        [&](TfrmBesEdit& w, int* code) {
            // The file goes into the editor and not through the window's OpenFile, so the new
            // marking does not take the template's file name and saving it cannot overwrite the
            // template.
            TDPtlMarkingEditor* editor = w.GetEditor();
            return editor && (fromTemplate ? editor->NewFromTemplateFile(path.c_str(), kind, code)
                                           : editor->NewFromFrameFile(path.c_str(), kind, code));
        });
    if (!window)
        return nullptr;
    // The window did not read the file itself, so its state and its page tabs are brought in line
    // with the editor's new document before it is shown.
    window->UpdateState();
    window->RebuildPageTabs();
    Present(window, NewDocumentName());
    SetUpMarkingWindow(window);
    return window;
}

void TDDocumentCommands::NewStripFromTemplate(const std::string& path, const DocumentKind& kind) {
    // Read into the editor, not the window: the new strip keeps no file name.
    TfrmStripEdit* window =
        ReadInto(std::unique_ptr<TfrmStripEdit>(CreateStripWindow()), owner_, path,
                 [&](TfrmStripEdit& w, int* code) {
                     return w.GetEditor() && w.GetEditor()->LoadFromFile(path.c_str(), kind, code);
                 });
    if (!window)
        return;
    window->SuspendUndo();
    // The same holds here: only the editor was loaded, so the window catches up before it is
    // shown.
    window->UpdateState();
    Present(window, NewDocumentName());
    SetUpStripWindow(window);
    window->ResumeUndo();
}

// Compares the paths as text, case included, and brings the first match to the front. An empty
// path is turned away at once, because it would match a new window that has no file name yet.
bool TDDocumentCommands::ActivateOpenDocument(const std::string& path) {
    if (path.empty() || !area_)
        return false;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (WindowFileName(sub->widget()) != path)
            continue;
        area_->setActiveSubWindow(sub);
        sub->raise();
        return true;
    }
    return false;
}

// The result 0 means that the target is neither a marking nor a strip window, or that the file is
// missing. From there on the answer is 1, also when the file is refused, cannot be read or finds
// no room, as the user has been told by then.
int TDDocumentCommands::InsertStencilFile(const std::string& path, QWidget* target, bool atHit) {
    auto* marking = dynamic_cast<TfrmBesEdit*>(target);
    if (!marking && WindowClassOf(target) != TDWindowClass::Strip)
        return 0;
    if (!FileExistsA(path.c_str())) {
        Refuse("IDS_DocExistiertNicht", MB_ICONERROR, path);
        return 0;
    }
    const DocumentKind kind = DetectDocumentKind(path.c_str());
    const TDDocumentGroup group = DocumentGroupOf(kind.tag);
    if (group == TDDocumentGroup::Strip && !marking) {
        // A strip file goes into a strip window whose strip is of the same class.
        auto* stripWindow = dynamic_cast<TfrmStripEdit*>(target);
        const TDStrip* strip =
            stripWindow->GetEditor() ? stripWindow->GetEditor()->GetStrip() : nullptr;
        // The group alone is not enough: the strip in the window and the one in the file must have
        // the same class tag.
        if (!strip || strip->GetClassTag() != kind.tag) {
            Refuse("IDS_DocIstNichKompatibel", MB_ICONINFORMATION, path);
            return 1;
        }
        int code = 0;
        bool inserted = false;
        {
            // The inner block ends both guards before the window is refreshed and a message box
            // may open.
            TDHourGlass busy;
            DisabledWhile disabled(owner_);
            inserted = stripWindow->InsertFromFile(path, kind, &code);
        }
        stripWindow->UpdateState();
        if (!inserted)
            ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
        return 1;
    }
    TDPtlMarkingEditor* editor = marking ? marking->GetEditor() : nullptr;
    // A strip window also ends here with every file that is not a strip, because only a marking
    // window supplies an editor.
    if (!editor || (group != TDDocumentGroup::Stencil && group != TDDocumentGroup::MarkedStencil)) {
        Refuse("IDS_DocIstNichKompatibel", MB_ICONINFORMATION, path);
        return 1;
    }
    int code = 0;
    bool placed = false;
    {
        TDHourGlass busy;
        DisabledWhile disabled(owner_);
        TDDataMainInterface* defaults = marking->ReadingDefaults();
        // The two calls differ only in the pair of editor methods. The pointers' type decides
        // which stencil class is read, so the insert and the place method must be for the same
        // class.
        placed = group == TDDocumentGroup::Stencil
                     ? PlaceStencilFile(*editor, path, kind, defaults, atHit,
                                        &TDPtlMarkingEditor::InsertCarrier,
                                        &TDPtlMarkingEditor::BeginPlaceCarrier, &code)
                     : PlaceStencilFile(*editor, path, kind, defaults, atHit,
                                        &TDPtlMarkingEditor::InsertMarkedCarrier,
                                        &TDPtlMarkingEditor::BeginPlaceMarkedCarrier, &code);
    }
    marking->UpdateState();
    // The code tells two failures apart. Anything but kDocumentOk means the file could not be
    // read, and the message says why. With kDocumentOk the stencil was read but not inserted, and
    // a beep is enough.
    if (!placed) {
        if (code != kDocumentOk)
            ShowFileErrorMessage(code, path, MB_OK | MB_ICONERROR);
        else
            platform::MessageBeep(0); // no room at that place
    }
    return 1;
}

// ---- Content collections ----

void TDDocumentCommands::ApplyContentCollection(const std::string& path) {
    // Kept only while the host works on the collection. If the host asks for a new window through
    // OpenCollectionTarget meanwhile, the caption comes from this path; once cleared, later
    // windows are named after their own file.
    collectionPath_ = path;
    host_->ApplyContentCollectionFile(path);
    collectionPath_.clear();
}

namespace {

// The window's document as a collection's target, poured into as one action of its editor.
TDCollectionTarget CollectionTargetOf(QWidget* window) {
    // The function returned holds a bare pointer to the editor, so it may be called only while the
    // window exists. A null window fails both casts and leads to the empty function at the end.
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(window); marking && marking->GetEditor())
        return [editor = marking->GetEditor()](const TDCollectionPour& pour) {
            // Edit takes a function without a used result, so the pour's answer is carried out
            // through this variable. It stays false if Edit does not run the function.
            bool poured = false;
            editor->Edit([&](TDMarking& document) { poured = pour(document); });
            return poured;
        };
    if (auto* strip = dynamic_cast<TfrmStripEdit*>(window); strip && strip->GetEditor())
        return [editor = strip->GetEditor()](const TDCollectionPour& pour) {
            bool poured = false;
            editor->Edit([&](TDStrip& document) { poured = pour(document); });
            return poured;
        };
    // An empty function means that there is no target. The caller has to test it first, since
    // calling an empty std::function throws.
    return {};
}

} // namespace

TDCollectionTarget TDDocumentCommands::OpenCollectionTarget(const std::string& path,
                                                            const DocumentKind& kind) {
    // While a collection is being applied the window is named after the collection, not after the
    // file that its document is read from.
    const std::u16string caption = CaptionOf(collectionPath_.empty() ? path : collectionPath_);
    switch (DocumentGroupOf(kind.tag)) {
    case TDDocumentGroup::Marking:
        // When the opening fails the window is null, and the caller gets an empty target without a
        // further test here.
        return CollectionTargetOf(OpenMarking(path, kind, caption));
    case TDDocumentGroup::Strip:
        return CollectionTargetOf(OpenStrip(path, kind, caption));
    default:
        return {};
    }
}

TDCollectionTarget TDDocumentCommands::ActiveCollectionTarget() const {
    return CollectionTargetOf(ActiveWindow());
}

// Only marking and strip windows can be targets, so only their editors are asked to redraw. Any
// other active window is merely repainted, and the host updates its menus and buttons in each
// case, even with no window open.
void TDDocumentCommands::CollectionTargetChanged() {
    QWidget* active = ActiveWindow();
    TDPtlBaseEditor* editor = nullptr;
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(active))
        editor = marking->GetEditor();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(active))
        editor = strip->GetEditor();
    if (editor)
        editor->Invalidate();
    if (active)
        active->update();
    host_->RequestContextUiUpdates();
}

// ---- Saving ----

bool TDDocumentCommands::SaveXml(QWidget* window, const std::string& path) {
    // The guards last until the return, so this method shows no message itself; the callers do
    // that once the main window is enabled again.
    TDHourGlass busy;
    DisabledWhile disabled(owner_);
    if (auto* editorWindow = dynamic_cast<TDEditorWindow*>(window))
        return editorWindow->SaveXmlAs(path);
    return false;
}

// Lets the save go on when the host wants no warning or a description is there. Otherwise the
// properties are shown, and a false answer from that dialog stops the save.
bool TDDocumentCommands::DescriptionConfirmed(QWidget* window) {
    if (!host_->WarnOnMissingDescription() || HasDescriptionOf(window))
        return true;
    return ShowQuickInfo(window);
}

bool TDDocumentCommands::SaveDocument(QWidget* window) {
    const TDWindowClass windowClass = WindowClassOf(window);
    if (windowClass == TDWindowClass::None)
        return false;
    const std::string path = WindowFileName(window);
    // Done ahead of both ways of saving, so that the drawing editor is back at the selected tool
    // whether the file is written here or through the dialog.
    if (auto* drawing = dynamic_cast<TfrmVecEdit*>(window))
        drawing->GetEditor()->RestoreSelectedTool();
    // A new document has no name, and a binary file is not to be replaced by XML, so both go to
    // the dialog. This comes before the question about the description because SaveDocumentAs asks
    // it itself; otherwise the user could be asked twice.
    if (path.empty() || HasBinaryExtension(windowClass, path))
        return SaveDocumentAs(window);
    if (!DescriptionConfirmed(window))
        return false;
    if (!SaveXml(window, path)) {
        ShowFileSaveErrorMessage(path, MB_OK | MB_ICONWARNING);
        platform::MessageBeep(0);
        return false;
    }
    // Reached only after the file was written; a failed save leaves the caption and the explorer
    // as they were.
    window->setWindowTitle(QString::fromStdU16String(CaptionOf(path)));
    host_->RefreshExplorer();
    return true;
}

bool TDDocumentCommands::SaveDocumentAs(QWidget* window) {
    int kind = 0;
    // Turns the window class into the kind that selects the dialog's filter, extension and folder.
    // Strips share the kind of markings, while a marking window splits into inkjet and other
    // markings.
    switch (WindowClassOf(window)) {
    case TDWindowClass::Marking:
        kind = static_cast<TfrmBesEdit*>(window)->IsInkjet() ? kSaveKindInkjet : kSaveKindMarking;
        break;
    case TDWindowClass::Strip:
        kind = kSaveKindMarking;
        break;
    case TDWindowClass::Stencil:
        kind = kSaveKindStencil;
        break;
    case TDWindowClass::Frame:
        kind = kSaveKindFrame;
        break;
    case TDWindowClass::Drawing:
        kind = kSaveKindDrawing;
        break;
    case TDWindowClass::None:
        platform::MessageBeep(0);
        return false;
    }
    // Goes into the dialog as the proposed name and comes back as the chosen file. The description
    // is asked for first, so the dialog does not open when that question stops the save.
    std::string path = WindowFileName(window);
    if (!DescriptionConfirmed(window) || !ExecuteSaveDialog(path, kind))
        return false;
    if (!SaveXml(window, path)) {
        ShowFileSaveErrorMessage(path, MB_OK | MB_ICONWARNING);
        return false;
    }
    window->setWindowTitle(QString::fromStdU16String(CaptionOf(path)));
    host_->RefreshExplorer();
    return true;
}

// The path is changed only when the user chose a file. The settings are kept in members, so a kind
// without settings uses the filter, extension and folder of the dialog before it.
bool TDDocumentCommands::ExecuteSaveDialog(std::string& path, int kind) {
    if (const TDSaveKindSettings* settings = FindSaveKindSettings(kind)) {
        saveFilter_ = settings->filter;
        saveExtension_ = settings->defaultExtension;
        saveFolder_ = settings->folder == TDSaveFolder::ProjectNode ? host_->ProjectFolder()
                                                                    : host_->UserLibraryRoot();
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.owner = owner_;
    request.filters = ConvertFileFilter(FileFilterText(saveFilter_));
    request.folder = QString::fromStdString(saveFolder_);
    // The proposal loses its extension, so that an old binary one is not offered again: "plan.lqc"
    // is proposed as "plan".
    if (!path.empty())
        request.fileName = QString::fromStdString(StripFileExt(path));
    const std::optional<QString> chosen = RunFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return false;
    path = chosen->toStdString();
    // Only a name without an extension gets the default one. With the default "abc", "plan"
    // becomes "plan.abc", while "plan.xyz" stays as the user typed it.
    if (FileExtensionOf(path).empty() && !saveExtension_.empty())
        path += "." + saveExtension_;
    return true;
}

// ---- Properties ----

// Each editor window shows its own document's properties, with their dates.
bool TDDocumentCommands::ShowQuickInfo(QWidget* window) {
    // The answer is passed on from the window's dialog, and DescriptionConfirmed lets a save
    // depend on it. A null window or one of another class gives false.
    if (auto* stencil = dynamic_cast<TfrmSchEdit*>(window))
        return stencil->ShowQuickInfo();
    if (auto* frame = dynamic_cast<TfrmUniEdit*>(window))
        return frame->ShowQuickInfo();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(window))
        return marking->ShowQuickInfo();
    if (auto* strip = dynamic_cast<TfrmStripEdit*>(window))
        return strip->ShowQuickInfo();
    if (auto* drawing = dynamic_cast<TfrmVecEdit*>(window))
        return drawing->ShowQuickInfo();
    return false;
}

void TDDocumentCommands::ShowDocumentProperties() {
    QWidget* active = ActiveWindow();
    if (WindowClassOf(active) != TDWindowClass::None)
        ShowQuickInfo(active);
}

// ---- Commands ----

std::string TDDocumentCommands::ChooseFile(const std::u16string& filters,
                                           const std::string& folder) {
    // A cancelled dialog gives an empty string, which the callers take as the end of the command
    // without a message.
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.owner = owner_;
    request.filters = ConvertFileFilter(filters);
    request.filterIndex = 0;
    request.folder = QString::fromStdString(folder);
    const std::optional<QString> chosen = RunFileDialog(request);
    return chosen ? chosen->toStdString() : std::string();
}

void TDDocumentCommands::NewFromTemplateCommand() {
    const std::string path =
        ChooseFile(JoinFileFilters({TDFileFilter::TemplateXml, TDFileFilter::TemplateBinary,
                                    TDFileFilter::All}),
                   host_->SystemLibraryRoot() + "/Templates");
    if (!path.empty())
        NewFromTemplate(path);
}

void TDDocumentCommands::NewFromFrameCommand() {
    const std::string path = ChooseFile(
        JoinFileFilters({TDFileFilter::FrameXml, TDFileFilter::FrameBinary, TDFileFilter::All}),
        host_->SystemLibraryRoot() + "/Frames");
    // Frames take the same way as templates: NewFromTemplate finds out from the content which of
    // the two it has, so a template picked here works as well.
    if (!path.empty())
        NewFromTemplate(path);
}

TDHelp TDDocumentCommands::DialogHelp() const {
    // Captures the host and not this object, so the function does not depend on how long this
    // object lives. The services are fetched at each call and may be null, in which case no help
    // is shown.
    return [host = host_](int context) {
        if (TDWindowServices* services = host->WindowServices())
            services->ShowHelp(context);
    };
}

void TDDocumentCommands::NewFreeFormatMarking() {
    TdlgFreeFormat dialog(owner_);
    dialog.SetHelp(DialogHelp());
    dialog.SetUnitContext(host_->Units());
    FreeFormatData data{};
    data.FormatIndex = 4;
    dialog.SetData(&data);
    if (dialogs_->Run(dialog) != kModalOk)
        return;
    TDPageFormat format;
    // Copies as many bytes as the target array has, so the dialog's array must be at least that
    // long. The last byte is then set to zero, which ends a name that fills the whole array.
    std::memcpy(format.Name, data.Name, sizeof(format.Name));
    format.Name[sizeof(format.Name) - 1] = 0;
    format.Width = data.Width;
    format.Height = data.Height;
    format.Landscape = data.Landscape;
    TfrmBesEdit* window = CreateMarkingWindow();
    Present(window, NewDocumentName());
    // The page has to exist before the set-up, which applies the text defaults and fits that page
    // to the view. The format carries the landscape flag along, so width and height are not
    // swapped here.
    window->NewDocument(format);
    SetUpMarkingWindow(window);
}

void TDDocumentCommands::NewDrawing() {
    main_->ViewStateChanged();
    TdlgFreeFormat dialog(owner_);
    dialog.SetHelp(DialogHelp());
    dialog.SetUnitContext(host_->Units());
    FreeFormatData data{};
    dialog.SetData(&data);
    if (dialogs_->Run(dialog) != kModalOk)
        return;
    // The drawing is given a width and a height but no orientation, so landscape becomes a swap:
    // 210 by 297 turns into 297 by 210.
    int32_t width = data.Width, height = data.Height;
    if (data.Landscape)
        std::swap(width, height);
    auto* window =
        new TfrmVecEdit(nullptr, main_, host_->WindowDialogs(), nullptr, host_->WindowServices());
    window->NewDocument(width, height);
    host_->HookDrawingWindow(window);
    window->SetUnitContext(host_->Units());
    window->GetEditor()->SetOperation(host_->DefaultDrawingTool());
    Present(window, NewDocumentName());
    // The whole page shows from its top-left corner, as an opened drawing's does.
    window->ZoomToFit();
}

void TDDocumentCommands::OpenWithDialog() {
    using F = TDFileFilter;
    // The last filter admits every file, so the choice says nothing certain about the kind;
    // OpenDocument finds that out and refuses what it does not know.
    const std::string path =
        ChooseFile(JoinFileFilters({F::MarkingXml, F::InkjetXml, F::StencilXml, F::FrameXml,
                                    F::TemplateXml, F::DrawingXml, F::Macro, F::InkjetBinary,
                                    F::MarkingBinary, F::StencilBinary, F::FrameBinary,
                                    F::TemplateBinary, F::DrawingBinary, F::All}),
                   host_->ProjectFolder());
    if (!path.empty())
        OpenDocument(path);
}

void TDDocumentCommands::SaveAsTemplate() {
    QWidget* active = ActiveWindow();
    const TDWindowClass windowClass = WindowClassOf(active);
    // Only markings and strips can become templates; with any other window, or none, the command
    // does nothing.
    if (windowClass != TDWindowClass::Marking && windowClass != TDWindowClass::Strip)
        return;
    std::string path = WindowFileName(active);
    if (!ExecuteSaveDialog(path, kSaveKindTemplate))
        return;
    // The window keeps its caption; the template is a copy.
    if (SaveXml(active, path))
        host_->RefreshExplorer();
    else
        ShowFileSaveErrorMessage(path, MB_OK | MB_ICONWARNING);
}

void TDDocumentCommands::NewLibraryStencil() {
    PresentNewLibraryDocument<TfrmSchEdit>(*this);
}

void TDDocumentCommands::NewLibraryFrame() {
    PresentNewLibraryDocument<TfrmUniEdit>(*this);
}

void TDDocumentCommands::EditLibraryFile(const std::u16string& filters, const char* folder,
                                         int extensionKind, unsigned refusalIcon) {
    const std::string path = ChooseFile(filters, host_->SystemLibraryRoot() + "/" + folder);
    if (path.empty())
        return;
    // The dialog also offers all files, so the extension is tested again here. A file of another
    // kind is refused instead of being opened in a window that this command is not for.
    if (GetDocumentKindOfExtension(FileExtensionOf(path)) == extensionKind)
        OpenDocument(path);
    else
        Refuse("IDS_DocIstKeinPrgDoc", refusalIcon, path);
}

void TDDocumentCommands::EditLibraryStencil() {
    EditLibraryFile(
        JoinFileFilters({TDFileFilter::StencilXml, TDFileFilter::StencilBinary, TDFileFilter::All}),
        "Carriers", kStencilExtension, MB_ICONERROR);
}

void TDDocumentCommands::EditLibraryFrame() {
    EditLibraryFile(
        JoinFileFilters({TDFileFilter::FrameXml, TDFileFilter::FrameBinary, TDFileFilter::All}),
        "Frames", kFrameExtension, MB_ICONINFORMATION);
}

// ---- Windows ----

QWidget* TDDocumentCommands::ActiveWindow() const {
    // In Qt the current sub-window is still reported while the application is not the active one,
    // when activeSubWindow would give null.
    QMdiSubWindow* sub = area_ ? area_->currentSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

TfrmBesEdit* TDDocumentCommands::CreateMarkingWindow() {
    // Comes back without an owner: the caller either keeps it in a unique_ptr until the file is
    // read or hands it to Present.
    auto* window = new TfrmBesEdit(nullptr, main_, host_->WindowDialogs(), host_->WindowServices());
    host_->HookMarkingWindow(window);
    return window;
}

TfrmStripEdit* TDDocumentCommands::CreateStripWindow() {
    auto* window =
        new TfrmStripEdit(nullptr, main_, host_->WindowDialogs(), nullptr, host_->WindowServices());
    host_->HookStripWindow(window);
    return window;
}

// The area wraps the window in a sub-window and owns it from here on, so the caller must not
// delete it. The focus is set last, after the sub-window is shown and active, so that activating
// it does not take the focus away from the canvas again.
QMdiSubWindow* TDDocumentCommands::Present(QWidget* window, const std::u16string& caption) {
    window->setWindowTitle(QString::fromStdU16String(caption));
    QMdiSubWindow* sub = area_->addSubWindow(window);
    sub->setWindowIcon(window->windowIcon()); // the document kind's
    sub->showMaximized();
    area_->setActiveSubWindow(sub);
    if (auto* editorWindow = dynamic_cast<TDEditorWindow*>(window))
        FocusSurface(editorWindow);
    return sub;
}

void TDDocumentCommands::SetUpMarkingWindow(TfrmBesEdit* window) {
    // Expects a window that holds its document and has been presented. The zoom comes last, when
    // units and text defaults no longer change.
    window->SetUnitContext(host_->Units());
    ApplyMarkingDefaults(window);
    window->ZoomToFit();
}

void TDDocumentCommands::SetUpStripWindow(TfrmStripEdit* window) {
    window->SetUnitContext(host_->Units());
    ApplyStripDefaults(window);
    window->GetEditor()->ZoomToFit();
}

void TDDocumentCommands::ApplyMarkingDefaults(TfrmBesEdit* window) {
    TDFontSelection selection;
    main_->GetDefaultTextAttributes(selection);
    if (TDPtlMarkingEditor* editor = window->GetEditor())
        editor->SetDefaultTextAttributes(selection.LogFont, selection.Color, selection.PlotterFont);
}

// Strips have text defaults of their own, apart from those of markings. The strip editor takes the
// whole selection, where the marking editor takes font, colour and plotter font one by one.
void TDDocumentCommands::ApplyStripDefaults(TfrmStripEdit* window) {
    TDFontSelection selection;
    main_->GetDefaultStripTextAttributes(selection);
    if (TDPtlStripEditor* editor = window->GetEditor())
        editor->SetDefaultTextAttributes(selection);
}
