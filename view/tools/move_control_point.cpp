/*
 * Drags one control point of the selected curve. A press stores the index of the point and the
 * start position, a move shows a changed clone, and the model's own curve is altered only on
 * release. The handlers look the selected curve up again instead of keeping the pressed one, so a
 * move or release after the selection has gone does nothing.
 */
#include "view/tools/move_control_point.h"

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_bspline.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/screen_engine.h"
#include "view/tools/tool_support.h"

#include <memory>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kMoveBSplineControlPointRegistration;
// A const at namespace scope has internal linkage by default; the extern declaration above makes
// this one visible to the tool list.
const TDViewOperationRegistration
    kMoveBSplineControlPointRegistration(kToolMoveBSplineControlPoint,
                                         &MakeViewOperation<TDVOMMoveBSPLineControlPoint>);

using namespace tool_support;

TDVOMMoveBSPLineControlPoint::TDVOMMoveBSPLineControlPoint(TDVecModel* model,
                                                           TDViewOperationEditor* editor,
                                                           TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager) {
    Reset();
    if (!SelectedCurve()) {
        SetState(kOperationOver);
        return;
    }
    SetState(kOperationReady);
    if (Editor)
        Editor->SetCursorIndex(kArrowCursor);
}

TDVOMMoveBSPLineControlPoint::~TDVOMMoveBSPLineControlPoint() {
    Reset();
    Bezier = nullptr;
    BSpline = nullptr;
}

TDVecControlCurve* TDVOMMoveBSPLineControlPoint::SelectedCurve() const {
    TDVecObject* object = Model ? Model->GetSelectedObject() : nullptr;
    if (!object || (object->GetType() != kVecBSpline && object->GetType() != kVecBezierCurve))
        return nullptr;
    return dynamic_cast<TDVecControlCurve*>(object);
}

// ControlIndex keeps its old value here. Grabbed is what stops later moves and releases, since
// both handlers test it before they use the index.
void TDVOMMoveBSPLineControlPoint::Abandon() {
    Grabbed = false;
    DropPreviewAndRedraw(Editor);
    Reset();
    SetState(kOperationReady);
    Bezier = nullptr;
    BSpline = nullptr;
}

void TDVOMMoveBSPLineControlPoint::MouseDown(uint8_t button, uint8_t, double x, double y) {
    if (button == kButtonRight) {
        Abandon();
        return;
    }
    if (button != kButtonLeft)
        return;
    TDVecControlCurve* curve = SelectedCurve();
    TDGraphicEngineScreen* engine = Editor ? Editor->GetLastEngine() : nullptr;
    if (!curve || !engine) {
        SetState(kOperationCancelled);
        Grabbed = false;
        Bezier = nullptr;
        BSpline = nullptr;
        return;
    }
    if (curve->GetType() == kVecBezierCurve) {
        Bezier = static_cast<TDVecBezierCurve*>(curve);
        BSpline = nullptr;
    } else {
        // The cast needs no check: SelectedCurve returns nothing but the two kinds, so what is not
        // a Bezier curve is a B-spline.
        BSpline = static_cast<TDVecBSpline*>(curve);
        Bezier = nullptr;
    }
    const int32_t tolerance = engine->GetHitTolerance();
    const bool outline = curve->HitTest(engine, x, y, tolerance);
    ControlIndex = curve->HitControlPoint(engine, x, y, tolerance);
    // The control point is tested before the outline result, because control points commonly lie
    // off the curve itself. A press on such a point grabs it even when outline is false.
    if (ControlIndex >= 0) {
        Grabbed = true;
        SetState(kOperationInProgress);
        DragStart = LastDrag = TDMatPoint(x, y);
    } else if (outline) {
        Grabbed = false;
        SetState(kOperationReady);
    } else {
        Grabbed = false;
        SetState(kOperationCancelled);
        Bezier = nullptr;
        BSpline = nullptr;
    }
}

void TDVOMMoveBSPLineControlPoint::MouseMove(uint8_t button, uint8_t, double x, double y) {
    TDVecControlCurve* curve = SelectedCurve();
    if (button != kButtonLeft || !Grabbed || !curve || ControlIndex < 0 || !Editor)
        return;
    // Each move starts from a fresh clone of the unchanged curve, so the displacement must be the
    // whole way from DragStart. Pressed at x 10 and moved to 12, then 15, the clones are shifted
    // by 2 and then 5. Adding the steps up on one copy would need LastDrag instead.
    const std::unique_ptr<TDVecObject> copy(curve->Clone());
    auto* moved = static_cast<TDVecControlCurve*>(copy.get());
    moved->MoveControlPoint(ControlIndex, x - DragStart.X, y - DragStart.Y);
    moved->CalculateCurve();
    moved->Update();
    Editor->ShowPreview(moved, true);
    LastDrag = TDMatPoint(x, y);
}

void TDVOMMoveBSPLineControlPoint::MouseUp(uint8_t button, uint8_t, double x, double y) {
    if (button == kButtonRight) {
        Abandon();
        return;
    }
    TDVecControlCurve* curve = SelectedCurve();
    if (button != kButtonLeft || !Grabbed || !curve)
        return;
    // The point operations leave the curve to the caller: it is computed afresh.
    curve->MoveControlPoint(ControlIndex, x - DragStart.X, y - DragStart.Y);
    // The same order as in the preview: the curve is recalculated from the moved point before the
    // object is updated, so the result matches what the drag showed.
    curve->CalculateCurve();
    curve->Update();
    DropPreviewAndRedraw(Editor);
    SetState(kOperationFinished);
}
