/*
 * Edits one marking stencil held in memory. The selection is the marked elements or, when none is
 * marked, the element at Current. RefreshSelection copies its properties into Holder; a property
 * setter changes Holder, ApplySelectionProperties writes it back into the stencil and
 * PropertiesChanged rebuilds it from there. Methods that change the stencil directly open a
 * TDEditTransaction first and commit it only after the change, so their early returns leave
 * without a commit. Loading and creating both end in SetStencil, which replaces the document and
 * resets the selection.
 */
#include "editors/stencils/stencil_editor.h"

#include "editors/core/document_reading.h"
#include "editors/core/meta_change.h"
#include "editors/core/shared_editor_resources.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/editor_drawing.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kNewWidth = 153000, kNewHeight = 61000;

// Null and empty texts count as blank; a line break does not.
bool IsBlank(const char* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// Whether the element lies outside (0, 0, width, height), also by a negative origin.
bool LiesOutside(const TDMarkingElement& e, int32_t width, int32_t height) {
    // An element may end exactly on the edge: x 100 with width 50 fits a stencil 150 wide, x 101
    // does not. The 64-bit sums keep large coordinates from wrapping into the valid range.
    return e.GetX() < 0 || e.GetY() < 0 || int64_t(e.GetX()) + e.GetWidth() > width ||
           int64_t(e.GetY()) + e.GetHeight() > height;
}

} // namespace

TDPtlStencilEditor::TDPtlStencilEditor(TDPtlEditorFormInterface* form) : TDPtlBaseEditor(form) {
    LastHit.Clear();
    View.Init(Draw.Window, Draw.Measurer, GetLogPixelsX(Draw.Drawing), GetLogPixelsY(Draw.Drawing));
    View.AttachDrawing(Draw.Drawing, Draw.Surface);
    View.SetMarginX(kViewMargin);
    View.SetMarginY(kViewMargin);
}

TDPtlStencilEditor::~TDPtlStencilEditor() {
    Holder.reset();
    // CloseDocument is virtual, but called from the destructor it runs this class's own version.
    CloseDocument();
}

const TDBinaryWritable* TDPtlStencilEditor::GetEditDocument() const {
    return Stencil.get();
}

void TDPtlStencilEditor::Edit(const std::function<void(TDMarkingStencil&)>& change) {
    EditDocument(Stencil.get(), change);
}

bool TDPtlStencilEditor::EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) {
    // The copy is built before anything is replaced, so a failed restore leaves the present
    // stencil untouched.
    std::unique_ptr<TDMarkingStencil> rebuilt = RebuiltFrom(snapshot, Stencil);
    if (!rebuilt)
        return false;
    Stencil = std::move(rebuilt);
    // The order is kept in the editor as well as in the stencil and has to follow the restored
    // one. Current keeps its index, and RefreshSelection drops it if the restored stencil has no
    // such element.
    ElementOrder = Stencil->GetElementOrder();
    RefreshSelection();
    Invalidate();
    return true;
}

bool TDPtlStencilEditor::SaveBinary(const char* path, const char* name) {
    return SaveDocument(path, name, true);
}

bool TDPtlStencilEditor::SaveXml(const char* path, const char* name) {
    return SaveDocument(path, name, false);
}

bool TDPtlStencilEditor::SaveDocument(const char* path, const char* name, bool binary) {
    if (!path || !Stencil)
        return false;
    // The preparation changes the stencil in memory and stays in effect even when the writing then
    // fails; only a successful write reaches Edits.Saved().
    PrepareForSave(name);
    const bool written =
        binary ? SaveDocumentBinary(path, Stencil.get()) : SaveDocumentXml(path, Stencil.get());
    if (written)
        Edits.Saved();
    return written;
}

// The caller has checked that there is a stencil. Sorting comes before EnsureGroup because a
// missing measuring point is made at the first element, and the order decides which one that is.
void TDPtlStencilEditor::PrepareForSave(const char* name) {
    Stencil->SetName(name);
    Stencil->SetElementOrder(ElementOrder);
    // A stencil without elements gets no measuring point.
    Stencil->EnsureGroup();
    Stencil->PurgeGroups();
    // Only when marks had to be cleared does the selection fall back to element 0; otherwise the
    // current index stays.
    if (Stencil->CountMarkedElements() > 0) {
        UnmarkAll();
        SetCurrentElement(0);
    }
    RefreshSelection();
    Invalidate();
}

