/*
 * Turns two opposite corners, clicked or dragged, into a closed contour of straight edges and
 * quadratic-spline corners and adds it to the model. Presses, moves and releases go through the
 * base class's box helpers, which maintain FirstPoint, SecondPoint, ClickCount and the Valid flag
 * passed to them. NewContour builds both the rubber band and the committed shape, so the two
 * differ only in the second corner they are given. Option values pass from the companion into the
 * tool's own fields when ApplyExternalVariables runs, and the size of the shown box passes back at
 * each move.
 */
#include "view/tools/create_round_rectangle.h"

#include "vector/geometry/geometry_helpers.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kRoundRectangleNotRotatedRegistration;
const TDViewOperationRegistration
    kRoundRectangleNotRotatedRegistration(kToolRoundRectangleNotRotated,
                                          &MakeViewOperation<TDVOCRoundRectangleNotRotated>);

namespace {
constexpr int kFirstCursor = 20;  // digit 1 and a rectangle
constexpr int kSecondCursor = 21; // digit 2 and a rectangle
} // namespace

TDVOCRoundRectangleNotRotated::TDVOCRoundRectangleNotRotated(TDVecModel* model,
                                                             TDViewOperationEditor* editor,
                                                             TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager),
      Variables(AdoptVariables(std::make_unique<TDVOCRoundRectNotRotExtVar>(this))) {
    BeReady(kFirstCursor);
}

TDVOCRoundRectangleNotRotated::TDVOCRoundRectangleNotRotated(
    const TDVOCRoundRectangleNotRotated& other)
    : TDVOCreationTool(other), Variables(VariablesAs<TDVOCRoundRectNotRotExtVar>()),
      Corners(other.Corners), Valid(other.Valid), Radius(other.Radius),
      Resolution(other.Resolution), ShowControls(other.ShowControls),
      ShowPolygon(other.ShowPolygon) {}

TDVOCRoundRectangleNotRotated::~TDVOCRoundRectangleNotRotated() = default;

void TDVOCRoundRectangleNotRotated::Activate() {
    Variables->Changed();
}

// The contour is built from these copies, so a value the host changes in the companion has no
// effect until this runs again.
void TDVOCRoundRectangleNotRotated::ApplyExternalVariables() {
    // A radius of -3 acts as 3; a negative one would pass the std::min in NewContour and push the
    // edge points outside the box.
    Radius = std::fabs(Variables->GetRadius());
    Resolution = Variables->GetResolution();
    ShowControls = Variables->GetShowControls();
    ShowPolygon = Variables->GetShowPolygon();
    Variables->SetApplied(true);
}

std::unique_ptr<TDVecPolyCurveArea> TDVOCRoundRectangleNotRotated::NewContour(const TDMatPoint& a,
                                                                              const TDMatPoint& b,
                                                                              double* width,
                                                                              double* height) {
    // Corners is overwritten by every call. The insets below add r to x1 and y1 and subtract it
    // from x2 and y2, so they need P1 to be the low corner whichever way the user dragged.
    Corners.SetRect(a, b);
    Corners.NormalizeRect();
    const double w = Distance(Corners.P1.X, Corners.P1.Y, Corners.P2.X, Corners.P2.Y);
    const double h = Distance(Corners.P2.X, Corners.P2.Y, Corners.P3.X, Corners.P3.Y);
    *width = w;
    *height = h;
    // Half the shorter side is the limit, or the two arcs on that side would overlap. A 10 by 4
    // box with radius 3 gets r = min(3, 2) = 2, and the two edge points on each short side meet in
    // its middle.
    const double r = std::min(Radius, std::min(w, h) / 2);
    const double x1 = Corners.P1.X, y1 = Corners.P1.Y, x2 = Corners.P3.X, y2 = Corners.P3.Y;
    // Each corner: a point on one edge, the corner itself as control point, a point on the next.
    const struct {
        double x, y;
        uint8_t type;
    } contour[] = {
        {x1 + r, y1, kConturPointLine}, {x2 - r, y1, kConturPointLine},
        {x2, y1, kConturPointQSpline},  {x2, y1 + r, kConturPointLine},
        {x2, y2 - r, kConturPointLine}, {x2, y2, kConturPointQSpline},
        {x2 - r, y2, kConturPointLine}, {x1 + r, y2, kConturPointLine},
        {x1, y2, kConturPointQSpline},  {x1, y2 - r, kConturPointLine},
        {x1, y1 + r, kConturPointLine}, {x1, y1, kConturPointQSpline},
        {x1 + r, y1, kConturPointLine},
    };
    auto area = std::make_unique<TDVecPolyCurveArea>();
    // For a box from (0, 0) to (10, 4) with r = 1 the points run (1, 0), (9, 0), control (10, 0),
    // (10, 1) and so on round the box; the thirteenth repeats the first and closes the contour.
    for (const auto& c : contour) {
        TDMatConturPoint point;
        point.X = c.x;
        point.Y = c.y;
        point.Type = c.type;
        point.Joint = true;
        area->AddPoint(point);
    }
    area->SetSelected(false);
    area->SetRectangularLock(true);
    area->SetShowControls(ShowControls);
    area->SetShowPolygon(ShowPolygon);
    area->SetResolution(Resolution);
    return area;
}

void TDVOCRoundRectangleNotRotated::MouseDown(uint8_t button, uint8_t, double x, double y) {
    PressBoxCorner(button, x, y, Valid, kFirstCursor);
}

void TDVOCRoundRectangleNotRotated::MouseMove(uint8_t button, uint8_t, double x, double y) {
    TDMatPoint shown;
    if (!MoveBoxCorner(button, x, y, Valid, &shown, kFirstCursor, kSecondCursor))
        return;
    double w = 0, h = 0;
    // The band ends at the pointer's previous position, so the width and height reported below
    // trail the pointer by one event as well.
    const std::unique_ptr<TDVecPolyCurveArea> band(NewContour(FirstPoint, shown, &w, &h));
    ShowRubberBand(*band);
    Variables->SetWidth(w);
    Variables->SetHeight(h);
    // Announced after both sizes are stored, so that a host reading them in response gets a
    // matching pair.
    Variables->Changed();
}

void TDVOCRoundRectangleNotRotated::MouseUp(uint8_t button, uint8_t, double, double) {
    if (!ReleaseBoxCorner(button, Valid))
        return;
    double w = 0, h = 0;
    // SecondPoint is the corner stored by the last press or move; the release's own coordinates
    // are not used. The size is not needed here, so the companion keeps that of the last band.
    Commit(NewContour(FirstPoint, SecondPoint, &w, &h), kFirstCursor);
}
