/*
 * Wraps changes to one vector drawing in edit transactions and keeps the view, the CAD component
 * and the tool manager bound to the current drawing. View events pass through GestureCad, which
 * opens and closes the gesture of the chosen tool, while ToolStarted and ToolEnding do the same
 * for other tools. Commands end the gesture under way, run and commit their change, then resume
 * the gesture of a tool still at work. Edits, Gesture and DrawnInAction are the shared state;
 * Gesture is set only while the open transaction is a tool's own. Replacing the drawing detaches
 * the old one first.
 */
#include "editors/vector/vector_editor.h"

#include "editors/core/meta_change.h"
#include "foundation/documents/document_file.h"
#include "foundation/program/ptl_main_interface.h"
#include "platform/process/local_time.h"
#include "vector/model/vec_document.h"
#include "vector/texts/vec_text.h"
#include "view/operations/operation_manager.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"
#include "view/screen_engine.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

// The editor component with the gestures framed: under the chosen tool a button or key going
// down begins a user action and its release ends it.
class TDPtlVectorEditor::GestureCad final : public TRMVecEditCad {
public:
    explicit GestureCad(TDPtlVectorEditor& editor) : Editor(editor) {}

    void MouseDown(TDVecView* view, Qt::MouseButton button, int state, double x,
                   double y) override {
        // The gesture opens before the event is handled, so that whatever the press changes
        // already falls inside the action.
        if (Editor.IsChosenToolCurrent())
            Editor.BeginGesture();
        TRMVecEditCad::MouseDown(view, button, state, x, y);
        Editor.ReturnWhenOver();
    }
    void MouseUp(TDVecView* view, Qt::MouseButton button, int state, double x, double y) override {
        TRMVecEditCad::MouseUp(view, button, state, x, y);
        // Asked only after the event is handled, because the release may have made another tool
        // current. That tool's gesture, opened by ToolStarted, must then stay open.
        if (Editor.IsChosenToolCurrent())
            Editor.EndGesture();
        Editor.ReturnWhenOver();
    }
    // The gesture of a key begins and ends within this one call. The tool is checked again
    // afterwards because the key may have started another tool, whose own gesture must not be
    // closed here.
    void KeyDown(TDVecView* view, uint16_t& key, int state) override {
        const bool chosen = Editor.IsChosenToolCurrent();
        if (chosen)
            Editor.BeginGesture();
        TRMVecEditCad::KeyDown(view, key, state);
        if (chosen && Editor.IsChosenToolCurrent())
            Editor.EndGesture();
    }

private:
    TDPtlVectorEditor& Editor;
};

TDPtlVectorEditor::TDPtlVectorEditor(TDPtlEditorFormInterface* form, TDVectorEditorHost& host,
                                     int undoDepth)
    : TDPtlBaseEditor(form), Host(host), Cad(std::make_unique<GestureCad>(*this)),
      ManagerHost(this, &TDPtlVectorEditor::OperationVariablesChanged,
                  &TDPtlVectorEditor::ToolEnding, &TDPtlVectorEditor::ToolStarted,
                  &TDPtlVectorEditor::ContextMenuRequested),
      Undos(undoDepth) {}

TDPtlVectorEditor::~TDPtlVectorEditor() {
    // The window is closing: what ends now tells the main window nothing.
    Main = nullptr;
    DetachDocument();
    // The editor component unhooks itself from the view, which must still exist.
    Cad.reset();
}

const TDVecModel* TDPtlVectorEditor::GetModel() const {
    return Document ? Document->GetModel() : nullptr;
}

TDVecModel* TDPtlVectorEditor::EditedModel() {
    return Document ? Document->GetModel() : nullptr;
}

TDVecViewInput* TDPtlVectorEditor::GetViewInput() {
    return Cad.get();
}

const TDBinaryWritable* TDPtlVectorEditor::GetEditDocument() const {
    return Document.get();
}

void TDPtlVectorEditor::EditNotify() {
    if (Main)
        Main->DocumentChanged();
}

// The detach comes before the move, so the last gesture is committed against the old drawing while
// it still exists. A null document leaves the editor without model and manager, but the view is
// still repainted.
void TDPtlVectorEditor::SetDocument(std::unique_ptr<TDVecDocument> document) {
    DetachDocument();
    Document = std::move(document);
    AttachDocument(true);
    Edits.Replaced();
}