void TDPtlStencilEditor::SetMetaInfo(const TDMetaRecord& record) {
    if (!Stencil)
        return;
    TDEditTransaction edit(Edits);
    ChangeMetaRecord(*Stencil, record);
    edit.Commit();
}

bool TDPtlStencilEditor::HasDescription() const {
    return Stencil && !IsBlank(Stencil->GetDescription());
}

// Marks are not cleared by a mode change, so marked elements still fill the holder in zoom mode.
// Modes other than select and zoom leave the current element alone.
void TDPtlStencilEditor::SetEditMode(uint8_t mode) {
    EditMode = mode;
    if (mode == kModeSelect)
        SetCurrentElement(0);
    else if (mode == kModeZoom)
        SetCurrentElement(-1);
    RefreshSelection();
}

TDRect TDPtlStencilEditor::GetCurrentObjectRect() const {
    return Stencil && Holder ? Holder->GetRect() : TDRect();
}

// The bits are built up in stages, each return ending the list: selecting all is possible in a
// read-only document, creating needs a writable one, and the element commands also need a
// selection.
uint32_t TDPtlStencilEditor::GetCommandState() const {
    uint32_t state = kCommandAlwaysSet;
    if (Stencil && Stencil->GetElementCount() > 0)
        state |= kCommandSelectAll;
    if (IsReadOnly())
        return state;
    state |= kCommandStencilProperties | kCommandNewElement | kCommandNewBorder |
             kCommandElementGrid | kCommandElementOrder | kCommandResizable;
    if (!HasSelection())
        return state;
    state |= kCommandElementProperties | kCommandDeleteElement | kCommandDefineMeasuringPoint |
             kCommandElementOrientation;
    // A mixed group differs from kNoGroup too, so the command is offered when only some marked
    // elements have a measuring point.
    if (Holder && Holder->GetGroupIndex() != TDMarkingElement::kNoGroup)
        state |= kCommandDeleteMeasuringPoint;
    if (Holder && Holder->GetType() != kElementTypeUndefined)
        state |= kCommandElementType;
    return state;
}

void TDPtlStencilEditor::UpdateCursor() {
    if (!Form)
        return;
    if (EditMode == kModeZoom)
        Form->ShowCursor(TDEditorCursor::Zoom);
    else if (EditMode == kModeSelect || EditMode == 2)
        Form->ShowCursor(TDEditorCursor::Arrow);
}

void TDPtlStencilEditor::CloseDocument() {
    Stencil.reset();
    // With Current at -1, a following SetCurrentElement(0) counts as a change instead of returning
    // early.
    Current = -1;
    HasCurrent = HasMarked = false;
    Holder.reset();
    BandStart = BandEnd = TDPoint();
    Invalidate();
}

bool TDPtlStencilEditor::LoadFromFile(const char* path, const DocumentKind& kind, int* result) {
    int code = kDocumentOk;
    DocumentFileInfo info{};
    // A kind without a tag of its own is read with the stencil's class tag.
    const uint32_t tag = kind.tag ? kind.tag : TDMarkingStencil::kClassTag;
    std::unique_ptr<TDMarkingStencil> stencil =
        ReadEditorDocumentAs<TDMarkingStencil>(path, kind, tag, &info, &code, ReadingDefaults());
    if (result)
        *result = code;
    // SetStencil is reached only with a stencil that was read, so a failed load keeps the present
    // document.
    return stencil && SetStencil(std::move(stencil), &info);
}

bool TDPtlStencilEditor::NewStencil() {
    auto stencil = std::make_unique<TDMarkingStencil>();
    stencil->SetWidth(kNewWidth);
    stencil->SetHeight(kNewHeight);
    return SetStencil(std::move(stencil), nullptr);
}

