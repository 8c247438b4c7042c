/*
 * Turns mouse presses, moves and releases into vector ellipses added to the model. The tools share
 * one scheme: presses are counted in ClickCount and fix points, moves recompute the shape and show
 * it as a rubber band, and a release adds the finished shape. Moves also leave behind the geometry
 * and flags that later presses and releases test, so the handlers depend on that order. A shape
 * that is too small is refused, mostly by stepping ClickCount back so that the points already set
 * stay. The radius and box tools differ from their siblings in CircleOf and EllipseOf, which the
 * shared handlers call.
 */
#include "view/tools/create_circle_ellipse.h"

#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <cmath>
#include <memory>
#include <utility>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kCircleEdgeRegistration;
// A const object at namespace scope has internal linkage unless an extern declaration comes first,
// so each definition here needs the declaration above it to be reachable by name from another
// unit.
const TDViewOperationRegistration kCircleEdgeRegistration(kToolCircleEdge,
                                                          &MakeViewOperation<TDVOCCircleEdge>);
extern const TDViewOperationRegistration kCircleMidpointRegistration;
const TDViewOperationRegistration
    kCircleMidpointRegistration(kToolCircleMidpoint, &MakeViewOperation<TDVOCCircleMidpoint>);
extern const TDViewOperationRegistration kCircleDiameterRegistration;
const TDViewOperationRegistration
    kCircleDiameterRegistration(kToolCircleDiameter, &MakeViewOperation<TDVOCCircleDiameter>);
extern const TDViewOperationRegistration kEllipseMidpointRegistration;
const TDViewOperationRegistration
    kEllipseMidpointRegistration(kToolEllipseMidpoint, &MakeViewOperation<TDVOCEllipseMidpoint>);
extern const TDViewOperationRegistration kEllipseOrthogonalRegistration;
const TDViewOperationRegistration
    kEllipseOrthogonalRegistration(kToolEllipseOrthogonal,
                                   &MakeViewOperation<TDVOCEllipseOrthogonal>);
extern const TDViewOperationRegistration kCircleDiagonalRegistration;
const TDViewOperationRegistration
    kCircleDiagonalRegistration(kToolCircleDiagonal, &MakeViewOperation<TDVOCCircleDiagonal>);

namespace {

// The first cursor of each pair shows while no usable shape is spanned, the second once the
// previewed shape could be added.
constexpr int kCircleCursor1 = 8, kCircleCursor2 = 9;     // digit 1 or 2 and a circle
constexpr int kEllipseCursor1 = 10, kEllipseCursor2 = 11; // and a tilted ellipse
constexpr int kUprightCursor1 = 12, kUprightCursor2 = 13; // and an axis-parallel ellipse
constexpr int8_t kEdgePointImage = 1;

void SetCircle(TDVecEllipse& ellipse, const TDMatCircle& circle) {
    ellipse.SetCenter(circle.X, circle.Y);
    ellipse.SetRadiusX(circle.Radius);
    ellipse.SetRadiusY(circle.Radius);
    ellipse.SetAngle(0);
}

std::unique_ptr<TDVecEllipse> NewCircle(const TDMatCircle& circle) {
    auto ellipse = std::make_unique<TDVecEllipse>();
    SetCircle(*ellipse, circle);
    // Set here and not in SetCircle, so that it marks the shapes bound for the model and leaves
    // the previews alone.
    ellipse->SetResizeProportional(true);
    return ellipse;
}

} // namespace

// Finds the centre u, relative to a, that is equally far from all three points: u·b = |b|²/2 and
// u·c = |c|²/2, solved by Cramer's rule. For a (0,0), b (2,0), c (0,2): d = 8, b2 = c2 = 4, u =
// (1,1) and the radius is the square root of 2. On false, out is left untouched, which lets
// callers pass a circle they still want to keep.
bool CircleThroughPoints(const TDMatPoint& a, const TDMatPoint& b, const TDMatPoint& c,
                         TDMatCircle* out) {
    // Relative to a, so that large coordinates lose no precision in the squares.
    const double bx = b.X - a.X, by = b.Y - a.Y, cx = c.X - a.X, cy = c.Y - a.Y;
    const double d = 2.0 * (bx * cy - by * cx);
    if (d == 0.0)
        return false; // collinear, or two points coincide
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    // Points almost in line give a tiny d, and the quotient may overflow. NaN coordinates also get
    // past the test for zero and are stopped here.
    if (!std::isfinite(ux) || !std::isfinite(uy))
        return false;
    *out = TDMatCircle{a.X + ux, a.Y + uy, std::hypot(ux, uy)};
    return true;
}

