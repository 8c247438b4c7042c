/*
 * Builds polygons, Bezier curves, B-splines and poly-curves from successive clicks. The tools
 * share one cycle: StartFigure at a press, points gathered in Points (Contour for the poly-curve),
 * a preview redrawn on moves, then at the closing right release a new object handed to AddToModel
 * and EndFigure to clear up. ClickCount serves only as a mark that a first point exists; the size
 * of the container decides whether there is enough to add. ClearFigure is virtual, so the shared
 * start and end also empty what a derived tool holds.
 */
#include "view/tools/create_polyline_curve.h"

#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polygon.h"
#include "view/operations/operation_editor.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <memory>
#include <utility>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kPolygonSmartlineRegistration;
const TDViewOperationRegistration
    kPolygonSmartlineRegistration(kToolPolygonSmartline, &MakeViewOperation<TDVOCPolygonSmartline>);
extern const TDViewOperationRegistration kBezierCurveControlPointRegistration;
// A const at namespace scope has internal linkage by default; the extern declaration before each
// definition is what lets another unit name it.
const TDViewOperationRegistration
    kBezierCurveControlPointRegistration(kToolBezierCurveControlPoint,
                                         &MakeViewOperation<TDVOCBezierCurveControlPoint>);
extern const TDViewOperationRegistration kBSplineControlPointRegistration;
const TDViewOperationRegistration
    kBSplineControlPointRegistration(kToolBSplineControlPoint,
                                     &MakeViewOperation<TDVOCBSPLineControlPoint>);
extern const TDViewOperationRegistration kPolyCurveRegistration;
const TDViewOperationRegistration kPolyCurveRegistration(kToolPolyCurve,
                                                         &MakeViewOperation<TDVOCPolyCurve>);

namespace {

// In each pair the first cursor belongs to a figure that is still too short, and the second
// appears once the point count passes the test in that tool's MouseDown.
constexpr int kPolygonCursor1 = 14, kPolygonCursor2 = 15;     // digit 1 or 2 and a polyline
constexpr int kCurveCursor1 = 22, kCurveCursor2 = 23;         // and a bell-shaped curve
constexpr int kPolyCurveCursor1 = 16, kPolyCurveCursor2 = 17; // and a curve
// The handlers compare the modifier for equality and do not mask bits, so a value of 3 matches
// neither constant and is treated as a press without a modifier.
constexpr uint8_t kShift = 1, kCtrl = 2;

std::unique_ptr<TDVecPolygon> NewPolygon(const std::vector<TDMatPoint>& points) {
    auto polygon = std::make_unique<TDVecPolygon>();
    for (const TDMatPoint& p : points)
        polygon->AddPoint(p);
    return polygon;
}

// A B-spline of the points, its knots built after each one.
std::unique_ptr<TDVecBSpline> NewSpline(const std::vector<TDMatPoint>& points, int32_t degree,
                                        int32_t resolution) {
    auto spline = std::make_unique<TDVecBSpline>();
    // The degree has to be set before the loop, because a knot vector depends on it as well as on
    // the number of control points. CalculateCurve is left to the caller, which first sets the
    // display flags.
    spline->SetDegree(degree);
    spline->SetResolution(resolution);
    for (const TDMatPoint& p : points) {
        spline->AddControlPoint(p);
        spline->BuildKnotVector();
    }
    spline->SetSelected(false);
    return spline;
}

TDMatConturPoint JointPoint(double x, double y, uint8_t type) {
    TDMatConturPoint point;
    point.X = x;
    point.Y = y;
    point.Type = type;
    point.Joint = true;
    return point;
}

// Serves both the preview and the final object, so the two cannot differ in resolution or flags
// while the options stay the same. Each point is rebuilt through JointPoint, which carries over
// only position and type and marks it as a joint.
std::unique_ptr<TDVecPolyCurve> NewPolyCurve(const std::vector<TDMatConturPoint>& contour,
                                             const TDVOCPolyCurveExtVar& options) {
    auto curve = std::make_unique<TDVecPolyCurve>();
    for (const TDMatConturPoint& p : contour)
        curve->AddPoint(JointPoint(p.X, p.Y, p.Type));
    curve->SetSelected(false);
    curve->SetResolution(uint32_t(options.GetResolution()));
    curve->SetShowPolygon(options.GetShowPolygon());
    curve->SetShowControls(options.GetShowControls());
    return curve;
}

} // namespace

