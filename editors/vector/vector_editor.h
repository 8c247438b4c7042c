#pragma once

// The editor of one vector drawing: the model-side half of the vector window. It owns the
// drawing, the CAD editor component the view hands its events to, the operation manager with
// its tools, the undo history and the modified and read-only flags; the window shows the view,
// runs the dialogs and forwards its commands here.
//
// Undo steps are user actions, each one edit transaction (editors/edit_transaction.h):
// - a gesture under the chosen tool, from a button or key going down in the view to its
//   release (a drag is one step however many moves it has);
// - the work of any other tool, from its start to its end (every click of a polyline);
// - a command, which first ends the gesture under way.
// An action that changes nothing takes no step: choosing tools or selecting leaves the history
// alone. A change marks the drawing modified at once; selection changes tell the main window,
// inside an action once, when it ends.

#include "editors/edit_transaction.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "platform/types/win_types.h"
#include "vector/model/vec_model.h"
#include "view/operations/manager_interface.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDDevice;
class TDPtlMainInterface;
class TDVecDocument;
class TDVecText;
class TDVecView;
class TDViewOperationManager;
class TDVOPExternalVariables;
class TRMVecEditCad;

// What the vector window offers its editor.
class TDVectorEditorHost {
public:
    virtual TDPtlMainInterface* GetMainInterface() = 0;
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

class TDPtlVectorEditor : private TDEditTarget {
public:
    TDPtlVectorEditor(TDVectorEditorHost& host, int undoDepth);
    ~TDPtlVectorEditor();
    TDPtlVectorEditor(const TDPtlVectorEditor&) = delete;
    TDPtlVectorEditor& operator=(const TDPtlVectorEditor&) = delete;

    // Takes the drawing (null detaches), deleting the old one, with the editor's default key
    // bindings; a new manager makes the chosen tool current.
    void SetDocument(std::unique_ptr<TDVecDocument> document);
    TDVecDocument* GetDocument() const { return Document.get(); }
    TDVecModel* GetModel() const;
    // The editor component the view hands its events to.
    TRMVecEditCad* GetCadEditor() const;
    TDViewOperationManager* GetManager() const { return Manager.get(); }
    TDEditJournal& GetEditJournal() { return Edits; }

    // The tool the manager returns to.
    void SetSelectedToolId(int16_t id);
    int16_t GetSelectedToolId() const { return ChosenTool; }
    void SetOperation(int16_t id);
    int16_t GetOperation() const;
    void RestoreSelectedTool();
    TDVOPExternalVariables* GetOperationVariables() const;
    // The chosen tool is the current one (the default tool counts as select-and-move).
    bool IsChosenToolCurrent() const;

    // Set and cleared by the edit journal alone (editors/edit_transaction.h).
    bool IsModified() const { return Edits.IsModified(); }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return ReadOnly; }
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

    bool SelectAll();
    // Runs a change of the drawing as one undo step when the selection holds at least
    // `selected` objects, then repaints; false when it did not run or changed nothing.
    bool EditSelection(int selected, const std::function<bool(TDVecModel&)>& edit);
    // Any other change of the window's (after a dialog) as one action: edit answers whether it
    // changed the drawing.
    bool Edit(const std::function<bool(TDVecDocument&)>& edit);
    // When the drawing was printed, recorded as the program's own value (no undo step, kept by
    // every undo and redo); the gesture under way ends first.
    void RecordPrintTime(const SYSTEMTIME& time);
    // What `store` writes into the drawing's device (the choices of a print dialog), recorded as
    // the program's own: no undo step, kept by every undo and redo, the modified flag as it was.
    void RecordDeviceChoices(std::function<void(TDDevice&)> store);

    bool GroupSelection();
    bool UngroupSelection();
    bool RotateSelection(double degrees);
    bool DeleteSelection();
    bool SetSelectionColor(int32_t color);
    bool SetLockResize(bool lock);
    bool SetLockSize(bool lock);
    // A single selected plain text widened by the factor about its bounding quad's first
    // corner.
    bool StretchText(double factor);
    // Runs align on every selected text as one step; false without texts.
    bool AlignTexts(const std::function<void(TDVecText&)>& align);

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
    void EditModifiedChanged() override;
    // A committed action tells the main window once.
    void EditNotify() override;

    void AttachDocument(bool keyBindings);
    void DetachDocument();
    void MakeManager();
    uint16_t ChosenOperationId() const;
    // Swaps in a drawing undo or redo rebuilt; false for none.
    bool Restore(std::unique_ptr<TDVecDocument> drawing);
    // The gesture under way ends (its step is pushed when it changed the drawing); a new one
    // begins.
    void BeginGesture();
    void EndGesture();
    // After a command: a tool other than the chosen one goes on as a gesture of its own.
    void ResumeToolGesture();
    void DrawingChanged();
    void SelectionChanged();
    void ToolStarted();
    void ToolEnding();
    void OperationVariablesChanged() { Host.OperationVariablesChanged(); }
    void ContextMenuRequested() { Host.ContextMenuRequested(); }

    TDVectorEditorHost& Host;
    TDPtlMainInterface* Main;
    std::unique_ptr<GestureCad> Cad;
    std::unique_ptr<TDVecDocument> Document;
    std::unique_ptr<TDViewOperationManager> Manager;
    ModelObserver Observer{*this};
    TDVOPManagerInterfaceTemplate<TDPtlVectorEditor> ManagerHost;
    TDPtlUndoRedoBuffer Undos;
    TDEditJournal Edits{*this};
    std::unique_ptr<TDEditTransaction> Gesture;
    int16_t ChosenTool = 0;
    bool ReadOnly = false;
};
