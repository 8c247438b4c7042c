/*
 * Gives the node tools one way to work on five kinds of object: polygons, polycurves, their area
 * forms and B-splines. The node_edit functions pick the matching call by type. TDNodeEditTarget
 * turns a press into an object, a node index and a tool state, and TDVONodeEdit builds a complete
 * tool on it: the press picks the node, the release runs the edit function given at construction.
 * ReleaseNode works on the index left by the press, so it must come after a successful PressNode.
 */
#include "view/tools/node_edit_target.h"

#include "platform/input/system_beep.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "vector/shapes/vec_polygon.h"
#include "vector/shapes/vec_polygon_area.h"
#include "view/operations/operation_editor.h"
#include "view/operations/view_operation.h"
#include "view/screen_engine.h"
#include "view/tools/tool_support.h"

namespace node_edit {

namespace {

// The type number must match exactly before the cast is tried, so an object of a derived class
// with another number gives null.
template <typename Shape> Shape* As(TDVecObject& object, uint8_t type) {
    return object.GetType() == type ? dynamic_cast<Shape*>(&object) : nullptr;
}
template <typename Shape> const Shape* As(const TDVecObject& object, uint8_t type) {
    return object.GetType() == type ? dynamic_cast<const Shape*>(&object) : nullptr;
}

TDMatConturPoint ContourPoint(const TDMatPoint& point, bool spline) {
    TDMatConturPoint p;
    p.X = point.X;
    p.Y = point.Y;
    p.Type = spline ? kConturPointQSpline : kConturPointLine;
    p.Joint = true;
    return p;
}

} // namespace

// Polycurves and their areas pass either way. A B-spline counts with the polygons here: it is
// accepted when curvesOnly is false and refused when it is true.
bool IsEditedKind(uint8_t type, bool curvesOnly) {
    if (type == kVecPolycurve || type == kVecPolycurveArea)
        return true;
    return !curvesOnly && (type == kVecPolygon || type == kVecPolygonArea || type == kVecBSpline);
}

// For a B-spline the nodes are its control points. A kind that cannot be edited gives -1, the same
// as a miss.
int HitNode(const TDVecObject& object, TDGraphicEngine* engine, double x, double y,
            int32_t tolerance) {
    if (const auto* curve = As<TDVecBSpline>(object, kVecBSpline))
        return curve->HitControlPoint(engine, x, y, tolerance);
    return IsEditedKind(object.GetType(), false) ? object.HitNode(engine, x, y, tolerance) : -1;
}

int HitSegment(const TDVecObject& object, TDGraphicEngine* engine, double x, double y,
               int32_t tolerance) {
    if (const auto* polygon = As<TDVecPolygon>(object, kVecPolygon))
        return polygon->HitSegment(engine, x, y, tolerance);
    if (const auto* area = As<TDVecPolygonArea>(object, kVecPolygonArea))
        return area->HitSegment(engine, x, y, tolerance);
    if (const auto* curve = As<TDVecBSpline>(object, kVecBSpline))
        return curve->HitSegment(engine, x, y, tolerance);
    if (const auto* curve = As<TDVecPolyCurve>(object, kVecPolycurve))
        return curve->HitSegment(engine, x, y, tolerance);
    if (const auto* area = As<TDVecPolyCurveArea>(object, kVecPolycurveArea))
        return area->HitSegment(engine, x, y, tolerance);
    return -1;
}

// The spline flag matters only for the two polycurve kinds; the others take the bare position.
bool InsertNode(TDVecObject& object, int index, const TDMatPoint& point, bool spline) {
    if (auto* polygon = As<TDVecPolygon>(object, kVecPolygon))
        return polygon->InsertPoint(index, point);
    if (auto* area = As<TDVecPolygonArea>(object, kVecPolygonArea))
        return area->InsertPoint(index, point);
    if (auto* curve = As<TDVecBSpline>(object, kVecBSpline)) {
        if (!curve->InsertControlPoint(index, point))
            return false;
        // The knot count depends on the number of control points, so the knots are rebuilt first
        // and the curve is then calculated from them.
        curve->BuildKnotVector();
        curve->CalculateCurve();
        return true;
    }
    if (auto* curve = As<TDVecPolyCurve>(object, kVecPolycurve))
        return curve->InsertPoint(index, ContourPoint(point, spline)) != 0;
    if (auto* area = As<TDVecPolyCurveArea>(object, kVecPolycurveArea))
        return area->InsertPoint(index, ContourPoint(point, spline));
    return false;
}

// Unlike inserting and deleting, this does not recalculate a B-spline's curve, so the caller has
// to do it. The knots can stay, as the number of points is unchanged.
void MoveNode(TDVecObject& object, int index, double dx, double dy, const TDMatPoint& position) {
    if (auto* curve = As<TDVecBSpline>(object, kVecBSpline))
        curve->MoveControlPoint(index, dx, dy);
    else
        object.MoveNode(index, dx, dy, position);
}

// Keeps enough points for the shape to exist: a polygon is left with at least 2, an area with at
// least 3. The polycurve kinds leave that decision to their own DeletePoint.
bool DeleteNode(TDVecObject& object, int index) {
    if (auto* polygon = As<TDVecPolygon>(object, kVecPolygon))
        return polygon->GetPointCount() >= 3 && polygon->DeletePoint(index);
    if (auto* area = As<TDVecPolygonArea>(object, kVecPolygonArea))
        return area->GetPointCount() >= 4 && area->DeletePoint(index);
    if (auto* curve = As<TDVecBSpline>(object, kVecBSpline)) {
        const int count = curve->GetControlPointCount();
        // At least degree + 1 points must remain, and never fewer than 3. With degree 3, 4 points
        // are refused and 5 may become 4; with degree 1, 3 points are refused by the second test.
        // The 64-bit sum cannot overflow for a very large degree.
        if (int64_t(curve->GetDegree()) + 1 >= count || count < 4 ||
            !curve->DeleteControlPoint(index))
            return false;
        curve->BuildKnotVector();
        curve->CalculateCurve();
        return true;
    }
    if (auto* curve = As<TDVecPolyCurve>(object, kVecPolycurve))
        return curve->DeletePoint(index);
    if (auto* area = As<TDVecPolyCurveArea>(object, kVecPolycurveArea))
        return area->DeletePoint(index);
    return false;
}

bool ToggleCorner(TDVecObject& object, int index) {
    if (auto* curve = As<TDVecPolyCurve>(object, kVecPolycurve))
        return curve->ToggleRoundNode(index);
    if (auto* area = As<TDVecPolyCurveArea>(object, kVecPolycurveArea))
        return area->ToggleRoundNode(index);
    return false;
}

} // namespace node_edit

