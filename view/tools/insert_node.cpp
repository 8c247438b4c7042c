/*
 * Adds a node to the selected object in one press, drag and release. The press finds the segment
 * and tries the insertion on a clone, WorkingCopy; each move previews a fresh clone of that copy
 * with the node shifted; the release repeats the insertion on the model's object at the final
 * point. SegmentIndex and Grabbed carry the gesture from one handler to the next, so a move or
 * release without a successful press does nothing.
 */
#include "view/tools/insert_node.h"

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_object.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/screen_engine.h"
#include "view/tools/tool_support.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kInsertNodeRegistration;
// A const at namespace scope has internal linkage by default; the extern declaration above makes
// this one visible to other units.
const TDViewOperationRegistration kInsertNodeRegistration(kToolInsertNode,
                                                          &MakeViewOperation<TDVOMInsertNode>);

using namespace tool_support;

TDVOMInsertNode::TDVOMInsertNode(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager) {
    Reset();
    Target.Start(*this, Model, Editor, false);
}

// WorkingCopy is owned by one tool, so the copied tool gets its own clone, or null when no
// insertion is under way.
TDVOMInsertNode::TDVOMInsertNode(const TDVOMInsertNode& other)
    : TDVOModify(other), Target(other.Target), Grabbed(other.Grabbed),
      SegmentIndex(other.SegmentIndex),
      WorkingCopy(other.WorkingCopy ? other.WorkingCopy->Clone() : nullptr) {}

TDVOMInsertNode::~TDVOMInsertNode() {
    WorkingCopy.reset();
    Reset();
    Target.Clear();
}

void TDVOMInsertNode::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    if (GetState() == kOperationReady || GetState() == kOperationFinished)
        SegmentIndex = -1;
    Grabbed = false;
    WorkingCopy.reset();
    if (!Target.Press(*this, Model, Editor, button, x, y, false)) {
        SegmentIndex = -1;
        return;
    }
    TDGraphicEngineScreen* engine = Editor->GetLastEngine();
    SegmentIndex = node_edit::HitSegment(*Target.Object, engine, x, y, engine->GetHitTolerance());
    // A press on an existing node inserts nothing.
    if (Target.NodeIndex >= 0)
        SegmentIndex = -1;
    // A press on an existing node leaves the tool ready for another try; any other press without a
    // segment cancels it.
    if (SegmentIndex < 0) {
        SetState(Target.OutlineHit && Target.NodeIndex >= 0 ? kOperationReady
                                                            : kOperationCancelled);
        return;
    }
    // The trial insertion shows a refusal at the press, before the model's object is touched. A
    // hit on segment 2 puts the new node at index 3.
    WorkingCopy.reset(Target.Object->Clone());
    if (!node_edit::InsertNode(*WorkingCopy, SegmentIndex + 1, TDMatPoint(x, y),
                               modifier == kModifierCtrl)) {
        WorkingCopy.reset();
        SetState(kOperationCancelled);
        Refuse();
        return;
    }
    // Only the kinds whose preview needs it are updated: a polygon area's update checks its
    // corners and may beep, which a preview must not.
    if (Target.Kind == kVecBSpline || Target.Kind == kVecPolycurveArea)
        WorkingCopy->Update();
    Grabbed = true;
    SetState(kOperationInProgress);
    DragStart = LastDrag = TDMatPoint(x, y);
}

void TDVOMInsertNode::MouseMove(uint8_t button, uint8_t, double x, double y) {
    if (button != kButtonLeft || !Grabbed || !WorkingCopy || SegmentIndex < 0 || !Editor ||
        !Model->GetSelectedObject())
        return;
    // Starting from WorkingCopy each time keeps the offsets from adding up. After a press at x =
    // 10, moves to 12 and 15 shift the node by 2 and then 5 from its first place, not by 7 in all.
    const std::unique_ptr<TDVecObject> copy(WorkingCopy->Clone());
    node_edit::MoveNode(*copy, SegmentIndex + 1, x - DragStart.X, y - DragStart.Y,
                        TDMatPoint(x, y));
    Editor->ShowPreview(copy.get(), true);
    LastDrag = TDMatPoint(x, y);
}

void TDVOMInsertNode::MouseUp(uint8_t button, uint8_t modifier, double x, double y) {
    TDVecObject* object = Model ? Model->GetSelectedObject() : nullptr;
    if (button != kButtonLeft || !Grabbed || !object)
        return;
    // The object itself has not changed during the drag, so the node is inserted at the release
    // point instead of being moved there. Ctrl is read again, so its state at the release counts.
    if (!node_edit::InsertNode(*object, SegmentIndex + 1, TDMatPoint(x, y),
                               modifier == kModifierCtrl)) {
        Refuse();
        Grabbed = false;
    }
    object->Update();
    WorkingCopy.reset();
    DropPreviewAndRedraw(Editor);
    SetState(kOperationFinished);
}
