#include "platform/metafile/emf_player.h"

#include "platform/metafile/emf_glyph_text.h"
#include "platform/metafile/emf_raster_op.h"
#include "platform/metafile/emf_work_budget.h"
#include "platform/metafile/packed_dib.h"
#include "platform/surface/text_device.h"
#include "platform/text/ascii_case.h"
#include "platform/text/code_page.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {
namespace {

enum : DWORD {
    MM_TEXT = 1,
    MM_LOMETRIC,
    MM_HIMETRIC,
    MM_LOENGLISH,
    MM_HIENGLISH,
    MM_TWIPS,
    MM_ISOTROPIC,
    MM_ANISOTROPIC
};
enum : DWORD { TRANSPARENT = 1, OPAQUE = 2 };
enum : DWORD { ALTERNATE = 1, WINDING = 2 };
enum : DWORD { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum : DWORD { MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4 };
enum : DWORD { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum : DWORD { ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_GLYPH_INDEX = 0x10 };
enum : DWORD { RGN_AND = 1, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };
// Point types of a point-typed figure.
enum : uint8_t { PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6 };
enum : DWORD {
    PS_SOLID = 0,
    PS_DASH,
    PS_DOT,
    PS_DASHDOT,
    PS_DASHDOTDOT,
    PS_NULL,
    PS_INSIDEFRAME,
    PS_USERSTYLE,
    PS_ALTERNATE
};
enum : DWORD {
    PS_ENDCAP_SQUARE = 0x100,
    PS_ENDCAP_FLAT = 0x200,
    PS_JOIN_BEVEL = 0x1000,
    PS_JOIN_MITER = 0x2000,
    PS_GEOMETRIC = 0x10000
};
enum : DWORD { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
constexpr DWORD kStockObject = 0x80000000u;
constexpr DWORD SRCCOPY = 0x00CC0020;
// The truth table of an operation that copies its operand.
constexpr unsigned kCopyTable = 0x0c;
constexpr DWORD DIB_RGB_COLORS = 0;
// Region coordinates and frame sizes are held within this, so that shifting a region by a frame
// size stays inside the integers.
constexpr int32_t kMaxRegionCoordinate = 1 << 28;
// Wider pens are drawn this wide (QPen takes no wider).
constexpr double kMaxPenWidth = 32767;
// Saved states beyond this depth are refused.
constexpr size_t kMaxSavedStates = 1024;
// A world transform is refused when a factor of its linear part is larger than this, when its
// determinant is smaller than the inverse square (it would collapse the picture), or when it
// moves farther than 32-bit coordinates at the largest factor reach.
constexpr double kMaxWorldFactor = 65536;
constexpr double kMaxWorldShift = 2147483648.0 * kMaxWorldFactor;

QColor ColorOf(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// One record, every read checked against its size.
class Record {
public:
    Record(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    DWORD Type() const { return U32(0); }
    size_t Size() const { return size_; }
    bool Has(size_t offset, size_t bytes) const {
        return offset <= size_ && bytes <= size_ - offset;
    }
    // Room for `count` items of `itemSize` bytes from `offset`.
    bool HasItems(size_t offset, uint64_t count, size_t itemSize) const {
        return offset <= size_ && count <= (size_ - offset) / itemSize;
    }
    DWORD U32(size_t offset) const {
        DWORD v;
        std::memcpy(&v, data_ + offset, 4);
        return v;
    }
    int32_t I32(size_t offset) const { return int32_t(U32(offset)); }
    int16_t I16(size_t offset) const {
        int16_t v;
        std::memcpy(&v, data_ + offset, 2);
        return v;
    }
    float F32(size_t offset) const {
        float v;
        std::memcpy(&v, data_ + offset, 4);
        return std::isfinite(v) ? v : 0.0f;
    }
    QPointF Point(size_t offset) const { return QPointF(I32(offset), I32(offset + 4)); }
    QRectF Box(size_t offset) const {
        return QRectF(QPointF(I32(offset), I32(offset + 4)),
                      QPointF(I32(offset + 8), I32(offset + 12)));
    }
    const uint8_t* Data(size_t offset) const { return data_ + offset; }

private:
    const uint8_t* data_;
    size_t size_;
};

// The metafile's own clip on top of the caller's, in device coordinates: whole pixels while every
// clipping rectangle met an axis-aligned mapping, an outline after the first that did not.
// Rectangles left out one after another are gathered and taken out of the pixels together.
struct ClipArea {
    enum Kind { None, Pixels, Outline } kind = None;
    QRegion pixels;
    std::vector<QRect> holes; // still to be taken out of `pixels`
    QPainterPath outline;
};

// The union of many rectangles, merged in halves so that no step grows with all before it.
QRegion UnionOf(std::span<const QRect> rects) {
    if (rects.size() == 1)
        return QRegion(rects[0]);
    const size_t half = rects.size() / 2;
    return UnionOf(rects.first(half)).united(UnionOf(rects.subspan(half)));
}

bool IsAxisAligned(const QTransform& t) {
    return t.type() <= QTransform::TxScale;
}

bool IsUsableWorld(const QTransform& t) {
    const double linear[] = {t.m11(), t.m12(), t.m21(), t.m22()};
    for (double f : linear)
        if (!(std::abs(f) <= kMaxWorldFactor))
            return false;
    return std::abs(t.determinant()) >= 1 / (kMaxWorldFactor * kMaxWorldFactor) &&
           std::abs(t.dx()) <= kMaxWorldShift && std::abs(t.dy()) <= kMaxWorldShift;
}

struct GdiObject {
    enum Kind { None, Pen, Brush, Font } kind = None;
    QPen pen;
    QBrush brush;
    QImage monoPattern; // a two-colour pattern, drawn in the text and background colours
    std::shared_ptr<const TextFace> font;
    bool fontAsNamed = false; // the face found is of the family the font names
};

// The drawing state of the metafile's device context.
struct State {
    DWORD mapMode = MM_TEXT;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    QPen pen{QColor(Qt::black), 0};
    QBrush brush{QColor(Qt::white)};
    QImage monoPattern; // of the brush, when it is a two-colour pattern
    std::shared_ptr<const TextFace> font;
    bool fontAsNamed = false;
    COLORREF textColor = 0, bkColor = RGB(255, 255, 255);
    DWORD bkMode = OPAQUE, textAlign = 0, fillMode = ALTERNATE, arcDirection = AD_COUNTERCLOCKWISE;
    DWORD rop2 = R2_COPYPEN;
    QPointF current;
    ClipArea clip;
};

class Player {
public:
    Player(QPainter& painter, const EnhMetafile& metafile, const QRectF& target)
        : painter_(painter), header_(metafile.Header()), objects_(metafile.Header().nHandles) {
        const ENHMETAHEADER& h = header_;
        // Reference-device pixels a millimetre, for the frame and the metric mapping modes.
        pixelsPerMm_ = QPointF(h.szlMillimeters.cx > 0 && h.szlDevice.cx > 0
                                   ? double(h.szlDevice.cx) / h.szlMillimeters.cx
                                   : 96 / 25.4,
                               h.szlMillimeters.cy > 0 && h.szlDevice.cy > 0
                                   ? double(h.szlDevice.cy) / h.szlMillimeters.cy
                                   : 96 / 25.4);
        QRectF frame(QPointF(h.rclFrame.left * pixelsPerMm_.x() / 100,
                             h.rclFrame.top * pixelsPerMm_.y() / 100),
                     QPointF(h.rclFrame.right * pixelsPerMm_.x() / 100,
                             h.rclFrame.bottom * pixelsPerMm_.y() / 100));
        if (frame.width() <= 0 || frame.height() <= 0)
            frame = QRectF(QPointF(h.rclBounds.left, h.rclBounds.top),
                           QPointF(double(h.rclBounds.right) + 1, double(h.rclBounds.bottom) + 1));
        if (frame.width() > 0 && frame.height() > 0) {
            base_.translate(target.left(), target.top());
            base_.scale(target.width() / frame.width(), target.height() / frame.height());
            base_.translate(-frame.left(), -frame.top());
        } else {
            base_.translate(target.left(), target.top());
        }
        outer_ = painter.worldTransform();
        outerClipped_ = painter.hasClipping();
        if (outerClipped_)
            outerClip_ = outer_.map(painter.clipPath());
    }

    bool Play(std::span<const uint8_t> records) {
        painter_.save();
        painter_.setBackgroundMode(Qt::OpaqueMode);
        size_t offset = 0;
        while (offset + 8 <= records.size()) {
            DWORD size;
            std::memcpy(&size, records.data() + offset + 4, 4);
            if (size < 8 || size > records.size() - offset)
                break;
            Record r(records.data() + offset, size);
            offset += size;
            if (r.Type() == EMR_EOF)
                break;
            if (!budget_.Spend(EmfWorkBudget::kRecord) || !Dispatch(r))
                damaged_ = true;
            if (budget_.Exhausted()) { // the rest is left out
                damaged_ = true;
                break;
            }
        }
        painter_.restore();
        return !damaged_;
    }

private:
    QPainter& painter_;
    const ENHMETAHEADER& header_;
    std::vector<GdiObject> objects_;
    QTransform base_, outer_;
    bool outerClipped_ = false;
    QPainterPath outerClip_; // the caller's clip, in device coordinates
    QPointF pixelsPerMm_;
    State s_;
    std::vector<State> saved_;
    EmfWorkBudget budget_;
    bool transformDirty_ = true;
    bool clipDirty_ = false; // the caller's clip is in place at the start
    bool damaged_ = false;
    bool inPath_ = false;
    QPainterPath path_;
    QPolygonF points_;
    std::vector<int32_t> dx_;
    // Character maps of the faces that glyph numbers were drawn in, by file and family.
    std::map<std::string, std::optional<GlyphCharacters>> glyphMaps_;

    // Logical coordinates to the painter's: world, then window to viewport, then the frame.
    QTransform PageTransform() const {
        double sx = 1, sy = 1;
        switch (s_.mapMode) {
        case MM_LOMETRIC:
            sx = pixelsPerMm_.x() / 10, sy = -pixelsPerMm_.y() / 10;
            break;
        case MM_HIMETRIC:
            sx = pixelsPerMm_.x() / 100, sy = -pixelsPerMm_.y() / 100;
            break;
        case MM_LOENGLISH:
            sx = pixelsPerMm_.x() * 0.254, sy = -pixelsPerMm_.y() * 0.254;
            break;
        case MM_HIENGLISH:
            sx = pixelsPerMm_.x() * 0.0254, sy = -pixelsPerMm_.y() * 0.0254;
            break;
        case MM_TWIPS:
            sx = pixelsPerMm_.x() * 25.4 / 1440, sy = -pixelsPerMm_.y() * 25.4 / 1440;
            break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            if (s_.windowExt.width() != 0 && s_.windowExt.height() != 0) {
                sx = s_.viewportExt.width() / s_.windowExt.width();
                sy = s_.viewportExt.height() / s_.windowExt.height();
            }
            if (s_.mapMode == MM_ISOTROPIC) {
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx), sy = std::copysign(m, sy);
            }
            break;
        default:
            break;
        }
        return QTransform(sx, 0, 0, sy, s_.viewportOrg.x() - s_.windowOrg.x() * sx,
                          s_.viewportOrg.y() - s_.windowOrg.y() * sy);
    }

    QTransform LogicalTransform() const { return s_.world * PageTransform() * base_ * outer_; }

    QRect DeviceRect() const {
        return QRect(0, 0, painter_.device()->width(), painter_.device()->height());
    }

    // The device pixels whose centres lie in `box`, within one pixel around the device.
    QRect PixelRect(const QRectF& box) const {
        const QRect device = DeviceRect().adjusted(-1, -1, 1, 1);
        auto edge = [](double v, int low, int high) {
            return int(
                std::floor(std::clamp(std::isnan(v) ? low : v, double(low), double(high)) + 0.5));
        };
        const int left = edge(box.left(), device.left(), device.right());
        const int right = edge(box.right(), device.left(), device.right());
        const int top = edge(box.top(), device.top(), device.bottom());
        const int bottom = edge(box.bottom(), device.top(), device.bottom());
        return right > left && bottom > top ? QRect(left, top, right - left, bottom - top)
                                            : QRect();
    }

    // Takes the gathered holes out of the clip's pixels.
    void TakeOutHoles() {
        ClipArea& c = s_.clip;
        if (c.holes.empty())
            return;
        if (budget_.Spend(uint64_t(c.holes.size() + c.pixels.rectCount()) * EmfWorkBudget::kItem))
            c.pixels = c.pixels.subtracted(UnionOf(c.holes));
        c.holes.clear();
    }

    // Sets the painter's clip to the caller's and the metafile's.
    void ApplyClip() {
        TakeOutHoles();
        painter_.resetTransform();
        if (outerClipped_)
            painter_.setClipPath(outerClip_);
        else
            painter_.setClipping(false);
        const ClipArea& c = s_.clip;
        const Qt::ClipOperation op = outerClipped_ ? Qt::IntersectClip : Qt::ReplaceClip;
        if (c.kind == ClipArea::Pixels) {
            budget_.Spend(uint64_t(c.pixels.rectCount()) * EmfWorkBudget::kItem);
            painter_.setClipRegion(c.pixels, op);
        } else if (c.kind == ClipArea::Outline) {
            budget_.Spend(uint64_t(c.outline.elementCount()) * EmfWorkBudget::kItem);
            painter_.setClipPath(c.outline, op);
        }
        clipDirty_ = false;
        transformDirty_ = true;
    }

    void ApplyTransform() {
        if (clipDirty_)
            ApplyClip();
        if (transformDirty_) {
            painter_.setWorldTransform(LogicalTransform());
            transformDirty_ = false;
        }
    }

    void Prepare(bool fill) {
        ApplyTransform();
        painter_.setCompositionMode(Rop2Mode());
        painter_.setPen(s_.pen);
        painter_.setBrush(fill ? BrushForDrawing(s_.brush, s_.monoPattern) : QBrush(Qt::NoBrush));
        painter_.setBackground(ColorOf(s_.bkColor));
        painter_.setBackgroundMode(s_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    }

    // A brush as drawn through the painter's present transform: a two-colour pattern takes the
    // text and background colours, and a bitmap pattern keeps to the device's pixels whatever
    // the mapping and the size the picture is drawn at, as brushes do on the device the
    // metafile is played to.
    QBrush BrushForDrawing(const QBrush& brush, const QImage& monoPattern) const {
        QBrush drawn = brush;
        if (!monoPattern.isNull()) {
            QImage pattern = monoPattern;
            pattern.setColorTable({ColorOf(s_.textColor).rgb(), ColorOf(s_.bkColor).rgb()});
            drawn = QBrush(pattern);
        }
        if (drawn.style() == Qt::TexturePattern)
            drawn.setTransform(painter_.worldTransform().inverted());
        return drawn;
    }

    // Counts the device pixels that drawing inside `bounds` (in the painter's present coordinates,
    // the pen's width around it) can reach; false when the budget is spent and nothing is drawn.
    bool Afford(QRectF bounds) {
        const QPen& pen = painter_.pen();
        if (pen.style() != Qt::NoPen && !pen.isCosmetic())
            bounds.adjust(-pen.widthF(), -pen.widthF(), pen.widthF(), pen.widthF());
        const QRectF device =
            painter_.worldTransform().mapRect(bounds).adjusted(-1, -1, 1, 1) & QRectF(DeviceRect());
        return budget_.SpendPixels(device.width() * device.height());
    }

    Qt::FillRule FillRule() const {
        return s_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    }

    // Reads `count` points from `offset`, 32-bit or 16-bit; false when they do not fit.
    bool ReadPoints(const Record& r, size_t offset, uint64_t count, bool small) {
        if (!r.HasItems(offset, count, small ? 4 : 8))
            return false;
        budget_.Spend(count * EmfWorkBudget::kItem);
        points_.resize(qsizetype(count));
        for (size_t i = 0; i < count; ++i)
            points_[qsizetype(i)] = small
                                        ? QPointF(r.I16(offset + 4 * i), r.I16(offset + 4 * i + 2))
                                        : r.Point(offset + 8 * i);
        return true;
    }

    void AddBezier(QPainterPath& path, size_t from) {
        for (qsizetype i = qsizetype(from); i + 2 < points_.size(); i += 3)
            path.cubicTo(points_[i], points_[i + 1], points_[i + 2]);
    }

    void DrawOpenPath(const QPainterPath& path) {
        Prepare(false);
        if (Afford(path.controlPointRect()))
            painter_.drawPath(path);
    }

    void DrawClosed(const QPainterPath& shape) {
        if (inPath_) {
            path_.addPath(shape);
            return;
        }
        Prepare(true);
        if (Afford(shape.controlPointRect()))
            painter_.drawPath(shape);
    }

    bool Poly(const Record& r, bool small) {
        const DWORD count = r.U32(24);
        if (!ReadPoints(r, 28, count, small))
            return false;
        const DWORD type = r.Type();
        const bool to = type == EMR_POLYBEZIERTO || type == EMR_POLYLINETO ||
                        type == EMR_POLYBEZIERTO16 || type == EMR_POLYLINETO16;
        const bool bezier = type == EMR_POLYBEZIER || type == EMR_POLYBEZIERTO ||
                            type == EMR_POLYBEZIER16 || type == EMR_POLYBEZIERTO16;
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

    bool PolyPoly(const Record& r, bool small) {
        const DWORD polys = r.U32(24), total = r.U32(28);
        if (!r.HasItems(32, polys, 4))
            return false;
        const size_t pointsAt = 32 + 4 * size_t(polys);
        if (!ReadPoints(r, pointsAt, total, small))
            return false;
        const bool closed = r.Type() == EMR_POLYPOLYGON || r.Type() == EMR_POLYPOLYGON16;
        QPainterPath shape;
        shape.setFillRule(FillRule());
        uint64_t at = 0;
        for (DWORD p = 0; p < polys; ++p) {
            const DWORD n = r.U32(32 + 4 * size_t(p));
            if (n > total - at)
                return false;
            if (n > 0) {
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

    // Figures of typed points from the current position: bounds, count, the points, then a type
    // byte a point. A point of an unknown type, or a Bézier point without the two that complete
    // its curve, makes the record damaged and nothing is drawn.
    bool PolyDraw(const Record& r, bool small) {
        const DWORD count = r.U32(24);
        if (!ReadPoints(r, 28, count, small))
            return false;
        const size_t typesAt = 28 + size_t(count) * (small ? 4 : 8);
        if (!r.Has(typesAt, count))
            return false;
        const uint8_t* types = r.Data(typesAt);
        auto kind = [&](size_t i) { return uint8_t(types[i] & ~PT_CLOSEFIGURE); };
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

    bool PolyDraw32(const Record& r) { return PolyDraw(r, false); }
    bool PolyDraw16(const Record& r) { return PolyDraw(r, true); }

    // A line from the current position to the start of an arc of a circle, then the arc: centre,
    // radius, start and sweep angles (degrees, counter-clockwise). A sweep beyond a full turn
    // draws the full circle.
    bool AngleArc(const Record& r) {
        const QPointF centre = r.Point(8);
        const DWORD radius = r.U32(16);
        if (radius > DWORD(INT32_MAX))
            return false;
        const double start = std::fmod(double(r.F32(20)), 360.0),
                     sweep = std::clamp(double(r.F32(24)), -360.0, 360.0);
        ArcFromCurrent(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius),
                       start, sweep);
        return true;
    }

    // A line from the current position to the start of an arc in `box`, then the arc, drawn or
    // added to the path; the arc's end becomes the current position.
    void ArcFromCurrent(const QRectF& box, double start, double sweep) {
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

    // The angle (degrees, Qt's counter-clockwise sense) of the radial through `p`.
    static double AngleOf(const QRectF& box, QPointF p) {
        const QPointF c = box.center();
        const double rx = box.width() / 2, ry = box.height() / 2;
        if (rx == 0 || ry == 0)
            return 0;
        return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
    }

    bool Arc(const Record& r) {
        const QRectF box = r.Box(8).normalized();
        const double start = AngleOf(box, r.Point(24)), end = AngleOf(box, r.Point(32));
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
            shape.moveTo(box.center());
            shape.arcTo(box, start, sweep);
            shape.closeSubpath();
        } else {
            if (type == EMR_ARCTO) {
                ArcFromCurrent(box, start, sweep);
                return true;
            }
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

    static QPen PenOf(DWORD style, double width, COLORREF color, bool cosmetic) {
        const DWORD kind = style & 0x0f;
        if (kind == PS_NULL)
            return QPen(Qt::NoPen);
        QPen pen(ColorOf(color));
        pen.setWidthF(cosmetic ? 0 : std::min(width, kMaxPenWidth));
        // Dashed styles apply to thin pens only; a wide one is solid.
        if (cosmetic || width <= 1) {
            switch (kind) {
            case PS_DASH:
                pen.setStyle(Qt::DashLine);
                break;
            case PS_DOT:
            case PS_ALTERNATE:
                pen.setStyle(Qt::DotLine);
                break;
            case PS_DASHDOT:
                pen.setStyle(Qt::DashDotLine);
                break;
            case PS_DASHDOTDOT:
                pen.setStyle(Qt::DashDotDotLine);
                break;
            default:
                break;
            }
        }
        pen.setCapStyle((style & PS_ENDCAP_FLAT)     ? Qt::FlatCap
                        : (style & PS_ENDCAP_SQUARE) ? Qt::SquareCap
                                                     : Qt::RoundCap);
        pen.setJoinStyle((style & PS_JOIN_MITER)   ? Qt::MiterJoin
                         : (style & PS_JOIN_BEVEL) ? Qt::BevelJoin
                                                   : Qt::RoundJoin);
        return pen;
    }

    static QBrush BrushOf(DWORD style, COLORREF color, DWORD hatch) {
        if (style == BS_NULL)
            return QBrush(Qt::NoBrush);
        if (style == BS_HATCHED) {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(ColorOf(color), hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
        }
        return QBrush(ColorOf(color));
    }

    GdiObject* Slot(DWORD index) {
        // Index 0 is the metafile itself.
        return index > 0 && index < objects_.size() ? &objects_[index] : nullptr;
    }

    // The stock brush of that number; false for another kind of stock object.
    static bool StockBrush(DWORD which, QBrush& brush) {
        static const int grays[] = {255, 192, 128, 64, 0};
        if (which <= 4)
            brush = QBrush(QColor(grays[which], grays[which], grays[which]));
        else if (which == 5)
            brush = QBrush(Qt::NoBrush);
        else
            return false;
        return true;
    }

    // The brush of a slot or a stock brush; false when the index names neither.
    bool BrushAt(DWORD index, QBrush& brush, QImage& monoPattern) {
        monoPattern = QImage();
        if (index & kStockObject)
            return StockBrush(index & ~kStockObject, brush);
        const GdiObject* object = Slot(index);
        if (!object || object->kind != GdiObject::Brush)
            return false;
        brush = object->brush;
        monoPattern = object->monoPattern;
        return true;
    }

    void SelectStock(DWORD which) {
        if (StockBrush(which, s_.brush))
            s_.monoPattern = QImage();
        else if (which == 6 || which == 7)
            s_.pen = QPen(which == 6 ? QColor(Qt::white) : QColor(Qt::black), 0);
        else if (which == 8)
            s_.pen = QPen(Qt::NoPen);
        else if (which >= 10 && which <= 17 && which != 15) {
            s_.font = nullptr; // the device's default face
            s_.fontAsNamed = false;
        }
    }

    const std::shared_ptr<const TextFace>& Font() {
        if (!s_.font) {
            static const std::shared_ptr<const TextFace> fallback =
                TextDevice::Screen().CurrentFont();
            return fallback;
        }
        return s_.font;
    }

    bool Text(const Record& r, bool wide) {
        const QPointF reference = r.Point(36);
        const DWORD count = r.U32(44), stringAt = r.U32(48), options = r.U32(52);
        const QRectF box = r.Box(56);
        const DWORD dxAt = r.U32(72);
        if (!r.HasItems(stringAt, count, wide ? 2 : 1))
            return false;
        // Glyph numbers belong to the recording machine's face: they are drawn only in a face of
        // the family the font names.
        const bool glyphs = options & ETO_GLYPH_INDEX;
        if (glyphs && (!wide || !s_.font || !s_.fontAsNamed))
            return true;
        if (!budget_.SpendText(count))
            return true;
        std::u16string text;
        std::basic_string<uint8_t> units; // of each glyph's character
        if (glyphs) {
            std::vector<uint16_t> numbers(count);
            if (count != 0)
                std::memcpy(numbers.data(), r.Data(stringAt), 2 * size_t(count));
            const GlyphCharacters* map = GlyphMap(*s_.font);
            if (!map || !map->Characters(numbers, text, units))
                return true;
        } else if (wide) {
            text.resize(count);
            std::memcpy(text.data(), r.Data(stringAt), 2 * size_t(count));
        } else {
            text = AnsiToWide(
                std::string_view(reinterpret_cast<const char*>(r.Data(stringAt)), count));
        }
        dx_.clear();
        if (dxAt != 0 && r.HasItems(dxAt, count, 4)) {
            dx_.resize(count);
            for (size_t i = 0; i < count; ++i)
                dx_[i] = r.I32(dxAt + 4 * i);
            // A distance a glyph, a character of two UTF-16 units taking it on its first.
            if (glyphs && text.size() != count) {
                std::vector<int32_t> spread;
                for (size_t i = 0; i < count; ++i) {
                    spread.push_back(dx_[i]);
                    spread.insert(spread.end(), size_t(units[i] - 1), 0);
                }
                dx_ = std::move(spread);
            }
        }
        const auto& face = Font();
        if (!face)
            return true;
        ApplyTransform();
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver); // text takes no ROP2
        const QTransform logical = LogicalTransform();
        if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !box.isEmpty()) {
            if ((options & ETO_OPAQUE) && Afford(box.normalized()))
                painter_.fillRect(box.normalized(), ColorOf(s_.bkColor));
        }
        double width = 0;
        if (!dx_.empty())
            for (int32_t d : dx_)
                width += d;
        else
            width = face->Extent(text).cx;
        const TEXTMETRIC& m = face->Metrics();
        const QPointF at = (s_.textAlign & TA_UPDATECP) ? s_.current : reference;
        // Glyphs stay upright whichever way the mapping turns the y axis.
        const double flip = logical.determinant() < 0 ? -1 : 1;
        const DWORD horizontal = s_.textAlign & TA_CENTER, vertical = s_.textAlign & TA_BASELINE;
        const double left = horizontal == TA_CENTER  ? -width / 2
                            : horizontal == TA_RIGHT ? -width
                                                     : 0;
        const double down = vertical == TA_BASELINE ? 0
                            : vertical == TA_BOTTOM ? -m.tmDescent
                                                    : m.tmAscent;
        QTransform turn;
        turn.rotate(-face->EscapementDegrees());
        const QPointF origin = turn.map(QPointF(left, down));
        painter_.save();
        painter_.setWorldTransform(QTransform(1, 0, 0, flip, at.x(), at.y()) * logical);
        if ((options & ETO_CLIPPED) && !box.isEmpty()) {
            painter_.setWorldTransform(logical);
            painter_.setClipRect(box.normalized(), Qt::IntersectClip);
            painter_.setWorldTransform(QTransform(1, 0, 0, flip, at.x(), at.y()) * logical);
        }
        if (s_.bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
            QPolygonF cell(QRectF(left, -m.tmAscent + down, width, m.tmHeight));
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(ColorOf(s_.bkColor));
            const QPolygonF turned = turn.map(cell);
            if (Afford(turned.boundingRect()))
                painter_.drawPolygon(turned);
        }
        const QPainterPath outline = face->Outline(origin, text, dx_);
        if (Afford(outline.controlPointRect()))
            painter_.fillPath(outline, ColorOf(s_.textColor));
        painter_.restore();
        if (s_.textAlign & TA_UPDATECP)
            s_.current = at + turn.map(QPointF(width, 0));
        return true;
    }

    enum class Bitmap { Read, LeftOut, Damaged };

    // Reads the bitmap that the record places by the four fields from `fieldsAt` (offset and size
    // of its BITMAPINFO, then of its rows), in colours of `usage`. `rows`, when not 0, is the
    // number of rows the record holds, from the first of a taller bitmap. Left out: colours
    // that are palette indices, a form the decoder does not read, a spent budget.
    Bitmap ReadBitmap(const Record& r, size_t fieldsAt, DWORD usage, QImage& image,
                      DibLayout& layout, uint32_t rows = 0) {
        const DWORD infoAt = r.U32(fieldsAt), infoSize = r.U32(fieldsAt + 4),
                    bitsAt = r.U32(fieldsAt + 8), bitsSize = r.U32(fieldsAt + 12);
        if (!r.Has(infoAt, infoSize) || !r.Has(bitsAt, bitsSize))
            return Bitmap::Damaged;
        if (usage != DIB_RGB_COLORS)
            return Bitmap::LeftOut;
        std::span<const uint8_t> info(r.Data(infoAt), infoSize);
        const DibResult result = ReadDibLayout(info, layout);
        if (result == DibResult::UnsupportedForm)
            return Bitmap::LeftOut;
        if (result != DibResult::Ok)
            return Bitmap::Damaged;
        std::vector<uint8_t> band;
        if (rows != 0 && rows < uint32_t(layout.Height)) { // the header, given the band's height
            band.assign(info.begin(), info.end());
            const int32_t height = layout.TopDown ? -int32_t(rows) : int32_t(rows);
            std::memcpy(band.data() + offsetof(BITMAPINFOHEADER, biHeight), &height, 4);
            info = band;
            if (ReadDibLayout(info, layout) != DibResult::Ok)
                return Bitmap::Damaged;
        }
        // Decoding and converting cost about a unit a pixel of the bitmap.
        if (!budget_.Spend(uint64_t(layout.Width) * uint64_t(layout.Height)))
            return Bitmap::LeftOut;
        if (DecodeDib(info, std::span<const uint8_t>(r.Data(bitsAt), bitsSize), image) !=
            DibResult::Ok)
            return Bitmap::Damaged;
        return Bitmap::Read;
    }

    // A bit-block transfer onto `dest` (in the painter's present coordinates) through the
    // operation `rop`: of the part `from` of `source` (null when the record holds no bitmap), of
    // the brush, or of neither. A negative extent of either rectangle mirrors the bitmap. False
    // when the operation reads a bitmap the record lacks; an operation that reads bitmap and
    // brush together is left out.
    bool Transfer(QRectF dest, const QImage& source, QRectF from, DWORD rop) {
        const TransferOperation op = ReduceTransfer(rop);
        if (!op.binary)
            return true;
        if (op.operand == TransferOperation::Source && source.isNull())
            return false;
        const bool mirrorX = (dest.width() < 0) != (from.width() < 0),
                   mirrorY = (dest.height() < 0) != (from.height() < 0);
        dest = dest.normalized();
        from = from.normalized();
        if (dest.isEmpty())
            return true;
        painter_.setCompositionMode(CompositionForTable(op.table));
        painter_.setPen(Qt::NoPen);
        if (op.operand == TransferOperation::Source) {
            // Only the part of the source inside the bitmap is drawn, onto its share of `dest`.
            const QRectF part = from & QRectF(source.rect());
            if (!part.isEmpty() && Afford(dest)) {
                const double sx = dest.width() / from.width(), sy = dest.height() / from.height();
                const double left =
                    mirrorX ? from.right() - part.right() : part.left() - from.left();
                const double top =
                    mirrorY ? from.bottom() - part.bottom() : part.top() - from.top();
                const QRectF onto(dest.left() + left * sx, dest.top() + top * sy, part.width() * sx,
                                  part.height() * sy);
                // Copied only as far as the part, the mirroring and the operation need.
                QImage image =
                    part == QRectF(source.rect()) ? source : source.copy(part.toAlignedRect());
                if (mirrorX || mirrorY)
                    image = image.mirrored(mirrorX, mirrorY);
                // A copy keeps the bitmap's alpha; the other operations work on opaque colours.
                if (op.table != kCopyTable)
                    image = image.convertToFormat(QImage::Format_RGB32);
                painter_.drawImage(onto, image);
            }
        } else {
            const QBrush brush = op.operand == TransferOperation::Pattern
                                     ? BrushForDrawing(s_.brush, s_.monoPattern)
                                     : QBrush(Qt::black);
            if (brush.style() != Qt::NoBrush && Afford(dest))
                painter_.fillRect(dest, brush);
        }
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }

    // The bitmap of a stretched or plain bit-block transfer: destination, operation, source
    // point and transform, then the bitmap's colours and place, then (stretched) the source
    // extents. Without a bitmap the operation draws the brush or reads the destination only.
    bool BitBlt(const Record& r) {
        const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
        const DWORD rop = r.U32(40);
        const bool stretch = r.Type() == EMR_STRETCHBLT;
        QRectF from(r.I32(44), r.I32(48), stretch ? r.I32(100) : dest.width(),
                    stretch ? r.I32(104) : dest.height());
        QImage image;
        if (r.U32(88) != 0) {
            // The source's own transform takes its logical coordinates to the bitmap's pixels.
            const QTransform source(r.F32(52), r.F32(56), r.F32(60), r.F32(64), r.F32(68),
                                    r.F32(72));
            if (!IsUsableWorld(source))
                return false;
            from = QRectF(source.map(from.topLeft()), source.map(from.bottomRight()));
            DibLayout layout;
            const Bitmap read = ReadBitmap(r, 84, r.U32(80), image, layout);
            if (read != Bitmap::Read)
                return read == Bitmap::LeftOut;
        }
        ApplyTransform();
        return Transfer(dest, image, from, rop);
    }

    bool StretchDib(const Record& r) {
        const double xDest = r.I32(24), yDest = r.I32(28);
        const double xSrc = r.I32(32), ySrc = r.I32(36), cxSrc = r.I32(40), cySrc = r.I32(44);
        const DWORD rop = r.U32(68);
        const double cxDest = r.I32(72), cyDest = r.I32(76);
        QImage image;
        DibLayout layout;
        if (r.U32(52) != 0) {
            const Bitmap read = ReadBitmap(r, 48, r.U32(64), image, layout);
            if (read != Bitmap::Read)
                return read == Bitmap::LeftOut;
        } else if (!r.Has(r.U32(56), r.U32(60))) {
            return false;
        }
        // The source rectangle of a bottom-up bitmap counts from its lowest row.
        const double top = layout.TopDown ? ySrc : layout.Height - ySrc - cySrc;
        ApplyTransform();
        return Transfer(QRectF(xDest, yDest, cxDest, cyDest), image,
                        QRectF(xSrc, top, cxSrc, cySrc), rop);
    }

    // Rows of a bitmap copied unscaled, one reference-device pixel a bitmap pixel: destination,
    // source rectangle, the bitmap's place and colours, then the first row the record holds and
    // their number.
    bool SetDibits(const Record& r) {
        const QPointF at = r.Point(24);
        const double xSrc = r.I32(32), ySrc = r.I32(36), cx = r.I32(40), cy = r.I32(44);
        const DWORD infoAt = r.U32(48), infoSize = r.U32(52), first = r.U32(68), scans = r.U32(72);
        if (infoSize < kDibHeaderSize || !r.Has(infoAt, infoSize))
            return false;
        const int64_t height = std::abs(int64_t(r.I32(infoAt + 8)));
        if (scans == 0 || first >= height)
            return true;
        const uint32_t rows = uint32_t(std::min<int64_t>(scans, height - first));
        QImage image;
        DibLayout layout;
        const Bitmap read = ReadBitmap(r, 48, r.U32(64), image, layout, rows);
        if (read != Bitmap::Read)
            return read == Bitmap::LeftOut;
        // Rows count from the bottom of a bottom-up bitmap, from the top of a top-down one.
        const double top = layout.TopDown ? ySrc - first : double(first) + rows - ySrc - cy;
        ApplyTransform();
        const QPointF corner = (s_.world * PageTransform()).map(at);
        painter_.setWorldTransform(base_ * outer_);
        transformDirty_ = true;
        return Transfer(QRectF(corner, QSizeF(cx, cy)), image, QRectF(xSrc, top, cx, cy), SRCCOPY);
    }

    // A brush of a bitmap pattern (of a two-colour one, for a monochrome brush): slot, colours,
    // then the bitmap's place.
    bool PatternBrush(const Record& r) {
        GdiObject* object = Slot(r.U32(8));
        if (!object)
            return true;
        const bool mono = r.Type() == EMR_CREATEMONOBRUSH;
        QImage image;
        DibLayout layout;
        // A monochrome brush takes its colours from the text and background colours.
        const Bitmap read = ReadBitmap(r, 16, mono ? DIB_RGB_COLORS : r.U32(12), image, layout);
        if (read == Bitmap::Damaged)
            return false;
        *object = GdiObject();
        if (read == Bitmap::LeftOut || (mono && layout.BitCount != 1))
            return true;
        object->kind = GdiObject::Brush;
        object->brush = QBrush(image);
        if (mono)
            object->monoPattern = image;
        return true;
    }

    void SetTransformDirty() { transformDirty_ = true; }

    // Back to the caller's clip.
    void ResetClip() {
        s_.clip = ClipArea();
        clipDirty_ = true;
    }

    // Combines the clip with the device pixels of `area` by `mode` (RGN_AND, RGN_OR, RGN_XOR or
    // RGN_DIFF). Where the metafile has no clip of its own, the area becomes the clip (RGN_DIFF:
    // the device without it).
    void ClipPixels(const QRegion& area, DWORD mode) {
        ClipArea& c = s_.clip;
        if (mode == RGN_DIFF && area.rectCount() == 1 && c.kind == ClipArea::Pixels) {
            c.holes.push_back(area.boundingRect());
            clipDirty_ = true;
            return;
        }
        TakeOutHoles();
        const QRegion base = c.kind == ClipArea::Pixels            ? c.pixels
                             : mode == RGN_AND || mode == RGN_DIFF ? QRegion(DeviceRect())
                                                                   : QRegion();
        if (!budget_.Spend(uint64_t(base.rectCount() + area.rectCount()) * EmfWorkBudget::kItem))
            return;
        c.pixels = mode == RGN_AND    ? base.intersected(area)
                   : mode == RGN_DIFF ? base.subtracted(area)
                   : mode == RGN_OR   ? base.united(area)
                                      : base.xored(area);
        c.kind = ClipArea::Pixels;
        clipDirty_ = true;
    }

    // The same for an outline in device coordinates; the clip is an outline from then on.
    void ClipOutline(const QPainterPath& area, DWORD mode) {
        TakeOutHoles();
        ClipArea& c = s_.clip;
        QPainterPath base;
        if (c.kind == ClipArea::Outline) {
            base = c.outline;
        } else if (c.kind == ClipArea::Pixels) {
            base.addRegion(c.pixels);
        } else if (mode != RGN_DIFF) { // nothing to combine with: the area is the clip
            c.outline = area;
            c.kind = ClipArea::Outline;
            clipDirty_ = true;
            return;
        } else {
            base.addRect(DeviceRect());
        }
        if (!budget_.Spend(uint64_t(base.elementCount() + area.elementCount()) *
                           EmfWorkBudget::kItem))
            return;
        c.outline = mode == RGN_AND    ? base.intersected(area)
                    : mode == RGN_DIFF ? base.subtracted(area)
                    : mode == RGN_OR   ? base.united(area)
                                       : base.subtracted(area).united(area.subtracted(base));
        c.kind = ClipArea::Outline;
        clipDirty_ = true;
    }

    // Clips by a rectangle given in the coordinates of `transform`.
    void ClipRect(const QRectF& rect, const QTransform& transform, bool exclude) {
        const DWORD mode = exclude ? RGN_DIFF : RGN_AND;
        if (s_.clip.kind != ClipArea::Outline && IsAxisAligned(transform)) {
            ClipPixels(QRegion(PixelRect(transform.mapRect(rect))), mode);
            return;
        }
        QPainterPath shape;
        shape.addRect(rect);
        ClipOutline(transform.map(shape), mode);
    }

    // RGN_COPY starts from the caller's clip and narrows it (`mode` becomes RGN_AND); false for
    // an unknown mode, which is not followed.
    bool StartClip(DWORD& mode) {
        if (mode == RGN_COPY) {
            ResetClip();
            mode = RGN_AND;
        }
        return mode >= RGN_AND && mode <= RGN_DIFF;
    }

    // Where the rectangles of a region block lie: a RGNDATAHEADER (32 bytes), then the
    // rectangles, each right and bottom edge outside.
    struct RegionData {
        size_t rectsAt = 0;
        DWORD count = 0;
        QRectF Rect(const Record& r, size_t i) const {
            return r.Box(rectsAt + 16 * i).normalized();
        }
    };

    // Finds the region block of `size` bytes at `at`; false when it or its rectangles do not fit.
    static bool FindRegion(const Record& r, size_t at, DWORD size, RegionData& region) {
        if (!r.Has(at, size) || size < 32 || r.U32(at) < 32)
            return false;
        const DWORD count = r.U32(at + 8);
        if (!Record(r.Data(at), size).HasItems(32, count, 16))
            return false;
        region = RegionData{at + 32, count};
        return true;
    }

    bool SelectClipRegion(const Record& r) {
        const DWORD size = r.U32(8);
        DWORD mode = r.U32(12);
        if (!r.Has(16, size))
            return false;
        if (size == 0) { // no region: only a copy means anything, and it removes the clip
            if (mode == RGN_COPY)
                ResetClip();
            return true;
        }
        // The rectangles are in reference-device pixels.
        RegionData region;
        if (!FindRegion(r, 16, size, region))
            return false;
        if (!StartClip(mode))
            return true;
        const QTransform device = base_ * outer_;
        if (s_.clip.kind != ClipArea::Outline && IsAxisAligned(device)) {
            QRegion area;
            for (size_t i = 0; i < region.count && budget_.Spend(uint64_t(area.rectCount()) + 1);
                 ++i)
                area += PixelRect(device.mapRect(region.Rect(r, i)));
            ClipPixels(area, mode);
        } else {
            QPainterPath area;
            for (size_t i = 0; i < region.count; ++i)
                area.addRect(region.Rect(r, i));
            ClipOutline(device.map(area), mode);
        }
        return true;
    }

    // The clip moved by a logical offset.
    bool OffsetClip(const Record& r) {
        const QTransform t = LogicalTransform();
        const QPointF shift = t.map(r.Point(8)) - t.map(QPointF(0, 0));
        TakeOutHoles();
        ClipArea& c = s_.clip;
        if (c.kind == ClipArea::Pixels) {
            // Pixels moved beyond this from the origin are refused, which keeps their
            // coordinates in the integers.
            const QRect box = c.pixels.boundingRect();
            auto within = [](double edge) { return std::abs(edge) <= kMaxRegionCoordinate; };
            if (!within(box.left() + shift.x()) || !within(box.right() + shift.x()) ||
                !within(box.top() + shift.y()) || !within(box.bottom() + shift.y()))
                return false;
            c.pixels.translate(int(std::lround(shift.x())), int(std::lround(shift.y())));
        } else if (c.kind == ClipArea::Outline) {
            c.outline.translate(shift);
        }
        clipDirty_ = true;
        return true;
    }

    // A region's rectangles, in logical units, as one area; false when the budget is spent.
    bool RegionArea(const Record& r, const RegionData& region, QPainterPath& area) {
        if (!budget_.Spend(uint64_t(region.count) * EmfWorkBudget::kItem))
            return false;
        area = QPainterPath();
        area.setFillRule(Qt::WindingFill);
        for (size_t i = 0; i < region.count; ++i)
            area.addRect(region.Rect(r, i));
        return true;
    }

    // Fills `area` (logical units) with a brush through the composition `mode`.
    void FillArea(const QPainterPath& area, const QBrush& brush, const QImage& monoPattern,
                  QPainter::CompositionMode mode) {
        ApplyTransform();
        painter_.setCompositionMode(mode);
        painter_.setPen(Qt::NoPen);
        const QBrush drawn = BrushForDrawing(brush, monoPattern);
        if (drawn.style() != Qt::NoBrush && Afford(area.controlPointRect()))
            painter_.fillPath(area, drawn);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    QPainter::CompositionMode Rop2Mode() const { return CompositionForTable(TableOfRop2(s_.rop2)); }

    // A region filled with a brush of the table or painted with the selected one: bounds, the
    // region's size, (filled) the brush, then the region.
    bool FillRegion(const Record& r) {
        const bool fill = r.Type() == EMR_FILLRGN;
        RegionData region;
        QPainterPath area;
        if (!FindRegion(r, fill ? 32 : 28, r.U32(24), region))
            return false;
        QBrush brush = s_.brush;
        QImage monoPattern = s_.monoPattern;
        if (fill && !BrushAt(r.U32(28), brush, monoPattern))
            return true;
        if (!RegionArea(r, region, area))
            return true;
        FillArea(area, brush, monoPattern, Rop2Mode());
        return true;
    }

    // A region's colours inverted: bounds, the region's size, then the region.
    bool InvertRegion(const Record& r) {
        RegionData region;
        QPainterPath area;
        if (!FindRegion(r, 28, r.U32(24), region))
            return false;
        if (RegionArea(r, region, area))
            FillArea(area, QBrush(Qt::black), QImage(), QPainter::RasterOp_NotDestination);
        return true;
    }

    // The border of a region drawn with a brush of the table: bounds, the region's size, the
    // brush, the border's width and height (logical units), then the region. The border is the
    // part of the region that a box of twice those sizes around a pixel does not hold whole.
    bool FrameRegion(const Record& r) {
        RegionData region;
        if (!FindRegion(r, 40, r.U32(24), region))
            return false;
        const int32_t width = r.I32(32), height = r.I32(36);
        QBrush brush;
        QImage monoPattern;
        if (width <= 0 || height <= 0 || !BrushAt(r.U32(28), brush, monoPattern))
            return true;
        if (!budget_.Spend(uint64_t(region.count) * EmfWorkBudget::kItem))
            return true;
        auto held = [](double v) {
            return int(std::clamp(v, -double(kMaxRegionCoordinate), double(kMaxRegionCoordinate)));
        };
        std::vector<QRect> rects;
        for (size_t i = 0; i < region.count; ++i) {
            const QRectF box = region.Rect(r, i);
            const QRect rect(QPoint(held(box.left()), held(box.top())),
                             QPoint(held(box.right()) - 1, held(box.bottom()) - 1));
            if (!rect.isEmpty())
                rects.push_back(rect);
        }
        if (rects.empty())
            return true;
        const QRegion whole = UnionOf(rects);
        const int dx = std::min(width, kMaxRegionCoordinate),
                  dy = std::min(height, kMaxRegionCoordinate);
        QRegion inner = whole;
        for (int sy = -1; sy <= 1; ++sy)
            for (int sx = -1; sx <= 1; ++sx)
                if ((sx || sy) &&
                    budget_.Spend(uint64_t(2 * inner.rectCount() + 1) * EmfWorkBudget::kItem))
                    inner &= whole.translated(sx * dx, sy * dy);
        QPainterPath area;
        area.addRegion(whole.subtracted(inner));
        FillArea(area, brush, monoPattern, Rop2Mode());
        return true;
    }

    // Handlers by record family, each reading only the fields that its entry's size in the
    // table below covers (and checking what lies beyond).

    bool Header(const Record&) { return true; }

    bool Poly32(const Record& r) { return Poly(r, false); }
    bool Poly16(const Record& r) { return Poly(r, true); }
    bool PolyPoly32(const Record& r) { return PolyPoly(r, false); }
    bool PolyPoly16(const Record& r) { return PolyPoly(r, true); }

    // Window and viewport extents and origins: one point.
    bool Mapping(const Record& r) {
        const QPointF v = r.Point(8);
        switch (r.Type()) {
        case EMR_SETWINDOWEXTEX:
            s_.windowExt = QSizeF(v.x(), v.y());
            break;
        case EMR_SETVIEWPORTEXTEX:
            s_.viewportExt = QSizeF(v.x(), v.y());
            break;
        case EMR_SETWINDOWORGEX:
            s_.windowOrg = v;
            break;
        default:
            s_.viewportOrg = v;
            break;
        }
        SetTransformDirty();
        return true;
    }

    // The window or viewport extents scaled: numerator and denominator for x, then for y. The
    // fixed mapping modes keep their extents; an extent that comes to 0 or leaves the integers is
    // refused.
    bool ScaleExtent(const Record& r) {
        const int64_t xNum = r.I32(8), xDenom = r.I32(12), yNum = r.I32(16), yDenom = r.I32(20);
        if (xDenom == 0 || yDenom == 0)
            return false;
        if (s_.mapMode != MM_ISOTROPIC && s_.mapMode != MM_ANISOTROPIC)
            return true;
        QSizeF& extent = r.Type() == EMR_SCALEVIEWPORTEXTEX ? s_.viewportExt : s_.windowExt;
        const int64_t cx = int64_t(extent.width()) * xNum / xDenom,
                      cy = int64_t(extent.height()) * yNum / yDenom;
        if (cx == 0 || cy == 0 || std::abs(cx) > INT32_MAX || std::abs(cy) > INT32_MAX)
            return false;
        extent = QSizeF(double(cx), double(cy));
        SetTransformDirty();
        return true;
    }

    // Modes and colours of the device context: one value.
    bool Setting(const Record& r) {
        const DWORD v = r.U32(8);
        switch (r.Type()) {
        case EMR_SETMAPMODE:
            if (v >= MM_TEXT && v <= MM_ANISOTROPIC) {
                s_.mapMode = v;
                SetTransformDirty();
            }
            break;
        case EMR_SETBKMODE:
            s_.bkMode = v;
            break;
        case EMR_SETPOLYFILLMODE:
            s_.fillMode = v;
            break;
        case EMR_SETTEXTALIGN:
            s_.textAlign = v;
            break;
        case EMR_SETTEXTCOLOR:
            s_.textColor = v;
            break;
        case EMR_SETBKCOLOR:
            s_.bkColor = v;
            break;
        case EMR_SETROP2:
            if (v >= 1 && v <= 16)
                s_.rop2 = v;
            break;
        default:
            s_.arcDirection = v;
            break;
        }
        return true;
    }

    bool SetPixel(const Record& r) {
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

    // A move or a line to a point.
    bool MoveOrLine(const Record& r) {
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
        s_.current = p;
        return true;
    }

    bool ClipRectangle(const Record& r) {
        ClipRect(r.Box(8).normalized(), LogicalTransform(), r.Type() == EMR_EXCLUDECLIPRECT);
        return true;
    }

    bool SelectClipPath(const Record& r) {
        if (!inPath_) {
            path_.setFillRule(FillRule());
            if (DWORD mode = r.U32(8); StartClip(mode))
                ClipOutline(LogicalTransform().map(path_), mode);
            path_ = QPainterPath();
        }
        return true;
    }

    bool SaveState(const Record&) {
        if (saved_.size() >= kMaxSavedStates)
            return false;
        TakeOutHoles();
        saved_.push_back(s_);
        return true;
    }

    bool RestoreState(const Record& r) {
        const int32_t which = r.I32(8);
        // Negative: that many states back; positive: the state of that number.
        const int64_t depth = which < 0 ? int64_t(saved_.size()) + which : int64_t(which) - 1;
        if (depth < 0 || depth >= int64_t(saved_.size()))
            return true;
        s_ = saved_[size_t(depth)];
        saved_.resize(size_t(depth));
        clipDirty_ = true;
        SetTransformDirty();
        return true;
    }

    // The world transform set or modified: six factors, then the mode of a modification.
    bool WorldTransform(const Record& r) {
        const QTransform x(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
        const DWORD mode = r.Type() == EMR_SETWORLDTRANSFORM ? MWT_SET : r.U32(32);
        QTransform world = s_.world;
        if (mode == MWT_IDENTITY)
            world.reset();
        else if (mode == MWT_LEFTMULTIPLY)
            world = x * world;
        else if (mode == MWT_RIGHTMULTIPLY)
            world = world * x;
        else if (mode == MWT_SET)
            world = x;
        if (!IsUsableWorld(world))
            return false;
        s_.world = world;
        SetTransformDirty();
        return true;
    }

    // An object of the table (or a stock object) selected, or a slot of the table emptied.
    bool SelectOrDelete(const Record& r) {
        const DWORD index = r.U32(8);
        const bool select = r.Type() == EMR_SELECTOBJECT;
        if (select && (index & kStockObject)) {
            SelectStock(index & ~kStockObject);
            return true;
        }
        GdiObject* object = Slot(index);
        if (!object)
            return true;
        if (!select)
            *object = GdiObject();
        else if (object->kind == GdiObject::Pen)
            s_.pen = object->pen;
        else if (object->kind == GdiObject::Brush) {
            s_.brush = object->brush;
            s_.monoPattern = object->monoPattern;
        } else if (object->kind == GdiObject::Font) {
            s_.font = object->font;
            s_.fontAsNamed = object->fontAsNamed;
        }
        return true;
    }

    bool CreatePen(const Record& r) {
        if (GdiObject* object = Slot(r.U32(8))) {
            const int32_t width = r.I32(16);
            object->kind = GdiObject::Pen;
            object->pen = PenOf(r.U32(12), std::abs(double(width)), r.U32(24), width == 0);
        }
        return true;
    }

    bool ExtCreatePen(const Record& r) {
        if (GdiObject* object = Slot(r.U32(8))) {
            const DWORD style = r.U32(28);
            const double width = r.U32(32);
            object->kind = GdiObject::Pen;
            object->pen = r.U32(36) == BS_NULL
                              ? QPen(Qt::NoPen)
                              : PenOf(style, width, r.U32(40), !(style & PS_GEOMETRIC));
        }
        return true;
    }

    bool CreateBrush(const Record& r) {
        if (GdiObject* object = Slot(r.U32(8))) {
            object->kind = GdiObject::Brush;
            object->brush = BrushOf(r.U32(12), r.U32(16), r.U32(20));
        }
        return true;
    }

    bool CreateFont(const Record& r) {
        if (GdiObject* object = Slot(r.U32(8)); object && budget_.Spend(EmfWorkBudget::kFace)) {
            LOGFONTW font;
            std::memcpy(&font, r.Data(12), sizeof font);
            object->kind = GdiObject::Font;
            object->font = TextFace::Create(font);
            const std::u16string_view field(font.lfFaceName, LF_FACESIZE);
            const std::u16string_view name = field.substr(0, field.find(u'\0'));
            object->fontAsNamed =
                object->font &&
                AsciiEqualNoCase(
                    object->font->Family(),
                    QString::fromUtf16(name.data(), qsizetype(name.size())).toStdString());
        }
        return true;
    }

    // An ellipse, a rectangle or a rectangle with rounded corners in a box.
    bool Shape(const Record& r) {
        const QRectF box = r.Box(8).normalized();
        QPainterPath shape;
        if (r.Type() == EMR_ELLIPSE)
            shape.addEllipse(box);
        else if (r.Type() == EMR_RECTANGLE)
            shape.addRect(box);
        else
            shape.addRoundedRect(box, std::abs(double(r.I32(24))) / 2,
                                 std::abs(double(r.I32(28))) / 2);
        DrawClosed(shape);
        return true;
    }

    // The begin, end, abort and close-figure records of a path.
    bool PathBracket(const Record& r) {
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

    // The path filled, stroked or both.
    bool DrawPath(const Record& r) {
        if (inPath_)
            return true;
        const DWORD type = r.Type();
        path_.setFillRule(FillRule());
        Prepare(type != EMR_STROKEPATH);
        if (type == EMR_FILLPATH)
            painter_.setPen(Qt::NoPen);
        if (Afford(path_.controlPointRect()))
            painter_.drawPath(path_);
        path_ = QPainterPath();
        return true;
    }

    // The character map of a face's file, read once a picture.
    const GlyphCharacters* GlyphMap(const TextFace& face) {
        auto [it, added] = glyphMaps_.try_emplace(face.File() + '\n' + face.Family());
        if (added && budget_.Spend(EmfWorkBudget::kFace)) {
            GlyphCharacters map;
            if (map.Load(face.File(), face.Family()))
                it->second = std::move(map);
        }
        return it->second ? &*it->second : nullptr;
    }

    bool TextA(const Record& r) { return Text(r, false); }
    bool TextW(const Record& r) { return Text(r, true); }

    // How a record type is played: its handler and the bytes (type and size included) it holds
    // at least; a shorter record is damage and is left out.
    struct Handler {
        bool (Player::*play)(const Record&) = nullptr;
        uint32_t minSize = 0;
    };

    static constexpr DWORD kLastHandled = EMR_EXTCREATEPEN;

    static constexpr std::array<Handler, kLastHandled + 1> Handlers() {
        std::array<Handler, kLastHandled + 1> table{};
        auto set = [&](std::initializer_list<DWORD> types, bool (Player::*play)(const Record&),
                       uint32_t minSize) {
            for (DWORD type : types)
                table[type] = Handler{play, minSize};
        };
        set({EMR_HEADER}, &Player::Header, 8);
        // Bounds, then a point count and the points.
        set({EMR_POLYBEZIER, EMR_POLYGON, EMR_POLYLINE, EMR_POLYBEZIERTO, EMR_POLYLINETO},
            &Player::Poly32, 28);
        set({EMR_POLYBEZIER16, EMR_POLYGON16, EMR_POLYLINE16, EMR_POLYBEZIERTO16, EMR_POLYLINETO16},
            &Player::Poly16, 28);
        // Bounds, polygon and point counts, then the counts a polygon and the points.
        set({EMR_POLYPOLYLINE, EMR_POLYPOLYGON}, &Player::PolyPoly32, 32);
        set({EMR_POLYPOLYLINE16, EMR_POLYPOLYGON16}, &Player::PolyPoly16, 32);
        set({EMR_SETWINDOWEXTEX, EMR_SETVIEWPORTEXTEX, EMR_SETWINDOWORGEX, EMR_SETVIEWPORTORGEX},
            &Player::Mapping, 16);
        set({EMR_SETMAPMODE, EMR_SETBKMODE, EMR_SETPOLYFILLMODE, EMR_SETTEXTALIGN, EMR_SETTEXTCOLOR,
             EMR_SETBKCOLOR, EMR_SETARCDIRECTION},
            &Player::Setting, 12);
        set({EMR_SETROP2}, &Player::Setting, 12);
        set({EMR_SCALEVIEWPORTEXTEX, EMR_SCALEWINDOWEXTEX}, &Player::ScaleExtent, 24);
        // Bounds, a point count, the points, then their types.
        set({EMR_POLYDRAW}, &Player::PolyDraw32, 28);
        set({EMR_POLYDRAW16}, &Player::PolyDraw16, 28);
        // Centre, radius, start and sweep angles.
        set({EMR_ANGLEARC}, &Player::AngleArc, 28);
        set({EMR_SETPIXELV}, &Player::SetPixel, 20);
        set({EMR_MOVETOEX, EMR_LINETO}, &Player::MoveOrLine, 16);
        set({EMR_INTERSECTCLIPRECT, EMR_EXCLUDECLIPRECT}, &Player::ClipRectangle, 24);
        // Region size and mode, then the region.
        set({EMR_EXTSELECTCLIPRGN}, &Player::SelectClipRegion, 16);
        set({EMR_SELECTCLIPPATH}, &Player::SelectClipPath, 12);
        set({EMR_OFFSETCLIPRGN}, &Player::OffsetClip, 16);
        // Bounds, region size, then (filled or framed) the brush, (framed) the border's size.
        set({EMR_FILLRGN}, &Player::FillRegion, 32);
        set({EMR_PAINTRGN}, &Player::FillRegion, 28);
        set({EMR_INVERTRGN}, &Player::InvertRegion, 28);
        set({EMR_FRAMERGN}, &Player::FrameRegion, 40);
        set({EMR_SAVEDC}, &Player::SaveState, 8);
        set({EMR_RESTOREDC}, &Player::RestoreState, 12);
        set({EMR_SETWORLDTRANSFORM}, &Player::WorldTransform, 32);
        set({EMR_MODIFYWORLDTRANSFORM}, &Player::WorldTransform, 36);
        set({EMR_SELECTOBJECT, EMR_DELETEOBJECT}, &Player::SelectOrDelete, 12);
        // Slot, style, width (a point), colour.
        set({EMR_CREATEPEN}, &Player::CreatePen, 28);
        // Slot, four bitmap fields, style, width, brush style, colour, hatch, style entries.
        set({EMR_EXTCREATEPEN}, &Player::ExtCreatePen, 52);
        set({EMR_CREATEBRUSHINDIRECT}, &Player::CreateBrush, 24);
        set({EMR_EXTCREATEFONTINDIRECTW}, &Player::CreateFont, 12 + sizeof(LOGFONTW));
        set({EMR_ELLIPSE, EMR_RECTANGLE}, &Player::Shape, 24);
        set({EMR_ROUNDRECT}, &Player::Shape, 32);
        // Box, start and end points.
        set({EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARCTO}, &Player::Arc, 40);
        set({EMR_BEGINPATH, EMR_ENDPATH, EMR_ABORTPATH, EMR_CLOSEFIGURE}, &Player::PathBracket, 8);
        set({EMR_FILLPATH, EMR_STROKEANDFILLPATH, EMR_STROKEPATH}, &Player::DrawPath, 8);
        // Bounds, graphics mode, two scales, then the text record.
        set({EMR_EXTTEXTOUTA}, &Player::TextA, 76);
        set({EMR_EXTTEXTOUTW}, &Player::TextW, 76);
        // Bounds, destination, source, bitmap places, usage, operation, destination size.
        set({EMR_STRETCHDIBITS}, &Player::StretchDib, 80);
        // Bounds, destination, source rectangle, bitmap places, usage, first row, row count.
        set({EMR_SETDIBITSTODEVICE}, &Player::SetDibits, 76);
        // Bounds, destination, operation, source point and transform, background colour, usage,
        // bitmap places, then (stretched) the source extents.
        set({EMR_BITBLT}, &Player::BitBlt, 100);
        set({EMR_STRETCHBLT}, &Player::BitBlt, 108);
        // Slot, usage, bitmap places.
        set({EMR_CREATEMONOBRUSH, EMR_CREATEDIBPATTERNBRUSHPT}, &Player::PatternBrush, 32);
        return table;
    }

    // False when the record is too short for its kind or damaged; records of other kinds are
    // left out.
    bool Dispatch(const Record& r) {
        static constexpr std::array<Handler, kLastHandled + 1> kHandlers = Handlers();
        const DWORD type = r.Type();
        if (type > kLastHandled || !kHandlers[type].play)
            return true;
        const Handler& handler = kHandlers[type];
        if (r.Size() < handler.minSize)
            return false;
        return (this->*handler.play)(r);
    }
};

} // namespace

bool PlayEnhMetafile(QPainter& painter, const EnhMetafile& metafile, const QRectF& target) {
    if (!metafile.IsValid() || !painter.isActive())
        return false;
    Player player(painter, metafile, target);
    return player.Play(metafile.Records());
}

} // namespace platform
