/*
 * Draws lines, curves, polygons, arcs and closed shapes, and collects them into paths. While a
 * path bracket is open (inPath_), figures are added to path_ in logical coordinates instead of
 * being painted; DrawPath or SelectClipPath then uses that path up after the bracket ends. Outside
 * a bracket each figure is painted at once, with Prepare first and Afford deciding whether the
 * area may be drawn. Point records share the points_ buffer, which the next read overwrites.
 * Records that continue from the current position start at s_.current and leave it at their end.
 */
#include "platform/metafile/emf_playback.h"

namespace platform::emf_playback {

// The size check comes before the resize, so a false count can't ask for more memory than the
// record's own bytes justify. Small points are two 16-bit numbers, the others two 32-bit ones.
bool Player::ReadPoints(const Record& r, size_t offset, uint64_t count, bool small) {
    if (!r.HasItems(offset, count, small ? 4 : 8))
        return false;
    budget_.Spend(count * EmfWorkBudget::kItem);
    points_.resize(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        points_[qsizetype(i)] = small ? QPointF(r.I16(offset + 4 * i), r.I16(offset + 4 * i + 2))
                                      : r.Point(offset + 8 * i);
    return true;
}

// Takes points in threes, two controls and an end, and ignores an incomplete group: 7 points from
// index 1 give two curves, 6 give one.
void Player::AddBezier(QPainterPath& path, size_t from) {
    for (qsizetype i = qsizetype(from); i + 2 < points_.size(); i += 3)
        path.cubicTo(points_[i], points_[i + 1], points_[i + 2]);
}

// drawPath would fill an open figure too, so Prepare is told not to set up a fill.
void Player::DrawOpenPath(const QPainterPath& path) {
    Prepare(false);
    if (Afford(path.controlPointRect()))
        painter_.drawPath(path);
}

void Player::DrawClosed(const QPainterPath& shape) {
    if (inPath_) {
        path_.addPath(shape);
        return;
    }
    Prepare(true);
    if (Afford(shape.controlPointRect()))
        painter_.drawPath(shape);
}

// Plays the single polygon, polyline and Bézier records. The "to" kinds start at the current
// position and move it; the others start at their own first point and leave it as it was.
bool Player::Poly(const Record& r, bool small) {
    const DWORD count = r.U32(24);
    if (!ReadPoints(r, 28, count, small))
        return false;
    const DWORD type = r.Type();
    const bool to = type == EMR_POLYBEZIERTO || type == EMR_POLYLINETO ||
                    type == EMR_POLYBEZIERTO16 || type == EMR_POLYLINETO16;
    const bool bezier = type == EMR_POLYBEZIER || type == EMR_POLYBEZIERTO ||
                        type == EMR_POLYBEZIER16 || type == EMR_POLYBEZIERTO16;
    // The code below reads the first and last points, so an empty record has to stop here.
    if (count == 0)
        return true;
    if (type == EMR_POLYGON || type == EMR_POLYGON16) {
        if (inPath_) {
            path_.addPolygon(points_);
            path_.closeSubpath();
        } else {
            Prepare(true);
            if (Afford(points_.boundingRect()))
                painter_.drawPolygon(points_, FillRule());
        }
        return true;
    }
    // A path with no elements would begin at the origin, so a "to" record first moves it to the
    // current position.
    if (inPath_) {
        if (!to)
            path_.moveTo(points_[0]);
        else if (path_.elementCount() == 0)
            path_.moveTo(s_.current);
    }
    if (bezier) {
        QPainterPath curve(to ? s_.current : points_[0]);
        AddBezier(curve, to ? 0 : 1);
        if (inPath_) {
            AddBezier(path_, to ? 0 : 1);
        } else {
            DrawOpenPath(curve);
        }
    } else if (inPath_) {
        for (qsizetype i = to ? 0 : 1; i < points_.size(); ++i)
            path_.lineTo(points_[i]);
    } else {
        if (to)
            points_.prepend(s_.current);
        Prepare(false);
        if (Afford(points_.boundingRect()))
            painter_.drawPolyline(points_);
    }
    if (to)
        s_.current = points_.back();
    return true;
}

bool Player::PolyPoly(const Record& r, bool small) {
    const DWORD polys = r.U32(24), total = r.U32(28);
    if (!r.HasItems(32, polys, 4))
        return false;
    // The points follow the counts, so two polygons put them at 40.
    const size_t pointsAt = 32 + 4 * size_t(polys);
    if (!ReadPoints(r, pointsAt, total, small))
        return false;
    const bool closed = r.Type() == EMR_POLYPOLYGON || r.Type() == EMR_POLYPOLYGON16;
    QPainterPath shape;
    shape.setFillRule(FillRule());
    uint64_t at = 0;
    for (DWORD p = 0; p < polys; ++p) {
        const DWORD n = r.U32(32 + 4 * size_t(p));
        // at never exceeds total, so the subtraction can't wrap. Counts that add up to more than
        // total fail here, before anything is drawn.
        if (n > total - at)
            return false;
        if (n > 0) {
            // All the polygons go into one shape, so that the fill rule works across them and one
            // can cut a hole in another.
            shape.moveTo(points_[qsizetype(at)]);
            for (DWORD i = 1; i < n; ++i)
                shape.lineTo(points_[qsizetype(at + i)]);
            if (closed)
                shape.closeSubpath();
        }
        at += n;
    }
    if (inPath_)
        path_.addPath(shape);
    else if (closed)
        DrawClosed(shape);
    else
        DrawOpenPath(shape);
    return true;
}

bool Player::PolyDraw(const Record& r, bool small) {
    const DWORD count = r.U32(24);
    if (!ReadPoints(r, 28, count, small))
        return false;
    const size_t typesAt = 28 + size_t(count) * (small ? 4 : 8);
    if (!r.Has(typesAt, count))
        return false;
    const uint8_t* types = r.Data(typesAt);
    // The close flag shares the byte with the kind and is masked off before comparing.
    auto kind = [&](size_t i) { return uint8_t(types[i] & ~PT_CLOSEFIGURE); };
    // Everything is checked before the first point is used, so a bad type can't leave half a
    // figure in path_. Bézier points must come in threes, which the drawing loop relies on.
    for (size_t i = 0; i < count; ++i) {
        if (kind(i) == PT_BEZIERTO) {
            if (count - i < 3 || kind(i + 1) != PT_BEZIERTO || kind(i + 2) != PT_BEZIERTO)
                return false;
            i += 2;
        } else if (kind(i) != PT_LINETO && kind(i) != PT_MOVETO) {
            return false;
        }
    }
    if (count == 0)
        return true;
    QPainterPath figures(s_.current);
    if (inPath_ && path_.elementCount() == 0)
        path_.moveTo(s_.current);
    QPainterPath& path = inPath_ ? path_ : figures;
    for (size_t i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i);
        if (kind(i) == PT_MOVETO) {
            path.moveTo(points_[at]);
            continue;
        }
        if (kind(i) == PT_LINETO) {
            path.lineTo(points_[at]);
        } else {
            path.cubicTo(points_[at], points_[at + 1], points_[at + 2]);
            // Now at the curve's last point, whose flag decides whether the figure closes.
            i += 2;
        }
        if (types[i] & PT_CLOSEFIGURE)
            path.closeSubpath();
    }
    s_.current = points_.back();
    if (!inPath_)
        DrawOpenPath(figures);
    return true;
}

bool Player::AngleArc(const Record& r) {
    const QPointF centre = r.Point(8);
    const DWORD radius = r.U32(16);
    if (radius > DWORD(INT32_MAX))
        return false;
    // Whole turns are dropped from the start, so 450 becomes 90, and the sweep is held to one full
    // turn either way.
    const double start = std::fmod(double(r.F32(20)), 360.0),
                 sweep = std::clamp(double(r.F32(24)), -360.0, 360.0);
    ArcFromCurrent(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius),
                   start, sweep);
    return true;
}

