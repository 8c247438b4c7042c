/*
 * Keeps the drawing state s_ that records change and carries it over to the painter. Handlers for
 * mapping, settings, save and restore write to s_ and mark the transform or clip as dirty; the
 * painter catches up only when ApplyTransform runs, directly or through Prepare. Drawing code
 * therefore calls one of these before it paints. Afford then estimates the device area a shape can
 * touch and charges it to the budget.
 */
#include "platform/metafile/emf_playback.h"

namespace platform::emf_playback {

// Maps page units to device pixels. The fixed metric and English modes have y growing upwards,
// hence the negative sy. At 4 pixels per mm, MM_LOMETRIC gives 0.4 pixels a unit, so y = 100 lands
// 40 pixels above the origin.
QTransform Player::PageTransform() const {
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
        // A zero window extent would divide by zero, so the scale then stays at 1.
        if (s_.windowExt.width() != 0 && s_.windowExt.height() != 0) {
            sx = s_.viewportExt.width() / s_.windowExt.width();
            sy = s_.viewportExt.height() / s_.windowExt.height();
        }
        if (s_.mapMode == MM_ISOTROPIC) {
            // Both axes take the smaller scale but keep their own direction: 0.2 and -0.1 become
            // 0.1 and -0.1.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx), sy = std::copysign(m, sy);
        }
        break;
    default:
        break;
    }
    // The offset makes the window origin land on the viewport origin. With window origin 50, scale
    // 2 and viewport origin 10 it is 10 - 100 = -90, and logical 50 maps to 100 - 90 = 10.
    return QTransform(sx, 0, 0, sy, s_.viewportOrg.x() - s_.windowOrg.x() * sx,
                      s_.viewportOrg.y() - s_.windowOrg.y() * sy);
}

QRect Player::DeviceRect() const {
    return QRect(0, 0, painter_.device()->width(), painter_.device()->height());
}

// Rounds a device box to whole pixels, limited to one pixel beyond the device on each side. On a
// device 100 wide, a box from -1e12 to 49.5 runs from -1 to 50. An empty or reversed box gives a
// null rectangle.
QRect Player::PixelRect(const QRectF& box) const {
    const QRect device = DeviceRect().adjusted(-1, -1, 1, 1);
    // Limiting comes before the cast, as converting a double outside the int range is undefined.
    // NaN is replaced first because std::clamp would pass it through.
    auto edge = [](double v, int low, int high) {
        return int(
            std::floor(std::clamp(std::isnan(v) ? low : v, double(low), double(high)) + 0.5));
    };
    const int left = edge(box.left(), device.left(), device.right());
    const int right = edge(box.right(), device.left(), device.right());
    const int top = edge(box.top(), device.top(), device.bottom());
    const int bottom = edge(box.bottom(), device.top(), device.bottom());
    return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
}

void Player::ApplyTransform() {
    if (clipDirty_)
        ApplyClip();
    if (transformDirty_) {
        painter_.setWorldTransform(LogicalTransform());
        transformDirty_ = false;
    }
}