bool TDPtlStencilEditor::SetStencil(std::unique_ptr<TDMarkingStencil> stencil,
                                    const DocumentFileInfo* info) {
    // Tested before CloseDocument, so a refusal leaves the present stencil open.
    if (!StencilEditorResources().IsAcquired())
        return false;
    CloseDocument();
    Stencil = std::move(stencil);
    Edits.Replaced();
    SetReadOnly(info ? info->readOnly : false);
    // A null stencil is accepted too: the editor is then empty, the order keeps its earlier value
    // and the answer is still true.
    if (Stencil)
        ElementOrder = Stencil->GetElementOrder();
    SetCurrentElement(0);
    RefreshSelection();
    Invalidate();
    return true;
}

void TDPtlStencilEditor::GetStencilSize(int32_t& width, int32_t& height) const {
    if (!Stencil)
        return;
    width = Stencil->GetWidth();
    height = Stencil->GetHeight();
}

void TDPtlStencilEditor::SetStencilSize(int32_t width, int32_t height, bool& removed) {
    TDEditTransaction edit(Edits);
    removed = false;
    if (!Stencil || width < 0 || height < 0)
        return;
    // Collected in ascending order before any change, both for the question to the window and for
    // the deletion below.
    std::vector<int32_t> outside;
    for (int i = 0; i < Stencil->GetElementCount(); ++i)
        if (const TDMarkingElement* e = Stencil->GetElement(i); e && LiesOutside(*e, width, height))
            outside.push_back(i);
    // Without a form nobody is asked and the removal goes ahead.
    if (!outside.empty() && Form && !Form->ConfirmElementRemoval(outside))
        return;
    const bool shrunk = width < Stencil->GetWidth() || height < Stencil->GetHeight();
    Stencil->SetWidth(width);
    Stencil->SetHeight(height);
    // Deleting from the highest index down keeps the remaining ones valid: with 2 and 5 to go,
    // removing 2 first would move element 5 to index 4.
    for (auto i = outside.rbegin(); i != outside.rend(); ++i)
        Stencil->DeleteElement(*i);
    removed = !outside.empty();
    Stencil->PurgeGroups();
    // The deletions may have shifted the indexes, so the old one could name another element.
    if (removed)
        Current = -1;
    // A smaller stencil can leave the scroll position beyond its new range.
    if (shrunk) {
        ClampScrollX();
        ClampScrollY();
    }
    Invalidate();
    RefreshSelection();
    edit.Commit();
}

bool TDPtlStencilEditor::AddElement(std::unique_ptr<TDMarkingElement> element) {
    TDEditTransaction edit(Edits);
    // The pointer is released only when both the element and the stencil exist; until then the
    // unique_ptr still deletes it.
    if (!element || !Stencil || !Stencil->AddElement(element.release()))
        return false;
    RefreshSelection();
    Invalidate();
    edit.Commit();
    return true;
}

// Cells that do not fit are skipped one by one, so the answer is true even when none could be
// placed; overlap tells that some were left out.
bool TDPtlStencilEditor::AddElementGrid(const TDElementGrid* grid, bool& overlap) {
    TDEditTransaction edit(Edits);
    overlap = false;
    if (!grid || !Stencil)
        return false;
    for (int32_t r = 0; r < grid->Rows; ++r)
        for (int32_t c = 0; c < grid->Columns; ++c) {
            // With a width of 10000, a gap of 2000 and an origin of 5000, column 3 starts at 12000
            // * 3 + 5000 = 41000. The product is taken in 64 bits so that it cannot wrap before
            // the range test.
            const int64_t x = (int64_t(grid->Width) + grid->GapX) * c + grid->OriginX;
            const int64_t y = (int64_t(grid->Height) + grid->GapY) * r + grid->OriginY;
            if (x < 0 || y < 0 || x + grid->Width > Stencil->GetWidth() ||
                y + grid->Height > Stencil->GetHeight()) {
                overlap = true;
                continue;
            }
            auto element = std::make_unique<TDMarkingElement>();
            element->SetRect(TDRect(int32_t(x), int32_t(y), grid->Width, grid->Height));
            element->SetType(kElementTypeNormal);
            element->SetGroupIndex(TDMarkingElement::kNoGroup);
            element->SetOrientation(0);
            // Cells added earlier in this grid count as well. With width 100 and gap -20 the
            // columns start at 0, 80 and 160: the second overlaps the first and is left out, the
            // third fits again.
            if (Stencil->OverlapsAnyElement(element.get())) {
                overlap = true;
                continue;
            }
            Stencil->AddElement(element.release()); // it deletes an element it cannot take
        }
    RefreshSelection();
    Invalidate();
    edit.Commit();
    return true;
}

