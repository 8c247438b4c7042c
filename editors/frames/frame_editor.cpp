/*
 * Holds one marking frame and the index of its selected space, and carries out the commands on
 * both. LoadFromFile and NewFrame build a frame and hand it to SetFrame, which replaces the
 * present one, selects space 0 and fits the zoom. Commands that edit the frame open a transaction
 * on Edits before they touch it. Selection changes pass through SelectSpace, which tells the main
 * window at once, or through the commit when an action is open. Selected is -1 or a valid index,
 * so code that swaps the frame or removes spaces resets or rechecks it.
 */
#include "editors/frames/frame_editor.h"

#include "editors/core/document_reading.h"
#include "editors/core/meta_change.h"
#include "editors/core/shared_editor_resources.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/editor_drawing.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"

#include <memory>
#include <utility>

namespace {

// The new frame: a sheet of 420 × 282 mm with two spaces of 153 × 244 mm.
constexpr int32_t kNewWidth = 420000, kNewHeight = 282000;
// Lengths are in micrometres. The spaces are centred vertically: 19000 + 244000 = 263000 leaves
// 19000 below them in a sheet 282000 high.
constexpr int32_t kNewSpaceY = 19000, kNewSpaceWidth = 153000, kNewSpaceHeight = 244000;
// The first space ends at 27000 + 153000 = 180000, which leaves a gap of 59000; the second ends at
// 392000, 28000 before the right edge.
constexpr int32_t kNewSpaceX[] = {27000, 239000};

} // namespace

TDPtlFrameEditor::TDPtlFrameEditor(TDPtlEditorFormInterface* form) : TDPtlBaseEditor(form) {
    // MouseUp and GetLastHitInfo hand this record out even when no hit test has run yet.
    LastHit.Clear();
    FrameEditorResources().Acquire();
    View.Init(Draw.Window, Draw.Measurer, GetLogPixelsX(Draw.Drawing), GetLogPixelsY(Draw.Drawing));
    View.AttachDrawing(Draw.Drawing, Draw.Surface);
    View.SetMarginX(kFrameMargin);
    View.SetMarginY(kFrameMargin);
    ResetScrollBars(Draw.Drawing);
}

TDPtlFrameEditor::~TDPtlFrameEditor() {
    // In a destructor the virtual call runs this class's own version. The frame is gone before the
    // use of the shared resources is given back.
    CloseDocument();
    FrameEditorResources().Release();
}

void TDPtlFrameEditor::NotifyDocumentChanged() {
    // Inside an action the main window is told once, when the action commits.
    if (Edits.IsOpen())
        Edits.ShownChanged();
    else if (Main)
        Main->DocumentChanged();
}

void TDPtlFrameEditor::EditNotify() {
    Invalidate();
    if (Main)
        Main->DocumentChanged();
}

const TDBinaryWritable* TDPtlFrameEditor::GetEditDocument() const {
    return Frame.get();
}

TDMetaInformation* TDPtlFrameEditor::GetEditedMeta() {
    return Frame ? Frame->GetMetaInformation() : nullptr;
}

bool TDPtlFrameEditor::EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) {
    // Rebuilt beside the present frame, so a snapshot that cannot be read leaves the document and
    // the selection alone.
    std::unique_ptr<TDMarkingFrame> rebuilt = RebuiltFrom(snapshot, Frame);
    if (!rebuilt)
        return false;
    Frame = std::move(rebuilt);
    // The restored frame may hold fewer spaces: with two of them, index 2 falls back to -1 while
    // index 1 stays selected.
    if (Selected >= Frame->GetSpaceCount())
        Selected = -1;
    Invalidate();
    return true;
}

bool TDPtlFrameEditor::SaveBinary(const char* path, const char* name) {
    return SaveDocument(path, name, true);
}

bool TDPtlFrameEditor::SaveXml(const char* path, const char* name) {
    return SaveDocument(path, name, false);
}

