// The strip editor's content commands: typed and pasted text, the clipboard, the common values
// and the formatting of the marked cells, automatic numbering, undo and redo, and the command
// state the windows enable their commands by.

#include "editors/strips/strip_editor.h"

#include "editors/contents/content_clipboard_formats.h"
#include "editors/contents/inserted_text.h"

#include "marking/contents/clipped_content.h"
#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell_cursor.h"
#include "marking/strips/strip_iterators.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/process/clipboard.h"
#include "vector/geometry/output_device.h"
#include "view/clipboard_formats.h"
#include "view/content_clipboard.h"
#include "view/object_clipboard.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Outside the range the getters pass on as real types, so a reading of 255 tells the caller the
// marked cells do not agree, or that none is marked. GetSelectionOrientation borrows it for the
// same purpose, and SetSelectionOrientation ignores 255 in turn.
constexpr uint8_t kTypeMixed = 255;
// Zero doubles as "leave alone" in the two alignment setters, so a mixed reading can be handed
// straight back without flattening the cells' differing alignments.
constexpr uint8_t kAlignMixed = 0;
// The real values are 0 and 1, which leaves 2 free to mean neither.
constexpr uint8_t kProportionalMixed = 2;

} // namespace

// Walks the marked cells once and stops at the first value that departs from the reference. Values
// 3, 3, 5 end at the third cell with the mixed value, while 3, 3, 3 run through and return 3. With
// no strip or no marked cell the result is the mixed value too, so callers cannot tell "none" from
// "different" by this alone.
int32_t TDPtlStripEditor::CommonValue(const std::function<int32_t(const TDStripDescriptor&)>& value,
                                      int32_t mixed) const {
    if (!Strip)
        return mixed;
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    bool haveReference = false;
    int32_t reference = mixed;
    while (cells.Next()) {
        const int32_t v = value(cells.Current());
        if (!haveReference) {
            // The mixed value cannot serve as a reference, since returning it would look the same
            // as a disagreement.
            if (v != mixed) {
                reference = v;
                haveReference = true;
            }
        } else if (v != reference) {
            return mixed;
        }
    }
    return reference;
}

uint8_t TDPtlStripEditor::GetSelectionContentType() const {
    // The values travel as int32_t so that one helper serves all the getters; each of them narrows
    // the result back, which is lossless here as the mixed marker fits a byte.
    return uint8_t(CommonValue(
        [](const TDStripDescriptor& d) { return int32_t(d.Cell->GetContent()->GetType()); },
        kTypeMixed));
}

uint8_t TDPtlStripEditor::GetSelectionHorizontalAlign() const {
    return uint8_t(CommonValue(
        [](const TDStripDescriptor& d) {
            return int32_t(d.Cell->GetContent()->GetHorizontalAlign());
        },
        kAlignMixed));
}

uint8_t TDPtlStripEditor::GetSelectionVerticalAlign() const {
    return uint8_t(CommonValue(
        [](const TDStripDescriptor& d) {
            return int32_t(d.Cell->GetContent()->GetVerticalAlign());
        },
        kAlignMixed));
}

uint8_t TDPtlStripEditor::GetSelectionOrientation() const {
    return uint8_t(CommonValue(
        [](const TDStripDescriptor& d) { return int32_t(d.Cell->GetContent()->GetOrientation()); },
        kTypeMixed));
}

int32_t TDPtlStripEditor::GetSelectionMargin(int side) const {
    // A negative margin is not yet set and counts as the mixed value.
    return CommonValue(
        [side](const TDStripDescriptor& d) {
            // All negative margins are folded into the one marker, so two cells with different
            // negative values still count as alike.
            const int32_t margin = d.Cell->GetContent()->GetMargin(side);
            return margin < 0 ? kMixed : margin;
        },
        kMixed);
}

uint8_t TDPtlStripEditor::GetSelectionProportional() const {
    return uint8_t(CommonValue(
        [](const TDStripDescriptor& d) {
            // Forced to exactly 0 or 1 to stay clear of kProportionalMixed.
            return int32_t(d.Cell->GetContent()->IsProportional() ? 1 : 0);
        },
        kProportionalMixed));
}

