#include "view/operations/view_operation.h"

#include "platform/input/system_beep.h"
#include "view/operations/manager_interface.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_manager.h"

TDViewOperation::TDViewOperation(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager)
    : Model(model), Editor(editor), Manager(manager) {
    if (Editor) {
        Editor->SetShowSelectedNodes(true);
        Editor->SetShowSelectionFrame(false);
    }
}

void TDViewOperation::SetState(uint8_t state, uint8_t* returned) {
    State = state;
    if (Manager && Manager->GetReturnAfterFinish() && state == kOperationFinished) {
        if (Manager->GetOperationId() == Manager->GetSelectedToolId())
            return;
        Manager->RestoreChosenTool(); // destroys this operation
        if (returned)
            *returned = 1;
        return;
    }
    if (Manager && Manager->GetReturnAfterCancel() && state == kOperationCancelled) {
        Manager->RestoreChosenTool(); // destroys this operation
        if (returned)
            *returned = 1;
        return;
    }
    if (returned)
        *returned = 0;
}

uint8_t TDViewOperation::GetReturnAfterFinish() const {
    return Manager ? Manager->GetReturnAfterFinish() : 0;
}

void TDViewOperation::RequestContextMenu() const {
    if (Manager && Manager->GetInterface())
        Manager->GetInterface()->ContextMenuRequested();
}

void TDViewOperation::Refuse() {
    platform::MessageBeep(1);
}

void TDVOCreate::Reset() {
    FirstPoint = SecondPoint = ThirdPoint = TDMatPoint();
    ClickCount = 0;
}

void TDVOModify::Reset() {
    DragStart = LastDrag = TDMatPoint();
}

void TDVOPExternalVariables::Changed() const {
    if (Owner && Owner->GetManager() && Owner->GetManager()->GetInterface())
        Owner->GetManager()->GetInterface()->ExternalVariablesChanged();
}

void TDVOPExternalVariables::Apply() const {
    if (Owner)
        Owner->ApplyExternalVariables();
}
