/*
 * Registers the frame-scale tool and gives its construction and destruction their effect on the
 * views; selecting, moving and resizing run in the base class.
 */
#include "view/tools/select_move_scale_frame.h"

#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kSelectMoveObjectScaleFrameRegistration;
const TDViewOperationRegistration
    kSelectMoveObjectScaleFrameRegistration(kToolSelectMoveObjectScaleFrame,
                                            &MakeViewOperation<TDVOMSelectMoveObjectScaleFrame>);

TDVOMSelectMoveObjectScaleFrame::TDVOMSelectMoveObjectScaleFrame(TDVecModel* model,
                                                                 TDViewOperationEditor* editor,
                                                                 TDViewOperationManager* manager)
    : TDVOMSelectMove(model, editor, manager, Marks::FrameHandles) {
    // This body runs only for a tool built anew: Clone() uses the defaulted copy constructor and
    // sets no display flags itself.
    if (Editor) {
        Editor->SetShowSelectedNodes(false);
        Editor->SetShowSelectionFrame(true);
        Editor->InvalidateViews();
    }
}

// The flags set by the constructor stay as they are here; only a redraw is requested.
TDVOMSelectMoveObjectScaleFrame::~TDVOMSelectMoveObjectScaleFrame() {
    if (Editor)
        Editor->InvalidateViews();
}
