/*
 * Attaches one marking to the editor and looks after it from creation or reading to closing and
 * writing. The opening and creating methods build the whole marking first and then hand it to
 * SetDocument, so a failed read leaves the present document in place; new documents pass through
 * FinishNewDocument afterwards. Document owns the marking, while Template and Frame are plain
 * pointers taken from it that must be renewed or cleared whenever it changes. Text editing is
 * ended and the text tables are dropped before the old marking goes. Marks sit on the template's
 * elements, and SelectedCount has to follow them.
 */
#include "editors/markings/marking_editor.h"

#include "editors/core/document_reading.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/language_table.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/text/code_page_helpers.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/pages/marking_page.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/template/marking_template.h"
#include "platform/process/local_time.h"
#include "vector/geometry/output_device.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kTagInsc = MakeClassTag("insc");
constexpr uint32_t kTagMark = MakeClassTag("mark");
constexpr uint32_t kTagTmpn = MakeClassTag("tmpn");
constexpr uint32_t kTagTmpl = MakeClassTag("tmpl");
constexpr uint32_t kTagMtmp = MakeClassTag("mtmp");
// Page names are at most this long.
constexpr int kPageNameSize = 64;

// Calls visit(space, stencil index, stencil) for every stencil of every space of the template.
// The stencils of a const template are const.
template <class Template, class Visit> void EachStencil(Template* markingTemplate, Visit&& visit) {
    if (!markingTemplate)
        return;
    // Missing locations and stencils are skipped but still counted, so the indexes handed to visit
    // remain valid for a descriptor or a carrier lookup.
    for (int s = 0; s < markingTemplate->GetSpaceCount(); ++s)
        if (auto* location = markingTemplate->GetStencilLocation(s))
            for (int c = 0; c < location->GetStencilCount(); ++c)
                if (auto* stencil = location->GetStencil(c))
                    visit(s, c, *stencil);
}

} // namespace

TDPtlMarkingEditor::TDPtlMarkingEditor(TDPtlEditorFormInterface* form)
    : TDPtlBaseMarkingEditor(form) {}

TDPtlMarkingEditor::~TDPtlMarkingEditor() {
    // Inside the destructor this virtual call reaches this class's own version. It has already
    // dropped the text tables when the next line runs, so DropTextTables must bear being called
    // with none.
    CloseDocument();
    DropTextTables();
}

const TDBaseDocument* TDPtlMarkingEditor::GetDocument() const {
    return Document.get();
}

void TDPtlMarkingEditor::Edit(const std::function<void(TDMarking&)>& change) {
    EditDocument(Document.get(), change);
}

bool TDPtlMarkingEditor::IsAutoSpaceMarking() const {
    return Document && Document->IsInkjet();
}

void TDPtlMarkingEditor::CloseDocument() {
    TextEditor.EndEdit(false);
    DropTextTables();
    Document.reset();
    // Both pointers came from the marking just deleted and would dangle if they were kept.
    Template = nullptr;
    Frame = nullptr;
    Current = TDMarkingDescriptor();
    Hovered = TDMarkingDescriptor();
    ActiveSpace = ActiveCarrier = ActiveGroup = -1;
    SelectedCount = 0;
    DragStart = DragEnd = TDPoint();
    Invalidate();
    NotifyStateChanged();
}

// Unlike SetDocument, this keeps Current, the page counter and the edit mode. The new marking may
// have fewer pages, so the caller has to hold the page index to its range after the swap, as
// Restore does.
void TDPtlMarkingEditor::ReplaceDocument(std::unique_ptr<TDMarking> document) {
    if (!document)
        return;
    // The edit and the tables belong to the old marking, which is destroyed by the assignment
    // below, so both must end first.
    TextEditor.EndEdit(false);
    DropTextTables();
    document->AddTextRefReferences();
    Document = std::move(document);
    Template = Document->GetTemplate();
    Frame = Template ? Template->GetFrame() : nullptr;
    if (Main) {
        TDFontSelection defaults;
        Main->GetDefaultTextAttributes(defaults);
        Document->SetDefaultTextAttributes(defaults);
    }
    MakeTextTables(Document.get());
    CountMarkedElements();
}

