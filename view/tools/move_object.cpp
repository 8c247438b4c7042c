/*
 * Moves the selection by way of a rubber band. The constructor gives the band a clone of a single
 * object or a group made from several, and the release then shifts the real objects by the
 * distance from DragStart.
 */
#include "view/tools/move_object.h"

#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kMoveObjectRegistration;
const TDViewOperationRegistration kMoveObjectRegistration(kToolMoveObject,
                                                          &MakeViewOperation<TDVOMMoveObject>);

TDVOMMoveObject::TDVOMMoveObject(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager)
    : TDVOMPlacingTool(model, editor, manager) {
    int count = Model && Editor ? Model->GetSelectedCount() : 0;
    if (count == 1) {
        Band.SetObject(Model->GetSelectedObject()->Clone());
    } else if (count > 1) {
        // Null when every selected object is size-locked: then nothing can move.
        TDVecGroup* group = Model->CreateGroupOfSelected();
        // A null group sets the count to 0, so three selected but size-locked objects end the tool
        // just as an empty selection does.
        if (group)
            Band.SetGroup(group);
        else
            count = 0;
    }
    if (count == 0) {
        SetState(kOperationOver);
        return;
    }
    StartPlacing();
}

void TDVOMMoveObject::MouseUp(uint8_t button, uint8_t, double x, double y) {
    if (button != 1 || !Active)
        return;
    const double dx = x - DragStart.X, dy = y - DragStart.Y;
    // The band remembers which case the constructor chose. A single object is moved and updated
    // directly, several go through the model.
    if (Band.IsMultiple()) {
        Model->MoveSelected(dx, dy);
    } else if (TDVecObject* selected = Model->GetSelectedObject()) {
        selected->Move(dx, dy);
        selected->Update();
    }
    EndPlacing();
}