// Circles by radius.

TDVOCRadiusCircleTool::TDVOCRadiusCircleTool(TDVecModel* model, TDViewOperationEditor* editor,
                                             TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager), Preview(std::make_unique<TDVecEllipse>()) {
    BeReady(kCircleCursor1);
}

// Written by hand because a unique_ptr cannot be copied, and the Clone methods of the derived
// tools need a copy with a preview of its own. A field added to the class must be added here too,
// or a clone starts with its default value.
TDVOCRadiusCircleTool::TDVOCRadiusCircleTool(const TDVOCRadiusCircleTool& other)
    : TDVOCreationTool(other), Preview(std::make_unique<TDVecEllipse>(*other.Preview)),
      Circle(other.Circle), Valid(other.Valid) {}

// Defaulted here and not in the header, where TDVecEllipse is only declared: destroying the
// unique_ptr needs the complete type.
TDVOCRadiusCircleTool::~TDVOCRadiusCircleTool() = default;

void TDVOCRadiusCircleTool::MouseDown(uint8_t button, uint8_t, double x, double y) {
    bool started = false;
    const bool left = CountLeftPress(button, kCircleCursor1, kOperationReady, 2, &started);
    if (started)
        Valid = false;
    if (!left)
        return;
    if (ClickCount == 1) {
        FirstPoint = SecondPoint = TDMatPoint(x, y);
    } else if (ClickCount == 2) {
        // Valid comes from the last move, so a second press with no move since the first is
        // refused: the start of the sequence cleared the flag.
        if (Valid) {
            SecondPoint = TDMatPoint(x, y);
        } else {
            // Back to one press: the first point stays, and the release that follows is ignored
            // because ClickCount is no longer 2.
            ClickCount = 1;
            Refuse();
        }
    }
}

void TDVOCRadiusCircleTool::MouseMove(uint8_t button, uint8_t, double x, double y) {
    // Lets one drag stand for two clicks. Press, drag, release takes ClickCount from 1 to 2 here,
    // and MouseUp then finishes the circle just as it does after a second press.
    if (ClickCount == 1 && button == 1)
        ClickCount = 2; // the first press is being dragged
    if (ClickCount < 1)
        return;
    // TrailPointer answers the position of the move before and keeps the new one in SecondPoint.
    // On the first move both points are still equal, so the radius is 0 and Valid stays false.
    Circle = CircleOf(FirstPoint, TrailPointer(SecondPoint, x, y));
    Valid = Circle.Radius > PickDistance();
    ShowCursor(Valid ? kCircleCursor2 : kCircleCursor1);
    SetCircle(*Preview, Circle);
    ShowRubberBand(*Preview);
}

void TDVOCRadiusCircleTool::MouseUp(uint8_t button, uint8_t, double, double) {
    // A release with the second point still on the first adds nothing and refuses nothing; the
    // sequence stays open.
    if (button != 1 || ClickCount != 2 || SamePoint(FirstPoint, SecondPoint))
        return;
    if (Valid) {
        // Adds the circle of the last preview; the coordinates of the release are not used.
        Commit(NewCircle(Circle), kCircleCursor1);
    } else {
        ClickCount = 1;
        Refuse();
    }
}

// Ellipses and circles by box.

TDVOCBoxEllipseTool::TDVOCBoxEllipseTool(TDVecModel* model, TDViewOperationEditor* editor,
                                         TDViewOperationManager* manager, int firstCursor,
                                         int secondCursor, bool circle)
    : TDVOCreationTool(model, editor, manager), Preview(std::make_unique<TDVecEllipse>()),
      FirstCursor(firstCursor), SecondCursor(secondCursor), Circle(circle) {
    BeReady(FirstCursor);
}

