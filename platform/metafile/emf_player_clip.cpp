/*
 * Keeps the drawing's clip and fills, inverts and frames regions. The clip lives in s_.clip in
 * device coordinates, either as whole pixels or as an outline: rectangles stay pixels while the
 * transform is axis-aligned, and once an outline is needed the clip remains one until it is reset
 * or another state replaces it. Clip records only change that area and raise clipDirty_; ApplyClip
 * later hands it to the painter. Simple exclusions wait in a list of holes, which must be taken
 * out before the pixels are read or combined. Region drawing reads its rectangles through
 * FindRegion and paints through FillArea.
 */
#include "platform/metafile/emf_playback.h"

namespace platform::emf_playback {

// Subtracts the waiting holes as one union, so a long run of exclusions costs one subtraction. If
// the budget refuses the work, the holes are dropped and the clip stays wider.
void Player::TakeOutHoles() {
    ClipArea& c = s_.clip;
    if (c.holes.empty())
        return;
    if (budget_.Spend(uint64_t(c.holes.size() + c.pixels.rectCount()) * EmfWorkBudget::kItem))
        c.pixels = c.pixels.subtracted(UnionOf(c.holes));
    c.holes.clear();
}

// Sets the painter's clip afresh from the clip it had before playing, narrowed by the drawing's
// own. Both are in device coordinates, hence the reset transform, which in turn is why
// transformDirty_ is raised at the end.
void Player::ApplyClip() {
    TakeOutHoles();
    painter_.resetTransform();
    if (outerClipped_)
        painter_.setClipPath(outerClip_);
    else
        painter_.setClipping(false);
    const ClipArea& c = s_.clip;
    // With no outer clip there is nothing to intersect with, so the area simply becomes the clip.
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

void Player::ResetClip() {
    s_.clip = ClipArea();
    clipDirty_ = true;
}

// Expects a clip that is not an outline, which both callers check first. If the budget refuses,
// the clip stays as it was.
void Player::ClipPixels(const QRegion& area, DWORD mode) {
    ClipArea& c = s_.clip;
    // One rectangle taken from a pixel clip only joins the list, to be subtracted later with its
    // neighbours.
    if (mode == RGN_DIFF && area.rectCount() == 1 && c.kind == ClipArea::Pixels) {
        c.holes.push_back(area.boundingRect());
        clipDirty_ = true;
        return;
    }
    // Earlier exclusions must come first: taking a hole out after a union would also cut it from
    // the newly added area.
    TakeOutHoles();
    // With no clip yet, intersecting and excluding start from the whole device, while union and
    // xor start from nothing and so give the area itself.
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

// The counterpart of ClipPixels for shapes that are not pixel rectangles. A pixel clip is turned
// into a path first, and the result is an outline from then on.
void Player::ClipOutline(const QPainterPath& area, DWORD mode) {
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
        // Excluding from no clip needs something finite to cut from, so the device rectangle
        // stands for it.
        base.addRect(DeviceRect());
    }
    if (!budget_.Spend(uint64_t(base.elementCount() + area.elementCount()) * EmfWorkBudget::kItem))
        return;
    // The last case is xor, put together from the two one-sided differences.
    c.outline = mode == RGN_AND    ? base.intersected(area)
                : mode == RGN_DIFF ? base.subtracted(area)
                : mode == RGN_OR   ? base.united(area)
                                   : base.subtracted(area).united(area.subtracted(base));
    c.kind = ClipArea::Outline;
    clipDirty_ = true;
}

// An axis-aligned transform maps a rectangle to a rectangle, which pixels can hold; a rotated or
// sheared one needs the outline.
void Player::ClipRect(const QRectF& rect, const QTransform& transform, bool exclude) {
    const DWORD mode = exclude ? RGN_DIFF : RGN_AND;
    if (s_.clip.kind != ClipArea::Outline && IsAxisAligned(transform)) {
        ClipPixels(QRegion(PixelRect(transform.mapRect(rect))), mode);
        return;
    }
    QPainterPath shape;
    shape.addRect(rect);
    ClipOutline(transform.map(shape), mode);
}

// Turns a copy into a reset followed by an intersection, and changes the caller's mode to match.
// False means an unknown mode, for which the clip is left alone.
bool Player::StartClip(DWORD& mode) {
    if (mode == RGN_COPY) {
        ResetClip();
        mode = RGN_AND;
    }
    return mode >= RGN_AND && mode <= RGN_DIFF;
}

bool Player::FindRegion(const Record& r, size_t at, DWORD size, RegionData& region) {
    if (!r.Has(at, size) || size < 32 || r.U32(at) < 32)
        return false;
    const DWORD count = r.U32(at + 8);
    // The count is checked against the region's own size, not the whole record's: a size of 64
    // leaves room for two rectangles of 16 bytes after the 32 of the header, so a count of 3 is
    // refused.
    if (!Record(r.Data(at), size).HasItems(32, count, 16))
        return false;
    region = RegionData{at + 32, count};
    return true;
}

bool Player::SelectClipRegion(const Record& r) {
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
    // Checked before StartClip, so that a damaged region does not wipe the current clip.
    if (!FindRegion(r, 16, size, region))
        return false;
    if (!StartClip(mode))
        return true;
    const QTransform device = base_ * outer_;
    if (s_.clip.kind != ClipArea::Outline && IsAxisAligned(device)) {
        QRegion area;
        // Each step is charged by the rectangles gathered so far, because adding to a region costs
        // more as it grows.
        for (size_t i = 0; i < region.count && budget_.Spend(uint64_t(area.rectCount()) + 1); ++i)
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

bool Player::OffsetClip(const Record& r) {
    const QTransform t = LogicalTransform();
    // Subtracting the mapped origin leaves out the transform's translation: a shift of 10 under a
    // scale of 2 moves the clip by 20.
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

bool Player::RegionArea(const Record& r, const RegionData& region, QPainterPath& area) {
    if (!budget_.Spend(uint64_t(region.count) * EmfWorkBudget::kItem))
        return false;
    area = QPainterPath();
    // With the winding rule, overlapping rectangles add up; the odd-even rule would leave gaps
    // where two overlap.
    area.setFillRule(Qt::WindingFill);
    for (size_t i = 0; i < region.count; ++i)
        area.addRect(region.Rect(r, i));
    return true;
}

void Player::FillArea(const QPainterPath& area, const QBrush& brush, const QImage& monoPattern,
                      QPainter::CompositionMode mode) {
    ApplyTransform();
    painter_.setCompositionMode(mode);
    painter_.setPen(Qt::NoPen);
    const QBrush drawn = BrushForDrawing(brush, monoPattern);
    if (drawn.style() != Qt::NoBrush && Afford(area.controlPointRect()))
        painter_.fillPath(area, drawn);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A fill names its brush at offset 28, which pushes the region to 32; a paint record has the
// region at 28 and uses the current brush. A brush that can't be found leaves the record out
// without counting as damage.
bool Player::FillRegion(const Record& r) {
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

bool Player::InvertRegion(const Record& r) {
    RegionData region;
    QPainterPath area;
    if (!FindRegion(r, 28, r.U32(24), region))
        return false;
    // The mode inverts what is there whatever the brush's colour; the black brush is only needed
    // so that FillArea paints at all.
    if (RegionArea(r, region, area))
        FillArea(area, QBrush(Qt::black), QImage(), QPainter::RasterOp_NotDestination);
    return true;
}

// Paints a border of the given width and height inside the region: the region less its shrunken
// self.
bool Player::FrameRegion(const Record& r) {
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
    // Clamped as doubles, since a value out of range must not be converted to int.
    auto held = [](double v) {
        return int(std::clamp(v, -double(kMaxRegionCoordinate), double(kMaxRegionCoordinate)));
    };
    std::vector<QRect> rects;
    for (size_t i = 0; i < region.count; ++i) {
        const QRectF box = region.Rect(r, i);
        // QRect's second corner is inclusive, hence the -1: a box from 0 to 10 becomes pixels 0 to
        // 9.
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
    // A pixel stays inside only if all eight shifted copies cover it. A 10 by 10 square with width
    // 2 and height 1 keeps 6 by 8, leaving a border of 2 at the sides and 1 above and below. The
    // diagonal copies fill the border at inward corners, as in an L.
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

bool Player::ClipRectangle(const Record& r) {
    ClipRect(r.Box(8).normalized(), LogicalTransform(), r.Type() == EMR_EXCLUDECLIPRECT);
    return true;
}

// Needs a finished path bracket; while one is open the record does nothing. The path is used up
// even when the mode is unknown.
bool Player::SelectClipPath(const Record& r) {
    if (!inPath_) {
        path_.setFillRule(FillRule());
        if (DWORD mode = r.U32(8); StartClip(mode))
            ClipOutline(LogicalTransform().map(path_), mode);
        path_ = QPainterPath();
    }
    return true;
}

} // namespace platform::emf_playback
