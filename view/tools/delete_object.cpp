/*
 * Deletes an object in two left presses: the first marks the object under the pointer through the
 * editor's preview, the second on the same object removes it from the model. MouseDown carries the
 * whole exchange, with Armed and Candidate holding the mark between presses.
 */
#include "view/tools/delete_object.h"

#include "vector/model/vec_model.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kDeleteObjectRegistration;
const TDViewOperationRegistration kDeleteObjectRegistration(kToolDeleteObject,
                                                            &MakeViewOperation<TDVOMDeleteObject>);

namespace {
constexpr int kDeleteCursor = 26; // an arrow with a crossed circle
} // namespace

TDVOMDeleteObject::TDVOMDeleteObject(TDVecModel* model, TDViewOperationEditor* editor,
                                     TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager) {
    SetState(kOperationInProgress);
    if (Editor)
        Editor->SetCursorIndex(kDeleteCursor);
}

void TDVOMDeleteObject::MouseDown(uint8_t button, uint8_t, double x, double y) {
    // A finished tool starts afresh here. Armed is still set after a deletion, and this clears it
    // before the next hit is compared with Candidate.
    if (GetState() == kOperationReady || GetState() == kOperationFinished) {
        SetState(kOperationInProgress);
        Armed = false;
        Candidate = -1;
    }
    if (button != 1 || !Model || !Editor)
        return;
    const int hit = Editor->HitTestObjects(Editor->GetLastEngine(), int(x), int(y));
    if (hit >= 0) // marks the object, erasing the mark of the one marked before
        Editor->ShowPreview(Model->GetObject(hit), true);
    if (hit >= 0 && Armed && hit == Candidate) {
        Model->DeleteObject(Candidate);
        Model->Pack();
        Candidate = -1;
        Editor->DropPreview();
        Editor->InvalidateViews();
        SetState(kOperationFinished);
        return;
    }
    // A miss or a different object ends the old mark. Presses on objects 4, 7 and 7 mark 4, then
    // drop it for 7, then delete 7.
    if (Armed) {
        Armed = false;
        Candidate = -1;
        if (hit < 0) {
            Editor->DropPreview();
            Editor->InvalidateViews();
        }
    }
    if (hit >= 0) {
        Candidate = hit;
        Armed = true;
    }
}