// Compares by characters, not by pointer, so equal texts held by different cells agree. Null means
// no text cell is marked or the texts differ, whereas an empty string means the text cells are all
// empty. The pointer belongs to the first text content found and must not be kept across a change
// to that cell.
const char16_t* TDPtlStripEditor::GetSelectionText() const {
    if (!Strip)
        return nullptr;
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    const char16_t* reference = nullptr;
    while (cells.Next()) {
        const TDContent* content = cells.Current().Cell->GetContent();
        // Contents of other types take no part, so a marked picture beside two cells reading "A1"
        // still gives "A1".
        if (content->GetType() != 1)
            continue;
        const char16_t* text = content->GetText();
        if (!reference)
            reference = text;
        else if (std::u16string_view(text) != std::u16string_view(reference))
            return nullptr;
    }
    return reference;
}

// The common path of the formatting setters. It applies the change to each marked cell inside one
// transaction and invalidates that cell's area. The callback runs before this method returns,
// which is why callers may capture locals and parameters by reference. With nothing marked the
// callback is not called, though the transaction is still opened and committed.
void TDPtlStripEditor::ChangeMarkedContents(const std::function<void(TDContent&)>& change,
                                            bool notify) {
    if (!Strip)
        return;
    // Opened before the first change so that the whole walk falls into a single transaction,
    // however many cells are marked.
    TDEditTransaction edit(Edits, notify ? TDEditTransaction::Notice::Window
                                         : TDEditTransaction::Notice::None);
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        const TDStripDescriptor place = cells.Current();
        change(*place.Cell->GetContent());
        InvalidateCell(place);
    }
    edit.Commit();
}

void TDPtlStripEditor::SetSelectionHorizontalAlign(uint8_t align) {
    ChangeMarkedContents([align](TDContent& content) {
        // The test sits inside the callback, so an alignment of 0 changes no content, yet the
        // marked cells are still repainted.
        if (align != 0)
            content.SetHorizontalAlign(align);
    });
}

void TDPtlStripEditor::SetSelectionVerticalAlign(uint8_t align) {
    ChangeMarkedContents([align](TDContent& content) {
        if (align != 0)
            content.SetVerticalAlign(align);
    });
}

void TDPtlStripEditor::SetSelectionOrientation(uint8_t orientation) {
    ChangeMarkedContents([orientation](TDContent& content) {
        // 255 is the mixed value GetSelectionOrientation reports, so writing back an unchanged
        // mixed reading leaves each cell's own orientation.
        if (orientation != 255)
            content.SetOrientation(orientation);
    });
}

void TDPtlStripEditor::SetSelectionMargin(int side, int32_t margin) {
    // Unlike alignment and orientation, the margin is handed on without filtering out a "no
    // change" value, so a caller holding kMixed must not call this.
    ChangeMarkedContents([side, margin](TDContent& content) { content.SetMargin(side, margin); });
}

void TDPtlStripEditor::SetSelectionText(const char16_t* text) {
    // Null is taken as the empty text.
    ChangeMarkedContents([text](TDContent& content) { content.SetText(text ? text : u""); });
}

void TDPtlStripEditor::AppendSelectionText(const char16_t* text) {
    ChangeMarkedContents([text](TDContent& content) { content.AppendText(text); });
}

void TDPtlStripEditor::SetSelectionProportional(bool proportional) {
    ChangeMarkedContents(
        [proportional](TDContent& content) { content.SetProportional(proportional ? 1 : 0); });
}

void TDPtlStripEditor::RotateSelection() {
    // Each cell turns on from its own orientation, so cells that differed before still start from
    // different places.
    ChangeMarkedContents([](TDContent& content) { content.RotateOrientation(); });
}

void TDPtlStripEditor::DeleteSelection() {
    if (!Strip)
        return;
    // Only in select mode does deleting mean emptying whole cells; the cells themselves stay in
    // the strip. Every other mode goes to the caret.
    if (EditMode == kModeSelect) {
        ChangeMarkedContents([](TDContent& content) { content.SetEmpty(); });
        return;
    }
    DeleteAtCaret();
}

