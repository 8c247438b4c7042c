#include "view/tools/create_rectangle.h"

#include "vector/geometry/geometry_helpers.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polygon_area.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <climits>
#include <cmath>
#include <memory>
#include <utility>

// Named by the program's tool list, which keeps this unit in a static link.
extern const TDViewOperationRegistration kRectangleNotRotatedRegistration;
const TDViewOperationRegistration
    kRectangleNotRotatedRegistration(kToolRectangleNotRotated,
                                     &MakeViewOperation<TDVOCRectangleNotRotated>);
extern const TDViewOperationRegistration kRectangleRotatedRegistration;
const TDViewOperationRegistration
    kRectangleRotatedRegistration(kToolRectangleRotated, &MakeViewOperation<TDVOCRectangleRotated>);

namespace {
constexpr int kTurnedCursor = 18; // digit 1 and a tilted square
constexpr int kFirstCursor = 20;  // digit 1 and a rectangle
constexpr int kSecondCursor = 21; // digit 2 and a rectangle
} // namespace

std::unique_ptr<TDVecPolygonArea> NewRectangleArea(const TDMatQuad& corners) {
    auto area = std::make_unique<TDVecPolygonArea>();
    area->AddPoint(corners.P1);
    area->AddPoint(corners.P2);
    area->AddPoint(corners.P3);
    area->AddPoint(corners.P4);
    area->SetSelected(false);
    area->SetRectangularLock(true);
    return area;
}

TDVOCRectangleNotRotated::TDVOCRectangleNotRotated(TDVecModel* model, TDViewOperationEditor* editor,
                                                   TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager) {
    BeReady(kFirstCursor);
}

void TDVOCRectangleNotRotated::MouseDown(uint8_t button, uint8_t, double x, double y) {
    PressBoxCorner(button, x, y, Valid, kFirstCursor);
}

void TDVOCRectangleNotRotated::MouseMove(uint8_t button, uint8_t, double x, double y) {
    TDMatPoint shown;
    if (!MoveBoxCorner(button, x, y, Valid, &shown, kFirstCursor, kSecondCursor))
        return;
    Corners.SetRect(FirstPoint, shown);
    const std::unique_ptr<TDVecPolygonArea> band(NewRectangleArea(Corners));
    ShowRubberBand(*band);
}

void TDVOCRectangleNotRotated::MouseUp(uint8_t button, uint8_t, double, double) {
    if (!ReleaseBoxCorner(button, Valid))
        return;
    Corners.SetRect(FirstPoint, SecondPoint);
    Commit(NewRectangleArea(Corners), kFirstCursor);
}

TDVOCRectangleRotated::TDVOCRectangleRotated(TDVecModel* model, TDViewOperationEditor* editor,
                                             TDViewOperationManager* manager)
    : TDVOCreationTool(model, editor, manager) {
    BeReady(kTurnedCursor);
}

void TDVOCRectangleRotated::MouseDown(uint8_t button, uint8_t, double x, double y) {
    bool started = false;
    // The count does not wrap: every point needs its own press until the commit.
    const bool left = CountLeftPress(button, kTurnedCursor, kOperationFinished, INT_MAX, &started);
    if (started)
        Rotated = Valid = false;
    if (!left)
        return;
    if (ClickCount == 1) {
        FirstPoint = SecondPoint = TDMatPoint(x, y);
        BaseLine = TDMatLine(FirstPoint, SecondPoint);
        Corners.P1 = FirstPoint;
        Valid = false;
    } else if (ClickCount == 2) {
        SecondPoint = TDMatPoint(x, y);
        BaseLine = TDMatLine(FirstPoint, SecondPoint);
        // GetAngle gives exactly 0 or +-90 for an edge that is axis-parallel to 4 decimals.
        const double a = BaseLine.GetAngle() * kDegreesToRadians;
        const double s = std::sin(a), c = std::cos(a);
        Rotated = !(s == 0 || c == 1 || c == -1 || s == 1 || s == -1 || c == 0);
    } else if (ClickCount == 3 && !Valid) {
        ClickCount = 2;
        Refuse();
    }
}

void TDVOCRectangleRotated::MoveTurned() {
    const TDMatPoint p3 = SecondPoint;
    const TDMatPoint p2 = FootOfPerpendicularOnLine(BaseLine, p3);
    // A rectangle needs a width across the first edge and a length along it.
    if (!DifferInXAndY(p2, p3) || !DifferInXAndY(Corners.P1, p2)) {
        Valid = false;
        ShowCursor(kFirstCursor);
        return;
    }
    const TDMatLineEquation edge = TDMatLine(Corners.P1, p2).GetEquation();
    const TDMatLineEquation side = TDMatLine(p2, p3).GetEquation();
    Corners.P2 = p2;
    Corners.P3 = p3;
    if (edge.Kind != kLineGeneral || side.Kind != kLineGeneral) {
        // An edge within 4 decimals of an axis has no usable slope: close the rectangle by the
        // edge vector instead.
        Corners.P4 = TDMatPoint(Corners.P1.X + p3.X - p2.X, Corners.P1.Y + p3.Y - p2.Y);
        const std::unique_ptr<TDVecPolygonArea> band(NewRectangleArea(Corners));
        ShowRubberBand(*band);
    } else if (edge.Slope != side.Slope) {
        // The fourth corner: the parallel to the first edge through P3 meets the parallel to the
        // second edge through P1.
        TDMatLineEquation opposite = edge, back = side;
        opposite.Intercept = p3.Y - edge.Slope * p3.X;
        back.Intercept = Corners.P1.Y - side.Slope * Corners.P1.X;
        const TDMatVarPoint p4 = IntersectLines(opposite, back);
        if (p4.Flag) {
            Corners.P4 = TDMatPoint(p4.X, p4.Y);
            const std::unique_ptr<TDVecPolygonArea> band(NewRectangleArea(Corners));
            ShowRubberBand(*band);
        }
    }
    Valid = true;
    ShowCursor(kSecondCursor);
}

void TDVOCRectangleRotated::MouseMove(uint8_t, uint8_t, double x, double y) {
    if (ClickCount == 1) {
        TDVecLine band;
        band.SetPoints(FirstPoint, SecondPoint);
        ShowRubberBand(band);
        SecondPoint = TDMatPoint(x, y);
    } else if (ClickCount == 2) {
        if (Rotated) {
            MoveTurned();
        } else {
            // An axis-parallel first edge: the rectangle from the first corner to the pointer.
            Corners.SetRect(FirstPoint, SecondPoint);
            const std::unique_ptr<TDVecPolygonArea> band(NewRectangleArea(Corners));
            ShowRubberBand(*band);
            Valid = DifferInXAndY(FirstPoint, SecondPoint);
            ShowCursor(Valid ? kSecondCursor : kFirstCursor);
        }
        SecondPoint = TDMatPoint(x, y);
    }
}

void TDVOCRectangleRotated::MouseUp(uint8_t button, uint8_t, double, double) {
    if (button == 1 && Valid && ClickCount == 3 && !SamePoint(FirstPoint, SecondPoint))
        Commit(NewRectangleArea(Corners), kFirstCursor);
}
