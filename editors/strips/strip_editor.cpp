/*
 * Opens, saves and closes the strip being edited and keeps its selection, which lives in the
 * marked flags of the strip's own cells. Loading first reads the file into a separate strip and
 * hands it on through SetDocument and AttachStrip only when that succeeded, so a failed read
 * leaves the present strip in place. Attaching drops the old strip with everything made for it
 * before the new one gets its tables. Both ways of saving meet in SaveStrip, which brings the
 * strip into its stored state before writing.
 */
#include "editors/strips/strip_editor.h"

#include "editors/core/document_reading.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/text/text_inspect.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_iterators.h"
#include "marking/text/text_attributes.h"

#include <memory>
#include <utility>

namespace {

// Meta names are at most this long.
constexpr size_t kNameSize = 256;

// The generic strip tag the program lists among the strips; its files hold a continuous strip.
constexpr uint32_t kTagStrip = MakeClassTag("strx");

bool IsStripTag(uint32_t tag) {
    return tag == TDContinuousStrip::kClassTag || tag == TDLabelStrip::kClassTag ||
           tag == kTagStrip;
}

// The class tag a strip file holds, from its binary header or its XML root; 0 when the file
// cannot be read (the reader's code in *code).
uint32_t StripTagOfFile(const char* path, const DocumentKind& kind, int* code) {
    if (kind.format == kDocumentFormXml) {
        XmlRootInfo root{};
        if (!ReadXmlRootKind(path, &root, code)) {
            // A failed read must not leave the code at success, or the caller would take the
            // missing tag for a file of another kind.
            if (*code == kDocumentOk)
                *code = kDocumentDamaged;
            return 0;
        }
        return root.tag;
    }
    DocumentHeader header{};
    return ReadDocumentHeader(path, &header, code) ? header.tag : 0;
}

} // namespace

// Reads a strip of the kind the file holds; the kind's tag, when set, must be a strip's.
std::unique_ptr<TDStrip> ReadStripFile(const char* path, const DocumentKind& kind,
                                       DocumentFileInfo* info, int* code,
                                       TDDataMainInterface* main) {
    *code = kDocumentOk;
    // A kind tag of 0 accepts whichever strip the file holds. A tag of something else is refused
    // before the file is opened.
    if (!path || (kind.tag && !IsStripTag(kind.tag))) {
        *code = kDocumentNoMagic;
        return nullptr;
    }
    const uint32_t tag = StripTagOfFile(path, kind, code);
    if (!IsStripTag(tag)) {
        // An error the reader has already reported is more exact and is kept; only a readable file
        // with a foreign tag gets this code.
        if (*code == kDocumentOk)
            *code = kDocumentNoMagic;
        return nullptr;
    }
    // The generic tag is replaced by the class that is really to be read, since it names no class
    // of its own here.
    const uint32_t classTag = tag == kTagStrip ? TDContinuousStrip::kClassTag : tag;
    std::unique_ptr<TDAbstractReadable> object =
        ReadEditorDocument(path, kind, classTag, classTag, info, code, main);
    // The type is checked while object still owns the document, so one of the wrong type is freed
    // on return.
    if (object && !dynamic_cast<TDStrip*>(object.get())) {
        *code = kDocumentNoMagic;
        return nullptr;
    }
    // After the check above the cast can fail only for a null object, so release cannot lose a
    // document.
    return std::unique_ptr<TDStrip>(dynamic_cast<TDStrip*>(object.release()));
}

TDPtlStripEditor::TDPtlStripEditor(TDPtlEditorFormInterface* form) : TDPtlBaseMarkingEditor(form) {
    LastHit.Clear();
}

TDPtlStripEditor::~TDPtlStripEditor() {
    // Closing has to happen here: once the base destructor runs, the call would no longer reach
    // this class's override and the strip's members would be gone.
    CloseDocument();
}

const TDBaseDocument* TDPtlStripEditor::GetDocument() const {
    return Strip.get();
}

void TDPtlStripEditor::Edit(const std::function<void(TDStrip&)>& change) {
    EditDocument(Strip.get(), change);
}

bool TDPtlStripEditor::LoadFromFile(const char* path, const DocumentKind& kind, int* result) {
    int code = kDocumentOk;
    DocumentFileInfo info{};
    std::unique_ptr<TDStrip> strip = ReadStripFile(path, kind, &info, &code, ReadingDefaults());
    // The code is handed out on success as well as on failure; the caller may pass null when it
    // does not need it.
    if (result)
        *result = code;
    if (!strip)
        return false;
    return SetDocument(std::move(strip), &info);
}

bool TDPtlStripEditor::SetDocument(std::unique_ptr<TDStrip> strip, const DocumentFileInfo* info) {
    AttachStrip(std::move(strip));
    // The snapshots were of the strip replaced: undo must not bring it back.
    ClearUndoHistory();
    Edits.Replaced();
    // Without file information, as for a strip that was not loaded, the document is writable.
    SetReadOnly(info ? info->readOnly : false);
    // Marks are part of the cells, so a strip may arrive with some set; editing starts with none.
    SelectAll(kUnmark);
    Invalidate();
    SetEditMode(kModeSelect);
    return true;
}

// A null strip is allowed and leaves the editor empty. Without a main interface the strip keeps
// the default text attributes it came with.
void TDPtlStripEditor::AttachStrip(std::unique_ptr<TDStrip> owned) {
    DropStrip();
    Strip = std::move(owned);
    if (TDStrip* strip = Strip.get()) {
        strip->AddTextRefReferences();
        if (Main) {
            TDFontSelection defaults;
            Main->GetDefaultStripTextAttributes(defaults);
            strip->SetDefaultTextAttributes(defaults);
        }
        MakeTextTables(strip);
    }
}