// arcTo first draws a line from the current position to the arc's start. In a bracket, connectPath
// keeps that line joined to the figure being built.
void Player::ArcFromCurrent(const QRectF& box, double start, double sweep) {
    if (inPath_ && path_.elementCount() == 0)
        path_.moveTo(s_.current);
    QPainterPath line(s_.current);
    line.arcTo(box, start, sweep);
    s_.current = line.currentPosition();
    if (inPath_)
        path_.connectPath(line);
    else
        DrawOpenPath(line);
}

// The angle of the ray from the centre to p, measured as if the box were squeezed into a circle
// and with y pointing up, as arcTo expects. In a box 200 by 100, a point 100 right and 50 above
// the centre gives 45 degrees. A flat box gives 0 and avoids a division by zero.
double Player::AngleOf(const QRectF& box, QPointF p) {
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    if (rx == 0 || ry == 0)
        return 0;
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
}

bool Player::Arc(const Record& r) {
    const QRectF box = r.Box(8).normalized();
    const double start = AngleOf(box, r.Point(24)), end = AngleOf(box, r.Point(32));
    // Positive sweeps run counterclockwise. From 90 to 0 the difference is -90, kept when
    // clockwise and turned into 270 otherwise. Equal angles give a full turn, because the loops
    // don't accept zero.
    double sweep = end - start;
    if (s_.arcDirection == AD_CLOCKWISE) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    QPainterPath shape;
    const DWORD type = r.Type();
    if (type == EMR_PIE) {
        // Starting at the centre makes arcTo draw the first straight side; closing draws the
        // second.
        shape.moveTo(box.center());
        shape.arcTo(box, start, sweep);
        shape.closeSubpath();
    } else {
        if (type == EMR_ARCTO) {
            ArcFromCurrent(box, start, sweep);
            return true;
        }
        // Without this move, arcTo would draw a line from the origin to the arc.
        shape.arcMoveTo(box, start);
        shape.arcTo(box, start, sweep);
        if (type == EMR_CHORD)
            shape.closeSubpath();
    }
    if (type == EMR_ARC) {
        if (inPath_)
            path_.addPath(shape);
        else
            DrawOpenPath(shape);
    } else {
        DrawClosed(shape);
    }
    return true;
}

