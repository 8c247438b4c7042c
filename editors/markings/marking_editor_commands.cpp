// The marking editor's selection commands: the properties the selection's contents share, their
// setters, text insertion spread over several contents, and the command state the windows
// enable their commands by.

#include "editors/markings/marking_editor.h"

#include "editors/contents/inserted_text.h"

#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "marking/walks/marking_cursor.h"
#include "view/clipboard_formats.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The font fitting and width commands walk with these flags, so contents that hold no text to
// measure are passed by. A walk over the whole selection passes 0 instead.
constexpr uint32_t kTextsOnly =
    TDMarkingCursor::kSkipEmpty | TDMarkingCursor::kSkipBitmap | TDMarkingCursor::kSkipMetafile;

// Copies the cursor's four indexes while it stands on a place. The next Step moves the cursor on,
// so the place has to be taken before that.
TDMarkingDescriptor PlaceOf(const TDMarkingCursor& cursor) {
    TDMarkingDescriptor place;
    place.Set(cursor.PageIndex, cursor.SpaceIndex, cursor.StencilIndex, cursor.ElementIndex);
    return place;
}

// The value all members share, or the mixed value once two differ.
template <class T> class Common {
public:
    explicit Common(T mixed) : mixed_(mixed) {}
    // Only the first value is stored, and each later one is compared with it rather than with its
    // neighbour. A difference is never taken back: 2, 3, 2 stays mixed although the last value
    // equals the first.
    void Add(T value) {
        if (!added_) {
            value_ = value;
            added_ = true;
        } else if (value_ != value) {
            differs_ = true;
        }
    }
    // The mixed value also when nothing was added, unless another is given for that.
    T Get(T none) const { return differs_ ? mixed_ : added_ ? value_ : none; }

private:
    T mixed_;
    T value_{};
    bool added_ = false, differs_ = false;
};

} // namespace

// The shared path of the selection's getters and setters. The visitor returns nothing and so
// cannot end the walk early; a getter that has met a difference still sees the remaining contents.
// Without a document the visitor is not called, and the getters fall back to their value for an
// empty selection.
template <class Visit>
void TDPtlMarkingEditor::WalkSelection(uint32_t extraFlags, Visit&& visit) const {
    if (!Document)
        return;
    // The cursor stands on no usable place until Step has returned true, so each visit follows a
    // successful Step.
    TDMarkingCursor cursor = SelectionCursor(extraFlags);
    while (TDMarkingCursor::Step(&cursor))
        visit(cursor);
}

// The setters pass only what to do with one content; the walk, the repainting and the transaction
// are added here. With notify false the transaction is opened with Notice::None instead of
// Notice::Window.
template <class Change>
void TDPtlMarkingEditor::ChangeSelection(uint32_t extraFlags, Change&& change, bool notify) {
    if (!Document)
        return;
    // Opened before the first change and committed after the last one, so that a change to several
    // contents is one transaction and not one for each content.
    TDEditTransaction edit(Edits, notify ? TDEditTransaction::Notice::Window
                                         : TDEditTransaction::Notice::None);
    WalkSelection(extraFlags, [&](TDMarkingCursor& cursor) {
        change(*cursor.Content);
        // Comes after the change and before the next Step, while the cursor still names the place
        // that was changed.
        ContentChanged(cursor);
    });
    edit.Commit();
}

void TDPtlMarkingEditor::ContentChanged(const TDMarkingCursor& cursor) {
    InvalidateElement(PlaceOf(cursor));
}

// kMixed stands both for differing types and for a selection without contents. GetCommandState
// asks only after HasSelection, and treats kMixed there as a selection that may include texts.
uint8_t TDPtlMarkingEditor::GetSelectionContentType() const {
    Common<uint8_t> type(kMixed);
    WalkSelection(0, [&](TDMarkingCursor& c) { type.Add(uint8_t(c.Content->GetType())); });
    return type.Get(kMixed);
}

// Here 0 is the answer for differing element types as well as for nothing selected.
uint8_t TDPtlMarkingEditor::GetSelectionElementType() const {
    Common<uint8_t> type(0);
    WalkSelection(0, [&](TDMarkingCursor& c) { type.Add(uint8_t(c.Element->GetType())); });
    return type.Get(0);
}