void TDPtlStripEditor::CloseDocument() {
    DropStrip();
    TDPtlBaseMarkingEditor::CloseDocument();
}

void TDPtlStripEditor::DropStrip() {
    // The running edit, the merged attributes and the text tables go first, while the strip they
    // were made for still exists.
    TextEditor.EndEdit(false);
    SelectionAttributes.reset();
    DropTextTables();
    Strip.reset();
    Hot.ClearIndices();
    Band = TDRect();
    Banding = false;
    Invalidate();
}

bool TDPtlStripEditor::SaveBinary(const char* path, const char* name) {
    return SaveStrip(path, name, true);
}

bool TDPtlStripEditor::SaveXml(const char* path, const char* name) {
    return SaveStrip(path, name, false);
}

bool TDPtlStripEditor::SaveStrip(const char* path, const char* name, bool binary) {
    if (!path || !Strip)
        return false;
    // Text still being typed is written into its cell first, otherwise the file would lack it.
    CommitPendingEdit();
    std::string shortName = name ? name : "";
    // A null name is stored as an empty one, and a longer name keeps its first 256 bytes.
    if (shortName.size() > kNameSize)
        shortName.resize(kNameSize);
    Strip->SetName(shortName.c_str());
    // The marks are cleared in the edited strip itself, so the selection stays gone even when
    // writing fails.
    if (Strip->CountCells(kCellsMarked) > 0) {
        SelectAll(kUnmark);
        Invalidate();
    }
    Strip->PurgeTextRef();
    const bool written =
        binary ? SaveDocumentBinary(path, Strip.get()) : SaveDocumentXml(path, Strip.get());
    if (written)
        Edits.Saved();
    return written;
}

void TDPtlStripEditor::SetMetaInfo(const TDMetaRecord& record) {
    if (!Strip)
        return;
    TDEditTransaction edit(Edits);
    Strip->SetMetaRecord(record);
    edit.Commit();
}

bool TDPtlStripEditor::HasDescription() const {
    const TDMetaInformation* meta = Strip ? Strip->GetMetaInformation() : nullptr;
    // A description of nothing but blanks counts as none.
    return meta && !StrIsBlankA(meta->Description);
}

// Unlike SetCellMarked and SelectCellsInBand, this also notifies the window of the new state;
// callers of those two see to that themselves.
void TDPtlStripEditor::SelectAll(int mode) {
    if (!Strip)
        return;
    TDStripCellIterator cells(Strip.get(), kCellsAll);
    while (cells.Next())
        if (TDStripCell* cell = cells.Current().Cell)
            cell->SetMarked(mode);
    Strip->NoteLayoutChange();
    Invalidate();
    NotifyStateChanged();
}

void TDPtlStripEditor::SetCellMarked(const TDStripIndices& place, int mode) {
    TDStripCell* cell = Strip ? Strip->GetCell(place) : nullptr;
    if (!cell)
        return;
    cell->SetMarked(mode);
    Strip->NoteLayoutChange();
    InvalidateCell(place);
}

void TDPtlStripEditor::SelectCellsInBand() {
    if (!Strip)
        return;
    // Only a copy is normalised, so Band keeps the corners in the order of the drag.
    TDRect band = Band;
    band.Normalize();
    bool changed = false;
    TDStripCellIterator cells(Strip.get(), kCellsAll);
    while (cells.Next()) {
        const TDStripDescriptor place = cells.Current();
        const bool inside = Strip->GetCellRect(place, false).Intersects(band);
        // Cells whose mark already fits are skipped, so a band that grows by one cell repaints
        // just that cell.
        if (place.Cell->IsMarked() == inside)
            continue;
        // The mode must be chosen explicitly: kMark is 0 and kUnmark is 1, so passing inside
        // directly would do the opposite.
        place.Cell->SetMarked(inside ? kMark : kUnmark);
        changed = true;
        InvalidateCell(place);
    }
    if (changed)
        Strip->NoteLayoutChange();
}

int TDPtlStripEditor::CountCells(int state) const {
    return Strip ? Strip->CountCells(state) : 0;
}

TDConstStripDescriptor TDPtlStripEditor::GetSingleMarkedCell() const {
    // The const view of the strip selects the overload that answers a read-only descriptor.
    return Strip ? std::as_const(*Strip).GetSingleMarkedCell() : TDConstStripDescriptor();
}

int TDPtlStripEditor::GetCurrentBlockIndex() const {
    return Strip ? Strip->GetFirstMarkedBlock().BlockIndex : -1;
}

void TDPtlStripEditor::InvalidateCell(const TDStripIndices& place) {
    // The place may no longer name a cell, so it is looked up before its rectangle is asked for.
    if (Strip && Strip->GetCell(place))
        View.InvalidateDocRect(Strip->GetCellRect(place, true));
}

void TDPtlStripEditor::InvalidateRow(const TDStripIndices& place) {
    if (!Strip || !Strip->GetRow(place))
        return;
    TDStripIndices first = place;
    // Starting from cell 0 makes the rectangle cover the whole row, whichever of its cells the
    // place names.
    first.CellIndex = 0;
    const TDPoint corner = Strip->GetRowPosition(first, true);
    View.InvalidateDocRect(
        TDRect(corner.X, corner.Y, Strip->GetRowWidth(place), Strip->GetRowHeight(place, true)));
}