// The shared sequence.

TDVOCPointSequenceTool::TDVOCPointSequenceTool(TDVecModel* model, TDViewOperationEditor* editor,
                                               TDViewOperationManager* manager, int firstCursor)
    : TDVOCreationTool(model, editor, manager), FirstCursor(firstCursor),
      RubberLine(std::make_unique<TDVecLine>()) {
    BeReady(FirstCursor);
}

// The rubber line is duplicated, not shared, so a clone taken in the middle of a figure can go on
// without moving the original's line.
TDVOCPointSequenceTool::TDVOCPointSequenceTool(const TDVOCPointSequenceTool& other)
    : TDVOCreationTool(other), Points(other.Points), FirstCursor(other.FirstCursor),
      RubberLine(std::make_unique<TDVecLine>(*other.RubberLine)) {}

// Defined here because the header only forward-declares TDVecLine, and unique_ptr needs the
// complete type to delete it.
TDVOCPointSequenceTool::~TDVOCPointSequenceTool() = default;

void TDVOCPointSequenceTool::ClearFigure() {
    Points.clear();
    RubberLine = std::make_unique<TDVecLine>();
}

// The tools call this at every press, whatever the button, so with a figure in progress it has to
// return without touching the points. Only a finished tool clears its data here.
void TDVOCPointSequenceTool::StartFigure(bool showCursor) {
    if (GetState() == kOperationFinished)
        ClearFigure();
    else if (GetState() != kOperationReady)
        return;
    SetState(kOperationInProgress);
    if (showCursor)
        ShowCursor(FirstCursor);
}

void TDVOCPointSequenceTool::EndFigure() {
    ClearRubberBand();
    Reset();
    ClearFigure();
    if (!Finish())
        ShowCursor(FirstCursor);
}

// At the first press both ends coincide. Later the old end becomes the start: with SecondPoint at
// (10, 0) and a press at (12, 0), the band runs from (10, 0) to (12, 0).
void TDVOCPointSequenceTool::StepRubberBand(double x, double y) {
    if (ClickCount == 0)
        FirstPoint = SecondPoint = TDMatPoint(x, y);
    else
        FirstPoint = TrailPointer(SecondPoint, x, y);
}

// Draws before it stores the new position, so the line lags one event. After a press at (0, 0), a
// move to (10, 0) draws a line of no length, and the next move, to (20, 0), draws (0, 0) to (10,
// 0).
void TDVOCPointSequenceTool::MoveRubberLine(double x, double y) {
    if (ClickCount == 0)
        return;
    RubberLine->SetPoints(FirstPoint, SecondPoint);
    RubberLine->SetSelected(false);
    ShowRubberBand(*RubberLine);
    SecondPoint = TDMatPoint(x, y);
}

void TDVOCPointSequenceTool::ShowOutline(const std::vector<TDMatPoint>& points) const {
    // The polygon is destroyed on return, so the pointer given to ShowPreview is valid only during
    // the call. Without an editor nothing is shown.
    const std::unique_ptr<TDVecPolygon> outline(NewPolygon(points));
    if (Editor)
        Editor->ShowPreview(outline.get(), false);
}

void TDVOCPointSequenceTool::PlaceOrClose(uint8_t modifier, double x, double y) {
    if (modifier != kShift) {
        StepRubberBand(x, y);
        Points.emplace_back(x, y);
        ++ClickCount;
    } else if (!Points.empty()) {
        // Back to the first point; with nothing placed there is nothing to close.
        FirstPoint = SecondPoint = Points.front();
        // The closing point is a real entry and counts towards the minimum sizes: A, B and a Shift
        // press give A, B, A, which is enough for a Bezier curve. ClickCount stays as it is.
        Points.push_back(Points.front());
    }
}