// Puts text into cells in one of two ways. Distributed text is cut into pieces, one per cell in
// walking order; any other text is cleaned and written whole into every marked cell. Three pieces
// over five marked cells fill the first three and leave two untouched, and five pieces over three
// cells drop the last two.
void TDPtlStripEditor::InsertTextWithAttributes(const char16_t* text,
                                                const TDTextAttributes* attributes) {
    if (!text || !Strip)
        return;
    const std::u16string_view whole(text);
    const int marked = Strip->CountCells(kCellsMarked);
    // The marked count is part of the decision, so the same text may be spread in one selection
    // and written whole in another.
    const bool distributed = IsDistributedText(whole, marked);
    // Only distributed text falls back to all cells when none is marked. Undistributed text then
    // walks an empty selection and changes nothing, rather than filling the entire strip with one
    // text.
    const int state = distributed && marked == 0 ? kCellsAll : kCellsMarked;
    TDEditTransaction edit(Edits);
    const std::vector<std::u16string> tokens =
        distributed ? DistributedPieces(whole) : std::vector<std::u16string>{};
    const std::u16string cleaned = distributed ? std::u16string() : OneContentText(whole);
    size_t next = 0;
    TDStripCellIterator cells(Strip.get(), state);
    while (cells.Next()) {
        // Checked before a piece is taken, as the cells may outnumber the pieces; going on would
        // index past the end of the vector.
        if (distributed && next >= tokens.size())
            break;
        // Both sides are const strings that outlive the loop body, so the reference binds to them
        // without a copy.
        const std::u16string& piece = distributed ? tokens[next++] : cleaned;
        const TDStripDescriptor place = cells.Current();
        TDContent* content = place.Cell->GetContent();
        // Without attributes the cell's text keeps the attributes its content had.
        content->SetText(piece.c_str(), attributes);
        InvalidateCell(place);
    }
    edit.Commit();
}

// Writes the texts a run produces into successive cells. Two or more marked cells confine it to
// the marking; a single marked cell is only the starting point, from which it goes on through the
// cells after it; with none marked it starts at the strip's beginning. The result is true even
// when there was nothing to do.
bool TDPtlStripEditor::DistributeText(const TDStripTextRun& run, bool appendBlocks,
                                      const TDFontSelection& font) {
    if (!Strip || !run)
        return true;
    const int marked = Strip->CountCells(kCellsMarked);
    // A live walk: the texts go where it stands, and blocks appended on the way are walked too.
    TDStripCellCursor cells(Strip.get(), marked >= 2 ? kCellsMarked : kCellsAll);
    if (marked == 1)
        cells.SeekMarked();
    // The whole run is one undo step, whatever it appends.
    TDEditTransaction edit(Edits);
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(font));
    const TDContent* first = nullptr;
    bool grown = false;
    run([&](int32_t index, const char16_t* text) {
        // False tells the run that no further text can be placed. The index equal to
        // kMaxNumberedTexts is still accepted.
        if (index > kMaxNumberedTexts)
            return false;
        // The growth has to come before Next: once the cursor stands on its last cell, only a
        // fresh copy of the current block gives it somewhere to go. Blocks are thus added one at a
        // time, as the texts need them.
        if (appendBlocks && cells.IsLast()) {
            const TDStripDescriptor current = cells.Current();
            if (current.Block) {
                Strip->AppendEmptyCopy(current.Block);
                grown = true;
            }
        }
        if (!cells.Next())
            return false;
        const TDStripDescriptor place = cells.Current();
        // Every text takes the entries the first one found for the attributes in the tables.
        TDContent* content = place.Cell->GetContent();
        // The short way needs both attributes and an earlier content to share entries with. If it
        // is refused, the text is set with the full attributes, and this content becomes the one
        // later cells are matched against.
        if (!attributes || !first ||
            !content->SetTextInEntriesOf(*first, std::u16string_view(text ? text : u""))) {
            content->SetText(text ? text : u"", attributes.get());
            first = content;
        }
        // The whole window is repainted after the run: a run over many cells stays linear.
        return true;
    });
    // Texts alone leave the strip's extent, and so the scroll bars, as they were.
    if (grown)
        Invalidate();
    else
        RepaintClient();
    edit.Commit();
    return true;
}

