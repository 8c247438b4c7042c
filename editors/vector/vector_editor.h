#pragma once

// The editor of one vector drawing: the model-side half of the drawing window. It owns the
// drawing, the CAD editor component the view hands its events to, the operation manager with
// its tools and the undo history; the base editor keeps the modified and read-only flags. The
// selection's queries and commands, the clipboard and the zoom are here; the window shows the
// view, runs the dialogs and forwards its commands.
//
// Undo steps are user actions, each one edit transaction (editors/core/edit_transaction.h):
// - a gesture under the chosen tool, from a button or key going down in the view to its
//   release (a drag is one step however many moves it has);
// - the work of any other tool, from its start to its end (every click of a polyline);
// - a command, which first ends the gesture under way.
// An action that changes nothing takes no step, nor one that changes the selection alone
// (choosing tools, selecting): the objects keep their selection in the drawing's bytes, so a
// selection marks the drawing modified and tells the main window once, when its action ends, but
// an undo after it takes back the last edit. The drawing and its selection change only inside
// an action: a notice of the model outside one is a fault. What the program records of an output
// (print time, device settings, measuring points) takes no step and marks the drawing modified.

#include "editors/core/base_editor.h"
#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "platform/types/win_types.h"
#include "vector/model/vec_model.h"
#include "view/operations/manager_interface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDDevice;
class TDPtlMainInterface;
class TDVecDocument;
class TDVecText;
class TDVecView;
class TDVecViewInput;
class TDViewOperationManager;
class TDVecObject;
class TDVOPExternalVariables;
class TRMVecEditCad;

// What the vector window offers its editor.
class TDVectorEditorHost {
public:
    // The view the drawing shows in.
    virtual TDVecView& GetVectorView() = 0;
    virtual void RepaintView() = 0;
    // The current tool's option values changed.
    virtual void OperationVariablesChanged() = 0;
    // A tool started or is ending.
    virtual void ToolStartedOrEnding() = 0;
    // The current tool asks for the pop-up menu.
    virtual void ContextMenuRequested() = 0;

protected:
    ~TDVectorEditorHost() = default;
};

class TDPtlVectorEditor : public TDPtlBaseEditor {
public:
    TDPtlVectorEditor(TDPtlEditorFormInterface* form, TDVectorEditorHost& host, int undoDepth);
    ~TDPtlVectorEditor() override;

    // Takes the drawing (null detaches), deleting the old one, with the editor's default key
    // bindings; a new manager makes the chosen tool current.
    void SetDocument(std::unique_ptr<TDVecDocument> document);
    // The drawing and its model; they change only inside the editor's actions.
    const TDVecDocument* GetDocument() const { return Document.get(); }
    const TDVecModel* GetModel() const;
    // What the view hands its events to; the drawing changes through them only inside the
    // editor's actions.
    TDVecViewInput* GetViewInput();
    // A tool takes the view's events (there is a drawing).
    bool HasTools() const { return Manager != nullptr; }

    // The base editor's face: the drawing saved as it is (on success it counts as saved), its
    // description, the view's zoom; no edit modes, and the view paints and scrolls itself.
    bool SaveBinary(const char* path, const char* name) override;
    bool SaveXml(const char* path, const char* name) override;
    void SetMetaInfo(const TDMetaRecord& record) override;
    bool HasDescription() const override;
    uint8_t GetEditMode() const override { return 0; }
    void SetEditMode(uint8_t) override {}
    // The view's zoom factor per mille, rounded; a new one goes to the view's screen engine
    // alone (the point is not kept).
    int32_t GetZoom() const override;
    int32_t SetZoom(int32_t zoom, const POINT* fixed) override;
    // The single selected object's rectangle (GetSelectedObjectRect).
    TDRect GetCurrentObjectRect() const override;
    void Invalidate() override;
    void Resize() override {}
    void Paint() override {}
    void UpdateScrollBars() override {}