// Polygon.

TDVOCPolygonSmartline::TDVOCPolygonSmartline(TDVecModel* model, TDViewOperationEditor* editor,
                                             TDViewOperationManager* manager)
    : TDVOCPointSequenceTool(model, editor, manager, kPolygonCursor1),
      Outline(std::make_unique<TDVecPolygon>()) {}

TDVOCPolygonSmartline::TDVOCPolygonSmartline(const TDVOCPolygonSmartline& other)
    : TDVOCPointSequenceTool(other), Outline(std::make_unique<TDVecPolygon>(*other.Outline)) {}

TDVOCPolygonSmartline::~TDVOCPolygonSmartline() = default;

// Replaces the outline as well, since MouseUp only ever adds points to it; a kept one would carry
// the last figure into the next.
void TDVOCPolygonSmartline::ClearFigure() {
    TDVOCPointSequenceTool::ClearFigure();
    Outline = std::make_unique<TDVecPolygon>();
}

void TDVOCPolygonSmartline::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    StartFigure(true);
    if (button == 1)
        PlaceOrClose(modifier, x, y);
    if (Points.size() >= 2)
        ShowCursor(kPolygonCursor2);
}

void TDVOCPolygonSmartline::MouseMove(uint8_t, uint8_t, double x, double y) {
    MoveRubberLine(x, y);
}

void TDVOCPolygonSmartline::MouseUp(uint8_t button, uint8_t modifier, double, double) {
    if (button == 1) {
        if (Points.empty())
            return; // nothing placed, nothing closed: no segment to continue
        // Any value but 0 keeps the figure going: the next move draws the rubber line, and the
        // next press continues from its end instead of starting afresh.
        ClickCount = 1;
        if (modifier != kShift) {
            ShowOutline(Points);
        } else {
            Points.push_back(Points.front());
            for (const TDMatPoint& p : Points)
                Outline->AddPoint(p);
            if (Editor)
                Editor->ShowPreview(Outline.get(), false);
        }
    } else if (button == 3) {
        if (Points.size() >= 2) {
            // Shift closes the polygon in a copy, leaving Points alone until EndFigure clears it.
            // A single point adds nothing but still ends the figure.
            std::vector<TDMatPoint> points = Points;
            if (modifier == kShift)
                points.push_back(Points.front());
            Reset();
            AddToModel(NewPolygon(points));
        }
        EndFigure();
    }
}

// Bezier curve.

TDVOCBezierCurveControlPoint::TDVOCBezierCurveControlPoint(TDVecModel* model,
                                                           TDViewOperationEditor* editor,
                                                           TDViewOperationManager* manager)
    : TDVOCPointSequenceTool(model, editor, manager, kCurveCursor1) {}

void TDVOCBezierCurveControlPoint::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    StartFigure(false);
    if (button == 1)
        PlaceOrClose(modifier, x, y);
    if (Points.size() >= 3)
        ShowCursor(kCurveCursor2);
}

void TDVOCBezierCurveControlPoint::MouseMove(uint8_t, uint8_t, double x, double y) {
    MoveRubberLine(x, y);
}

void TDVOCBezierCurveControlPoint::MouseUp(uint8_t button, uint8_t modifier, double, double) {
    // With Shift a release does nothing at all, not even for the right button, so the figure stays
    // open. The closing point was already added by the press; a plain right release is needed to
    // finish.
    if (modifier == kShift)
        return;
    if (button == 1) {
        if (Points.empty())
            return; // nothing placed, nothing closed: no segment to continue
        ClickCount = 1;
        ShowOutline(Points);
    } else if (button == 3) {
        if (Points.size() >= 3) {
            auto curve = std::make_unique<TDVecBezierCurve>();
            for (const TDMatPoint& p : Points)
                curve->AddControlPoint(p);
            curve->SetSelected(false);
            curve->SetShowControls(true);
            curve->SetShowPolygon(true);
            Reset();
            // The curve is calculated after its control points are complete and before it is
            // handed over, because the move leaves this pointer empty.
            curve->CalculateCurve();
            AddToModel(std::move(curve));
        }
        EndFigure();
    }
}