// Pastes clipped contents into the marked cells, or into all cells when none is marked. It reports
// true even if the clipboard held nothing usable.
bool TDPtlStripEditor::Paste() {
    int result = 0;
    const std::unique_ptr<TDClippedContent> clipped = ReadClippedContentFromClipboard(&result);
    if (!clipped || !Strip)
        return true;
    const int state = Strip->CountCells(kCellsMarked) > 0 ? kCellsMarked : kCellsAll;
    // The targets are collected first because AssignClippedContents wants them as one array. The
    // places are kept alongside so that the same cells can be invalidated afterwards.
    std::vector<TDContent*> targets;
    std::vector<TDStripDescriptor> places;
    TDStripCellIterator cells(Strip.get(), state);
    while (cells.Next()) {
        places.push_back(cells.Current());
        targets.push_back(places.back().Cell->GetContent());
    }
    TDEditTransaction edit(Edits);
    AssignClippedContents(clipped.get(), targets.data(), int(targets.size()));
    for (const TDStripDescriptor& place : places) {
        InvalidateCell(place);
    }
    edit.Commit();
    return true;
}

// Everything between opening and closing the clipboard must reach CloseClipboard, including the
// failure to empty it; otherwise the clipboard stays locked to other programs. With nothing marked
// it ends up emptied and the result is still true.
bool TDPtlStripEditor::Copy() {
    if (!platform::OpenClipboard())
        return false;
    if (!platform::EmptyClipboard()) {
        platform::CloseClipboard();
        return false;
    }
    if (Strip && Strip->CountCells(kCellsMarked) > 0) {
        TDClippedContent clipped;
        TDStripCellIterator cells(Strip.get(), kCellsMarked);
        // Contents are added in walking order, so their sequence in the clip follows the cells'
        // sequence in the strip.
        while (cells.Next())
            clipped.AddContent(cells.Current().Cell->GetContent());
        CopyObjectToClipboard(&clipped, kClipboardKindContent);
        // A single cell also goes on in the standard format of its type.
        const TDConstStripDescriptor single = GetSingleMarkedCell();
        if (single.IsResolved())
            PutContentInStandardFormat(*single.Cell->GetContent());
    }
    platform::CloseClipboard();
    return true;
}

bool TDPtlStripEditor::Cut() {
    Copy();
    DeleteSelection();
    return true;
}

// False means the clipboard gave no text at all. An empty text counts as success but leaves the
// marked cells as they are, instead of clearing them.
bool TDPtlStripEditor::PasteText() {
    std::u16string text;
    if (!ReadClipboardText(text))
        return false;
    if (!text.empty())
        InsertText(text.c_str());
    return true;
}

bool TDPtlStripEditor::PasteMetafile() {
    const platform::EnhMetafile metafile = ReadClipboardMetafile();
    // Checked before the payload is built, which needs both the strip and a valid metafile.
    if (!Strip || !metafile.IsValid())
        return false;
    const TDMetafileContent payload(Strip.get(), &metafile);
    // One payload serves all marked cells. It lives on the stack and is captured by reference,
    // which holds because the walk ends before this method returns.
    ChangeMarkedContents([&payload](TDContent& content) { content.SetMetafileContent(&payload); });
    return true;
}

bool TDPtlStripEditor::PasteBitmap() {
    const QByteArray dib = ReadClipboardDib();
    // An empty array covers a clipboard without a bitmap, so the marked cells keep their contents.
    if (!Strip || dib.isEmpty())
        return false;
    const TDBitmapContent payload(Strip.get(), dib.constData(), int32_t(dib.size()));
    ChangeMarkedContents([&payload](TDContent& content) { content.SetBitmapContent(&payload); });
    return true;
}

void TDPtlStripEditor::ChangeSelectionTextWidth(int32_t delta) {
    ChangeMarkedContents([delta](TDContent& content) {
        // Cells of other types are passed over but still repainted, since ChangeMarkedContents
        // invalidates every cell it visits.
        if (content.GetType() == 1)
            content.AdjustFontWidth(delta);
    });
}

void TDPtlStripEditor::SetSelectionColor(const TDTextColor& color) {
    ChangeMarkedContents([&color](TDContent& content) { content.SetColor(&color); });
}

void TDPtlStripEditor::SetSelectionFont(const TDVirtualFont& font) {
    ChangeMarkedContents([&font](TDContent& content) { content.SetFont(&font); });
}