    // The tool the manager returns to.
    void SetSelectedToolId(int16_t id);
    int16_t GetSelectedToolId() const { return ChosenTool; }
    // Makes the tool of the id current; the tool's work is an action of its own.
    void SetOperation(int16_t id);
    int16_t GetOperation() const;
    // Makes the chosen tool current again.
    void RestoreSelectedTool();
    const TDVOPExternalVariables* GetOperationVariables() const;
    // The current tool's option values written by `write`, and what the tool does with them,
    // as part of the action under way (the tool's gesture, a command) or as one of their own;
    // nothing without a current tool.
    void ChangeOperationVariables(const std::function<void(TDVOPExternalVariables&)>& write);
    // The chosen tool is the current one (the default tool counts as select-and-move).
    bool IsChosenToolCurrent() const;
    // A tool the last event left over (a paste placed, a move done, either cancelled) gives way
    // to the chosen tool at once, so its step is taken and the commands see the result now.
    void ReturnWhenOver();

    // A gesture under way that changed the drawing can be undone too: undo ends it first.
    bool CanUndo() const;
    bool CanRedo() const;
    // Replace the drawing by the previous or next snapshot; false, changing nothing, when there
    // is none.
    bool Undo();
    bool Redo();
    const TDPtlUndoRedoBuffer& GetUndoBuffer() const { return Undos; }
    void SuspendUndo() { Undos.Suspend(); }
    void ResumeUndo() { Undos.Resume(); }

    // The selection; all 0 (the colour -1) without a drawing.
    int GetSelectedCount() const;
    int GetSelectedCountOfType(uint8_t type) const;
    int GetCountOfType(uint8_t type) const;
    // True when exactly one object is selected and its class is exactly the given one (a framed
    // text is no plain text here).
    bool IsSelectedObjectOfType(uint32_t classTag) const;
    bool HasSelectedGroup() const;
    int GetLockResizeCount() const;
    int GetLockSizeCount() const;
    // The colour of every selected object; -1 for none or mixed.
    int32_t GetSelectionColor() const;
    // The single selected object's bounding quad from its first to its third corner, rounded;
    // the empty rectangle unless exactly one object is selected.
    RECT GetSelectedObjectRect() const;
    // The value shared by every selected text; 255 unless the first selected object is a text
    // and all selected texts agree.
    uint8_t GetSelectedTextHorizontalAlign() const;
    uint8_t GetSelectedTextVerticalAlign() const;
    // The colour of new objects, which the drawing keeps: a new one is one undo step; false
    // when it was the drawing's already.
    int32_t GetDefaultColor() const;
    bool SetDefaultColor(int32_t color);

    bool SelectAll();
    // Runs a change of the drawing as one undo step when the selection holds at least
    // `selected` objects, then repaints; false when it did not run or changed nothing.
    bool EditSelection(int selected, const std::function<bool(TDVecModel&)>& edit);
    // Any other change of the window's (after a dialog) as one action, handed the drawing
    // writable; inside another command it joins that one. The bytes decide the step; edit's
    // answer is returned.
    bool Edit(const std::function<bool(TDVecDocument&)>& edit);
    // After a print, an engraving or labels: the machine's choices `storeDevice` writes (when
    // given) and the measuring points taken are the user's edit, one step; the time of the output
    // is the program's record, kept by every undo and redo.
    void RecordPrint(const TDArray<TDMeasure>* points,
                     const std::function<void(TDDevice&)>& storeDevice = {});
    // The base editor's records, with the gesture under way ended first and resumed after.
    void RecordPrintTime(const SYSTEMTIME& time) override;
    void RecordDeviceChoices(std::function<void(TDDevice&)> store) override;
    // The measuring points taken into the drawing as one action, or as part of the command
    // under way (the view's origin mark follows); false when they are the drawing's already.
    bool TakeMeasuredPoints(const TDArray<TDMeasure>* points);

    // Commands on the selection, each one undo step taken before it changes the drawing; false
    // (and no step) when nothing is selected that they act on.
    bool GroupSelection();
    bool UngroupSelection();
    bool RotateSelection(double degrees);
    bool DeleteSelection();
    bool SetSelectionColor(int32_t color);
    bool SetLockResize(bool lock);
    bool SetLockSize(bool lock);
    // A single selected plain text is widened (+) or narrowed (-) by amount per mille about
    // the first corner of its bounding quad.
    bool StretchText(int amount);
    // Justification (0 left, 1 centre, 2 right) of every selected text, keeping its angle.
    bool AlignSelectionHorizontal(int8_t justification);
    // Vertical alignment (0 top, 1 middle, 2 bottom) of every selected text.
    bool AlignSelectionVertical(int8_t alignment);
    // Where an object lies: its bounding box's first corner and extent, rounded, and a framed
    // text's or polygon area's round corners.
    struct Placement {
        int32_t X, Y, Width, Height;
        bool RoundCorners;
        int32_t CornerRadius;
        bool operator==(const Placement&) const = default;
    };
    // The single selected object's placement and whether it can round its corners; false
    // without exactly one selected object.
    bool GetSelectedPlacement(Placement& placement, bool& canRoundCorners) const;
    // The single selected object placed anew, as one undo step: a new position moves it, a new
    // size scales it about its first corner; an object without width or height is turned and
    // stretched about that corner to span the size given. No step when every value is the
    // object's already.
    bool PlaceSelectedObject(const Placement& placement);

