/*
 * Drags one node of the selected object. The press clones the object and stores the node's index,
 * moves push the node of that clone along step by step, and the release applies the total
 * displacement to the object in the model. Until then the model is unchanged, so dropping the
 * preview is enough to undo a drag.
 */
#include "view/tools/move_node.h"

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_object.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/screen_engine.h"
#include "view/tools/tool_support.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kMoveNodeRegistration;
const TDViewOperationRegistration kMoveNodeRegistration(kToolMoveNode,
                                                        &MakeViewOperation<TDVOMMoveNode>);

using namespace tool_support;

TDVOMMoveNode::TDVOMMoveNode(TDVecModel* model, TDViewOperationEditor* editor,
                             TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager) {
    Reset();
    if (!Model || !Model->GetSelectedObject()) {
        SetState(kOperationOver);
        return;
    }
    SetState(kOperationReady);
    if (Editor)
        Editor->SetCursorIndex(kArrowCursor);
}

// The preview is held by a unique_ptr, which cannot be copied, so the copy gets its own clone, or
// null when there is none. Clone() relies on this.
TDVOMMoveNode::TDVOMMoveNode(const TDVOMMoveNode& other)
    : TDVOModify(other), PreviewCopy(other.PreviewCopy ? other.PreviewCopy->Clone() : nullptr),
      Grabbed(other.Grabbed), NodeIndex(other.NodeIndex) {}

TDVOMMoveNode::~TDVOMMoveNode() {
    PreviewCopy.reset();
    Reset();
}

void TDVOMMoveNode::MouseDown(uint8_t, uint8_t, double x, double y) {
    TDVecObject* object = Model ? Model->GetSelectedObject() : nullptr;
    TDGraphicEngineScreen* engine = Editor ? Editor->GetLastEngine() : nullptr;
    if (!object || !engine) {
        Grabbed = false;
        SetState(kOperationCancelled);
        return;
    }
    const int32_t tolerance = engine->GetHitTolerance();
    const bool outline = object->HitTest(engine, x, y, tolerance);
    NodeIndex = object->HitNode(engine, x, y, tolerance);
    if (NodeIndex < 0) {
        Grabbed = false;
        SetState(outline ? kOperationReady : kOperationCancelled);
        return;
    }
    PreviewCopy.reset(object->Clone());
    Grabbed = true;
    SetState(kOperationInProgress);
    DragStart = LastDrag = TDMatPoint(x, y);
}

void TDVOMMoveNode::MouseMove(uint8_t button, uint8_t, double x, double y) {
    if (button != kButtonLeft || !Grabbed || !PreviewCopy || NodeIndex < 0 || !Editor)
        return;
    // The clone keeps its earlier moves, so only the step since LastDrag is added, and LastDrag
    // must advance afterwards. Pressed at x 10 and moved to 13, then 17, the node goes 3 and then
    // 4, in total the 7 that the release applies.
    PreviewCopy->MoveNode(NodeIndex, x - LastDrag.X, y - LastDrag.Y, TDMatPoint(x, y));
    Editor->ShowPreview(PreviewCopy.get(), true);
    LastDrag = TDMatPoint(x, y);
}

void TDVOMMoveNode::MouseUp(uint8_t, uint8_t, double x, double y) {
    TDVecObject* object = Model ? Model->GetSelectedObject() : nullptr;
    if (!object || !Grabbed || NodeIndex < 0)
        return;
    // Measured from the press, so the result does not depend on how many moves came between, or
    // whether there were any.
    object->MoveNode(NodeIndex, x - DragStart.X, y - DragStart.Y, TDMatPoint(x, y));
    object->Update();
    DropPreviewAndRedraw(Editor);
    SetState(kOperationFinished);
}