// Gives the colour shared by the marked cells that have one, or the default colour if they differ
// or none has any. The reference may point into a cell's content, so use or copy it before
// changing that cell.
const TDTextColor& TDPtlStripEditor::GetSelectionColor() const {
    // Static because the method returns a reference, which a local default could not outlive.
    static const TDTextColor kDefaultColor;
    if (!Strip)
        return kDefaultColor;
    const TDTextColor* reference = nullptr;
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        const TDTextColor* color = cells.Current().Cell->GetContent()->GetTextColor();
        if (!color)
            continue;
        if (!reference)
            reference = color;
        else if (reference->Differs(*color))
            return kDefaultColor;
    }
    return reference ? *reference : kDefaultColor;
}

void TDPtlStripEditor::SetSelectionFontRecord(const TDFontSelection& record) {
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(record));
    // Passing false selects Notice::None, so unlike the other setters this change does not tell
    // the window through the transaction.
    ChangeMarkedContents(
        [&attributes](TDContent& content) { content.SetTextAttributes(attributes.get()); }, false);
}

void TDPtlStripEditor::SetSelectionTextAnsi(const char* text) {
    // The narrow empty literal keeps both branches of type const char*, which selects SetText's
    // narrow overload.
    ChangeMarkedContents([text](TDContent& content) { content.SetText(text ? text : ""); });
}

// Fits the font of each marked text cell to that cell's own rectangle, so cells of different sizes
// may end up with different fonts. The whole walk is one transaction.
void TDPtlStripEditor::AdjustSelectionFonts() {
    if (!Strip)
        return;
    TDEditTransaction edit(Edits);
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        const TDStripDescriptor place = cells.Current();
        TDContent* content = place.Cell->GetContent();
        if (content->GetType() != 1)
            continue;
        AdjustContentFont(Strip->GetCellRect(place, false), content);
        InvalidateCell(place);
    }
    edit.Commit();
}

// Only measures and changes nothing. It stops at the first marked cell whose fit exceeds 1000; a
// fit of exactly 1000 does not count.
bool TDPtlStripEditor::NeedsFontAdjustment() {
    if (!Strip)
        return false;
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        const TDStripDescriptor place = cells.Current();
        int32_t fit = 0;
        MeasureTextFit(Strip->GetCellRect(place, false), place.Cell->GetContent(), fit);
        if (fit > 1000)
            return true;
    }
    return false;
}

// Despite the name it walks the marked cells, as AdjustSelectionFonts does. The difference is that
// it hands every content to AdjustContentFont without testing its type first.
void TDPtlStripEditor::AdjustAllFonts() {
    if (!Strip)
        return;
    TDEditTransaction edit(Edits);
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        const TDStripDescriptor place = cells.Current();
        AdjustContentFont(Strip->GetCellRect(place, false), place.Cell->GetContent());
        InvalidateCell(place);
    }
    edit.Commit();
}

// Merges the attributes of the marked cells into one object the editor owns. Each call discards
// the previous result, so a pointer from an earlier call, or one held across
// GetSelectionFontRecord, is no longer valid. Null means no marked cell has attributes.
TDTextAttributes* TDPtlStripEditor::GetSelectionTextAttributes() {
    SelectionAttributes.reset();
    if (!Strip)
        return nullptr;
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        const TDTextAttributes* attributes =
            cells.Current().Cell->GetContent()->GetTextAttributes();
        if (!attributes)
            continue;
        if (!SelectionAttributes)
            SelectionAttributes.reset(TDTextAttributes::Clone(attributes));
        else
            SelectionAttributes->Merge(attributes);
    }
    return SelectionAttributes.get();
}

TDFontSelection TDPtlStripEditor::GetSelectionFontRecord() {
    const TDTextAttributes* attributes = GetSelectionTextAttributes();
    return attributes ? attributes->ToFontSelection() : TDFontSelection();
}

const TDTextAttributes* TDPtlStripEditor::GetDefaultTextAttributes() {
    return Strip ? Strip->GetDefaultTextAttributes() : nullptr;
}

void TDPtlStripEditor::SetDefaultTextAttributes(const TDFontSelection& selection) {
    if (Strip.get())
        Strip->SetDefaultTextAttributes(selection);
}

const TDBinaryWritable* TDPtlStripEditor::GetEditDocument() const {
    return Strip.get();
}

TDMetaInformation* TDPtlStripEditor::GetEditedMeta() {
    return Strip ? Strip->GetMetaInformation() : nullptr;
}