bool TDPtlFrameEditor::SaveDocument(const char* path, const char* name, bool binary) {
    if (!path || !Frame)
        return false;
    // Runs before the writing so that the file gets the new name and the sorted spaces; both stay
    // in the frame even if the writing fails.
    PrepareForSave(name);
    const bool written =
        binary ? SaveDocumentBinary(path, Frame.get()) : SaveDocumentXml(path, Frame.get());
    if (written)
        Edits.Saved();
    return written;
}

void TDPtlFrameEditor::PrepareForSave(const char* name) {
    Frame->SetName(name);
    Frame->SortSpaces();
    // After sorting, the old index may name another space. Going through -1 makes SelectSpace(0) a
    // real change even when space 0 was selected before; otherwise it would return early.
    Selected = -1;
    SelectSpace(0);
    Invalidate();
}

void TDPtlFrameEditor::SetMetaInfo(const TDMetaRecord& record) {
    if (!Frame)
        return;
    TDEditTransaction edit(Edits);
    ChangeMetaRecord(*Frame, record);
    edit.Commit();
}

bool TDPtlFrameEditor::HasDescription() const {
    return Frame && Frame->GetMetaInformation() && Frame->GetMetaInformation()->HasDescription();
}

TDRect TDPtlFrameEditor::GetCurrentObjectRect() const {
    const TDMarkingSpace* space = GetSelectedSpace();
    return space ? space->GetRect() : TDRect();
}

uint32_t TDPtlFrameEditor::GetCommandState() const {
    if (IsReadOnly())
        return 0;
    // Without a selection the result is 0x1 | 0x2 = 0x3; with one, 0x4 and 0x8 join it to give
    // 0xF.
    uint32_t state = kCommandAddSpace | kCommandFrameProperties;
    if (HasSelectedSpace())
        state |= kCommandSpaceProperties | kCommandDeleteSpace;
    return state;
}

void TDPtlFrameEditor::UpdateCursor() {
    if (Form)
        Form->ShowCursor(TDEditorCursor::Arrow);
}

void TDPtlFrameEditor::CloseDocument() {
    Frame.reset();
    // Set directly, not through SelectSpace, so closing alone does not tell the main window;
    // SetFrame does that once the new frame is in place.
    Selected = -1;
    Invalidate();
}

bool TDPtlFrameEditor::LoadFromFile(const char* path, const DocumentKind& kind, int* result) {
    int code = kDocumentOk;
    DocumentFileInfo info{};
    // A kind that names no tag (0) is read with the frame's own class tag.
    const uint32_t tag = kind.tag ? kind.tag : TDMarkingFrame::kClassTag;
    std::unique_ptr<TDMarkingFrame> frame =
        ReadEditorDocumentAs<TDMarkingFrame>(path, kind, tag, &info, &code, ReadingDefaults());
    if (result)
        *result = code;
    // The code is handed out before this test, so the caller gets it on failure too. A null frame
    // stops here, before SetFrame would close the present document.
    return frame && SetFrame(std::move(frame), &info);
}

bool TDPtlFrameEditor::NewFrame() {
    auto frame = std::make_unique<TDMarkingFrame>(kNewWidth, kNewHeight);
    for (const int32_t x : kNewSpaceX) {
        auto* space = TDMarkingSpace::New();
        space->SetRect(TDRect(x, kNewSpaceY, kNewSpaceWidth, kNewSpaceHeight));
        frame->AddSpace(space);
    }
    return SetFrame(std::move(frame), nullptr);
}

bool TDPtlFrameEditor::SetFrame(std::unique_ptr<TDMarkingFrame> frame,
                                const DocumentFileInfo* info) {
    // This also sets Selected to -1, so the SelectSpace(0) below counts as a change and picks the
    // first space of the new frame.
    CloseDocument();
    Frame = std::move(frame);
    Edits.Replaced();
    SetReadOnly(info ? info->readOnly : false);
    // Needed besides SelectSpace, which stays silent when the new frame has no spaces.
    NotifyDocumentChanged();
    SelectSpace(0);
    ZoomToFit();
    Invalidate();
    return true;
}

