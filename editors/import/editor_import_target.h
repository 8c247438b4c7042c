#pragma once

// What every editor offers the import feeding alike, over its own import step:
// the base of the marking and strip editors' feeding targets.

template <class Target, class Editor> class TDEditorImportTarget : public Target {
public:
    explicit TDEditorImportTarget(Editor& editor) : TargetEditor(editor) {}

    void BeginImportStep() override { TargetEditor.BeginImportStep(); }
    void EndImportStep() override { TargetEditor.EndImportStep(); }

protected:
    Editor& TargetEditor;
};