// Ends the gesture first, while Document still holds the drawing the commit works on. The manager
// goes next, since it was built on the model and the CAD component, and only then are observer,
// component and view unhooked. Document itself stays set; the caller replaces it.
void TDPtlVectorEditor::DetachDocument() {
    EndGesture();
    Manager.reset();
    // The ending tool may have begun nothing, but nothing may outlive the drawing.
    Gesture.reset();
    if (Document && Document->GetModel())
        Document->GetModel()->SetInterface(nullptr);
    Cad->SetModel(nullptr);
    Host.GetVectorView().SetModel(nullptr);
}

// Only SetDocument asks for key bindings. SwapIn passes false because the CAD component outlives
// the swap and still has them.
void TDPtlVectorEditor::AttachDocument(bool keyBindings) {
    if (TDVecModel* model = EditedModel()) {
        model->SetInterface(&Observer);
        Cad->SetModel(model);
        Host.GetVectorView().SetModel(model);
        if (keyBindings)
            Cad->AddDefaultKeyBindings();
    }
    MakeManager();
    Host.RepaintView();
}

// The old manager is destroyed before a new one is built on the same CAD component. Without a
// model Manager stays null, which the other methods take as having no tools.
void TDPtlVectorEditor::MakeManager() {
    Manager.reset();
    TDVecModel* model = EditedModel();
    if (!model)
        return;
    Manager = std::make_unique<TDViewOperationManager>(model, Cad.get());
    Manager->SetSelectedToolId(uint16_t(ChosenTool));
    Manager->SetRestoreOnEscape(1);
    Manager->SetReturnAfterFinish(1);
    // Set before SetOperation, so that notices about the chosen tool starting already reach this
    // editor.
    Manager->SetInterface(&ManagerHost);
    // The chosen tool takes input at once, also after an undo or redo.
    Manager->SetOperation(uint16_t(ChosenTool));
}

// ChosenTool is kept even without a manager, and MakeManager hands it to the next one. The current
// tool does not change here.
void TDPtlVectorEditor::SetSelectedToolId(int16_t id) {
    ChosenTool = id;
    if (Manager)
        Manager->SetSelectedToolId(uint16_t(id));
}

void TDPtlVectorEditor::SetOperation(int16_t id) {
    if (Manager)
        Manager->SetOperation(uint16_t(id));
}

uint16_t TDPtlVectorEditor::ChosenOperationId() const {
    // The default tool reports itself as the select-and-move tool.
    return ChosenTool == kToolDefault ? uint16_t(kToolSelectMoveNodeObject) : uint16_t(ChosenTool);
}

// Compares with the translated id: the manager reports the default tool as select-and-move, so a
// comparison with ChosenTool itself would fail for it.
bool TDPtlVectorEditor::IsChosenToolCurrent() const {
    return Manager && Manager->GetOperationId() == ChosenOperationId();
}

int16_t TDPtlVectorEditor::GetOperation() const {
    return Manager ? int16_t(Manager->GetOperationId()) : 0;
}

// Acts only on a finished tool that is not the chosen one; the chosen tool stays current even when
// its state is over.
void TDPtlVectorEditor::ReturnWhenOver() {
    const TDViewOperation* tool = Manager ? Manager->GetCurrentOperation() : nullptr;
    if (tool && tool->GetState() == kOperationOver && !IsChosenToolCurrent())
        Manager->SetOperation(uint16_t(ChosenTool));
}

void TDPtlVectorEditor::RestoreSelectedTool() {
    if (Manager)
        Manager->SetOperation(Manager->GetSelectedToolId());
}

const TDVOPExternalVariables* TDPtlVectorEditor::GetOperationVariables() const {
    return Manager ? Manager->GetCurrentOperationVariables() : nullptr;
}

void TDPtlVectorEditor::ChangeOperationVariables(
    const std::function<void(TDVOPExternalVariables&)>& write) {
    TDVOPExternalVariables* variables = Manager ? Manager->GetCurrentOperationVariables() : nullptr;
    if (!variables)
        return;
    // Edit would not do here: it would end the tool's own gesture and split its work into two
    // steps.
    if (Edits.IsOpen()) {
        // The tool's own gesture, or a command: what the tool does joins that action.
        TDEditTransaction action(Edits);
        write(*variables);
        action.Commit();
        return;
    }
    Edit([&](TDVecDocument&) {
        write(*variables);
        return true;
    });
}