// NodeIndex, Valid and OutlineHit are left as they are; Press resets them when a new gesture
// begins.
void TDNodeEditTarget::Clear() {
    Kind = 0;
    Object = nullptr;
}

// Returns true for a press on the selected object when its kind can be edited, even if no node was
// hit. NodeIndex is then -1 and OutlineHit tells whether the outline was met. Callers that need a
// node use PressNode.
bool TDNodeEditTarget::Press(TDViewOperation& tool, TDVecModel* model,
                             TDViewOperationEditor* editor, uint8_t button, double x, double y,
                             bool curvesOnly) {
    if (tool.GetState() == kOperationReady || tool.GetState() == kOperationFinished) {
        NodeIndex = -1;
        Valid = OutlineHit = false;
        tool.SetState(kOperationInProgress);
    }
    if (button != tool_support::kButtonLeft) {
        Clear();
        tool.SetState(kOperationCancelled);
        tool_support::DropPreviewAndRedraw(editor);
        return false;
    }
    TDGraphicEngineScreen* engine = editor ? editor->GetLastEngine() : nullptr;
    // The object search takes whole coordinates, cut towards zero, so 12.9 becomes 12; the outline
    // and node tests below use the exact position.
    const int hit = engine ? editor->HitTestObjects(engine, int(x), int(y)) : -1;
    TDVecObject* object = model && hit >= 0 ? model->GetObject(hit) : nullptr;
    // The object hit must be the selected one, so pressing another object cancels instead of
    // editing it. A hit of 0 or more also implies that the engine exists, which the lines below
    // rely on.
    Valid = object && model->GetSelectedIndex() == hit &&
            node_edit::IsEditedKind(object->GetType(), curvesOnly);
    if (!Valid) {
        Clear();
        OutlineHit = false;
        tool.SetState(kOperationCancelled);
        return false;
    }
    Kind = object->GetType();
    Object = object;
    const int32_t tolerance = engine->GetHitTolerance();
    OutlineHit = object->HitTest(engine, x, y, tolerance);
    NodeIndex = node_edit::HitNode(*object, engine, x, y, tolerance);
    return true;
}