// Not a pure getter: a strip without a device is given a blank one, so that callers have something
// to edit. The pointer is read back from the strip, not taken from the local, which ends with the
// block.
TDDevice* TDPtlStripEditor::GetEditedDevice() {
    if (!Strip)
        return nullptr;
    if (!Strip->GetDevice()) {
        const TDDevice blank;
        Strip->SetDevice(&blank);
    }
    return Strip->GetDevice();
}

// The new strip is built completely before the old one is replaced, so a snapshot that cannot be
// read leaves the current strip attached.
bool TDPtlStripEditor::EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) {
    std::unique_ptr<TDStrip> rebuilt = RebuiltFrom(snapshot, Strip);
    if (!rebuilt)
        return false;
    // The flags and the mode stay: only the strip's state goes back.
    AttachStrip(std::move(rebuilt));
    Invalidate();
    return true;
}

bool TDPtlStripEditor::Undo() {
    return Restore(true);
}

bool TDPtlStripEditor::Redo() {
    return Restore(false);
}

bool TDPtlStripEditor::Restore(bool undo) {
    // Leaving the other modes comes first, so that no cell edit is open on contents the step is
    // about to replace. The mode changes even when there turns out to be nothing to undo or redo.
    SetEditMode(kModeSelect);
    // The flags survive: the document is the same, only its state goes back.
    if (!(undo ? Edits.Undo() : Edits.Redo()))
        return false;
    NotifyStateChanged();
    return true;
}

// Builds the command bits in layers and returns as soon as a layer rules out the rest: no strip,
// zoom, text edit, read-only, nothing marked. For a read-only strip in select mode with one marked
// cell of type 1 the result holds select, zoom, select all, properties and copy, and nothing that
// alters the strip.
uint32_t TDPtlStripEditor::GetCommandState() const {
    if (!Strip || EditMode == kModeNone)
        return 0;
    uint32_t state = kCmdSelectMode | kCmdZoomMode;
    if (EditMode == kModeZoom)
        return state | kCmdTextEditMode;
    if (EditMode == kModeTextEdit) {
        state |= kCmdTextEditMode | kCmdDelete;
        if (UndoBuffer.CanUndo())
            state |= kCmdUndo;
        if (UndoBuffer.CanRedo())
            state |= kCmdRedo;
        return state;
    }
    const bool editable = !ReadOnly;
    const int marked = Strip->CountCells(kCellsMarked);
    // With nothing marked the type is not asked for; the mixed value stands in and the marked
    // tests below keep it from enabling anything.
    const uint8_t type = marked > 0 ? GetSelectionContentType() : kTypeMixed;
    if (Strip->CountCells(kCellsAll) > 0)
        state |= kCmdSelectAll;
    if (marked > 0) {
        state |= kCmdProperties;
        // The mixed value passes this test, so a selection of differing types can be copied; only
        // a selection uniformly of type 0 cannot.
        if (type != 0)
            state |= kCmdCopy;
    }
    // Everything added so far only looks or selects. Bits for commands that change the strip
    // belong below this return.
    if (!editable)
        return state;
    state |= kCmdEditable | kCmdTextEditMode | kCmdNumbering | kCmdAddBlock;
    if (UndoBuffer.CanUndo())
        state |= kCmdUndo;
    if (UndoBuffer.CanRedo())
        state |= kCmdRedo;
    if (marked == 0)
        return state;
    state |= kCmdAlign | kCmdSymbols | kCmdDuplicate | kCmdDeleteBlocks;
    if (type != 2 && type != 3)
        state |= kCmdRotate;
    // Mixed is let in because such a selection may include text cells; types 2 and 3 on their own
    // get no font commands.
    if (type == 0 || type == 1 || type == kTypeMixed)
        state |= kCmdFont | kCmdFitFonts;
    if (type != 0)
        state |= kCmdDelete | kCmdCut;
    if (marked > 1)
        state |= kCmdCombine;
    // Asked last, so the clipboard is consulted only when the strip is editable and something is
    // marked to receive a paste.
    const uint32_t kinds = GetClipboardKinds();
    if (kinds & (kClipboardKindText | kClipboardKindBitmap | kClipboardKindMetafile |
                 kClipboardKindContent))
        state |= kCmdPaste;
    return state;
}
