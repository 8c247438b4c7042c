/*
 * Draws vector shapes through a QPainter after converting their world coordinates to device pixels
 * with 64-bit arithmetic. The draw calls share one standing pen, rebuilt when the colour changes,
 * and put the painter's own pen back before returning. Positions take the world offset before
 * scaling and the device offset after it; lengths take neither, and their sign is dropped. With a
 * null painter the draw calls do nothing, while the conversions still work.
 */
#include "output/print/printer_engine.h"

#include "foundation/containers/array.h"
#include "platform/mul_div.h"
#include "platform/win_types.h"
#include "vector/geometry/ellipse_runs.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdlib>
#include <vector>

using platform::MulDiv64;

namespace {

constexpr int64_t kMicrometresPerInchMille = 25400000; // micrometres an inch, times 1000

// Saves the painter's pen and brush and puts them back when the call ends.
class PenGuard {
public:
    // Copies the pen and brush, so it has to be built before a draw call's first setPen; the
    // painter is held by reference and must outlive the guard.
    explicit PenGuard(QPainter& painter)
        : painter_(painter), pen_(painter.pen()), brush_(painter.brush()) {}
    ~PenGuard() {
        painter_.setPen(pen_);
        painter_.setBrush(brush_);
    }

private:
    QPainter& painter_;
    QPen pen_;
    QBrush brush_;
};

// Flat caps end a stroke exactly at its end points and mitre joins keep corners sharp. Qt draws a
// width of 0 as a one-pixel line, so a width that rounds down to 0 still shows.
QPen SolidPen(const QColor& color, int width) {
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// Casting NaN or an out-of-range double to an integer is undefined, so non-finite input becomes 0
// and huge values stop at 9.0e15 either way. The fraction is dropped toward zero: -10.7 gives -10.
int64_t TruncateToInt64(double value) {
    if (!std::isfinite(value))
        return 0;
    if (value > 9.0e15)
        return int64_t(9.0e15);
    if (value < -9.0e15)
        return int64_t(-9.0e15);
    return int64_t(value);
}

} // namespace

QColor ColorFromRef(int32_t color) {
    const COLORREF c = COLORREF(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TDGraphicEnginePrinter::TDGraphicEnginePrinter(QPainter* painter, int dpiX, int dpiY, bool plotter)
    : painter_(painter), dpiX_(dpiX), dpiY_(dpiY), plotter_(plotter) {
    // SetColor returns early for the initial colour 0, so the first pen has to be built here,
    // after the resolution it depends on is set.
    RebuildPen();
}

void TDGraphicEnginePrinter::RebuildPen() {
    // At 600 dpi the 250 micrometres give 250 * 600 * 1000 / 25,400,000 = 5.9, rounded to 6
    // pixels.
    pen_ = SolidPen(ColorFromRef(color_), plotter_ ? 1 : WorldLengthToDeviceXi(250));
}

void TDGraphicEnginePrinter::SetColor(int32_t color) {
    if (color == color_)
        return;
    color_ = color;
    RebuildPen();
}

int32_t TDGraphicEnginePrinter::WorldToDeviceXi(int32_t x) {
    // Widened before the addition because 32 bits are too few: 5,000,000 micrometres times 600 dpi
    // is already 3,000,000,000. The result there is 118,110 pixels.
    return MulDiv64((int64_t(x) + worldOffsetX_) * dpiX_, scale_, kMicrometresPerInchMille) -
           deviceOffsetX_;
}

int32_t TDGraphicEnginePrinter::WorldToDeviceYi(int32_t y) {
    return MulDiv64((int64_t(y) + worldOffsetY_) * dpiY_, scale_, kMicrometresPerInchMille) -
           deviceOffsetY_;
}

int32_t TDGraphicEnginePrinter::WorldToDeviceX(double x) {
    // The sum is truncated, not the coordinate: -0.5 with an offset of 10 counts as 9.
    return MulDiv64(TruncateToInt64(x + worldOffsetX_) * dpiX_, scale_, kMicrometresPerInchMille) -
           deviceOffsetX_;
}

int32_t TDGraphicEnginePrinter::WorldToDeviceY(double y) {
    return MulDiv64(TruncateToInt64(y + worldOffsetY_) * dpiY_, scale_, kMicrometresPerInchMille) -
           deviceOffsetY_;
}

int32_t TDGraphicEnginePrinter::WorldLengthToDeviceXi(int32_t length) {
    // Widening first lets llabs take even the smallest int32_t, whose magnitude does not fit in 32
    // bits.
    return MulDiv64(std::llabs(int64_t(length)) * dpiX_, scale_, kMicrometresPerInchMille);
}

int32_t TDGraphicEnginePrinter::WorldLengthToDeviceYi(int32_t length) {
    return MulDiv64(std::llabs(int64_t(length)) * dpiY_, scale_, kMicrometresPerInchMille);
}

int32_t TDGraphicEnginePrinter::WorldLengthToDeviceX(double length) {
    return MulDiv64(std::llabs(TruncateToInt64(length)) * dpiX_, scale_, kMicrometresPerInchMille);
}

int32_t TDGraphicEnginePrinter::WorldLengthToDeviceY(double length) {
    return MulDiv64(std::llabs(TruncateToInt64(length)) * dpiY_, scale_, kMicrometresPerInchMille);
}

double TDGraphicEnginePrinter::DeviceToWorldX(int32_t x) {
    // Undoes the steps of WorldToDeviceXi in reverse order, to whole micrometres: at 600 dpi
    // without offsets, pixel 1 is 42.33, so 42. The resolution is a divisor here and must not be
    // 0.
    return double(MulDiv64(int64_t(x) + deviceOffsetX_, kMicrometresPerInchMille,
                           int64_t(dpiX_) * scale_)) -
           worldOffsetX_;
}

double TDGraphicEnginePrinter::DeviceToWorldY(int32_t y) {
    return double(MulDiv64(int64_t(y) + deviceOffsetY_, kMicrometresPerInchMille,
                           int64_t(dpiY_) * scale_)) -
           worldOffsetY_;
}

double TDGraphicEnginePrinter::DeviceLengthToWorldX(int32_t length) {
    return double(
        MulDiv64(std::llabs(int64_t(length)), kMicrometresPerInchMille, int64_t(dpiX_) * scale_));
}

double TDGraphicEnginePrinter::DeviceLengthToWorldY(int32_t length) {
    return double(
        MulDiv64(std::llabs(int64_t(length)), kMicrometresPerInchMille, int64_t(dpiY_) * scale_));
}

void TDGraphicEnginePrinter::DrawLine(const TDMatLine& line, bool, bool glyphStroke,
                                      double penWidth) {
    if (!painter_ || (glyphStroke && skipGlyphLines_))
        return;
    PenGuard guard(*painter_);
    // A width of 0 asks for the standing pen; any other is in micrometres and gets at least one
    // pixel.
    if (penWidth == 0.0)
        painter_->setPen(pen_);
    else
        painter_->setPen(
            SolidPen(ColorFromRef(color_), std::max(1, WorldLengthToDeviceX(penWidth))));
    painter_->drawLine(
        WorldToDeviceXi(RoundToInt(line.P1.X)), WorldToDeviceYi(RoundToInt(line.P1.Y)),
        WorldToDeviceXi(RoundToInt(line.P2.X)), WorldToDeviceYi(RoundToInt(line.P2.Y)));
}

void TDGraphicEnginePrinter::DrawRectangle(const TDMatQuad& quad, bool, double cornerRadius,
                                           bool textFrame) {
    if (!painter_ || (textFrame && skipTextFrames_))
        return;
    PenGuard guard(*painter_);
    painter_->setPen(pen_);
    const TDMatPoint* corners[4] = {&quad.P1, &quad.P2, &quad.P3, &quad.P4};
    QPoint device[4];
    for (int i = 0; i < 4; ++i)
        device[i] = QPoint(WorldToDeviceXi(RoundToInt(corners[i]->X)),
                           WorldToDeviceYi(RoundToInt(corners[i]->Y)));
    if (cornerRadius == 0.0) {
        // The first corner is repeated because a polyline does not close itself; unlike a polygon
        // it is not filled with the painter's brush.
        const QPoint outline[5] = {device[0], device[1], device[2], device[3], device[0]};
        painter_->drawPolyline(outline, 5);
        return;
    }
    // Doubling before scaling and halving after keeps half pixels: a radius of 1000 at 600 dpi is
    // 47 pixels across, so 23.5.
    const int32_t diameter = RoundToInt(cornerRadius) * 2;
    const int ellipseWidth = WorldLengthToDeviceXi(diameter);
    const int ellipseHeight = WorldLengthToDeviceYi(diameter);
    // Only the opposite corners P1 and P3 count here, in either order, so the rounded form is
    // always upright.
    const QRect rect = QRect(device[0], device[2]).normalized();
    painter_->drawRoundedRect(rect, ellipseWidth / 2.0, ellipseHeight / 2.0, Qt::AbsoluteSize);
}

void TDGraphicEnginePrinter::DrawEllipse(const TDMatEllipse& ellipse, bool) {
    if (!painter_)
        return;
    PenGuard guard(*painter_);
    painter_->setPen(pen_);
    const double cx = WorldToDeviceXi(RoundToInt(ellipse.CenterX));
    const double cy = WorldToDeviceYi(RoundToInt(ellipse.CenterY));
    const double rx = WorldLengthToDeviceXi(RoundToInt(ellipse.RadiusX));
    const double ry = WorldLengthToDeviceYi(RoundToInt(ellipse.RadiusY));
    // Only the runs of the outline that can show on the page (within the painter's clip): an
    // ellipse far larger than the page costs what the page shows.
    QRectF visible = painter_->combinedTransform().inverted().mapRect(
        QRectF(0, 0, painter_->device()->width(), painter_->device()->height()));
    // The clip's bounds are in the painter's logical coordinates, as is the page rectangle after
    // the inverse mapping, so the two can be intersected.
    if (painter_->hasClipping())
        visible &= painter_->clipBoundingRect();
    const QRect page = visible.toAlignedRect();
    if (page.isEmpty())
        return;
    // QRect's right and bottom are the last pixels inside, hence the + 1 for RECT. The pen-width
    // margin keeps runs whose centre line is just off the page but whose stroke reaches it.
    EllipseRunsNearRect(TDMatEllipse{cx, cy, rx, ry, ellipse.Angle},
                        RECT{page.left(), page.top(), page.right() + 1, page.bottom() + 1},
                        pen_.width() + 1, [this](const POINT* points, int count) {
                            QPolygon polygon(count);
                            for (int i = 0; i < count; ++i)
                                polygon[i] = QPoint(points[i].x, points[i].y);
                            painter_->drawPolyline(polygon);
                        });
}

void TDGraphicEnginePrinter::DrawPolyline(const TDMatPointArray* points, bool) {
    if (!painter_ || !points || points->GetCount() < 2)
        return;
    PenGuard guard(*painter_);
    painter_->setPen(pen_);
    QPolygon polygon(points->GetCount());
    for (int i = 0; i < points->GetCount(); ++i) {
        const TDMatPoint* p = points->GetItem(i);
        // These conversions truncate, whereas DrawLine rounds first: 10.7 micrometres count as 10
        // here and as 11 there.
        polygon[i] = QPoint(WorldToDeviceX(p->X), WorldToDeviceY(p->Y));
    }
    painter_->drawPolyline(polygon);
}