void TDPtlMarkingEditor::SetDocument(std::unique_ptr<TDMarking> owned,
                                     const DocumentFileInfo* info) {
    DropTextTables();
    // Closing also resets Current, Hovered, the active measuring point and the selected count, so
    // nothing from the previous marking is carried over. A null marking therefore just leaves the
    // editor empty, with page index -1.
    CloseDocument();
    if (owned)
        owned->AddTextRefReferences();
    Document = std::move(owned);
    TDMarking* document = Document.get();
    Template = document ? document->GetTemplate() : nullptr;
    Frame = Template ? Template->GetFrame() : nullptr;
    Current.PageIndex = document ? 0 : -1;
    // New documents come without file information and are therefore writable.
    SetReadOnly(info ? info->readOnly : false);
    // Numbers go on from the pages already there: a marking with three pages names its next one 4,
    // and an empty one starts at 1.
    NextPageNumber = (document ? document->GetPageCount() : 0) + 1;
    WholeFrameSpace = false;
    // True only for a single space that starts at the frame's origin and has exactly its width and
    // height; one micrometre of difference in any of the four values clears it.
    if (Frame && Frame->GetSpaceCount() == 1) {
        const TDMarkingSpace* space = Frame->GetSpace(0);
        WholeFrameSpace = space && space->GetX() == 0 && space->GetY() == 0 &&
                          space->GetWidth() == Frame->GetWidth() &&
                          space->GetHeight() == Frame->GetHeight();
    }
    MarkOutOfBoundsElements();
    ResizableStencil = false;
    EachStencil(Template, [this](int, int, const TDMarkingStencil& stencil) {
        if (stencil.GetFlags() & TDMarkingStencil::kCanResizeElements)
            ResizableStencil = true;
    });
    MakeTextTables(document);
    Current.SpaceIndex = Current.StencilIndex = Current.ElementIndex = -1;
    CountMarkedElements();
    Edits.Replaced();
    Invalidate();
    SetEditMode(kModeSelect);
}

void TDPtlMarkingEditor::MarkOutOfBoundsElements() {
    EachStencil(Template, [](int, int, TDMarkingStencil& stencil) {
        if (!(stencil.GetFlags() & TDMarkingStencil::kCanResizeElements))
            return;
        // An element that ends exactly at the edge is still in bounds: in a stencil 50000 wide,
        // one at 30000 with width 20000 stays in, while one at 40000 reaches 60000 and is out. The
        // sum is taken in 64 bits because position and width together can exceed 32.
        for (int e = 0; e < stencil.GetElementCount(); ++e)
            if (TDMarkingElement* element = stencil.GetElement(e))
                element->SetOutOfBounds(int64_t(element->GetX()) + element->GetWidth() >
                                        stencil.GetWidth());
    });
}

// The marks belong to the template, which the pages share, so one pass over the stencils clears
// them for the whole document; only the page shown needs repainting.
void TDPtlMarkingEditor::UnmarkAll() {
    EachStencil(Template, [this](int s, int c, TDMarkingStencil& stencil) {
        for (int e = 0; e < stencil.GetElementCount(); ++e) {
            TDMarkingElement* element = stencil.GetElement(e);
            if (!element || !element->IsMarked())
                continue;
            element->SetMarked(false);
            // The element is painted unmarked again.
            TDMarkingDescriptor place;
            place.Set(Current.PageIndex, s, c, e);
            InvalidateElement(place);
        }
    });
    SelectedCount = 0;
}

void TDPtlMarkingEditor::CountMarkedElements() {
    // Counted afresh rather than adjusted, so the result is right whatever the count was before
    // the marking was attached.
    SelectedCount = 0;
    EachStencil(Template, [this](int, int, const TDMarkingStencil& stencil) {
        for (int e = 0; e < stencil.GetElementCount(); ++e)
            if (const TDMarkingElement* element = stencil.GetElement(e))
                SelectedCount += element->IsMarked() ? 1 : 0;
    });
}

