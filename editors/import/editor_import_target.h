#pragma once

// What every editor offers the import feeding alike, over its own import step and modified flag:
// the base of the marking and strip editors' feeding targets.

template <class Target, class Editor> class TDEditorImportTarget : public Target {
public:
    explicit TDEditorImportTarget(Editor& editor) : TargetEditor(editor) {}

    void BeginImportStep() override { TargetEditor.BeginImportStep(); }
    void EndImportStep() override { TargetEditor.EndImportStep(); }
    void SetModified(bool modified) override { TargetEditor.SetModified(modified); }

protected:
    Editor& TargetEditor;
};
