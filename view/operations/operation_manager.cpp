/*
 * Keeps one tool current and feeds it the editor's mouse events as far as its state admits them.
 * Calls into the tool run under a HandlerScope; a tool change asked for meanwhile is kept in
 * PendingId and carried out by ReplacePending once the depth is back at 0. A change ends the old
 * tool before it creates the new one. A tool found to be over at a mouse event gives way to the
 * default tool.
 */
#include "view/operations/operation_manager.h"

#include "vector/model/vec_model.h"
#include "view/operations/manager_interface.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

// Counts a call into the current tool while it runs.
class TDViewOperationManager::HandlerScope {
public:
    explicit HandlerScope(TDViewOperationManager& manager) : Manager(manager) {
        // A count, not a flag: when ApplyCurrentVariables is called from within a handler, the
        // depth goes 1, 2, 1, and a replacement still waits for the outer call.
        ++Manager.HandlerDepth;
    }
    ~HandlerScope() { --Manager.HandlerDepth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    TDViewOperationManager& Manager;
};

TDViewOperationManager::TDViewOperationManager(TDVecModel* model, TDViewOperationEditor* editor,
                                               const TDViewOperationRegistry* tools)
    : Model(model), Editor(editor), Tools(tools ? tools : &ViewOperationTools()) {
    // Registered before the first tool starts, so the editor already knows its manager when that
    // tool activates.
    if (Editor)
        Editor->SetManager(this);
    SetOperation(kToolDefault);
}

TDViewOperationManager::~TDViewOperationManager() {
    if (Current)
        EndCurrent();
    // Another manager may have registered with the editor since; its link must stay.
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
    // Destroyed before the host is told, so during OperationEnding there is no current tool and
    // the id is 0.
    ending.reset();
    if (Host)
        Host->OperationEnding();
}

bool TDViewOperationManager::StartOperation(uint16_t id) {
    Current = Tools->Create(id, Model, Editor, this);
    if (!Current)
        return false;
    CurrentId = ReportedToolId(id);
    {
        HandlerScope scope(*this);
        Current->Activate();
    }
    // The host hears no OperationStarted for such a tool, yet does hear OperationEnding when it is
    // replaced.
    if (PendingId)
        return false; // replaced once the caller is done
    if (Host)
        Host->OperationStarted();
    return true;
}

void TDViewOperationManager::Replace(uint16_t id) {
    if (Current) {
        // A tool stopped midway may have left drawing on the views, so they are repainted and the
        // preview forgotten. Editor needs no check, since requests are accepted only with both
        // links set.
        if (Current->GetState() == kOperationInProgress) {
            Editor->InvalidateViews();
            Editor->DropPreview();
        }
        EndCurrent();
    }
    // The default tool's own state is not tested again, so this cannot loop.
    if (StartOperation(id) && Current->GetState() == kOperationOver) {
        EndCurrent();
        StartOperation(kToolDefault);
    }
}

bool TDViewOperationManager::WillReplace(const TDViewOperation& tool) const {
    return Current.get() == &tool && PendingId.has_value();
}

void TDViewOperationManager::ReplacePending() {
    // A loop, because the new tool may ask for yet another while activating. The id is taken out
    // before Replace so that such a request is not lost.
    while (HandlerDepth == 0 && PendingId) {
        const uint16_t next = *PendingId;
        PendingId.reset();
        Replace(next);
    }
}

uint16_t TDViewOperationManager::NextOperationId() const {
    return PendingId ? ReportedToolId(*PendingId) : GetOperationId();
}

void TDViewOperationManager::SetOperation(uint16_t id) {
    if (!Model || !Editor)
        return;
    if (HandlerDepth > 0) {
        PendingId = id;
        return;
    }
    // A direct change overrides an older request still waiting.
    PendingId.reset();
    Replace(id);
    ReplacePending();
}

uint16_t TDViewOperationManager::GetOperationId() const {
    return Current ? CurrentId : 0;
}

void TDViewOperationManager::RestoreChosenTool() {
    // Compares with the tool that is about to be current: if the chosen tool is running but
    // another is pending, the chosen one is asked for again.
    if (NextOperationId() != ChosenId)
        SetOperation(ChosenId);
}

void TDViewOperationManager::RequestChosenTool(const TDViewOperation& tool) {
    // Only records the id, even when no handler runs, because the calling tool would otherwise be
    // destroyed inside its own call. A tool that is no longer current is ignored.
    if (Current.get() == &tool && Model && Editor && NextOperationId() != ChosenId)
        PendingId = ChosenId;
}

TDVOPExternalVariables* TDViewOperationManager::GetCurrentOperationVariables() const {
    return Current ? Current->GetExternalVariables() : nullptr;
}

bool TDViewOperationManager::ReplaceWhenOver() {
    // Callers make sure that there is a current tool. When this returns true they drop the event,
    // so the new default tool does not receive it.
    if (HandlerDepth > 0 || Current->GetState() != kOperationOver)
        return false;
    EndCurrent();
    StartOperation(kToolDefault);
    ReplacePending();
    return true;
}

void TDViewOperationManager::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    ReplacePending();
    if (!Current || ReplaceWhenOver())
        return;
    uint8_t state = Current->GetState();
    // A press is admitted in every state from ready to cancelled, while moves and releases need an
    // operation in progress.
    if (state >= kOperationReady && state <= kOperationCancelled) {
        HandlerScope scope(*this);
        Current->MouseDown(button, modifier, x, y);
    }
    // Must stand outside the scope above, where the depth would still block the replacement.
    ReplacePending();
}

void TDViewOperationManager::MouseUp(uint8_t button, uint8_t modifier, double x, double y) {
    ReplacePending();
    if (!Current || ReplaceWhenOver())
        return;
    if (Current->GetState() == kOperationInProgress) {
        HandlerScope scope(*this);
        Current->MouseUp(button, modifier, x, y);
    }
    ReplacePending();
}

void TDViewOperationManager::MouseMove(uint8_t button, uint8_t modifier, double x, double y) {
    ReplacePending();
    if (!Current || ReplaceWhenOver())
        return;
    if (Current->GetState() == kOperationInProgress) {
        HandlerScope scope(*this);
        Current->MouseMove(button, modifier, x, y);
    }
    ReplacePending();
}

void TDViewOperationManager::KeyDown(uint8_t command, uint8_t /*modifier*/) {
    switch (command) {
    case kOperationCommandDelete:
        // Deletes only while the chosen tool is current; with no tool and no chosen id both are 0,
        // which also passes. Deletion does not depend on an editor, only the repaint does.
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

void TDViewOperationManager::ApplyCurrentVariables() {
    if (!Current)
        return;
    // Keeps the tool alive if applying the values leads to a SetOperation call.
    HandlerScope scope(*this);
    Current->ApplyExternalVariables();
}
