#pragma once

// The rubber band of a group of objects dragged across the views: copies of the group's members
// in drawing space, taken once when the drag starts, drawn inverted on every view and moved in
// place by each step. A step costs one inverted drawing of the objects to erase them and one to
// draw them again, without copying any object.

#include "vector/model/vec_obj_list.h"

class TDVecGroup;
class TDViewOperationEditor;

class TDGroupDragPreview {
public:
    // Copies of the group's members as the group places them, unselected; nothing is drawn yet.
    explicit TDGroupDragPreview(const TDVecGroup& group);

    // Moves the copies by (dx, dy); shown copies are erased first and drawn again where they land.
    void Move(TDViewOperationEditor& editor, double dx, double dy);
    // Draws the copies unless they are shown already.
    void Show(TDViewOperationEditor& editor);
    // Forgets that the copies are shown, for views that are drawn again from the model.
    void Forget() { shown_ = false; }
    bool IsShown() const { return shown_; }

private:
    void Draw(TDViewOperationEditor& editor);

    TDVecObjList copies_;
    bool shown_ = false;
};