// Fills one device pixel whatever the scale: a point landing at (10.7, 3.2) colours pixel (10, 3).
// The save and restore bring the transform back, so it need not be marked dirty.
bool Player::SetPixel(const Record& r) {
    ApplyTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPointF device = painter_.worldTransform().map(r.Point(8));
    painter_.save();
    painter_.resetTransform();
    painter_.fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1, 1),
                      ColorOf(r.U32(16)));
    painter_.restore();
    return true;
}

bool Player::MoveOrLine(const Record& r) {
    const QPointF p = r.Point(8);
    const bool line = r.Type() == EMR_LINETO;
    if (inPath_) {
        if (!line)
            path_.moveTo(p);
        else {
            if (path_.elementCount() == 0)
                path_.moveTo(s_.current);
            path_.lineTo(p);
        }
    } else if (line) {
        Prepare(false);
        if (Afford(QRectF(s_.current, p).normalized()))
            painter_.drawLine(s_.current, p);
    }
    // Tracked inside a bracket as well, since later records may continue from here.
    s_.current = p;
    return true;
}

// The corner fields at 24 and 28 are read for rounded rectangles alone, as the other two kinds may
// end at 24. They hold full widths and heights, so 20 gives a radius of 10.
bool Player::Shape(const Record& r) {
    const QRectF box = r.Box(8).normalized();
    QPainterPath shape;
    if (r.Type() == EMR_ELLIPSE)
        shape.addEllipse(box);
    else if (r.Type() == EMR_RECTANGLE)
        shape.addRect(box);
    else
        shape.addRoundedRect(box, std::abs(double(r.I32(24))) / 2, std::abs(double(r.I32(28))) / 2);
    DrawClosed(shape);
    return true;
}

// Ending a bracket keeps path_ for the record that will use it, while beginning or aborting one
// throws it away.
bool Player::PathBracket(const Record& r) {
    switch (r.Type()) {
    case EMR_BEGINPATH:
        inPath_ = true;
        path_ = QPainterPath();
        break;
    case EMR_ENDPATH:
        inPath_ = false;
        break;
    case EMR_ABORTPATH:
        inPath_ = false;
        path_ = QPainterPath();
        break;
    default:
        if (inPath_)
            path_.closeSubpath();
        break;
    }
    return true;
}

bool Player::DrawPath(const Record& r) {
    if (inPath_)
        return true;
    const DWORD type = r.Type();
    // Set now, so the fill mode in force when the path is drawn counts, not the one it was built
    // under.
    path_.setFillRule(FillRule());
    Prepare(type != EMR_STROKEPATH);
    // Comes after Prepare, which would otherwise leave a pen to outline the filled path.
    if (type == EMR_FILLPATH)
        painter_.setPen(Qt::NoPen);
    if (Afford(path_.controlPointRect()))
        painter_.drawPath(path_);
    // A path is drawn once; a second draw record without a new bracket finds it empty.
    path_ = QPainterPath();
    return true;
}

} // namespace platform::emf_playback