bool TDPtlMarkingEditor::InsertPage(int index) {
    if (!Document)
        return false;
    // Opened before the page is made and committed only at the end, so the new page and its name
    // belong to one edit; a refused insertion returns without a commit.
    TDEditTransaction edit(Edits);
    if (!Document->InsertPage(index))
        return false;
    if (TDMarkingPage* page = Document->GetPage(index))
        NameNewPage(*page, NextPageNumber);
    // The counter is independent of the index: with the counter at 4, a page inserted at index 0
    // is still named 4. It moves on only after a page was really made.
    ++NextPageNumber;
    Invalidate();
    edit.Commit();
    return true;
}

void TDPtlMarkingEditor::NameNewPage(TDMarkingPage& page, int32_t number) {
    std::u16string name = GetUiText("IDS_NAME_PAGE");
    name += u' ';
    for (const char c : std::to_string(number))
        name += char16_t(c);
    // One byte longer than the longest name and filled with zeros, which leaves room for the
    // terminator.
    char narrow[kPageNameSize + 1] = {};
    WideToAnsi(narrow, name.c_str(), sizeof narrow);
    page.SetName(narrow);
}

// Expects SetDocument to have attached a marking already, since Document is used without a test. A
// marking that brings its own pages passes false and gets no additional one.
void TDPtlMarkingEditor::FinishNewDocument(bool insertPage) {
    if (insertPage) {
        UndoBuffer.Suspend();
        InsertPage(0);
        UndoBuffer.Resume();
    }
    Document->GetMetaInformation()->CreationTime = platform::GetLocalTime();
    if (TDDevice* device = Template ? Template->GetDevice() : nullptr)
        device->DrawContent = true;
    // SetDocument made the same call before the page, the creation time and the device flag were
    // set, so it is repeated to count them as part of the fresh document.
    Edits.Replaced();
}

bool TDPtlMarkingEditor::LoadMarkingFile(const char* path, const DocumentKind& kind, int* result) {
    // A file of another kind is refused as the readers refuse one.
    int code = kDocumentNoMagic;
    bool loaded = false;
    if (kind.tag == kTagInsc || kind.tag == kTagMark) {
        DocumentFileInfo info{};
        if (std::unique_ptr<TDMarking> marking = ReadEditorDocumentAs<TDMarking>(
                path, kind, kind.tag, &info, &code, ReadingDefaults())) {
            // Reached only with a marking completely read, so the present document is closed no
            // earlier than its successor exists.
            SetDocument(std::move(marking), &info);
            loaded = true;
        }
    }
    if (result)
        *result = code;
    return loaded;
}

bool TDPtlMarkingEditor::NewFromFrameFile(const char* path, const DocumentKind& kind, int* result) {
    int code = kDocumentOk;
    // A kind without a tag falls back to the frame's own class; other tags are passed to the
    // reader as they are.
    const uint32_t tag = kind.tag ? kind.tag : TDMarkingFrame::kClassTag;
    std::unique_ptr<TDMarkingFrame> frame =
        ReadEditorDocumentAs<TDMarkingFrame>(path, kind, tag, nullptr, &code, ReadingDefaults());
    if (result)
        *result = code;
    if (!frame)
        return false;
    // release() gives the frame up, so from here on it is the marking's and must not be deleted
    // separately.
    SetDocument(std::make_unique<TDMarking>(frame.release()), nullptr);
    FinishNewDocument(true);
    return true;
}

