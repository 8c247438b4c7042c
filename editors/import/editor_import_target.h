#pragma once

// What every editor offers the import feeding alike, over its own undo buffer and modified flag:
// the base of the marking and strip editors' feeding targets.

template <class Target, class Editor> class TDEditorImportTarget : public Target {
public:
    explicit TDEditorImportTarget(Editor& editor) : TargetEditor(editor) {}

    void SaveUndoState() override { TargetEditor.SaveUndoState(); }
    void SuspendUndo() override { TargetEditor.SuspendUndo(); }
    void ResumeUndo() override { TargetEditor.ResumeUndo(); }
    void SetModified(bool modified) override { TargetEditor.SetModified(modified); }

protected:
    Editor& TargetEditor;
};