TDVOCBoxEllipseTool::TDVOCBoxEllipseTool(const TDVOCBoxEllipseTool& other)
    : TDVOCreationTool(other), Preview(std::make_unique<TDVecEllipse>(*other.Preview)),
      Ellipse(other.Ellipse), Valid(other.Valid), FirstCursor(other.FirstCursor),
      SecondCursor(other.SecondCursor), Circle(other.Circle) {}

TDVOCBoxEllipseTool::~TDVOCBoxEllipseTool() = default;

// Both radii count, so a flat box fails. With a pick distance of 500, a box of 3000 by 800 gives
// radii 1500 and 400 and is refused as an ellipse, while the circle tool takes the longer side,
// gets 1500 twice and accepts it.
bool TDVOCBoxEllipseTool::LargeEnough() const {
    const double pick = PickDistance();
    return Ellipse.RadiusX >= pick && Ellipse.RadiusY >= pick;
}

void TDVOCBoxEllipseTool::MouseDown(uint8_t button, uint8_t, double x, double y) {
    bool started = false;
    const bool left = CountLeftPress(button, FirstCursor, kOperationFinished, 2, &started);
    if (started)
        Valid = false;
    if (!left)
        return;
    if (ClickCount == 1) {
        FirstPoint = SecondPoint = TDMatPoint(x, y);
    } else if (ClickCount == 2) {
        SecondPoint = TDMatPoint(x, y);
        // Computed from the press itself, so the size is judged at the clicked corner even when no
        // move came in between. MouseUp relies on the Valid set here.
        Ellipse = EllipseOf(FirstPoint, SecondPoint);
        Valid = LargeEnough();
        if (Valid) {
            ShowCursor(SecondCursor);
        } else {
            ClickCount = 1;
            ShowCursor(FirstCursor);
            Refuse();
        }
    }
}

void TDVOCBoxEllipseTool::MouseMove(uint8_t button, uint8_t, double x, double y) {
    // As in the radius tool, a drag of the first press counts as the second one, so its release
    // can finish the shape.
    if (ClickCount == 1 && button == 1)
        ClickCount = 2; // the first press is being dragged
    if (ClickCount < 1)
        return;
    Ellipse = EllipseOf(FirstPoint, TrailPointer(SecondPoint, x, y));
    Preview->SetGeometry(Ellipse);
    ShowRubberBand(*Preview);
    Valid = LargeEnough();
    ShowCursor(Valid ? SecondCursor : FirstCursor);
}

void TDVOCBoxEllipseTool::MouseUp(uint8_t button, uint8_t, double, double) {
    if (button == 1 && Valid && ClickCount == 2) {
        // The last preview may have used the pointer's earlier position; SecondPoint already holds
        // the newest one, so the shape is worked out again before it is added.
        Ellipse = EllipseOf(FirstPoint, SecondPoint);
        Preview->SetGeometry(Ellipse);
        // The model gets a copy, and the tool keeps Preview for the next sequence. The
        // proportional flag is set on the copy alone.
        auto ellipse = std::make_unique<TDVecEllipse>(*Preview);
        if (Circle)
            ellipse->SetResizeProportional(true);
        Commit(std::move(ellipse), FirstCursor);
    } else if (ClickCount == 2 && !Valid) {
        // Too small: the first corner stays and the next press sets the opposite one again.
        ClickCount = 1;
        Refuse();
        ShowCursor(FirstCursor);
    }
}

TDVOCEllipseOrthogonal::TDVOCEllipseOrthogonal(TDVecModel* model, TDViewOperationEditor* editor,
                                               TDViewOperationManager* manager)
    : TDVOCBoxEllipseTool(model, editor, manager, kUprightCursor1, kUprightCursor2, false) {}

TDMatEllipse TDVOCEllipseOrthogonal::EllipseOf(const TDMatPoint& a, const TDMatPoint& b) const {
    TDMatEllipse ellipse;
    ellipse.SetFromRect(a, b);
    return ellipse;
}

// The final true makes MouseUp mark the result for proportional resizing.
TDVOCCircleDiagonal::TDVOCCircleDiagonal(TDVecModel* model, TDViewOperationEditor* editor,
                                         TDViewOperationManager* manager)
    : TDVOCBoxEllipseTool(model, editor, manager, kCircleCursor1, kCircleCursor2, true) {}