bool TDNodeEditTarget::PressNode(TDViewOperation& tool, TDVecModel* model,
                                 TDViewOperationEditor* editor, uint8_t button, double x, double y,
                                 bool curvesOnly) {
    if (!Press(tool, model, editor, button, x, y, curvesOnly))
        return false;
    if (NodeIndex < 0) {
        tool.SetState(OutlineHit ? kOperationReady : kOperationCancelled);
        return false;
    }
    // Press enters this state only from ready or finished, so a press that follows a cancelled one
    // gets it here.
    tool.SetState(kOperationInProgress);
    return true;
}

void TDNodeEditTarget::Start(TDViewOperation& tool, TDVecModel* model,
                             TDViewOperationEditor* editor, bool curvesOnly) {
    if (!model || !node_edit::IsEditedKind(model->GetSelectedType(), curvesOnly)) {
        Clear();
        tool.SetState(kOperationOver);
        return;
    }
    tool.SetState(kOperationReady);
    if (editor)
        editor->SetCursorIndex(tool_support::kArrowCursor);
}

// The edit goes to the currently selected object, not to the stored pointer. A refused edit only
// beeps: the object is still updated and the gesture still ends as finished.
void TDNodeEditTarget::ReleaseNode(TDViewOperation& tool, TDVecModel* model,
                                   TDViewOperationEditor* editor, uint8_t button, bool grabbed,
                                   bool (*edit)(TDVecObject&, int)) {
    TDVecObject* object = model ? model->GetSelectedObject() : nullptr;
    if (button != tool_support::kButtonLeft || !grabbed || !object)
        return;
    if (!edit(*object, NodeIndex))
        platform::MessageBeep(1); // refused
    object->Update();
    tool_support::DropPreviewAndRedraw(editor);
    Clear();
    tool.SetState(kOperationFinished);
}

TDVONodeEdit::TDVONodeEdit(TDVecModel* model, TDViewOperationEditor* editor,
                           TDViewOperationManager* manager, bool curvesOnly, Edit edit)
    : TDVOModify(model, editor, manager), CurvesOnly(curvesOnly), EditNode(edit) {
    Reset();
    Target.Start(*this, Model, Editor, CurvesOnly);
}

TDVONodeEdit::~TDVONodeEdit() {
    Reset();
    Target.Clear();
}

void TDVONodeEdit::MouseDown(uint8_t button, uint8_t, double x, double y) {
    // A failed press overwrites Grabbed too, so its release edits nothing.
    Grabbed = Target.PressNode(*this, Model, Editor, button, x, y, CurvesOnly);
    if (Grabbed)
        DragStart = LastDrag = TDMatPoint(x, y);
}

// The release position is ignored: the node edited is the one pressed, wherever the pointer has
// moved since.
void TDVONodeEdit::MouseUp(uint8_t button, uint8_t, double, double) {
    Target.ReleaseNode(*this, Model, Editor, button, Grabbed, EditNode);
}