uint8_t TDPtlMarkingEditor::GetSelectionOrientation() const {
    Common<uint8_t> orientation(kMixed);
    WalkSelection(
        0, [&](TDMarkingCursor& c) { orientation.Add(uint8_t(c.Content->GetOrientation())); });
    return orientation.Get(kMixed);
}

// 0 means that the contents differ or that there are none. PutRecord likewise reads an alignment
// of 0 as not given.
uint8_t TDPtlMarkingEditor::GetSelectionHorizontalAlign() const {
    Common<uint8_t> align(0);
    WalkSelection(0, [&](TDMarkingCursor& c) { align.Add(c.Content->GetHorizontalAlign()); });
    return align.Get(0);
}

uint8_t TDPtlMarkingEditor::GetSelectionVerticalAlign() const {
    Common<uint8_t> align(0);
    WalkSelection(0, [&](TDMarkingCursor& c) { align.Add(c.Content->GetVerticalAlign()); });
    return align.Get(0);
}

// Common does not fit here, because a negative margin must not count as the first value. Margins
// of -1, 500, 500 give 500; margins of 300, 500 give kMixedLength, and so does a selection in
// which no content has a margin of 0 or more.
int32_t TDPtlMarkingEditor::GetSelectionMargin(int side) const {
    // A negative margin is no value yet: the next content's is taken in its place.
    int32_t margin = -1;
    bool differs = false;
    WalkSelection(0, [&](TDMarkingCursor& c) {
        const int32_t value = c.Content->GetMargin(side);
        if (margin < 0)
            margin = value;
        else if (value != margin)
            differs = true;
    });
    return differs ? kMixedLength : margin < 0 ? kMixedLength : margin;
}

// 2 is the third state beside 0 and 1, for a selection that is empty or has both kinds.
uint8_t TDPtlMarkingEditor::GetSelectionProportional() const {
    Common<uint8_t> proportional(2);
    WalkSelection(
        0, [&](TDMarkingCursor& c) { proportional.Add(c.Content->IsProportional() ? 1 : 0); });
    return proportional.Get(2);
}

// Contents of other types are passed over, so one text selected together with pictures is still
// returned. Null means that the texts differ or that there is none. The pointer is the one the
// first text content handed out, not a copy made here, so use it before that content is changed.
const char16_t* TDPtlMarkingEditor::GetSelectionText() const {
    const char16_t* text = nullptr;
    bool differs = false;
    WalkSelection(0, [&](TDMarkingCursor& c) {
        if (c.Content->GetType() != kContentTypeText)
            return;
        const char16_t* own = c.Content->GetText();
        // The views compare the characters; comparing the pointers would report two contents with
        // equal texts as different.
        if (!text)
            text = own;
        else if (std::u16string_view(text) != std::u16string_view(own))
            differs = true;
    });
    return differs ? nullptr : text;
}

// The result is a reference, so the fallback colour has to be static to outlive the call.
// Otherwise it refers to the colour of the first content that has one, and must not be kept beyond
// a change to that content.
const TDTextColor& TDPtlMarkingEditor::GetSelectionColor() const {
    static const TDTextColor kDefaultColor;
    const TDTextColor* color = nullptr;
    bool differs = false;
    WalkSelection(0, [&](TDMarkingCursor& c) {
        // A content without a text colour takes no part in the comparison and does not make the
        // colour count as mixed.
        const TDTextColor* own = c.Content->GetTextColor();
        if (!own)
            return;
        if (!color)
            color = own;
        else if (color->Differs(*own))
            differs = true;
    });
    return differs || !color ? kDefaultColor : *color;
}

// The first content supplies the start value and the others are merged into it. The result is null
// when the walk finds no content.
std::unique_ptr<TDTextAttributes> TDPtlMarkingEditor::GetSelectionTextAttributes() const {
    std::unique_ptr<TDTextAttributes> merged;
    WalkSelection(0, [&](TDMarkingCursor& c) {
        const TDTextAttributes* own = c.Content->GetTextAttributes();
        // The first attributes are cloned because Merge works on the object it is called on, and
        // the content's own attributes must stay as they are. A first content without attributes
        // starts from the defaults.
        if (!merged)
            merged.reset(own ? TDTextAttributes::Clone(own) : TDTextAttributes::NewDefault());
        else
            merged->Merge(own);
    });
    return merged;
}

