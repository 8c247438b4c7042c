#include "view/tools/select_object.h"

#include "vector/model/vec_model.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kSelectObjectRegistration;
const TDViewOperationRegistration kSelectObjectRegistration(kToolSelectObject,
                                                            &MakeViewOperation<TDVOMSelectObject>);

TDVOMSelectObject::TDVOMSelectObject(TDVecModel* model, TDViewOperationEditor* editor,
                                     TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager) {
    SetState(kOperationInProgress);
}

void TDVOMSelectObject::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    if (GetState() == kOperationReady)
        SetState(kOperationInProgress);
    if (button != 1 || !Model || !Editor)
        return;
    HitIndex = Editor->HitTestObjects(Editor->GetLastEngine(), int(x), int(y));
    if (HitIndex < 0) {
        Model->DeselectAll();
        Editor->InvalidateViews();
        return;
    }
    // The selection is made before the tool finishes: finishing may hand the views back to
    // the chosen tool, which then finds the object selected.
    if (modifier != 1)
        Model->SelectOnly(HitIndex);
    Editor->InvalidateViews();
    SetState(kOperationFinished);
}