// Loads the painter from s_ for one shape. ApplyTransform has to come first: BrushForDrawing reads
// the painter's world transform to place a texture.
void Player::Prepare(bool fill) {
    ApplyTransform();
    painter_.setCompositionMode(Rop2Mode());
    painter_.setPen(s_.pen);
    painter_.setBrush(fill ? BrushForDrawing(s_.brush, s_.monoPattern) : QBrush(Qt::NoBrush));
    painter_.setBackground(ColorOf(s_.bkColor));
    painter_.setBackgroundMode(s_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
}

QBrush Player::BrushForDrawing(const QBrush& brush, const QImage& monoPattern) const {
    QBrush drawn = brush;
    if (!monoPattern.isNull()) {
        QImage pattern = monoPattern;
        // Pattern bits of 0 take the text colour and bits of 1 the background colour, looked up
        // for each drawing so that a later colour change takes effect.
        pattern.setColorTable({ColorOf(s_.textColor).rgb(), ColorOf(s_.bkColor).rgb()});
        drawn = QBrush(pattern);
    }
    if (drawn.style() == Qt::TexturePattern)
        drawn.setTransform(painter_.worldTransform().inverted());
    return drawn;
}

// Charges for the area a shape can reach and returns false when the budget is used up. It reads
// the painter's pen and transform, not s_, so these must be set before the call.
bool Player::Afford(QRectF bounds) {
    const QPen& pen = painter_.pen();
    // A stroke reaches past the shape's bounds. Widening by the full pen width, not half, leaves
    // room for caps and corners.
    if (pen.style() != Qt::NoPen && !pen.isCosmetic())
        bounds.adjust(-pen.widthF(), -pen.widthF(), pen.widthF(), pen.widthF());
    // Only the part on the device costs anything: a shape covering a whole 200 by 100 device is
    // charged 20000 pixels, however far it extends beyond.
    const QRectF device =
        painter_.worldTransform().mapRect(bounds).adjusted(-1, -1, 1, 1) & QRectF(DeviceRect());
    return budget_.SpendPixels(device.width() * device.height());
}

Qt::FillRule Player::FillRule() const {
    return s_.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
}

bool Player::Mapping(const Record& r) {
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

bool Player::ScaleExtent(const Record& r) {
    // Taken as 64-bit so that an extent times a numerator, both within 32 bits, cannot overflow
    // before the division.
    const int64_t xNum = r.I32(8), xDenom = r.I32(12), yNum = r.I32(16), yDenom = r.I32(20);
    if (xDenom == 0 || yDenom == 0)
        return false;
    // The other mapping modes do not use the extents, so the record is accepted without effect.
    if (s_.mapMode != MM_ISOTROPIC && s_.mapMode != MM_ANISOTROPIC)
        return true;
    QSizeF& extent = r.Type() == EMR_SCALEVIEWPORTEXTEX ? s_.viewportExt : s_.windowExt;
    const int64_t cx = int64_t(extent.width()) * xNum / xDenom,
                  cy = int64_t(extent.height()) * yNum / yDenom;
    // A result of zero or outside the 32-bit range is refused before extent is written, leaving
    // the old mapping in place. The division drops fractions: 1000 * 3 / 7 gives 428, while 1 * 1
    // / 2 gives 0 and fails.
    if (cx == 0 || cy == 0 || std::abs(cx) > INT32_MAX || std::abs(cy) > INT32_MAX)
        return false;
    extent = QSizeF(double(cx), double(cy));
    SetTransformDirty();
    return true;
}

bool Player::Setting(const Record& r) {
    const DWORD v = r.U32(8);
    switch (r.Type()) {
    case EMR_SETMAPMODE:
        // An unknown mode is ignored and the current one stays. The ROP2 case below treats numbers
        // outside 1 to 16 the same way.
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

bool Player::SaveState(const Record&) {
    // The limit keeps a picture that saves without restoring from growing the stack endlessly.
    if (saved_.size() >= kMaxSavedStates)
        return false;
    TakeOutHoles();
    saved_.push_back(s_);
    return true;
}

bool Player::RestoreState(const Record& r) {
    const int32_t which = r.I32(8);
    // Negative: that many states back; positive: the state of that number.
    const int64_t depth = which < 0 ? int64_t(saved_.size()) + which : int64_t(which) - 1;
    if (depth < 0 || depth >= int64_t(saved_.size()))
        return true;
    s_ = saved_[size_t(depth)];
    // Drops the restored state along with those saved after it, so it cannot be restored twice.
    saved_.resize(size_t(depth));
    // The painter still holds the clip and transform of the state just left, so both have to be
    // set again before the next drawing.
    clipDirty_ = true;
    SetTransformDirty();
    return true;
}

bool Player::WorldTransform(const Record& r) {
    const QTransform x(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
    // The plain set record carries no mode field, so offset 32 is read only for the modifying
    // record.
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
    // Tested on the local copy, so a refused matrix leaves s_.world as it was.
    if (!IsUsableWorld(world))
        return false;
    s_.world = world;
    SetTransformDirty();
    return true;
}

} // namespace platform::emf_playback