// With nothing selected the merged attributes are null, and ToFontSelection is handed that null
// pointer.
TDFontSelection TDPtlMarkingEditor::GetSelectionFontRecord() const {
    const std::unique_ptr<TDTextAttributes> attributes = GetSelectionTextAttributes();
    return TDTextAttributes::ToFontSelection(attributes.get());
}

const TDTextAttributes* TDPtlMarkingEditor::GetDefaultTextAttributes() const {
    return Document ? Document->GetDefaultTextAttributes() : nullptr;
}

// Sets the document's default only; no content is walked or invalidated here.
void TDPtlMarkingEditor::SetDefaultTextAttributes(const LOGFONTA& font, COLORREF color,
                                                  uint8_t plotter) {
    if (Document)
        Document->SetDefaultTextAttributes(
            TDFontSelection::CreateFromLogFont(font, color, plotter));
}

void TDPtlMarkingEditor::SetSelectionOrientation(uint8_t code) {
    ChangeSelection(0, [code](TDContent& content) { content.SetOrientation(code); });
}

void TDPtlMarkingEditor::SetSelectionHorizontalAlign(uint8_t value) {
    ChangeSelection(0, [value](TDContent& content) { content.SetHorizontalAlign(value); });
}

void TDPtlMarkingEditor::SetSelectionVerticalAlign(uint8_t value) {
    ChangeSelection(0, [value](TDContent& content) { content.SetVerticalAlign(value); });
}

void TDPtlMarkingEditor::SetSelectionMargin(int side, int32_t value) {
    ChangeSelection(0, [side, value](TDContent& content) { content.SetMargin(side, value); });
}

void TDPtlMarkingEditor::SetSelectionProportional(uint8_t flag) {
    ChangeSelection(0, [flag](TDContent& content) { content.SetProportional(flag != 0); });
}

// A null text is replaced by an empty one, so passing null clears the text and the content is not
// handed a null pointer.
void TDPtlMarkingEditor::SetSelectionText(const char16_t* text) {
    ChangeSelection(0, [text](TDContent& content) { content.SetText(text ? text : u""); });
}

void TDPtlMarkingEditor::AppendSelectionText(const char16_t* text) {
    ChangeSelection(0, [text](TDContent& content) { content.AppendText(text); });
}

void TDPtlMarkingEditor::SetSelectionTextAnsi(const char* text) {
    ChangeSelection(0, [text](TDContent& content) { content.SetText(text ? text : ""); });
}

// The lambda may hold the colour by reference because the whole walk is done before
// ChangeSelection returns.
void TDPtlMarkingEditor::SetSelectionColor(const TDTextColor& color) {
    ChangeSelection(0, [&color](TDContent& content) { content.SetColor(&color); });
}

void TDPtlMarkingEditor::SetSelectionFont(const TDVirtualFont& font) {
    ChangeSelection(0, [&font](TDContent& content) { content.SetFont(&font); });
}

// Does the same as SetSelectionTextAttributes with two differences: the transaction gives no
// window notice, and border elements are included however many elements are selected. The
// attributes are built once for the whole walk and freed on return.
void TDPtlMarkingEditor::SetSelectionFontRecord(const TDFontSelection& record) {
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(record));
    ChangeSelection(
        0, [&attributes](TDContent& content) { content.SetTextAttributes(attributes.get()); },
        false);
}

void TDPtlMarkingEditor::SetSelectionTextAttributes(const TDFontSelection& record) {
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(record));
    // With several elements selected the borders among them keep their font. A border selected
    // alone is meant itself: a count of 1 gives flags 0, and it is changed.
    const uint32_t flags = SelectedCount > 1 ? TDMarkingCursor::kSkipBorder : 0;
    ChangeSelection(
        flags, [&attributes](TDContent& content) { content.SetTextAttributes(attributes.get()); });
}

// Walks by itself instead of through ChangeSelection, because fitting needs the frame of the
// element and ChangeSelection hands its callback only the content.
void TDPtlMarkingEditor::AdjustSelectionFonts() {
    if (!Document)
        return;
    TDEditTransaction edit(Edits);
    WalkSelection(kTextsOnly, [this](TDMarkingCursor& cursor) {
        AdjustContentFont(Document->GetElementFrameRect(PlaceOf(cursor)), cursor.Content);
        ContentChanged(cursor);
    });
    edit.Commit();
}

