#include "view/operations/operation_manager.h"

#include "vector/model/vec_model.h"
#include "view/operations/manager_interface.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

TDViewOperationManager::TDViewOperationManager(TDVecModel* model, TDViewOperationEditor* editor,
                                               const TDViewOperationRegistry* tools)
    : Model(model), Editor(editor), Tools(tools ? tools : &ViewOperationTools()) {
    if (Editor)
        Editor->SetManager(this);
    SetOperation(kToolDefault);
}

TDViewOperationManager::~TDViewOperationManager() {
    if (Current)
        EndCurrent();
    if (Editor && Editor->GetManager() == this)
        Editor->SetManager(nullptr);
}

void TDViewOperationManager::SetInterface(TDVOPManagerInterfaceBase* host) {
    if (host)
        Host = host;
}

void TDViewOperationManager::EndCurrent() {
    // Taken out first: a tool's destructor must not find itself current.
    std::unique_ptr<TDViewOperation> ending = std::move(Current);
    CurrentId = 0;
    ending.reset();
    if (Host)
        Host->OperationEnding();
}

bool TDViewOperationManager::StartOperation(uint16_t id) {
    Current.reset(Tools->Create(id, Model, Editor, this));
    if (!Current)
        return false;
    CurrentId = ReportedToolId(id);
    TDViewOperation* started = Current.get();
    started->Activate();
    if (Current.get() != started)
        return false; // the tool ended itself and another took its place
    if (Host)
        Host->OperationStarted();
    return true;
}

void TDViewOperationManager::SetOperation(uint16_t id) {
    if (!Model || !Editor)
        return;
    if (Current) {
        if (Current->GetState() == kOperationInProgress) {
            Editor->InvalidateViews();
            Editor->DropPreview();
        }
        EndCurrent();
    }
    if (StartOperation(id) && Current->GetState() == kOperationOver) {
        EndCurrent();
        StartOperation(kToolDefault);
    }
}

uint16_t TDViewOperationManager::GetOperationId() const {
    return Current ? CurrentId : 0;
}

void TDViewOperationManager::RestoreChosenTool() {
    if (GetOperationId() != ChosenId)
        SetOperation(ChosenId);
}

TDVOPExternalVariables* TDViewOperationManager::GetCurrentOperationVariables() const {
    return Current ? Current->GetExternalVariables() : nullptr;
}

bool TDViewOperationManager::ReplaceWhenOver() {
    if (Current->GetState() != kOperationOver)
        return false;
    EndCurrent();
    StartOperation(kToolDefault);
    return true;
}

void TDViewOperationManager::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    if (!Current || ReplaceWhenOver())
        return;
    uint8_t state = Current->GetState();
    if (state >= kOperationReady && state <= kOperationCancelled)
        Current->MouseDown(button, modifier, x, y);
}

void TDViewOperationManager::MouseUp(uint8_t button, uint8_t modifier, double x, double y) {
    if (!Current || ReplaceWhenOver())
        return;
    if (Current->GetState() == kOperationInProgress)
        Current->MouseUp(button, modifier, x, y);
}

void TDViewOperationManager::MouseMove(uint8_t button, uint8_t modifier, double x, double y) {
    if (!Current || ReplaceWhenOver())
        return;
    if (Current->GetState() == kOperationInProgress)
        Current->MouseMove(button, modifier, x, y);
}

void TDViewOperationManager::KeyDown(uint8_t command, uint8_t /*modifier*/) {
    switch (command) {
    case kOperationCommandDelete:
        if (Model && GetOperationId() == ChosenId && Model->DeleteSelected() && Editor)
            Editor->InvalidateViews();
        break;
    case kOperationCommandCancel:
        if (RestoreOnEscape)
            RestoreChosenTool();
        break;
    default:
        break;
    }
}

void TDViewOperationManager::KeyUp(uint8_t /*command*/, uint8_t /*modifier*/) {}