void TDPtlFrameEditor::GetFrameSize(int32_t& width, int32_t& height) const {
    if (!Frame)
        return;
    width = Frame->GetWidth();
    height = Frame->GetHeight();
}

void TDPtlFrameEditor::SetFrameSize(int32_t width, int32_t height) {
    if (!Frame || width < 0 || height < 0)
        return;
    TDEditTransaction edit(Edits);
    if (width != Frame->GetWidth() || height != Frame->GetHeight()) {
        Frame->SetWidth(width);
        Frame->SetHeight(height);
        // The fitted zoom depends on the frame's size, so a new size needs a new fit.
        ZoomToFit();
    }
    edit.Commit();
}

void TDPtlFrameEditor::SelectSpace(int32_t index) {
    const int count = Frame ? Frame->GetSpaceCount() : 0;
    // Brought to -1 before the comparison, so an index out of range with nothing selected is no
    // change and sends no notice.
    if (index < 0 || index >= count)
        index = -1;
    if (index == Selected)
        return;
    Selected = index;
    Invalidate();
    NotifyDocumentChanged();
}

// With three spaces the selection goes 0, 1, 2 and back to 0; -1 also leads to 0. A single space
// stays selected without a notice.
void TDPtlFrameEditor::SelectNextSpace() {
    const int count = Frame ? Frame->GetSpaceCount() : 0;
    if (count == 0)
        SelectSpace(-1);
    else
        SelectSpace(Selected < 0 || Selected + 1 >= count ? 0 : Selected + 1);
}

// The test for <= 0 covers both the first space and none: with three spaces, 0 and -1 both lead to
// 2.
void TDPtlFrameEditor::SelectPreviousSpace() {
    const int count = Frame ? Frame->GetSpaceCount() : 0;
    if (count == 0)
        SelectSpace(-1);
    else
        SelectSpace(Selected <= 0 ? count - 1 : Selected - 1);
}

TDMarkingSpace* TDPtlFrameEditor::GetSelectedSpace() const {
    // Only the lower bound is tested here; the upper one rests on SelectSpace and EditRestore
    // keeping Selected below the space count.
    return Frame && Selected >= 0 ? Frame->GetSpace(Selected) : nullptr;
}

bool TDPtlFrameEditor::AddSpace(std::unique_ptr<TDMarkingSpace> space) {
    if (!space || !Frame)
        return false;
    TDEditTransaction edit(Edits);
    if (!Frame->AddSpace(space.release()))
        return false;
    edit.Commit();
    return true;
}

void TDPtlFrameEditor::SetSelectedSpaceRect(const TDMarkingSpace& source) {
    TDMarkingSpace* space = GetSelectedSpace();
    if (!space)
        return;
    TDEditTransaction edit(Edits);
    if (space->GetRect().IsDifferent(source.GetRect())) {
        space->SetRect(source.GetRect());
    }
    edit.Commit();
}

void TDPtlFrameEditor::DeleteSelectedSpace() {
    if (!GetSelectedSpace())
        return;
    TDEditTransaction edit(Edits);
    Frame->RemoveSpace(Selected);
    // The index is stale once the space is gone. With -1 first, SelectSpace(0) registers a change
    // even when space 0 was the one deleted.
    Selected = -1;
    SelectSpace(0);
    edit.Commit();
}

void TDPtlFrameEditor::RotateFrame() {
    if (!Frame)
        return;
    TDEditTransaction edit(Edits);
    Frame->Rotate();
    // The turn moves the spaces, so their order by position has to be established again.
    Frame->SortSpaces();
    ZoomToFit();
    edit.Commit();
}
