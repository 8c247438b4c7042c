#pragma once

// A document changed before the test acts, as a file could have held it: through an action of
// the editor (Edit hands the change the writable document), which leaves the modified mark as it
// was. The answer is the undo snapshots the action made, which the test does not count.

#include <functional>

namespace editors_test {

template <typename Editor, typename Document>
int ArrangeThroughEdit(Editor& editor, const std::function<void(Document&)>& change) {
    const bool modified = editor.IsModified();
    const int before = editor.GetUndoBuffer().GetSnapshotCount();
    editor.Edit(change);
    if (!modified)
        editor.GetEditJournal().Saved();
    return editor.GetUndoBuffer().GetSnapshotCount() - before;
}

} // namespace editors_test