bool TDPtlMarkingEditor::NewFromTemplateFile(const char* path, const DocumentKind& kind,
                                             int* result) {
    // Stays the answer when the tag matches neither branch, in which case the file is not read at
    // all.
    int code = kDocumentNoMagic;
    std::unique_ptr<TDMarking> marking;
    bool fromTemplate = false;
    if (kind.tag == kTagMark || kind.tag == kTagTmpn) {
        marking = ReadEditorDocumentAs<TDMarking>(path, kind, kind.tag, nullptr, &code,
                                                  ReadingDefaults());
    } else if (kind.tag == kTagTmpl || kind.tag == kTagMtmp) {
        if (std::unique_ptr<TDMarkingTemplate> markingTemplate =
                ReadEditorDocumentAs<TDMarkingTemplate>(path, kind, kind.tag, nullptr, &code,
                                                        ReadingDefaults())) {
            // A bare template holds no pages, so the flag later makes FinishNewDocument insert the
            // first one.
            marking = std::make_unique<TDMarking>(markingTemplate.release());
            fromTemplate = true;
        }
    }
    if (result)
        *result = code;
    if (!marking)
        return false;
    // The pages a marking brings along are the new document's: one without a name is named as a
    // new page is.
    if (!fromTemplate)
        for (int32_t i = 0; i < marking->GetPageCount(); ++i)
            if (TDMarkingPage* page = marking->GetPage(i); page && !*page->GetName())
                NameNewPage(*page, i + 1);
    SetDocument(std::move(marking), nullptr);
    // A new document starts without an undo step: the page goes in with undo suspended.
    FinishNewDocument(fromTemplate);
    // SetDocument left no current content, so the first element is chosen once the page is in
    // place.
    SetCurrentContent(0, 0, 0);
    return true;
}

bool TDPtlMarkingEditor::NewFreeMarking(const TDPageFormat& format) {
    SetDocument(std::make_unique<TDMarking>(format), nullptr);
    FinishNewDocument(true);
    return true;
}

bool TDPtlMarkingEditor::NewInkjetMarking() {
    std::unique_ptr<TDMarking> marking(TDMarking::NewInkjet());
    if (!marking)
        return false;
    SetDocument(std::move(marking), nullptr);
    FinishNewDocument(true);
    return true;
}

bool TDPtlMarkingEditor::SaveBinary(const char* path, const char* name) {
    return SaveDocument(path, name, true);
}

bool TDPtlMarkingEditor::SaveXml(const char* path, const char* name) {
    return SaveDocument(path, name, false);
}

bool TDPtlMarkingEditor::SaveDocument(const char* path, const char* name, bool binary) {
    if (!path || !Document)
        return false;
    // Must come before anything is written, or text still being typed would be absent from the
    // file.
    CommitPendingEdit();
    Document->SetName(name);
    // Marks are part of what is written, so the selection is first reduced to one content. With no
    // marks at all, the current content is left as it is.
    if (Document->CountMarkedElements() > 0) {
        // The content whose text is being edited stays current, so that the edit goes on.
        if (EditMode == kModeTextEdit)
            SetCurrentContent(Current.SpaceIndex, Current.StencilIndex, Current.ElementIndex);
        else
            SetCurrentContent(0, 0, 0);
        Invalidate();
    }
    Document->PurgeTextRef();
    std::unique_ptr<TDMarkingMarkedStencil> marked;
    if (MarkedCarrierMode) {
        marked.reset(Document->CreateMarkedStencil());
        if (!marked)
            return false;
    }
    // In marked-carrier mode the temporary stencil is written in place of the marking, and it is
    // deleted on return.
    bool written = false;
    if (marked)
        written =
            binary ? SaveDocumentBinary(path, marked.get()) : SaveDocumentXml(path, marked.get());
    else
        written = binary ? SaveDocumentBinary(path, Document.get())
                         : SaveDocumentXml(path, Document.get());
    // A failed write leaves the edit state alone, so the document still counts as unsaved.
    if (written)
        Edits.Saved();
    return written;
}