void TDPtlStencilEditor::DeleteSelectedElements() {
    TDEditTransaction edit(Edits);
    if (!Stencil || !HasSelection())
        return;
    if (Stencil->CountMarkedElements() > 0)
        Stencil->DeleteMarkedElements();
    else
        Stencil->DeleteElement(Current);
    Stencil->PurgeGroups();
    Current = -1;
    Invalidate();
    RefreshSelection();
    edit.Commit();
}

// Has to run after each change of marks, of Current or of the elements, since HasSelection and the
// property methods read only what is stored here. Marks win over the current element, and an index
// without an element becomes -1.
void TDPtlStencilEditor::RefreshSelection() {
    Holder.reset();
    const TDMarkingElement* current = Stencil ? Stencil->GetElement(Current) : nullptr;
    if (!current)
        Current = -1;
    HasCurrent = current != nullptr;
    HasMarked = Stencil && Stencil->CountMarkedElements() > 0;
    if (HasMarked) {
        Holder = std::make_unique<TDMarkingElement>();
        Stencil->MergeMarkedElementProperties(Holder.get());
    } else if (current) {
        // A copy, so that changing the holder does not reach the stencil before
        // ApplySelectionProperties.
        Holder = std::make_unique<TDMarkingElement>(*current);
    }
}

void TDPtlStencilEditor::ApplySelectionProperties() {
    if (!Stencil || !Holder)
        return;
    // HasMarked comes from the same refresh that filled the holder, so merged properties go back
    // to the marked elements and a single copy to the current one.
    if (HasMarked)
        Stencil->ApplyToMarkedElements(Holder.get());
    else if (Stencil->GetElement(Current))
        Stencil->ReplaceElement(Current, Holder.get());
}

void TDPtlStencilEditor::PropertiesChanged() {
    Invalidate();
    // Rebuilding the holder makes it show what the stencil really took over.
    RefreshSelection();
}

void TDPtlStencilEditor::SetElementProperties(const TDMarkingElement& element) {
    TDEditTransaction edit(Edits);
    if (!Stencil || !HasSelection())
        return;
    Holder = std::make_unique<TDMarkingElement>(element);
    ApplySelectionProperties();
    PropertiesChanged();
    edit.Commit();
}

void TDPtlStencilEditor::SetElementOrientation(int8_t orientation) {
    TDEditTransaction edit(Edits);
    if (!Holder)
        return;
    // One field of the holder changes and the rest stays as merged, so properties that differ
    // among the marked elements remain mixed and are not levelled.
    Holder->SetOrientation(orientation);
    ApplySelectionProperties();
    PropertiesChanged();
    edit.Commit();
}

int32_t TDPtlStencilEditor::GetElementOrientation() const {
    // The unsigned cast turns a stored -1 into 255 and so keeps it apart from the -1 that means no
    // holder.
    return Holder ? uint8_t(Holder->GetOrientation()) : -1;
}

void TDPtlStencilEditor::SetElementType(int8_t type) {
    TDEditTransaction edit(Edits);
    if (!Holder)
        return;
    Holder->SetType(type);
    ApplySelectionProperties();
    PropertiesChanged();
    edit.Commit();
}

int8_t TDPtlStencilEditor::GetElementType() const {
    return Holder ? Holder->GetType() : int8_t(kElementTypeUndefined);
}

bool TDPtlStencilEditor::DefineMeasuringPoint(int32_t x, int32_t y) {
    TDEditTransaction edit(Edits);
    if (!Stencil || !Holder)
        return false;
    // The group has to exist first, because the holder links to it by index. A point the selection
    // used before is not purged here; it stays until a deletion, a size change or a save purges
    // the groups.
    const int16_t group = Stencil->AddGroup(new TDMarkingGroup(x, y));
    if (group < 0)
        return false;
    Holder->SetGroupIndex(group);
    ApplySelectionProperties();
    PropertiesChanged();
    edit.Commit();
    return true;
}

