/*
 * Draws on a platform surface with QPainter by way of a temporary transparent image.
 * PaintOnSurface makes that image, lets a callback paint in coordinates relative to the target and
 * copies the result. DrawTextRun uses an image kept by the face where it can, and otherwise paints
 * the outline and any background through PaintOnSurface.
 */
#include "editors/contents/surface_images.h"

#include "platform/surface/drawing_surface.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace {

QColor ToQColor(COLORREF color) {
    // A COLORREF holds red in its lowest byte: 0x0000FF is pure red.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

void PaintOnSurface(platform::DrawingSurface* surface, const TDRect& target,
                    const std::function<void(QPainter&)>& paint) {
    if (!surface || target.Width <= 0 || target.Height <= 0)
        return;
    // Only the part that can reach the surface is painted.
    const QRect wanted(target.X, target.Y, target.Width, target.Height);
    const QRect visible = wanted & QRect(QPoint(0, 0), surface->Size());
    if (visible.isEmpty())
        return;
    QImage image(visible.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Keeps the origin at the target's corner even when that is cut off: a target at x = -30
        // is visible from 0, so the painter moves by -30.
        painter.translate(wanted.left() - visible.left(), wanted.top() - visible.top());
        paint(painter);
    }
    surface->DrawImage(visible.left(), visible.top(), image, image.rect());
}

void DrawTextRun(platform::DrawingSurface* surface, const platform::TextFace& face, int32_t x,
                 int32_t y, std::u16string_view text, COLORREF color, bool opaque,
                 COLORREF background) {
    if (!surface || text.empty())
        return;
    // A repaint draws the same texts again: the face keeps their images.
    if (!opaque) {
        if (const auto kept = face.Image(text, ToQColor(color).rgb())) {
            // A kept null image means there is nothing to draw. The offset is relative to the base
            // line point, so one image serves at any position.
            if (!kept->image.isNull())
                surface->DrawImage(x + kept->offset.x(), y + kept->offset.y(), kept->image,
                                   kept->image.rect());
            return;
        }
    }
    const QPointF origin(x, y);
    const QPainterPath outline = face.Outline(origin, text);
    // The cell: from the ascent above the base line to the descent below, turned with the text.
    const SIZE extent = face.Extent(text);
    const platform::TEXTMETRIC& metrics = face.Metrics();
    QTransform turn;
    turn.translate(x, y);
    // Escapement counts anticlockwise, while rotate turns clockwise with y pointing down, hence
    // the minus.
    turn.rotate(-face.EscapementDegrees());
    const QPolygonF cell =
        turn.map(QPolygonF(QRectF(0, -metrics.tmAscent, extent.cx, metrics.tmHeight)));
    QRectF box = outline.boundingRect();
    // Blanks have an empty outline; joining the cell lets an opaque blank still show its
    // background.
    if (opaque)
        box = box.united(cell.boundingRect());
    if (box.isEmpty())
        return;
    const QRect area = box.toAlignedRect().adjusted(-1, -1, 1, 1);
    PaintOnSurface(surface, TDRect(area.x(), area.y(), area.width(), area.height()),
                   [&](QPainter& painter) {
                       // Outline and cell are in surface coordinates, so the painter is shifted
                       // back from the area's corner.
                       painter.translate(-area.x(), -area.y());
                       if (opaque) {
                           painter.setPen(Qt::NoPen);
                           painter.setBrush(ToQColor(background));
                           painter.drawPolygon(cell);
                       }
                       painter.fillPath(outline, ToQColor(color));
                   });
}
