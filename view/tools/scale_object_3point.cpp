/*
 * Scales the one selected object from three clicks, counted in Step. The first two presses store
 * the reference and source points, the third only sets Step to 3, and the release that follows
 * applies the scaling to the model. Between the second and third press, moves show a scaled clone
 * while the object itself stays untouched. EndSequence serves the completed and the cancelled run
 * alike, and the next press starts over.
 */
#include "view/tools/scale_object_3point.h"

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_object.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"
#include "view/tools/tool_support.h"

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kScaleObject3PointRegistration;
const TDViewOperationRegistration
    kScaleObject3PointRegistration(kToolScaleObject3Point,
                                   &MakeViewOperation<TDVOMScaleObject3Point>);

using namespace tool_support;

TDVOMScaleObject3Point::TDVOMScaleObject3Point(TDVecModel* model, TDViewOperationEditor* editor,
                                               TDViewOperationManager* manager)
    : TDVOModify(model, editor, manager) {
    Reset();
    const TDVecObject* object = Model ? Model->GetSelectedObject() : nullptr;
    if (!object) {
        SetState(kOperationOver);
        return;
    }
    if (object->GetLockResize() || object->GetLockSize()) {
        Refuse();
        SetState(kOperationOver);
        return;
    }
    SetState(kOperationReady);
    if (Editor)
        Editor->SetCursorIndex(kArrowCursor);
}

TDVOMScaleObject3Point::TDVOMScaleObject3Point(const TDVOMScaleObject3Point& other)
    : TDVOModify(other), Preview(other.Preview ? other.Preview->Clone() : nullptr),
      ScaleX(other.ScaleX), ScaleY(other.ScaleY), DeltaX(other.DeltaX), DeltaY(other.DeltaY),
      ReferencePoint(other.ReferencePoint), SourcePoint(other.SourcePoint), Step(other.Step),
      Armed(other.Armed) {}

TDVOMScaleObject3Point::~TDVOMScaleObject3Point() = default;

void TDVOMScaleObject3Point::ComputeFactors(double x, double y) {
    // With reference (0, 0) and source (10, 5) the deltas are -10 and -5; target (20, 5) gives the
    // factors 2 and 1, and target (-10, 5) gives -1 in X, a mirror image. A zero delta cannot be
    // divided by, so that axis keeps its size.
    ScaleX = DeltaX != 0.0 ? (ReferencePoint.X - x) / DeltaX : 1.0;
    ScaleY = DeltaY != 0.0 ? (ReferencePoint.Y - y) / DeltaY : 1.0;
}

void TDVOMScaleObject3Point::Restart() {
    Armed = false;
    Step = 0;
    ScaleX = ScaleY = 1.0;
    Preview.reset();
}

void TDVOMScaleObject3Point::MouseDown(uint8_t button, uint8_t, double x, double y) {
    // Restart leaves the state alone, so the next test still sees it finished and puts this press
    // in progress as the first click.
    if (GetState() == kOperationFinished)
        Restart();
    if (GetState() == kOperationReady || GetState() == kOperationFinished)
        SetState(kOperationInProgress);
    TDVecObject* object = Model ? Model->GetSelectedObject() : nullptr;
    if (!object)
        return;
    if (button != kButtonLeft) {
        EndSequence(); // cancelled
        return;
    }
    if (GetState() != kOperationInProgress)
        return;
    switch (Step) {
    case 0:
        ReferencePoint = TDMatPoint(x, y);
        if (Editor)
            Editor->DrawNodeImageOnViews(x, y, kNodeShape, false);
        Step = 1;
        break;
    case 1:
        Preview.reset(object->Clone());
        SourcePoint = TDMatPoint(x, y);
        DeltaX = ReferencePoint.X - x;
        DeltaY = ReferencePoint.Y - y;
        if (Editor)
            Editor->DrawNodeImageOnViews(x, y, kNodeShape, false);
        Armed = true;
        Step = 2;
        break;
    case 2:
        Step = 3; // the release applies the scaling
        break;
    default:
        break;
    }
}

void TDVOMScaleObject3Point::MouseMove(uint8_t, uint8_t, double x, double y) {
    if (!Armed || !Preview || Step != 2 || !Editor)
        return;
    ComputeFactors(x, y);
    // The factors are measured from the source point, not from the last move, so each step scales
    // a fresh clone; scaling the same one again would multiply them.
    const std::unique_ptr<TDVecObject> scaled(Preview->Clone());
    scaled->Scale(ReferencePoint.X, ReferencePoint.Y, ScaleX, ScaleY);
    Editor->ShowPreview(scaled.get(), true);
}

void TDVOMScaleObject3Point::MouseUp(uint8_t, uint8_t, double x, double y) {
    if (!Armed || !Preview || Step != 3 || GetState() != kOperationInProgress)
        return;
    TDVecObject* object = Model ? Model->GetSelectedObject() : nullptr;
    if (!object)
        return;
    // The pointer may have moved since the third press, so the factors are worked out anew from
    // the release point.
    ComputeFactors(x, y);
    object->Scale(ReferencePoint.X, ReferencePoint.Y, ScaleX, ScaleY);
    object->Update();
    EndSequence();
}

void TDVOMScaleObject3Point::EndSequence() {
    DropPreviewAndRedraw(Editor);
    Armed = false;
    Step = 0;
    SetState(kOperationFinished);
}
