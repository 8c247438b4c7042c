/*
 * Turns the metafile records that create, select and delete drawing objects into Qt pens, brushes
 * and fonts. The create handlers fill a numbered entry of objects_, found through Slot;
 * SelectOrDelete later copies that entry into the drawing state s_ or clears it. Handles carrying
 * the kStockObject bit name built-in objects and bypass the table when selected. A create, select
 * or delete record whose index lies outside the table changes nothing and still returns true.
 */
#include "platform/metafile/emf_playback.h"

namespace platform::emf_playback {

QPen Player::PenOf(DWORD style, double width, COLORREF color, bool cosmetic) {
    // The low four bits hold the line style; the cap, join and geometric flags sit above them and
    // would spoil the comparisons below.
    const DWORD kind = style & 0x0f;
    if (kind == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(ColorOf(color));
    // Qt draws a pen of width 0 one device pixel wide whatever the transform, which is what a
    // cosmetic pen needs. Other widths are held to kMaxPenWidth.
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
    // With neither flag set, caps and joins are round. A plain CreatePen style normally carries no
    // such flags and so ends up here.
    pen.setCapStyle((style & PS_ENDCAP_FLAT)     ? Qt::FlatCap
                    : (style & PS_ENDCAP_SQUARE) ? Qt::SquareCap
                                                 : Qt::RoundCap);
    pen.setJoinStyle((style & PS_JOIN_MITER)   ? Qt::MiterJoin
                     : (style & PS_JOIN_BEVEL) ? Qt::BevelJoin
                                               : Qt::RoundJoin);
    return pen;
}

QBrush Player::BrushOf(DWORD style, COLORREF color, DWORD hatch) {
    if (style == BS_NULL)
        return QBrush(Qt::NoBrush);
    if (style == BS_HATCHED) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        // The table follows the order of the HS_ constants, 0 to 5. A larger hatch number would
        // read past it, so it gives a solid brush in the same colour.
        return QBrush(ColorOf(color), hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(ColorOf(color));
}

// Returns an entry even when nothing has been created in it, so callers that read one check its
// kind. The pointer leads into objects_ itself: writing through it changes the table.
GdiObject* Player::Slot(DWORD index) {
    // Index 0 is the metafile itself.
    return index > 0 && index < objects_.size() ? &objects_[index] : nullptr;
}

// Numbers 0 to 4 are the stock brushes from white to black, 5 is the null brush. For any other
// number brush is left as it was, which lets SelectStock pass s_.brush directly and go on to try
// pens and fonts.
bool Player::StockBrush(DWORD which, QBrush& brush) {
    static const int grays[] = {255, 192, 128, 64, 0};
    if (which <= 4)
        brush = QBrush(QColor(grays[which], grays[which], grays[which]));
    else if (which == 5)
        brush = QBrush(Qt::NoBrush);
    else
        return false;
    return true;
}

bool Player::BrushAt(DWORD index, QBrush& brush, QImage& monoPattern) {
    // Cleared before anything can return, so a stock brush or a failed lookup does not leave the
    // caller with an earlier pattern.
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

void Player::SelectStock(DWORD which) {
    // A stock brush has to drop the selected monochrome pattern as well, because BrushForDrawing
    // prefers a pattern over the brush.
    if (StockBrush(which, s_.brush))
        s_.monoPattern = QImage();
    else if (which == 6 || which == 7)
        s_.pen = QPen(which == 6 ? QColor(Qt::white) : QColor(Qt::black), 0);
    else if (which == 8)
        s_.pen = QPen(Qt::NoPen);
    else if (which >= 10 && which <= 17 && which != 15) {
        // A null font makes Font() supply its fallback. Number 15 is excluded above because it is
        // the stock palette, not a font.
        s_.font = nullptr; // the device's default face
        s_.fontAsNamed = false;
    }
}

// Stores a bitmap as a texture brush. Damaged data returns false with the slot untouched; a bitmap
// that was left out, or a monochrome brush whose bitmap is not one bit deep, empties the slot, so
// selecting it later changes nothing.
bool Player::PatternBrush(const Record& r) {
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
    // The image is kept apart from the brush because its two colours are known only when it is
    // drawn: they come from the text and background colours in force then.
    if (mono)
        object->monoPattern = image;
    return true;
}

bool Player::SelectOrDelete(const Record& r) {
    const DWORD index = r.U32(8);
    const bool select = r.Type() == EMR_SELECTOBJECT;
    if (select && (index & kStockObject)) {
        SelectStock(index & ~kStockObject);
        return true;
    }
    GdiObject* object = Slot(index);
    if (!object)
        return true;
    // Deleting an object that is currently selected does not disturb drawing, since s_ holds its
    // own pen and brush and a shared reference to the font. An empty slot matches none of the
    // kinds and leaves the selection alone.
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

bool Player::CreatePen(const Record& r) {
    if (GdiObject* object = Slot(r.U32(8))) {
        const int32_t width = r.I32(16);
        object->kind = GdiObject::Pen;
        // The width is made a double before abs, because the smallest int32 has no positive
        // counterpart: -2147483648 becomes 2147483648.0 and PenOf then limits it. Width 0 asks for
        // a cosmetic pen.
        object->pen = PenOf(r.U32(12), std::abs(double(width)), r.U32(24), width == 0);
    }
    return true;
}

bool Player::ExtCreatePen(const Record& r) {
    if (GdiObject* object = Slot(r.U32(8))) {
        const DWORD style = r.U32(28);
        const double width = r.U32(32);
        object->kind = GdiObject::Pen;
        // The null brush style wins over the pen style. A pen without PS_GEOMETRIC is cosmetic, so
        // its recorded width has no effect on the line drawn.
        object->pen = r.U32(36) == BS_NULL
                          ? QPen(Qt::NoPen)
                          : PenOf(style, width, r.U32(40), !(style & PS_GEOMETRIC));
    }
    return true;
}

bool Player::CreateBrush(const Record& r) {
    if (GdiObject* object = Slot(r.U32(8))) {
        object->kind = GdiObject::Brush;
        object->brush = BrushOf(r.U32(12), r.U32(16), r.U32(20));
    }
    return true;
}

} // namespace platform::emf_playback