// The drawing is rebuilt in full before anything is detached, so a snapshot that cannot be rebuilt
// leaves the present drawing in place.
bool TDPtlVectorEditor::EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) {
    std::unique_ptr<TDVecDocument> drawing = RebuiltFrom(snapshot, Document);
    if (!drawing)
        return false;
    SwapIn(std::move(drawing));
    return true;
}

TDMetaInformation* TDPtlVectorEditor::GetEditedMeta() {
    return Document ? Document->GetMetaInformation() : nullptr;
}

TDDevice* TDPtlVectorEditor::GetEditedDevice() {
    return Document ? Document->GetDevice() : nullptr;
}

void TDPtlVectorEditor::RecordPrintTime(const SYSTEMTIME& time) {
    if (!Document)
        return;
    // The tool's work is committed first so that the recorded time does not become part of its
    // step.
    EndGesture();
    TDPtlBaseEditor::RecordPrintTime(time);
    ResumeToolGesture();
}

void TDPtlVectorEditor::RecordDeviceChoices(std::function<void(TDDevice&)> store) {
    if (!Document)
        return;
    EndGesture();
    TDPtlBaseEditor::RecordDeviceChoices(std::move(store));
    ResumeToolGesture();
}

void TDPtlVectorEditor::BeginGesture() {
    EndGesture();
    DrawnInAction = false;
    // A tool started inside a command works in the command's action; the command resumes the
    // tool's own gesture when it ends.
    if (Document && !Edits.IsOpen())
        Gesture = std::make_unique<TDEditTransaction>(Edits);
}

// DrawnInAction is set by notices of changed, added or deleted objects but not by a new selection,
// so a gesture that only selects offers no undo.
bool TDPtlVectorEditor::PendingStep() const {
    return Gesture && DrawnInAction && Edits.HasSnapshot();
}

void TDPtlVectorEditor::EndGesture() {
    if (!Gesture)
        return;
    // Taken out first: the commit's notices may reach back here.
    const std::unique_ptr<TDEditTransaction> ending = std::move(Gesture);
    ending->Commit();
}

// The chosen tool needs nothing here, since its next press opens a gesture. Id 0 means that no
// tool is current. Inside an outer action BeginGesture opens nothing, and the outermost command
// resumes the gesture later.
void TDPtlVectorEditor::ResumeToolGesture() {
    if (Manager && Manager->GetOperationId() != 0 && !IsChosenToolCurrent())
        BeginGesture();
}

void TDPtlVectorEditor::ToolStarted() {
    // A tool other than the chosen one is an action of its own until it ends.
    if (!IsChosenToolCurrent())
        BeginGesture();
    Host.ToolStartedOrEnding();
}

void TDPtlVectorEditor::ToolEnding() {
    EndGesture();
    Host.ToolStartedOrEnding();
}

void TDPtlVectorEditor::DrawingChanged() {
    // The drawing is written only inside an action, whose end compares the bytes; the mark only
    // offers undo while it runs.
    assert(Edits.IsOpen() && "the drawing changed outside an action");
    if (Edits.IsOpen())
        DrawnInAction = true;
    else
        Edits.Unsaved(); // kept as a change, with no step to undo it by
}

void TDPtlVectorEditor::SelectionChanged() {
    // The selection is in the drawing's bytes: it too changes only inside an action, which tells
    // the main window once, when it ends.
    assert(Edits.IsOpen() && "the selection changed outside an action");
    if (Edits.IsOpen()) {
        // DrawnInAction is left alone here, so that PendingStep does not count a selection as
        // something to undo.
        Edits.ShownChanged();
        return;
    }
    Edits.Unsaved();
    if (Main)
        Main->DocumentChanged();
}

bool TDPtlVectorEditor::CanUndo() const {
    return Undos.CanUndo() || PendingStep();
}

// A pending step hides redo, because Redo would first have to commit that step.
bool TDPtlVectorEditor::CanRedo() const {
    return !PendingStep() && Undos.CanRedo();
}

// Ending the gesture first turns unfinished work into a step, which is then the one taken back.
// Undo in the middle of a polyline therefore removes the clicks made so far and not the edit
// before them.
bool TDPtlVectorEditor::Undo() {
    EndGesture();
    return Edits.Undo();
}

bool TDPtlVectorEditor::Redo() {
    EndGesture();
    return Edits.Redo();
}