TDMatEllipse TDVOCCircleDiagonal::EllipseOf(const TDMatPoint& a, const TDMatPoint& b) const {
    TDMatEllipse ellipse;
    ellipse.SetCircleFromRect(a, b);
    return ellipse;
}

// Circle through three points.

TDVOCCircleEdge::TDVOCCircleEdge(TDVecModel* model, TDViewOperationEditor* editor,
                                 TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager), Preview(std::make_unique<TDVecEllipse>()) {
    BeReady(kCircleCursor1);
}

TDVOCCircleEdge::TDVOCCircleEdge(const TDVOCCircleEdge& other)
    : TDVOCreationTool(other), Preview(std::make_unique<TDVecEllipse>(*other.Preview)),
      Circle(other.Circle) {}

TDVOCCircleEdge::~TDVOCCircleEdge() = default;

// The second click is kept in ThirdPoint, which then stays fixed, while SecondPoint starts at the
// same place and follows the pointer. A third press stores no point and draws no mark; its release
// supplies the position.
void TDVOCCircleEdge::MouseDown(uint8_t button, uint8_t, double x, double y) {
    bool started = false;
    if (!CountLeftPress(button, kCircleCursor1, kOperationReady, 2, &started))
        return;
    if (ClickCount == 1)
        FirstPoint = TDMatPoint(x, y);
    else if (ClickCount == 2)
        ThirdPoint = SecondPoint = TDMatPoint(x, y);
    if (ClickCount <= 2 && Editor)
        Editor->DrawNodeImageOnViews(x, y, kEdgePointImage, false);
}

void TDVOCCircleEdge::MouseMove(uint8_t, uint8_t, double x, double y) {
    if (ClickCount != 2)
        return;
    // The circle through the first point, the pointer's previous position and the second click.
    // The pointer is taken even where no circle passes (right after the second press the points
    // coincide), so that the preview keeps following it.
    const TDMatPoint previous = TrailPointer(SecondPoint, x, y);
    // Where no circle passes, Circle, the rubber band and the cursor stay as the last successful
    // move left them.
    if (!CircleThroughPoints(FirstPoint, previous, ThirdPoint, &Circle))
        return;
    SetCircle(*Preview, Circle);
    ShowRubberBand(*Preview);
    ShowCursor(kCircleCursor2);
}

void TDVOCCircleEdge::MouseUp(uint8_t button, uint8_t, double x, double y) {
    if (button != 1)
        return;
    // The second press makes both points equal and only a move parts them. A plain click therefore
    // leaves the sequence waiting for the third point, while dragging the second press ends it on
    // release.
    if (ClickCount == 2 && SamePoint(SecondPoint, ThirdPoint))
        return; // the release of the second press
    if (ClickCount != 2 && ClickCount != 3)
        return;
    // The final circle uses the exact release position, not the trailing one of the preview.
    SecondPoint = TDMatPoint(x, y);
    if (CircleThroughPoints(FirstPoint, SecondPoint, ThirdPoint, &Circle))
        AddToModel(NewCircle(Circle));
    // Without a circle the sequence ends silently.
    Reset();
    ClearRubberBand();
    ShowCursor(kCircleCursor1);
    Finish();
}

// Ellipse by centre, axis end and a third point.

TDVOCEllipseMidpoint::TDVOCEllipseMidpoint(TDVecModel* model, TDViewOperationEditor* editor,
                                           TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager), Preview(std::make_unique<TDVecEllipse>()),
      AxisPreview(std::make_unique<TDVecLine>()) {
    BeReady(kEllipseCursor1);
}

TDVOCEllipseMidpoint::TDVOCEllipseMidpoint(const TDVOCEllipseMidpoint& other)
    : TDVOCreationTool(other), Preview(std::make_unique<TDVecEllipse>(*other.Preview)),
      AxisPreview(std::make_unique<TDVecLine>(*other.AxisPreview)), Ellipse(other.Ellipse),
      Axis(other.Axis), EllipseValid(other.EllipseValid), AxisValid(other.AxisValid) {}

TDVOCEllipseMidpoint::~TDVOCEllipseMidpoint() = default;