    // The clipboard holds vector objects.
    bool CanPaste() const;
    // Copies of the selected objects (their locks cleared) go on the clipboard in the program's
    // vector-object format; false with nothing selected or when the clipboard cannot be opened
    // or emptied.
    bool Copy();
    // Copy, then the selection is deleted.
    bool Cut();
    // The clipboard's objects are handed to the insert tool, which the user then places them
    // with; true without objects on the clipboard. False without a drawing or when the clipboard
    // cannot be read.
    bool Paste();

private:
    class GestureCad;
    class ModelObserver final : public TDVecModelInterfaceBase {
    public:
        explicit ModelObserver(TDPtlVectorEditor& editor) : Editor(editor) {}
        void OnModelChanged() override { Editor.DrawingChanged(); }
        void OnObjectsAdded() override { Editor.DrawingChanged(); }
        void OnObjectsDeleted() override { Editor.DrawingChanged(); }
        void OnSelectionChanged() override { Editor.SelectionChanged(); }

    private:
        TDPtlVectorEditor& Editor;
    };

    TDPtlUndoRedoBuffer* GetEditHistory() override { return &Undos; }
    const TDBinaryWritable* GetEditDocument() const override;
    bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) override;
    TDMetaInformation* GetEditedMeta() override;
    TDDevice* GetEditedDevice() override;
    // A committed action tells the main window once.
    void EditNotify() override;
    // The objects' selection flags as the action's snapshot found them.
    void EditKeepSelection() override;
    bool EditDiffersInSelectionAlone(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot,
                                     bool bytesDiffer) override;
    template <typename Value> uint8_t SharedTextValue(Value value) const;
    bool AlignTexts(const std::function<void(TDVecText&)>& align);

    // The drawing written by `write`, counting as saved when written.
    bool SaveAs(const std::function<bool(const TDVecDocument&)>& write);
    // The model writable: for the view, the tools and the editor's own actions.
    TDVecModel* EditedModel();
    void AttachDocument(bool keyBindings);
    void DetachDocument();
    void MakeManager();
    uint16_t ChosenOperationId() const;
    // The drawing rebuilt from a snapshot takes the present one's place in the view and tools.
    void SwapIn(std::unique_ptr<TDVecDocument> drawing);
    // The gesture under way ends (its step is pushed when it changed the drawing); a new one
    // begins.
    void BeginGesture();
    void EndGesture();
    // The gesture under way changed the drawing, as far as its notices tell.
    bool PendingStep() const;
    // After a command: a tool other than the chosen one goes on as a gesture of its own.
    void ResumeToolGesture();
    void DrawingChanged();
    void SelectionChanged();
    void ToolStarted();
    void ToolEnding();
    void OperationVariablesChanged() { Host.OperationVariablesChanged(); }
    void ContextMenuRequested() { Host.ContextMenuRequested(); }

    TDVectorEditorHost& Host;
    std::unique_ptr<GestureCad> Cad;
    std::unique_ptr<TDVecDocument> Document;
    std::unique_ptr<TDViewOperationManager> Manager;
    ModelObserver Observer{*this};
    TDVOPManagerInterfaceTemplate<TDPtlVectorEditor> ManagerHost;
    TDPtlUndoRedoBuffer Undos;
    std::unique_ptr<TDEditTransaction> Gesture;
    bool DrawnInAction = false;         // the model told of a change inside the action under way
    std::vector<uint8_t> KeptSelection; // each object's selected flag when the action began
    int16_t ChosenTool = 0;
};