void TDPtlMarkingEditor::ChangeSelectionTextWidth(int32_t delta) {
    ChangeSelection(kTextsOnly, [delta](TDContent& content) { content.AdjustFontWidth(delta); });
}

// The flags hold neither a marked-only nor a current-page limit, so the walk does not depend on
// the selection or on the page shown.
TDMarkingCursor TDPtlMarkingEditor::AllTextsCursor() const {
    TDMarkingCursor cursor;
    cursor.Marking = Document.get();
    cursor.Flags = TDMarkingCursor::kFromFirst | kTextsOnly;
    return cursor;
}

// Asks whether AdjustAllFonts is needed, over the same contents and frames but without opening a
// transaction. It stops at the first text that does not fit.
bool TDPtlMarkingEditor::NeedsFontAdjustment() {
    if (!Document)
        return false;
    TDMarkingCursor cursor = AllTextsCursor();
    while (TDMarkingCursor::Step(&cursor)) {
        // Reset for each content, so that a measure left from the text before cannot decide for
        // this one.
        int32_t fit = 0;
        MeasureTextFit(Document->GetElementFrameRect(PlaceOf(cursor)), cursor.Content, fit);
        // A fit of exactly 1000 still passes; 1001 asks for an adjustment.
        if (fit > 1000)
            return true;
    }
    return false;
}

// One transaction covers the texts of all pages, however many of them are refitted.
void TDPtlMarkingEditor::AdjustAllFonts() {
    if (!Document)
        return;
    TDEditTransaction edit(Edits);
    TDMarkingCursor cursor = AllTextsCursor();
    while (TDMarkingCursor::Step(&cursor)) {
        AdjustContentFont(Document->GetElementFrameRect(PlaceOf(cursor)), cursor.Content);
        ContentChanged(cursor);
    }
    edit.Commit();
}

// Borders are left out of a multiple selection and rotated when selected alone, as with the text
// attributes.
void TDPtlMarkingEditor::RotateSelection() {
    const uint32_t flags = SelectedCount > 1 ? TDMarkingCursor::kSkipBorder : 0;
    ChangeSelection(flags, [](TDContent& content) { content.RotateOrientation(); });
}

// In select mode the contents are emptied and their elements stay. In the other modes the deletion
// goes to the caret.
void TDPtlMarkingEditor::DeleteSelection() {
    if (EditMode == kModeSelect) {
        ChangeSelection(0, [](TDContent& content) { content.SetEmpty(); });
        return;
    }
    DeleteAtCaret();
}

// Text that IsDistributedText accepts is split into pieces, one for each content; other text goes
// whole into each selected content. The places come from the selection or, for distributed text
// with nothing selected, from the current content onwards.
void TDPtlMarkingEditor::InsertTextWithAttributes(const char16_t* text,
                                                  const TDTextAttributes* attributes) {
    if (!text || !Document)
        return;
    const std::u16string_view whole(text);
    const bool distributed = IsDistributedText(whole, SelectedCount);
    TDMarkingCursor cursor = SelectionCursor(0);
    if (distributed && SelectedCount == 0) {
        // From the current content onwards, over the following carriers, spaces and pages.
        cursor = TDMarkingCursor();
        cursor.Marking = Document.get();
        cursor.PageIndex = Current.PageIndex;
        cursor.SpaceIndex = Current.SpaceIndex;
        cursor.StencilIndex = Current.StencilIndex;
        cursor.ElementIndex = Current.ElementIndex;
        if (Current.ElementIndex < 0) {
            cursor.Flags = TDMarkingCursor::kUseLimit;
            cursor.Limit = 0;
        }
    }
    // Undistributed text becomes a list of one piece, so that a single loop serves both cases.
    const std::vector<std::u16string> pieces =
        distributed ? DistributedPieces(whole) : std::vector<std::u16string>{OneContentText(whole)};
    TDEditTransaction edit(Edits);
    size_t next = 0;
    // Ends when either the pieces or the places run out. Three pieces over two places fill both
    // and leave the third piece out; three places for two pieces leave the last place as it was.
    // The count is tested first, so the cursor is not stepped without a piece to place.
    while (next < pieces.size() && TDMarkingCursor::Step(&cursor)) {
        cursor.Content->SetText(pieces[next].c_str(), attributes);
        // For undistributed text the index stays at 0, so the same piece is written to each place
        // and only the cursor ends the loop.
        if (distributed)
            ++next;
        ContentChanged(cursor);
    }
    edit.Commit();
}