void TDVOCEllipseMidpoint::MouseDown(uint8_t button, uint8_t, double x, double y) {
    bool started = false;
    const bool left = CountLeftPress(button, kEllipseCursor1, kOperationReady, 3, &started);
    if (started)
        EllipseValid = AxisValid = false;
    if (!left)
        return;
    if (ClickCount == 1) {
        // ThirdPoint serves as the moving pointer in both phases: first as the free end of the
        // axis, later as the point that sets the other radius.
        FirstPoint = ThirdPoint = TDMatPoint(x, y);
    } else if (ClickCount == 2) {
        // The length is measured to the pointer's last move, not to this press, so a second press
        // without a move before it has length 0 and is refused. Once accepted, SecondPoint fixes
        // the axis end.
        if (Distance(FirstPoint.X, FirstPoint.Y, ThirdPoint.X, ThirdPoint.Y) > PickDistance()) {
            SecondPoint = TDMatPoint(x, y);
        } else {
            ClickCount = 1;
            Refuse();
        }
    } else if (ClickCount == 3) {
        const double pick = PickDistance();
        if (Ellipse.RadiusX < pick || Ellipse.RadiusY < pick) {
            // Too flat: the axis stays, and only the third point has to be given again.
            ClickCount = 2;
            Refuse();
        }
    }
}

void TDVOCEllipseMidpoint::MouseMove(uint8_t button, uint8_t, double x, double y) {
    // Stepping back to 2 lets the branch below update the ellipse during a drag, and that branch
    // then restores 3 so that the release finishes. Dragging the second press also ends at 3,
    // which makes the third click unnecessary.
    if (ClickCount == 3 && button == 1)
        ClickCount = 2; // the third press is being dragged
    // Unlike in the radius and box tools, dragging the first press does not count as a second one:
    // ClickCount stays 1 and the release is ignored, so the axis end needs its own press.
    if (ClickCount == 1) {
        Axis = TDMatLine(FirstPoint, TrailPointer(ThirdPoint, x, y));
        AxisValid = Axis.GetLength() > PickDistance();
        AxisPreview->SetLine(Axis);
        ShowRubberBand(*AxisPreview);
    } else if (ClickCount == 2) {
        const TDMatPoint third = TrailPointer(ThirdPoint, x, y);
        Ellipse = EllipseFromThreePoints(FirstPoint.X, FirstPoint.Y, SecondPoint.X, SecondPoint.Y,
                                         third.X, third.Y);
        const double pick = PickDistance();
        EllipseValid = Ellipse.RadiusX > pick && Ellipse.RadiusY > pick;
        ShowCursor(EllipseValid ? kEllipseCursor2 : kEllipseCursor1);
        Preview->SetGeometry(Ellipse);
        ShowRubberBand(*Preview);
        if (button == 1)
            ClickCount = 3;
    }
}

void TDVOCEllipseMidpoint::MouseUp(uint8_t, uint8_t, double x, double y) {
    if (ClickCount != 3)
        return;
    if (EllipseValid && AxisValid) {
        // The flags come from the last move, but the shape is taken from the release position.
        Ellipse =
            EllipseFromThreePoints(FirstPoint.X, FirstPoint.Y, SecondPoint.X, SecondPoint.Y, x, y);
        auto ellipse = std::make_unique<TDVecEllipse>();
        ellipse->SetCenter(Ellipse.CenterX, Ellipse.CenterY);
        // Radii 40 and 20 at angle 90 become 20 and 40 at angle 0; 270 becomes 180, which gives
        // the same outline as 0. The comparison is exact, so an axis slightly off the vertical
        // keeps its radii and angle.
        if (Ellipse.Angle == 90 || Ellipse.Angle == 270) {
            // A vertical first axis is stored upright with the radii exchanged.
            ellipse->SetRadiusX(Ellipse.RadiusY);
            ellipse->SetRadiusY(Ellipse.RadiusX);
            ellipse->SetAngle(Ellipse.Angle - 90);
        } else {
            ellipse->SetRadiusX(Ellipse.RadiusX);
            ellipse->SetRadiusY(Ellipse.RadiusY);
            ellipse->SetAngle(Ellipse.Angle);
        }
        AddToModel(std::move(ellipse));
    } else {
        Refuse();
    }
    // Reached after a refusal as well: unlike a refused press, a refused release gives up all
    // points and the next press starts anew.
    Reset();
    ClearRubberBand();
    ShowCursor(kEllipseCursor1);
    Finish();
}
