/*
 * Holds the shared behaviour of the tools: state changes that may ask the manager for another
 * tool, and the two-way link with a companion of option values. Changed reports from the tool to
 * the host through the manager, and Apply carries host values back to the tool. Editor, manager
 * and interface may be null, so each is tested before use.
 */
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

TDViewOperation::TDViewOperation(const TDViewOperation& other)
    : Model(other.Model), Editor(other.Editor), Manager(other.Manager),
      ExternalVariables(other.ExternalVariables ? other.ExternalVariables->Clone() : nullptr),
      State(other.State) {
    // The cloned companion can still name the original tool as its owner; without this, Apply on
    // the copy would write into the original.
    if (ExternalVariables)
        ExternalVariables->SetOwner(this);
}

void TDViewOperation::SetState(uint8_t state) {
    State = state;
    if (!Manager)
        return;
    // The two flags are independent: a finish looks only at the first, a cancel only at the
    // second, and the other states are just stored.
    if ((state == kOperationFinished && Manager->GetReturnAfterFinish()) ||
        (state == kOperationCancelled && Manager->GetReturnAfterCancel()))
        Manager->RequestChosenTool(*this);
}

bool TDViewOperation::IsEnding() const {
    return Manager && Manager->WillReplace(*this);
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
    if (!Owner)
        return;
    // Through the manager while the owner is its current tool, so that nothing replaces the
    // tool while it takes the values over.
    TDViewOperationManager* manager = Owner->GetManager();
    if (manager && manager->GetCurrentOperation() == Owner)
        manager->ApplyCurrentVariables();
    else
        Owner->ApplyExternalVariables();
}