bool TDPtlMarkingEditor::SaveInkjetMarking(const char* path, const char* name) {
    if (!path || !Document)
        return false;
    // Done before copying, so that neither the copy nor the stencils cloned from it carry marks.
    // The export never calls Edits.Saved, as the open document itself is not what was written.
    UnmarkAll();
    Invalidate();
    const auto copy = std::make_unique<TDMarking>(*Document);
    const std::unique_ptr<TDMarking> inkjet(TDMarking::NewInkjet());
    if (!inkjet)
        return false;
    inkjet->GetMetaInformation()->Assign(*copy->GetMetaInformation());
    inkjet->InsertPage(0);
    TDMarkingTemplate* target = inkjet->GetTemplate();
    TDMarkingFrame* frame = inkjet->GetFrame();
    TDMarkingPage* page = inkjet->GetPage(0);
    if (!target || !frame || !page)
        return false;
    // The stencils' heights add up in 64 bits; a stack beyond the range of a length is held to it.
    int64_t runningY = 0;
    auto held = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // The template's stencils are walked once for each page, so two pages with three stencils give
    // six spaces. With heights of 30000 and 20000, the first two spaces start at 0 and 30000 and
    // the frame grows to at least 50000.
    for (int p = 0; p < copy->GetPageCount(); ++p)
        EachStencil(copy->GetTemplate(), [&](int s, int c, const TDMarkingStencil& stencil) {
            auto* space = TDMarkingSpace::New();
            space->SetRect(TDRect(0, held(runningY), stencil.GetWidth(), stencil.GetHeight()));
            frame->AddSpace(space);
            runningY += stencil.GetHeight();
            frame->SetWidth(std::max(frame->GetWidth(), stencil.GetWidth()));
            frame->SetHeight(std::max(frame->GetHeight(), held(runningY)));
            auto* location = TDMarkingStencilLocation::New();
            location->AddStencil(new TDMarkingStencil(stencil), 0, 0);
            // Space, stencil location and carrier location are each appended once per step, so
            // that equal indexes keep belonging together. For that reason the carrier location is
            // added even when the source has no carrier to copy.
            target->AddStencilLocation(location);
            auto* carriers = TDMarkingCarrierLocation::New(inkjet.get());
            const TDMarkingCarrierLocation* source = copy->GetCarrierLocation(p, s);
            if (const TDMarkingCarrier* carrier = source ? source->GetCarrier(c) : nullptr)
                carriers->AddCarrier(new TDMarkingCarrier(*carrier, inkjet.get()));
            page->AddCarrierLocation(carriers);
        });
    inkjet->SetName(name);
    target->SetName(name);
    return SaveDocumentXml(path, inkjet.get());
}

void TDPtlMarkingEditor::SetMetaInfo(const TDMetaRecord& record) {
    if (!Document)
        return;
    TDEditTransaction edit(Edits);
    Document->SetMetaRecord(record);
    edit.Commit();
}

bool TDPtlMarkingEditor::HasDescription() const {
    return Document && Document->GetMetaInformation() &&
           Document->GetMetaInformation()->HasDescription();
}

bool TDPtlMarkingEditor::AllBorder() const {
    bool all = true;
    EachStencil(Template, [&all](int, int, const TDMarkingStencil& stencil) {
        // Testing all in the loop condition keeps the first other element decisive; otherwise a
        // later border element would turn the answer back to true. A template without elements
        // answers true.
        for (int e = 0; e < stencil.GetElementCount() && all; ++e)
            if (const TDMarkingElement* element = stencil.GetElement(e))
                all = element->GetType() == kElementTypeBorder;
    });
    return all;
}

const TDBinaryWritable* TDPtlMarkingEditor::GetEditDocument() const {
    return Document.get();
}

// The pointer leads into the attached marking, so it must not be kept across ReplaceDocument or
// CloseDocument.
TDMetaInformation* TDPtlMarkingEditor::GetEditedMeta() {
    return Document ? Document->GetMetaInformation() : nullptr;
}

TDDevice* TDPtlMarkingEditor::GetEditedDevice() {
    return Document ? Document->GetDevice() : nullptr;
}
