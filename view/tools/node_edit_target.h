#pragma once

// What the node insert, delete and corner tools share: the object a press landed on, taken by
// its kind (polygon, polygon area, B-spline, poly-curve, poly-curve area), the press's common
// rules, the point operations of each kind, and the base of the tools that edit one node.

#include "vector/geometry/geometry_types.h"
#include "view/operations/view_operation.h"

#include <cstdint>

class TDGraphicEngine;
class TDVecModel;
class TDVecObject;
class TDViewOperationEditor;

// The node point operations by object kind; each answers false (or -1) for a kind without them.
namespace node_edit {

// Whether the type is one of the node-edited kinds; only the poly-curve kinds with curvesOnly.
bool IsEditedKind(uint8_t type, bool curvesOnly);
// The node under the point (a B-spline's control point); -1 for none.
int HitNode(const TDVecObject& object, TDGraphicEngine* engine, double x, double y,
            int32_t tolerance);
// The segment under the point (a B-spline's control polygon); -1 for none.
int HitSegment(const TDVecObject& object, TDGraphicEngine* engine, double x, double y,
               int32_t tolerance);
// Inserts the point before the index: a B-spline's curve and knots are rebuilt; a poly-curve
// point is a QSpline corner when spline is set (only between two Line points), else a Line
// point. False when the object refuses.
bool InsertNode(TDVecObject& object, int index, const TDMatPoint& point, bool spline);
// Moves the node (a B-spline's control point) by the displacement.
void MoveNode(TDVecObject& object, int index, double dx, double dy, const TDMatPoint& position);
// Deletes the node unless too few would remain for the kind (a B-spline keeps more control
// points than its degree and at least 3); false when refused.
bool DeleteNode(TDVecObject& object, int index);
// Switches a poly-curve point between a sharp and a rounded corner; false when refused.
bool ToggleCorner(TDVecObject& object, int index);

} // namespace node_edit

// The pressed object and what the press found on it.
struct TDNodeEditTarget {
    // A new tool is ready (with the arrow) on one selected object of an edited kind, else over.
    void Start(TDViewOperation& tool, TDVecModel* model, TDViewOperationEditor* editor,
               bool curvesOnly);
    // The common part of a press: a press in state ready or finished starts a gesture; any
    // button but the left cancels, and so does a press that does not land on the one selected
    // object of an edited kind. False when the press ended there; else the object, whether its
    // outline was hit and the node under the point are set.
    bool Press(TDViewOperation& tool, TDVecModel* model, TDViewOperationEditor* editor,
               uint8_t button, double x, double y, bool curvesOnly);
    // The press of the tools that act on a node: after the common part, true when a node lies
    // under the point (the gesture is then in progress), else ready when the outline was hit
    // and cancelled when not.
    bool PressNode(TDViewOperation& tool, TDVecModel* model, TDViewOperationEditor* editor,
                   uint8_t button, double x, double y, bool curvesOnly);
    // The release of the tools that act on a node: with the left button after a grabbed press,
    // the edit on the selected object's node (a refusal beeps), the views redrawn, the gesture
    // finished; the manager may then end the tool.
    void ReleaseNode(TDViewOperation& tool, TDVecModel* model, TDViewOperationEditor* editor,
                     uint8_t button, bool grabbed, bool (*edit)(TDVecObject&, int));
    void Clear();

    uint8_t Kind = 0; // the pressed object's type, 0 for none
    TDVecObject* Object = nullptr;
    bool Valid = false;
    bool OutlineHit = false;
    int32_t NodeIndex = -1;
};

// The base of the tools that act on one node with a press and the release: the press must grab
// a node of the one selected object of an edited kind, the left release applies the edit to it.
class TDVONodeEdit : public TDVOModify {
public:
    using Edit = bool (*)(TDVecObject& object, int node);

    ~TDVONodeEdit() override;
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t, uint8_t, double, double) override {}
    void KeyDown(int, int) override {}
    void KeyUp(int, int) override {}

protected:
    // Ready on one selected object of an edited kind (only the poly-curve kinds with
    // curvesOnly), over otherwise.
    TDVONodeEdit(TDVecModel* model, TDViewOperationEditor* editor, TDViewOperationManager* manager,
                 bool curvesOnly, Edit edit);
    TDVONodeEdit(const TDVONodeEdit&) = default;

private:
    TDNodeEditTarget Target;
    bool Grabbed = false;
    bool CurvesOnly;
    Edit EditNode;
};