// B-spline.

TDVOCBSPLineControlPoint::TDVOCBSPLineControlPoint(TDVecModel* model, TDViewOperationEditor* editor,
                                                   TDViewOperationManager* manager)
    : TDVOCPointSequenceTool(model, editor, manager, kCurveCursor1),
      Variables(AdoptVariables(std::make_unique<TDVOCBSPLineControlPtExtVar>(this))) {}

// Variables comes from this object's own base, not from the other tool, while the four applied
// values are copied so that the clone draws the same curve.
TDVOCBSPLineControlPoint::TDVOCBSPLineControlPoint(const TDVOCBSPLineControlPoint& other)
    : TDVOCPointSequenceTool(other), Variables(VariablesAs<TDVOCBSPLineControlPtExtVar>()),
      Order(other.Order), ShowPolygon(other.ShowPolygon), ShowControls(other.ShowControls),
      Resolution(other.Resolution) {}

TDVOCBSPLineControlPoint::~TDVOCBSPLineControlPoint() = default;

void TDVOCBSPLineControlPoint::Activate() {
    Variables->Changed();
}

// Drawing uses these copies, not Variables, so a value changed by the host has no effect on the
// curve until this runs. The poly-curve tool differs: it reads its Variables directly.
void TDVOCBSPLineControlPoint::ApplyExternalVariables() {
    Order = Variables->GetOrder();
    Resolution = Variables->GetResolution();
    ShowControls = Variables->GetShowControls();
    ShowPolygon = Variables->GetShowPolygon();
}

void TDVOCBSPLineControlPoint::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    StartFigure(true);
    if (button == 1)
        PlaceOrClose(modifier, x, y);
    // Order is passed on as the degree, and a curve of degree 2 needs 3 control points, hence the
    // strict comparison. The cast keeps it signed; otherwise a negative Order would turn into a
    // huge unsigned number.
    if (int64_t(Points.size()) > Order)
        ShowCursor(kCurveCursor2);
}

void TDVOCBSPLineControlPoint::MouseMove(uint8_t, uint8_t, double x, double y) {
    // The curve through the points placed and the pointer's previous position.
    std::vector<TDMatPoint> points = Points;
    points.push_back(SecondPoint);
    const std::unique_ptr<TDVecBSpline> band(NewSpline(points, Order, Resolution));
    // The preview shows controls and polygon whatever the host chose; its flags apply only to the
    // object added in MouseUp.
    band->SetShowControls(true);
    band->SetShowPolygon(true);
    band->CalculateCurve();
    band->Update();
    ShowRubberBand(*band);
    SecondPoint = TDMatPoint(x, y);
}

void TDVOCBSPLineControlPoint::MouseUp(uint8_t button, uint8_t modifier, double, double) {
    if (button != 3)
        return;
    const bool enough = int64_t(Points.size()) > Order;
    if (enough && modifier == kShift)
        return;
    // Both tests count: with Order 3, three points fail the first, and with Order 1, two points
    // pass it but fail the second. In either case nothing is added and the figure ends. Shift
    // holds the figure open only when the first test passes.
    if (enough && Points.size() > 2) {
        auto spline = NewSpline(Points, Order, Resolution);
        spline->SetShowControls(ShowControls);
        spline->SetShowPolygon(ShowPolygon);
        Reset();
        spline->CalculateCurve();
        AddToModel(std::move(spline));
    }
    EndFigure();
}

// Poly-curve.

TDVOCPolyCurve::TDVOCPolyCurve(TDVecModel* model, TDViewOperationEditor* editor,
                               TDViewOperationManager* manager)
    : TDVOCPointSequenceTool(model, editor, manager, kPolyCurveCursor1),
      Variables(AdoptVariables(std::make_unique<TDVOCPolyCurveExtVar>(this))) {}

TDVOCPolyCurve::TDVOCPolyCurve(const TDVOCPolyCurve& other)
    : TDVOCPointSequenceTool(other), Variables(VariablesAs<TDVOCPolyCurveExtVar>()),
      Contour(other.Contour), Accepted(other.Accepted), LastKind(other.LastKind) {}

