/*
 * Keeps a drag preview on screen by drawing its own copies of a group's members inverted, so that
 * a second drawing at the same place erases the first; shown_ records whether the copies stand on
 * screen.
 */
#include "view/tools/group_drag_preview.h"

#include "vector/model/vec_group.h"
#include "view/operations/operation_editor.h"

TDGroupDragPreview::TDGroupDragPreview(const TDVecGroup& group) {
    for (int i = 0; i < group.GetMemberCount(); ++i)
        if (TDVecObject* copy = group.GetPlacedMemberCopy(i)) {
            copy->SetSelected(false);
            copies_.Add(copy);
        }
}

void TDGroupDragPreview::Draw(TDViewOperationEditor& editor) {
    for (int i = 0; i < copies_.GetCount(); ++i)
        editor.DrawObject(copies_.Get(i), true);
}

void TDGroupDragPreview::Move(TDViewOperationEditor& editor, double dx, double dy) {
    // Erasing must come before the move, while the copies still stand where they were drawn.
    if (shown_)
        Draw(editor);
    for (int i = 0; i < copies_.GetCount(); ++i)
        if (TDVecObject* copy = copies_.Get(i))
            copy->Move(dx, dy);
    if (shown_)
        Draw(editor);
}

void TDGroupDragPreview::Show(TDViewOperationEditor& editor) {
    if (shown_)
        return;
    Draw(editor);
    shown_ = true;
}
