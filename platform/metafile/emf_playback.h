#pragma once

// The parts of the metafile player (emf_player.h) that its files share: the record reader, the
// drawing state of the metafile's device context and the player with its record handlers. The
// player's files by concern: the record walk and the handler table (emf_player.cpp), mapping
// and device settings (emf_player_state.cpp), pens, brushes and the object table
// (emf_player_objects.cpp), figures and paths (emf_player_figures.cpp), text
// (emf_player_text.cpp), bitmaps and transfers (emf_player_bitmaps.cpp), clipping and regions
// (emf_player_clip.cpp). Nothing outside the player includes it.

#include "platform/metafile/emf_player.h"

#include "platform/metafile/emf_glyph_text.h"
#include "platform/metafile/emf_raster_op.h"
#include "platform/metafile/emf_work_budget.h"
#include "platform/metafile/packed_dib.h"
#include "platform/surface/text_device.h"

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

namespace platform::emf_playback {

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

inline QColor ColorOf(COLORREF c) {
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
inline QRegion UnionOf(std::span<const QRect> rects) {
    if (rects.size() == 1)
        return QRegion(rects[0]);
    const size_t half = rects.size() / 2;
    return UnionOf(rects.first(half)).united(UnionOf(rects.subspan(half)));
}

inline bool IsAxisAligned(const QTransform& t) {
    return t.type() <= QTransform::TxScale;
}

inline bool IsUsableWorld(const QTransform& t) {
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

// Plays the records of one metafile through a painter. Each of the player's files defines the
// handlers of its concern (see the top of this file).
class Player {
public:
    Player(QPainter& painter, const EnhMetafile& metafile, const QRectF& target);

    bool Play(std::span<const uint8_t> records);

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
    QTransform PageTransform() const;

    QTransform LogicalTransform() const { return s_.world * PageTransform() * base_ * outer_; }

    QRect DeviceRect() const;

    // The device pixels whose centres lie in `box`, within one pixel around the device.
    QRect PixelRect(const QRectF& box) const;

    // Takes the gathered holes out of the clip's pixels.
    void TakeOutHoles();

    // Sets the painter's clip to the caller's and the metafile's.
    void ApplyClip();

    void ApplyTransform();

    void Prepare(bool fill);

    // A brush as drawn through the painter's present transform: a two-colour pattern takes the
    // text and background colours, and a bitmap pattern keeps to the device's pixels whatever
    // the mapping and the size the picture is drawn at, as brushes do on the device the
    // metafile is played to.
    QBrush BrushForDrawing(const QBrush& brush, const QImage& monoPattern) const;

    // Counts the device pixels that drawing inside `bounds` (in the painter's present coordinates,
    // the pen's width around it) can reach; false when the budget is spent and nothing is drawn.
    bool Afford(QRectF bounds);

    Qt::FillRule FillRule() const;

    // Reads `count` points from `offset`, 32-bit or 16-bit; false when they do not fit.
    bool ReadPoints(const Record& r, size_t offset, uint64_t count, bool small);

    void AddBezier(QPainterPath& path, size_t from);

    void DrawOpenPath(const QPainterPath& path);

    void DrawClosed(const QPainterPath& shape);

    bool Poly(const Record& r, bool small);

    bool PolyPoly(const Record& r, bool small);

    // Figures of typed points from the current position: bounds, count, the points, then a type
    // byte a point. A point of an unknown type, or a Bézier point without the two that complete
    // its curve, makes the record damaged and nothing is drawn.
    bool PolyDraw(const Record& r, bool small);

    bool PolyDraw32(const Record& r) { return PolyDraw(r, false); }
    bool PolyDraw16(const Record& r) { return PolyDraw(r, true); }

    // A line from the current position to the start of an arc of a circle, then the arc: centre,
    // radius, start and sweep angles (degrees, counter-clockwise). A sweep beyond a full turn
    // draws the full circle.
    bool AngleArc(const Record& r);

    // A line from the current position to the start of an arc in `box`, then the arc, drawn or
    // added to the path; the arc's end becomes the current position.
    void ArcFromCurrent(const QRectF& box, double start, double sweep);

    // The angle (degrees, Qt's counter-clockwise sense) of the radial through `p`.
    static double AngleOf(const QRectF& box, QPointF p);

    bool Arc(const Record& r);

    static QPen PenOf(DWORD style, double width, COLORREF color, bool cosmetic);

    static QBrush BrushOf(DWORD style, COLORREF color, DWORD hatch);

    GdiObject* Slot(DWORD index);

    // The stock brush of that number; false for another kind of stock object.
    static bool StockBrush(DWORD which, QBrush& brush);

    // The brush of a slot or a stock brush; false when the index names neither.
    bool BrushAt(DWORD index, QBrush& brush, QImage& monoPattern);

    void SelectStock(DWORD which);

    const std::shared_ptr<const TextFace>& Font();

    bool Text(const Record& r, bool wide);

    enum class Bitmap { Read, LeftOut, Damaged };

    // Reads the bitmap that the record places by the four fields from `fieldsAt` (offset and size
    // of its BITMAPINFO, then of its rows), in colours of `usage`. `rows`, when not 0, is the
    // number of rows the record holds, from the first of a taller bitmap. Left out: colours
    // that are palette indices, a form the decoder does not read, a spent budget.
    Bitmap ReadBitmap(const Record& r, size_t fieldsAt, DWORD usage, QImage& image,
                      DibLayout& layout, uint32_t rows = 0);

    // A bit-block transfer onto `dest` (in the painter's present coordinates) through the
    // operation `rop`: of the part `from` of `source` (null when the record holds no bitmap), of
    // the brush, or of neither. A negative extent of either rectangle mirrors the bitmap. False
    // when the operation reads a bitmap the record lacks; an operation that reads bitmap and
    // brush together is left out.
    bool Transfer(QRectF dest, const QImage& source, QRectF from, DWORD rop);

    // The bitmap of a stretched or plain bit-block transfer: destination, operation, source
    // point and transform, then the bitmap's colours and place, then (stretched) the source
    // extents. Without a bitmap the operation draws the brush or reads the destination only.
    bool BitBlt(const Record& r);

    bool StretchDib(const Record& r);

    // Rows of a bitmap copied unscaled, one reference-device pixel a bitmap pixel: destination,
    // source rectangle, the bitmap's place and colours, then the first row the record holds and
    // their number.
    bool SetDibits(const Record& r);

    // A brush of a bitmap pattern (of a two-colour one, for a monochrome brush): slot, colours,
    // then the bitmap's place.
    bool PatternBrush(const Record& r);

    void SetTransformDirty() { transformDirty_ = true; }

    // Back to the caller's clip.
    void ResetClip();

    // Combines the clip with the device pixels of `area` by `mode` (RGN_AND, RGN_OR, RGN_XOR or
    // RGN_DIFF). Where the metafile has no clip of its own, the area becomes the clip (RGN_DIFF:
    // the device without it).
    void ClipPixels(const QRegion& area, DWORD mode);

    // The same for an outline in device coordinates; the clip is an outline from then on.
    void ClipOutline(const QPainterPath& area, DWORD mode);

    // Clips by a rectangle given in the coordinates of `transform`.
    void ClipRect(const QRectF& rect, const QTransform& transform, bool exclude);

    // RGN_COPY starts from the caller's clip and narrows it (`mode` becomes RGN_AND); false for
    // an unknown mode, which is not followed.
    bool StartClip(DWORD& mode);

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
    static bool FindRegion(const Record& r, size_t at, DWORD size, RegionData& region);

    bool SelectClipRegion(const Record& r);

    // The clip moved by a logical offset.
    bool OffsetClip(const Record& r);

    // A region's rectangles, in logical units, as one area; false when the budget is spent.
    bool RegionArea(const Record& r, const RegionData& region, QPainterPath& area);

    // Fills `area` (logical units) with a brush through the composition `mode`.
    void FillArea(const QPainterPath& area, const QBrush& brush, const QImage& monoPattern,
                  QPainter::CompositionMode mode);

    QPainter::CompositionMode Rop2Mode() const { return CompositionForTable(TableOfRop2(s_.rop2)); }

    // A region filled with a brush of the table or painted with the selected one: bounds, the
    // region's size, (filled) the brush, then the region.
    bool FillRegion(const Record& r);

    // A region's colours inverted: bounds, the region's size, then the region.
    bool InvertRegion(const Record& r);

    // The border of a region drawn with a brush of the table: bounds, the region's size, the
    // brush, the border's width and height (logical units), then the region. The border is the
    // part of the region that a box of twice those sizes around a pixel does not hold whole.
    bool FrameRegion(const Record& r);

    // Handlers by record family, each reading only the fields that its entry's size in the
    // table below covers (and checking what lies beyond).

    bool Header(const Record&) { return true; }

    bool Poly32(const Record& r) { return Poly(r, false); }
    bool Poly16(const Record& r) { return Poly(r, true); }
    bool PolyPoly32(const Record& r) { return PolyPoly(r, false); }
    bool PolyPoly16(const Record& r) { return PolyPoly(r, true); }

    // Window and viewport extents and origins: one point.
    bool Mapping(const Record& r);

    // The window or viewport extents scaled: numerator and denominator for x, then for y. The
    // fixed mapping modes keep their extents; an extent that comes to 0 or leaves the integers is
    // refused.
    bool ScaleExtent(const Record& r);

    // Modes and colours of the device context: one value.
    bool Setting(const Record& r);

    bool SetPixel(const Record& r);

    // A move or a line to a point.
    bool MoveOrLine(const Record& r);

    bool ClipRectangle(const Record& r);

    bool SelectClipPath(const Record& r);

    bool SaveState(const Record&);

    bool RestoreState(const Record& r);

    // The world transform set or modified: six factors, then the mode of a modification.
    bool WorldTransform(const Record& r);

    // An object of the table (or a stock object) selected, or a slot of the table emptied.
    bool SelectOrDelete(const Record& r);

    bool CreatePen(const Record& r);

    bool ExtCreatePen(const Record& r);

    bool CreateBrush(const Record& r);

    bool CreateFont(const Record& r);

    // An ellipse, a rectangle or a rectangle with rounded corners in a box.
    bool Shape(const Record& r);

    // The begin, end, abort and close-figure records of a path.
    bool PathBracket(const Record& r);

    // The path filled, stroked or both.
    bool DrawPath(const Record& r);

    // The character map of a face's file, read once a picture.
    const GlyphCharacters* GlyphMap(const TextFace& face);

    bool TextA(const Record& r) { return Text(r, false); }
    bool TextW(const Record& r) { return Text(r, true); }

    // How a record type is played: its handler and the bytes (type and size included) it holds
    // at least; a shorter record is damage and is left out.
    struct Handler {
        bool (Player::*play)(const Record&) = nullptr;
        uint32_t minSize = 0;
    };

    static constexpr DWORD kLastHandled = EMR_EXTCREATEPEN;

    static constexpr std::array<Handler, kLastHandled + 1> Handlers();

    // False when the record is too short for its kind or damaged; records of other kinds are
    // left out.
    bool Dispatch(const Record& r);
};

} // namespace platform::emf_playback