TDVOCPolyCurve::~TDVOCPolyCurve() = default;

void TDVOCPolyCurve::Activate() {
    Variables->Changed();
}

void TDVOCPolyCurve::ClearFigure() {
    TDVOCPointSequenceTool::ClearFigure();
    Contour.clear();
    Accepted = false;
}

void TDVOCPolyCurve::MouseDown(uint8_t button, uint8_t modifier, double x, double y) {
    // Has to come before StartFigure, which changes the state to in progress and would hide that a
    // new figure begins.
    if (GetState() == kOperationReady || GetState() == kOperationFinished)
        Accepted = false;
    StartFigure(true);
    if (button != 1)
        return;
    if (modifier != kCtrl) {
        StepRubberBand(x, y);
        Contour.push_back(JointPoint(x, y, kConturPointLine));
        LastKind = kConturPointLine;
        // Accepted is set only after a point has been stored, and ClearFigure resets it together
        // with Contour. So when it is true, Contour is not empty, which MouseUp relies on.
        Accepted = true;
        ++ClickCount;
    } else if (ClickCount == 0 || Contour.empty()) {
        Refuse(); // a control point needs a point before it
        Accepted = false;
    } else {
        FirstPoint = TrailPointer(SecondPoint, x, y);
        if (Contour.back().Type == kConturPointLine) {
            Contour.push_back(JointPoint(x, y, kConturPointQSpline));
            LastKind = kConturPointQSpline;
            Accepted = true;
        } else {
            Refuse(); // two control points in a row
            Accepted = false;
        }
    }
    // After a control point the first cursor returns, since the figure cannot end there without
    // Shift.
    if (Accepted && Contour.size() >= 2 && LastKind == kConturPointLine)
        ShowCursor(kPolyCurveCursor2);
    else if (LastKind == kConturPointQSpline)
        ShowCursor(kPolyCurveCursor1);
}

void TDVOCPolyCurve::MouseMove(uint8_t, uint8_t, double x, double y) {
    if (ClickCount == 0)
        return;
    std::vector<TDMatConturPoint> contour = Contour;
    // The provisional line point also gives a trailing control point its end: a line point (0, 0),
    // a control point (5, 10) and SecondPoint (10, 0) preview as a complete quadratic piece.
    contour.push_back(JointPoint(SecondPoint.X, SecondPoint.Y, kConturPointLine));
    const std::unique_ptr<TDVecPolyCurve> band(NewPolyCurve(contour, *Variables));
    ShowRubberBand(*band);
    SecondPoint = TDMatPoint(x, y);
}

// Needs a contour that is not empty, because closing reads its front; the callers ask for at least
// 2 points. A line point (0, 0) and a control point (5, 5), when closed, become three points
// ending at (0, 0) again.
void TDVOCPolyCurve::CommitCurve(bool close) {
    std::vector<TDMatConturPoint> contour = Contour;
    if (close)
        contour.push_back(JointPoint(Contour.front().X, Contour.front().Y, kConturPointLine));
    auto curve = NewPolyCurve(contour, *Variables);
    Reset();
    AddToModel(std::move(curve));
}

void TDVOCPolyCurve::MouseUp(uint8_t button, uint8_t modifier, double, double) {
    // After a refused press the right button is ignored until another press is accepted, so the
    // figure is neither added nor lost.
    if (!Accepted || button != 3)
        return;
    // Handled before the check on the last point, because closing supplies the line point that a
    // trailing control point lacks.
    if (modifier == kShift) {
        if (Contour.size() >= 2)
            CommitCurve(true);
        EndFigure();
        return;
    }
    if (Contour.back().Type != kConturPointLine) {
        Refuse(); // a figure ends on a line point, or is closed with Shift
        return;
    }
    // A single line point makes no curve; the figure is then dropped and the tool finishes as
    // usual.
    if (Contour.size() >= 2)
        CommitCurve(false);
    EndFigure();
}
