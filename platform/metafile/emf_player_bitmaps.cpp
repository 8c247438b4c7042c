/*
 * Draws the records that move a bitmap or fill a rectangle through a raster operation. BitBlt,
 * StretchDib and SetDibits each work out a destination, a source rectangle and an operation from
 * their own field offsets, have ReadBitmap check and decode the bitmap, and hand the result to
 * Transfer, which paints. A bitmap that is LeftOut still counts as played, while a Damaged one
 * makes the handler return false, which Play remembers. The painter's transform must be set before
 * Transfer, which paints with the one it finds.
 */
#include "platform/metafile/emf_playback.h"

namespace platform::emf_playback {

// fieldsAt is the first of four consecutive fields: header offset, header size, bits offset and
// bits size. A nonzero rows says that the bits hold a band of that many rows; when that is less
// than the full height, layout comes back describing the band, so its Height is the band's.
Player::Bitmap Player::ReadBitmap(const Record& r, size_t fieldsAt, DWORD usage, QImage& image,
                                  DibLayout& layout, uint32_t rows) {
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
    // Declared out here because info may point into it until DecodeDib has run.
    std::vector<uint8_t> band;
    if (rows != 0 && rows < uint32_t(layout.Height)) { // the header, given the band's height
        band.assign(info.begin(), info.end());
        // The sign carries the row order: a band of 10 rows from a top-down bitmap gets the height
        // -10.
        const int32_t height = layout.TopDown ? -int32_t(rows) : int32_t(rows);
        std::memcpy(band.data() + offsetof(BITMAPINFOHEADER, biHeight), &height, 4);
        info = band;
        if (ReadDibLayout(info, layout) != DibResult::Ok)
            return Bitmap::Damaged;
    }
    // Decoding and converting cost about a unit a pixel of the bitmap.
    if (!budget_.Spend(uint64_t(layout.Width) * uint64_t(layout.Height)))
        return Bitmap::LeftOut;
    if (DecodeDib(info, std::span<const uint8_t>(r.Data(bitsAt), bitsSize), image) != DibResult::Ok)
        return Bitmap::Damaged;
    return Bitmap::Read;
}

// Negative widths and heights are allowed and ask for mirroring. An operation that does not reduce
// to a binary one is skipped and still returns true, so it is not reported as damage.
bool Player::Transfer(QRectF dest, const QImage& source, QRectF from, DWORD rop) {
    const TransferOperation op = ReduceTransfer(rop);
    if (!op.binary)
        return true;
    if (op.operand == TransferOperation::Source && source.isNull())
        return false;
    // Only differing signs mirror: 100 wide onto -50 flips, -100 onto -50 does not. This has to be
    // read before normalized() drops the signs.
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
            // Say from runs from -2 to 8, the bitmap is 8 wide and dest 100 wide: the part is 0 to
            // 8 and sx is 10. Unmirrored, it starts 20 into dest; mirrored, the empty strip falls
            // on the right and it starts at 0.
            const double left = mirrorX ? from.right() - part.right() : part.left() - from.left();
            const double top = mirrorY ? from.bottom() - part.bottom() : part.top() - from.top();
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
    // Put back so that this operation does not carry over into later drawing.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

bool Player::BitBlt(const Record& r) {
    const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
    const DWORD rop = r.U32(40);
    const bool stretch = r.Type() == EMR_STRETCHBLT;
    QRectF from(r.I32(44), r.I32(48), stretch ? r.I32(100) : dest.width(),
                stretch ? r.I32(104) : dest.height());
    QImage image;
    // Without a bitmap the image stays null, and Transfer then refuses an operation whose operand
    // is the source.
    if (r.U32(88) != 0) {
        // The source's own transform takes its logical coordinates to the bitmap's pixels.
        const QTransform source(r.F32(52), r.F32(56), r.F32(60), r.F32(64), r.F32(68), r.F32(72));
        if (!IsUsableWorld(source))
            return false;
        // Built from two mapped corners, the rectangle keeps a negative width or height when the
        // transform flips an axis, and Transfer reads that as mirroring.
        from = QRectF(source.map(from.topLeft()), source.map(from.bottomRight()));
        DibLayout layout;
        const Bitmap read = ReadBitmap(r, 84, r.U32(80), image, layout);
        if (read != Bitmap::Read)
            return read == Bitmap::LeftOut;
    }
    ApplyTransform();
    return Transfer(dest, image, from, rop);
}

// For a bottom-up bitmap 100 rows high, ySrc 10 and cySrc 20 give a top of 70, counted from the
// image's upper edge.
bool Player::StretchDib(const Record& r) {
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
    return Transfer(QRectF(xDest, yDest, cxDest, cyDest), image, QRectF(xSrc, top, cxSrc, cySrc),
                    rop);
}

// Draws one band of a bitmap at its place in the whole picture. For a bottom-up band with first 20
// and 10 rows, ySrc 0 and cy 50 give a top of -20, so Transfer puts the band 20 rows down in the
// 50.
bool Player::SetDibits(const Record& r) {
    const QPointF at = r.Point(24);
    const double xSrc = r.I32(32), ySrc = r.I32(36), cx = r.I32(40), cy = r.I32(44);
    const DWORD infoAt = r.U32(48), infoSize = r.U32(52), first = r.U32(68), scans = r.U32(72);
    if (infoSize < kDibHeaderSize || !r.Has(infoAt, infoSize))
        return false;
    // The header size check above keeps this read in bounds, and 64 bits let abs take INT32_MIN.
    const int64_t height = std::abs(int64_t(r.I32(infoAt + 8)));
    if (scans == 0 || first >= height)
        return true;
    // At least 1 here: a height of 100, first 90 and scans 20 leave 10 rows.
    const uint32_t rows = uint32_t(std::min<int64_t>(scans, height - first));
    QImage image;
    DibLayout layout;
    const Bitmap read = ReadBitmap(r, 48, r.U32(64), image, layout, rows);
    if (read != Bitmap::Read)
        return read == Bitmap::LeftOut;
    // Rows count from the bottom of a bottom-up bitmap, from the top of a top-down one.
    const double top = layout.TopDown ? ySrc - first : double(first) + rows - ySrc - cy;
    ApplyTransform();
    // Only the corner goes through the world and page transforms. The size stays in
    // reference-device pixels, so the painter gets base_ and outer_ alone, and the dirty flag has
    // the usual transform set again for the next drawing.
    const QPointF corner = (s_.world * PageTransform()).map(at);
    painter_.setWorldTransform(base_ * outer_);
    transformDirty_ = true;
    return Transfer(QRectF(corner, QSizeF(cx, cy)), image, QRectF(xSrc, top, cx, cy), SRCCOPY);
}

} // namespace platform::emf_playback
