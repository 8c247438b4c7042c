#include "platform/metafile/emf_player.h"

#include "platform/metafile/emf_playback.h"

namespace platform::emf_playback {

Player::Player(QPainter& painter, const EnhMetafile& metafile, const QRectF& target)
    : painter_(painter), header_(metafile.Header()), objects_(metafile.Header().nHandles) {
    const ENHMETAHEADER& h = header_;
    // Reference-device pixels a millimetre, for the frame and the metric mapping modes.
    pixelsPerMm_ = QPointF(
        h.szlMillimeters.cx > 0 && h.szlDevice.cx > 0 ? double(h.szlDevice.cx) / h.szlMillimeters.cx
                                                      : 96 / 25.4,
        h.szlMillimeters.cy > 0 && h.szlDevice.cy > 0 ? double(h.szlDevice.cy) / h.szlMillimeters.cy
                                                      : 96 / 25.4);
    QRectF frame(
        QPointF(h.rclFrame.left * pixelsPerMm_.x() / 100, h.rclFrame.top * pixelsPerMm_.y() / 100),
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

bool Player::Play(std::span<const uint8_t> records) {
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

constexpr std::array<Player::Handler, Player::kLastHandled + 1> Player::Handlers() {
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

bool Player::Dispatch(const Record& r) {
    static constexpr std::array<Handler, kLastHandled + 1> kHandlers = Handlers();
    const DWORD type = r.Type();
    if (type > kLastHandled || !kHandlers[type].play)
        return true;
    const Handler& handler = kHandlers[type];
    if (r.Size() < handler.minSize)
        return false;
    return (this->*handler.play)(r);
}

} // namespace platform::emf_playback

namespace platform {

bool PlayEnhMetafile(QPainter& painter, const EnhMetafile& metafile, const QRectF& target) {
    if (!metafile.IsValid() || !painter.isActive())
        return false;
    emf_playback::Player player(painter, metafile, target);
    return player.Play(metafile.Records());
}

} // namespace platform
