/*
 * Holds what a placing tool carries along, either one object or a group, with Multiple telling
 * which of the two the other methods use. Each setter empties the other slot. A step shifts the
 * held copy itself, and for a group also the drag preview that draws it, so both must get the same
 * steps.
 */
#include "view/tools/placement_preview.h"

#include "vector/model/vec_group.h"
#include "view/operations/operation_editor.h"
#include "view/tools/group_drag_preview.h"

TDPlacementPreview::TDPlacementPreview() = default;

// The drag preview is built from this copy's own cloned group, not the other's; GroupPreview is
// declared before GroupDrag, so it is ready by then.
TDPlacementPreview::TDPlacementPreview(const TDPlacementPreview& other)
    : GroupPreview(other.GroupPreview ? static_cast<TDVecGroup*>(other.GroupPreview->Clone())
                                      : nullptr),
      Preview(other.Preview ? other.Preview->Clone() : nullptr),
      GroupDrag(GroupPreview ? std::make_unique<TDGroupDragPreview>(*GroupPreview) : nullptr),
      Multiple(other.Multiple) {}

TDPlacementPreview::~TDPlacementPreview() = default;

void TDPlacementPreview::SetObject(TDVecObject* object) {
    GroupDrag.reset();
    GroupPreview.reset();
    Preview.reset(object);
    Multiple = false;
}

void TDPlacementPreview::SetGroup(TDVecGroup* group) {
    Preview.reset();
    GroupPreview.reset(group);
    GroupDrag = group ? std::make_unique<TDGroupDragPreview>(*group) : nullptr;
    Multiple = true;
}

TDMatPoint TDPlacementPreview::GetCenter() const {
    if (Multiple)
        return GroupPreview ? GroupPreview->GetCenter() : TDMatPoint();
    return Preview ? Preview->GetCenter() : TDMatPoint();
}

void TDPlacementPreview::MoveAndShow(TDViewOperationEditor& editor, double dx, double dy) {
    if (Multiple && GroupPreview) {
        GroupPreview->Move(dx, dy);
        GroupDrag->Move(editor, dx, dy);
        GroupDrag->Show(editor);
    } else if (!Multiple && Preview) {
        Preview->Move(dx, dy);
        editor.ShowPreview(Preview.get(), true);
    }
}

void TDPlacementPreview::Drop(TDViewOperationEditor& editor) {
    editor.DropPreview();
    if (GroupDrag)
        GroupDrag->Forget();
}