// The edit mode decides first: zoom and text edit mode return fixed sets, with undo and redo added
// in the latter. Only select mode with a document goes on to look at the selection, the clipboard
// and the pages.
uint32_t TDPtlMarkingEditor::GetCommandState() const {
    const bool writable = !ReadOnly;
    if (EditMode == kModeZoom)
        return kCmdSelectMode | kCmdZoomMode | kCmdTextMode;
    const uint32_t undoRedo =
        (UndoBuffer.CanUndo() ? kCmdUndo : 0u) | (UndoBuffer.CanRedo() ? kCmdRedo : 0u);
    if (EditMode == kModeTextEdit)
        return kCmdDelete | kCmdSelectMode | kCmdZoomMode | kCmdTextMode | undoRedo;
    // Modes not handled above, place mode among them, enable no command.
    if (EditMode != kModeSelect || !Document)
        return 0;
    uint32_t state = kCmdSelectMode | kCmdZoomMode;
    if (writable)
        state |= kCmdWritable | kCmdTextMode | undoRedo;
    if (GetElementCount() > 0)
        state |= kCmdSelectAll;
    const bool selection = HasSelection();
    if (selection) {
        const uint8_t type = GetSelectionContentType();
        // A separate walk is needed because a mixed type does not tell which types are in the
        // selection. One bitmap or metafile among several texts is enough to withhold the rotate
        // command.
        bool hasPicture = false;
        WalkSelection(0, [&](TDMarkingCursor& c) {
            const int8_t t = c.Content->GetType();
            hasPicture = hasPicture || t == kContentTypeMetafile || t == kContentTypeBitmap;
        });
        state |= kCmdProperties;
        // A mixed type counts as not empty, so copying stays possible when only some of the
        // contents are filled.
        if (type != kContentTypeEmpty)
            state |= kCmdCopy;
        if (writable) {
            state |= kCmdAlign | kCmdDeleteCarrier | kCmdAlignExtra;
            if (!hasPicture)
                state |= kCmdRotate;
            if (type == kContentTypeEmpty || type == kContentTypeText || type == kMixed)
                state |= kCmdFont | kCmdAdjustFonts;
            if (type != kContentTypeEmpty)
                state |= kCmdDelete | kCmdCut;
            if (GetSelectionElementType() != kElementTypeBorder)
                state |= kCmdNumbering;
            constexpr uint32_t pasteable = kClipboardKindText | kClipboardKindBitmap |
                                           kClipboardKindMetafile | kClipboardKindContent;
            // One usable kind on the clipboard is enough, whatever the type of the selected
            // contents.
            if (GetClipboardKinds() & pasteable)
                state |= kCmdPaste;
        }
    }
    // What follows is for writable markings only; a read-only one keeps the modes, select all,
    // properties and copy.
    if (!writable)
        return state;
    const int32_t pages = Document->GetPageCount();
    if (!Document->IsInkjet() && Current.PageIndex >= 0 && Current.PageIndex < pages) {
        state |= kCmdRenamePage;
        // A marking with a resizable stencil takes no further pages. PutRecord keeps to the same
        // rule when it reaches the end.
        if (!ResizableStencil)
            state |= kCmdInsertPage;
        // The last page cannot be deleted, so a marking keeps at least one.
        if (pages > 1)
            state |= kCmdDeletePage;
    }
    // The parts are compared by their order, so the place of kHitSecondLevel among the enumerators
    // matters here.
    if (SelectedCount <= 1 && LastHit.Part != kHitNotTested && LastHit.Part >= kHitSecondLevel)
        state |= kCmdElementOrder | kCmdDuplicateCarrier;
    // The order of the tests matters: the stencils of space 0 are counted only once a space is
    // known to exist. The command needs exactly one page, space and stencil, and a form with a
    // file name.
    if (pages == 1 && Document->GetSpaceCount() == 1 && Document->GetStencilCount(0) == 1 &&
        !MarkedCarrierMode && Form && !Form->GetFileNameText().empty())
        state |= kCmdSaveMarkedCarrier;
    if (Document->IsInkjet() && Document->GetSpaceCount() >= 1 && Document->GetStencilCount(0) >= 1)
        state |= kCmdCarrierJobInfo;
    return state;
}