void TDPtlStencilEditor::GetMeasuringPoint(int32_t& x, int32_t& y) const {
    // Set first, so that both stay undefined when the selection has no group, a mixed one or an
    // index without a group.
    x = y = kHitUndefined;
    const TDMarkingGroup* group = Stencil && Holder && Holder->GetGroupIndex() >= 0
                                      ? Stencil->GetGroup(Holder->GetGroupIndex())
                                      : nullptr;
    if (group)
        group->GetMeasurePoint(&x, &y);
}

int16_t TDPtlStencilEditor::GetMeasuringPointIndex() const {
    return Holder ? Holder->GetGroupIndex() : TDMarkingElement::kMixedGroup;
}

void TDPtlStencilEditor::DeleteMeasuringPoint() {
    TDEditTransaction edit(Edits);
    if (!Holder)
        return;
    Holder->SetGroupIndex(TDMarkingElement::kNoGroup);
    ApplySelectionProperties();
    PropertiesChanged();
    edit.Commit();
}

// Changes the marks only; repainting and RefreshSelection are left to the caller.
void TDPtlStencilEditor::UnmarkAll() {
    if (Stencil)
        Stencil->MarkAllElements(false);
}

void TDPtlStencilEditor::SelectAllElements() {
    if (!Stencil)
        return;
    Stencil->MarkAllElements(true);
    Invalidate();
    RefreshSelection();
}

void TDPtlStencilEditor::StepElement(bool forward) {
    if (!Stencil)
        return;
    if (Stencil->CountMarkedElements() > 0) {
        UnmarkAll();
        Invalidate();
    }
    const int count = Stencil->GetElementCount();
    int32_t next = -1;
    // With 4 elements, forward goes from 3 or from none to 0, and backward from 0 or from none to
    // 3. An empty stencil gives -1.
    if (count > 0 && forward)
        next = Current < 0 || Current + 1 >= count ? 0 : Current + 1;
    else if (count > 0)
        next = Current <= 0 ? count - 1 : Current - 1;
    SetCurrentElement(next);
    RefreshSelection();
}

// Moves the index only; the holder and the selection flags follow at the next RefreshSelection. In
// an empty stencil -2 becomes -1 like any other index outside.
void TDPtlStencilEditor::SetCurrentElement(int32_t index) {
    const int count = Stencil ? Stencil->GetElementCount() : 0;
    if (index == -2)
        index = count - 1;
    if (index < 0 || index >= count)
        index = -1;
    if (index == Current)
        return;
    Current = index;
    Invalidate();
}

// The holder and HasMarked keep their old state until RefreshSelection is called.
void TDPtlStencilEditor::ToggleCurrentElementMark() {
    TDMarkingElement* element = Stencil ? Stencil->GetElement(Current) : nullptr;
    if (!element)
        return;
    element->SetMarked(!element->IsMarked());
    Invalidate();
}

void TDPtlStencilEditor::SetElementOrderMode(int8_t order) {
    TDEditTransaction edit(Edits);
    // Kept even without a stencil, though a stencil set later brings its own order.
    ElementOrder = order;
    if (!Stencil)
        return;
    // Sorting renumbers the elements, so the old index could name another one.
    Current = -1;
    Stencil->SetElementOrder(order);
    Invalidate();
    RefreshSelection();
    edit.Commit();
}

void TDPtlStencilEditor::RotateStencil() {
    TDEditTransaction edit(Edits);
    if (!Stencil)
        return;
    Stencil->Rotate();
    // The turn changes the elements' positions, so the order is applied again.
    Stencil->SetElementOrder(ElementOrder);
    Invalidate();
    RefreshSelection();
    edit.Commit();
}

void TDPtlStencilEditor::SetResizable(bool resizable) {
    TDEditTransaction edit(Edits);
    if (!Stencil)
        return;
    const uint32_t flags = Stencil->GetFlags();
    // Only this one bit is set or cleared; the other flags are carried over.
    Stencil->SetFlags(resizable ? flags | TDMarkingStencil::kCanResizeElements
                                : flags & ~TDMarkingStencil::kCanResizeElements);
    Invalidate();
    RefreshSelection();
    edit.Commit();
}