// Attaching builds a new manager, so a tool other than the chosen one does not survive an undo or
// redo.
void TDPtlVectorEditor::SwapIn(std::unique_ptr<TDVecDocument> drawing) {
    // The read-only flag and the key bindings stay.
    DetachDocument();
    Document = std::move(drawing);
    AttachDocument(false);
}

bool TDPtlVectorEditor::Edit(const std::function<bool(TDVecDocument&)>& edit) {
    if (!Document)
        return false;
    // An open action without Gesture belongs to a command, so this change joins it and leaves
    // resuming and repainting to that command. When Gesture is set, the open action is a tool's
    // and is ended below, which gives the command a step of its own.
    if (Edits.IsOpen() && !Gesture) {
        // Inside another command (or the window's own action) it joins that one.
        TDEditTransaction action(Edits);
        const bool changed = edit(*Document);
        action.Commit();
        return changed;
    }
    EndGesture();
    TDEditTransaction action(Edits);
    const bool changed = edit(*Document);
    // Committed whatever edit answered; the answer is only passed on to the caller.
    action.Commit();
    ResumeToolGesture();
    Host.RepaintView();
    return changed;
}

// The count is a minimum, checked before the gesture under way is touched. Grouping asks for 2, so
// with one object selected it returns false and the tool goes on undisturbed.
bool TDPtlVectorEditor::EditSelection(int selected, const std::function<bool(TDVecModel&)>& edit) {
    TDVecModel* model = EditedModel();
    if (!model || model->GetSelectedCount() < selected)
        return false;
    return Edit([&edit, model](TDVecDocument&) { return edit(*model); });
}

// Follows the order of Edit, but repaints only when the model reports a change.
bool TDPtlVectorEditor::SelectAll() {
    TDVecModel* model = EditedModel();
    if (!model)
        return false;
    EndGesture();
    TDEditTransaction action(Edits);
    const bool selected = model->SelectAll();
    action.Commit();
    ResumeToolGesture();
    if (selected)
        Host.RepaintView();
    return selected;
}

bool TDPtlVectorEditor::GroupSelection() {
    return EditSelection(2, [](TDVecModel& model) { return model.GroupSelected(); });
}

bool TDPtlVectorEditor::UngroupSelection() {
    // Checked ahead of EditSelection, so that a selection without groups neither ends the gesture
    // nor opens an action.
    if (!GetModel() || GetModel()->GetSelectedCountOfType(kVecGroup) == 0)
        return false;
    return EditSelection(1, [](TDVecModel& model) { return model.UngroupSelected(); });
}

bool TDPtlVectorEditor::RotateSelection(double degrees) {
    return EditSelection(1, [degrees](TDVecModel& model) { return model.RotateSelected(degrees); });
}

bool TDPtlVectorEditor::DeleteSelection() {
    return EditSelection(1, [](TDVecModel& model) { return model.DeleteSelected(); });
}

bool TDPtlVectorEditor::SetSelectionColor(int32_t color) {
    return EditSelection(1, [color](TDVecModel& model) { return model.SetSelectedColor(color); });
}

bool TDPtlVectorEditor::SetLockResize(bool lock) {
    return EditSelection(1,
                         [lock](TDVecModel& model) { return model.SetSelectedLockResize(lock); });
}

bool TDPtlVectorEditor::SetLockSize(bool lock) {
    return EditSelection(1, [lock](TDVecModel& model) { return model.SetSelectedLockSize(lock); });
}

bool TDPtlVectorEditor::StretchText(int amount) {
    // An amount of 50 gives the factor 1.05 and -50 gives 0.95; 0 gives 1.0 and leaves the width
    // as it is.
    const double factor = amount * 0.001 + 1.0;
    const TDVecModel* model = GetModel();
    const TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    // The exact class tag is compared, which leaves out framed texts, whereas SelectedTexts
    // accepts them through its dynamic_cast.
    if (!object || object->GetClassTag() != TDVecText::kClassTag)
        return false;
    return EditSelection(1, [factor](TDVecModel& edited) {
        TDVecObject* text = edited.GetSelectedObject();
        const TDMatPoint corner = text->GetBoundingCorners().P1;
        // The corner is the fixed point of the scaling, and the vertical factor of 1.0 keeps the
        // height.
        text->Scale(corner.X, corner.Y, factor, 1.0);
        text->NotifyChanged();
        return true;
    });
}

