/*
 * Turns drawing calls into path points in machine steps, each with a flag: 0 moves to the point, 1
 * draws to it. Points pass through ToSteps, which rounds to whole micrometres and then uses the
 * same offset and scaling as the integer conversions. Lines are clipped and chained onto the line
 * before where they meet, very large ellipses come as runs cut to the field, and polylines and
 * rectangles go out uncut.
 */
#include "output/engrave_engine.h"

#include "platform/mul_div.h"
#include "vector/geometry/ellipse_runs.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"

#include <algorithm>
#include <cmath>

using platform::MulDiv;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The chord length of rounded corners, in micrometres.
constexpr double kArcChord = 1500.0;

// The sum is made unsigned because signed overflow is undefined; 2147483647 plus 1 gives
// -2147483648.
int32_t WrapAdd(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

bool SamePoint(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

TDGraphicEngineEngrave::TDGraphicEngineEngrave(const EngraveScale& scale, TDEngravePath* path)
    : path_(path), scale_(scale) {}

// Truncates where ToSteps rounds: 10.7 is scaled as 10 here and as 11 in a drawing operation.
int32_t TDGraphicEngineEngrave::WorldToDeviceX(double x) {
    return WorldToDeviceXi(TruncateToInt(x));
}

int32_t TDGraphicEngineEngrave::WorldToDeviceY(double y) {
    return WorldToDeviceYi(TruncateToInt(y));
}

// The offset is added before scaling, so it is in micrometres as well. With 4000 steps on a travel
// of 100000 micrometres and an offset of 500, x = 2000 gives 2500 * 4000 / 100000 = 100 steps.
int32_t TDGraphicEngineEngrave::WorldToDeviceXi(int32_t x) {
    return MulDiv(WrapAdd(x, offsetX_), scale_.StepsX, TravelMicrometres(scale_.LengthX));
}

int32_t TDGraphicEngineEngrave::WorldToDeviceYi(int32_t y) {
    return MulDiv(WrapAdd(y, offsetY_), scale_.StepsY, TravelMicrometres(scale_.LengthY));
}

int32_t TDGraphicEngineEngrave::WorldLengthToDeviceX(double length) {
    return WorldLengthToDeviceXi(TruncateToInt(length));
}

int32_t TDGraphicEngineEngrave::WorldLengthToDeviceY(double length) {
    return WorldLengthToDeviceYi(TruncateToInt(length));
}

// A length takes no offset, since a distance does not depend on the origin.
int32_t TDGraphicEngineEngrave::WorldLengthToDeviceXi(int32_t length) {
    return MulDiv(length, scale_.StepsX, TravelMicrometres(scale_.LengthX));
}

int32_t TDGraphicEngineEngrave::WorldLengthToDeviceYi(int32_t length) {
    return MulDiv(length, scale_.StepsY, TravelMicrometres(scale_.LengthY));
}

// The inverse of WorldToDeviceXi: the factors change places and the offset comes off last, so in
// the example there 100 steps give 2500 - 500 = 2000.
double TDGraphicEngineEngrave::DeviceToWorldX(int32_t x) {
    return double(MulDiv(x, TravelMicrometres(scale_.LengthX), scale_.StepsX)) - offsetX_;
}

double TDGraphicEngineEngrave::DeviceToWorldY(int32_t y) {
    return double(MulDiv(y, TravelMicrometres(scale_.LengthY), scale_.StepsY)) - offsetY_;
}

double TDGraphicEngineEngrave::DeviceLengthToWorldX(int32_t length) {
    return MulDiv(length, TravelMicrometres(scale_.LengthX), scale_.StepsX);
}

double TDGraphicEngineEngrave::DeviceLengthToWorldY(int32_t length) {
    return MulDiv(length, TravelMicrometres(scale_.LengthY), scale_.StepsY);
}

POINT TDGraphicEngineEngrave::ToSteps(double x, double y) {
    return POINT{WorldToDeviceXi(RoundToInt(x)), WorldToDeviceYi(RoundToInt(y))};
}

void TDGraphicEngineEngrave::AppendStepPoint(double x, double y, uint8_t draw) {
    const POINT p = ToSteps(x, y);
    AppendPathPoint(path_, p.x, p.y, draw);
}

void TDGraphicEngineEngrave::DrawLine(const TDMatLine& line, bool, bool glyphStroke, double) {
    if (glyphStroke && skipGlyphLines_)
        return;
    POINT start = ToSteps(line.P1.X, line.P1.Y);
    POINT end = ToSteps(line.P2.X, line.P2.Y);
    // Clipping has to follow the conversion, as both ends must be in steps like the clip
    // rectangle.
    if (const TDRect* clip = GetClipRect()) {
        const RECT rect = clip->GetRECT();
        POINT clippedStart, clippedEnd;
        if (!ClipSegmentToRect(&start, &end, &rect, &clippedStart, &clippedEnd))
            return;
        start = clippedStart;
        end = clippedEnd;
    }
    // The clipped ends are compared, so different world lines that fall on the same steps count as
    // a repeat. Direction matters: A to B followed by B to A is kept.
    if (SamePoint(start, lastStart_) && SamePoint(end, lastEnd_))
        return;
    // A line that starts where the last one ended needs no move: A-B and then B-C append A with 0,
    // B with 1 and C with 1.
    if (!SamePoint(start, lastEnd_))
        AppendPathPoint(path_, start.x, start.y, 0);
    AppendPathPoint(path_, end.x, end.y, 1);
    // Lines that were clipped away or dropped do not get here, so the next line is compared with
    // the last one appended.
    lastStart_ = start;
    lastEnd_ = end;
}

void TDGraphicEngineEngrave::DrawPolyline(const TDMatPointArray* points, bool) {
    // A single point would leave a move with nothing drawn after it.
    if (!points || points->GetCount() < 2)
        return;
    const int n = points->GetCount();
    for (int i = 0; i < n; ++i) {
        const TDMatPoint* p = points->GetItem(i);
        AppendStepPoint(p->X, p->Y, i == 0 ? 0 : 1);
    }
}

void TDGraphicEngineEngrave::DrawEllipse(const TDMatEllipse& ellipse, bool) {
    TDMatEllipse device;
    // Centre and radii go to steps first, because the outline is made and compared with the field
    // in steps.
    const POINT centre = ToSteps(ellipse.CenterX, ellipse.CenterY);
    device.CenterX = centre.x;
    device.CenterY = centre.y;
    device.RadiusX = WorldLengthToDeviceXi(RoundToInt(ellipse.RadiusX));
    device.RadiusY = WorldLengthToDeviceYi(RoundToInt(ellipse.RadiusY));
    device.Angle = ellipse.Angle;
    // The clip rectangle, else the machine's field. An outline short beside it comes whole, as
    // it always did; of an ellipse far larger than the field only the runs near it come, and
    // they are cut where they leave the field, so that the path holds the outline's own points
    // inside the field and costs what the field holds.
    const RECT field =
        GetClipRect() ? GetClipRect()->GetRECT() : RECT{0, 0, scale_.StepsX, scale_.StepsY};
    // This slightly larger rectangle only selects the outline or runs; the cutting below uses
    // field itself.
    const RECT near{field.left, field.top, field.right + 1, field.bottom + 1};
    if (EllipseOutlineIsShortBeside(device, near, 0)) {
        TDObjArray<POINT> outline(256);
        EllipseToPolyline(device, &outline);
        const int n = outline.GetCount();
        for (int i = 0; i < n; ++i) {
            const POINT* p = outline.GetItem(i);
            AppendPathPoint(path_, p->x, p->y, i == 0 ? 0 : 1);
        }
        return;
    }
    EllipseRunsNearRect(device, near, 0, [&](const POINT* points, int count) {
        // True while the path ends at the start of the next segment, which can then go on without
        // a move. Each run starts anew with false.
        bool inside = false;
        for (int i = 0; i + 1 < count; ++i) {
            POINT from, to;
            if (!ClipSegmentToRect(&points[i], &points[i + 1], &field, &from, &to)) {
                inside = false;
                continue;
            }
            // With A and B inside the field and C outside, A gets a move, B a draw and the cut
            // point before C a draw. That point is not C, so inside turns false and the next
            // visible segment begins with a move.
            if (!inside || !SamePoint(from, points[i]))
                AppendPathPoint(path_, from.x, from.y, 0);
            AppendPathPoint(path_, to.x, to.y, 1);
            inside = SamePoint(to, points[i + 1]);
        }
    });
}

void TDGraphicEngineEngrave::DrawRectangle(const TDMatQuad& quad, bool, double radius,
                                           bool textFrame) {
    if (textFrame && skipTextFrames_)
        return;
    const TDMatPoint& p0 = quad.P1;
    const TDMatPoint& p1 = quad.P2;
    const TDMatPoint& p2 = quad.P3;
    const TDMatPoint& p3 = quad.P4;
    // A sharp rectangle names its first corner again at the end to close the outline.
    if (radius == 0.0) {
        AppendStepPoint(p0.X, p0.Y, 0);
        AppendStepPoint(p1.X, p1.Y, 1);
        AppendStepPoint(p2.X, p2.Y, 1);
        AppendStepPoint(p3.X, p3.Y, 1);
        AppendStepPoint(p0.X, p0.Y, 1);
        return;
    }
    // Takes P1 to P2 as the width and P1 to P4 as the height, so the sides must lie along the
    // axes. Each radius is held to half its side: 10000 by 4000 with radius 3000 gives rx 3000 and
    // ry 2000.
    const double rx = std::min(radius, (p1.X - p0.X) / 2);
    const double ry = std::min(radius, (p3.Y - p0.Y) / 2);
    // Each side ends where the next arc begins, so AppendArc leaves out its start point. The last
    // arc ends on this first point and closes the outline.
    AppendStepPoint(p0.X + rx, p0.Y, 0);
    AppendStepPoint(p1.X - rx, p1.Y, 1);
    AppendArc(p1.X - rx, p1.Y + ry, 270, 360, rx, ry);
    AppendStepPoint(p2.X, p2.Y - ry, 1);
    AppendArc(p2.X - rx, p2.Y - ry, 0, 90, rx, ry);
    AppendStepPoint(p3.X + rx, p3.Y, 1);
    AppendArc(p3.X + rx, p3.Y - ry, 90, 180, rx, ry);
    AppendStepPoint(p0.X, p0.Y + ry, 1);
    AppendArc(p0.X + rx, p0.Y + ry, 180, 270, rx, ry);
}

void TDGraphicEngineEngrave::AppendArc(double cx, double cy, double a0, double a1, double rx,
                                       double ry) {
    // Chords of 1.5 mm on a circle; radii that add up to 1.5 mm or less give one chord. A step
    // that is not positive (radii of opposite signs, of a quad given the wrong way round) would
    // never reach the end angle and is taken as one chord too.
    double step = 2.0 * std::asin(std::min(1.0, kArcChord / (rx + ry))) * kDegreesPerRadian;
    // The negated test also catches NaN, which asin returns for an argument below -1.
    if (!(step > 0.0))
        step = 180.0;
    // For radii of 3000 the step is 2 * asin(1500 / 6000), about 29 degrees, so a quarter takes
    // four chords. The last is cut at a1 so that the arc meets the next side.
    for (double a = a0; a < a1; a += step) {
        const double t = std::min(a + step, a1) * kRadiansPerDegree;
        AppendStepPoint(cx + rx * std::cos(t), cy + ry * std::sin(t), 1);
    }
}