namespace {

// The selected texts of the model, framed texts included.
std::vector<TDVecText*> SelectedTexts(TDVecModel& model) {
    std::vector<TDVecText*> texts;
    for (int i = 0; i < model.GetObjectCount(); ++i) {
        TDVecObject* object = model.GetObject(i);
        if (object && object->IsSelected())
            if (auto* text = dynamic_cast<TDVecText*>(object))
                texts.push_back(text);
    }
    return texts;
}

} // namespace

bool TDPtlVectorEditor::AlignTexts(const std::function<void(TDVecText&)>& align) {
    TDVecModel* model = EditedModel();
    if (!model || SelectedTexts(*model).empty())
        return false;
    EditSelection(1, [&align](TDVecModel& edited) {
        // The texts are collected again, because Edit has ended the gesture under way since the
        // check above and pointers from before it should not be relied on.
        for (TDVecText* text : SelectedTexts(edited)) {
            align(*text);
            text->NotifyChanged();
        }
        return true;
    });
    // True means that there were texts to align, even when they were aligned this way already.
    return true;
}

bool TDPtlVectorEditor::SaveBinary(const char* path, const char*) {
    return SaveAs(
        [path](const TDVecDocument& drawing) { return SaveDocumentBinary(path, &drawing); });
}

bool TDPtlVectorEditor::SaveXml(const char* path, const char*) {
    return SaveAs([path](const TDVecDocument& drawing) { return SaveDocumentXml(path, &drawing); });
}

// A failed write skips Saved, so the drawing is not marked as saved. The gesture is resumed in
// both cases, so that a tool at work can go on.
bool TDPtlVectorEditor::SaveAs(const std::function<bool(const TDVecDocument&)>& write) {
    if (!Document)
        return false;
    // The tool's work so far is its own step: what is saved is what that step ends with.
    EndGesture();
    const bool written = write(*Document);
    if (written)
        Edits.Saved();
    ResumeToolGesture();
    return written;
}

void TDPtlVectorEditor::SetMetaInfo(const TDMetaRecord& record) {
    Edit([&record](TDVecDocument& drawing) { return ChangeMetaRecord(drawing, record); });
}

bool TDPtlVectorEditor::HasDescription() const {
    const TDMetaInformation* meta = Document ? Document->GetMetaInformation() : nullptr;
    return meta && meta->HasDescription();
}

// A factor of 1.2346 becomes 1235; a plain cast would cut 1234.6 down to 1234.
int32_t TDPtlVectorEditor::GetZoom() const {
    return int32_t(std::lround(Host.GetVectorView().GetZoom() * 1000.0));
}

// A zoom of 1250 sets the factor 1.25. The result is the value passed in, not one read back from
// the view.
int32_t TDPtlVectorEditor::SetZoom(int32_t zoom, const POINT*) {
    Host.GetVectorView().Engine().SetZoom(zoom * 0.001);
    return zoom;
}

TDRect TDPtlVectorEditor::GetCurrentObjectRect() const {
    const RECT rect = GetSelectedObjectRect();
    // RECT holds edges while the result is built from a corner and extents: left 10, top 20, right
    // 110, bottom 70 become 10, 20, 100, 50.
    return TDRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void TDPtlVectorEditor::Invalidate() {
    Host.RepaintView();
}

void TDPtlVectorEditor::RecordPrint(const TDArray<TDMeasure>* points,
                                    const std::function<void(TDDevice&)>& storeDevice) {
    if (!Document)
        return;
    Edit([&](TDVecDocument& drawing) {
        if (storeDevice && drawing.GetDevice())
            storeDevice(*drawing.GetDevice());
        // The Edit inside this call finds the action open and Gesture empty, so the points join
        // the same step as the device choices.
        TakeMeasuredPoints(points);
        return true;
    });
    // Recorded after the edit has been committed, to keep the time out of the step that an undo
    // takes back.
    RecordPrintTime(platform::GetLocalTime());
}

bool TDPtlVectorEditor::TakeMeasuredPoints(const TDArray<TDMeasure>* points) {
    return Edit([this, points](TDVecDocument& drawing) {
        // When the points are the same as before, the origin mark is left untouched as well.
        if (!drawing.SetMeasureData(points))
            return false;
        Host.GetVectorView().SetOriginMarkState(drawing.IsMeasured());
        return true;
    });
}
