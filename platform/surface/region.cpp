/*
 * Builds, changes and combines pixel regions behind opaque handles, each a heap object that owns
 * one QRegion. The create functions allocate it, the set and combine functions replace its area in
 * place, and the caller ends its life with DeleteRgn. Rectangles are all turned into areas by one
 * helper, so corner order and empty results are treated alike everywhere.
 */
#include "platform/surface/region.h"

#include <QRegion>

#include <cstdint>
#include <utility>
#include <vector>

struct platform::RegionObject {
    QRegion area;
};

namespace platform {

namespace {

QRegion RectArea(LONG left, LONG top, LONG right, LONG bottom) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // Taken in 64 bits, since the distance between two far corners can exceed an int. A side
    // longer than INT32_MAX gives an empty area. Corners 10 and 4 become 4 and 10: width 6, pixels
    // 4 to 9.
    const long long width = (long long)right - left;
    const long long height = (long long)bottom - top;
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return QRegion();
    return QRegion(left, top, int(width), int(height));
}

int KindOf(const QRegion& area) {
    if (area.isEmpty())
        return NULLREGION;
    return area.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

HRGN CreateRectRgn(LONG left, LONG top, LONG right, LONG bottom) {
    return new RegionObject{RectArea(left, top, right, bottom)};
}

HRGN CreateRectsRgn(const RECT* rects, size_t count) {
    // Uniting neighbours pairwise, round after round, keeps every union between regions of
    // about the same size: one rectangle after another would rebuild an ever larger region.
    std::vector<QRegion> parts;
    parts.reserve(count);
    for (size_t i = 0; i < count; ++i)
        parts.push_back(RectArea(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom));
    // Five parts become three, then two, then one; an odd last part moves up a round unchanged.
    while (parts.size() > 1) {
        size_t kept = 0;
        for (size_t i = 0; i < parts.size(); i += 2)
            parts[kept++] = i + 1 < parts.size() ? parts[i].united(parts[i + 1]) : parts[i];
        parts.resize(kept);
    }
    return new RegionObject{parts.empty() ? QRegion() : parts.front()};
}

bool SetRectRgn(HRGN region, LONG left, LONG top, LONG right, LONG bottom) {
    if (!region)
        return false;
    region->area = RectArea(left, top, right, bottom);
    return true;
}

int CombineRgn(HRGN target, HRGN a, HRGN b, int mode) {
    if (!target || !a || (mode != RGN_COPY && !b))
        return RGN_ERROR;
    // Each operation builds a new QRegion before assigning it, so the target may be the same
    // handle as a or b.
    switch (mode) {
    case RGN_AND:
        target->area = a->area.intersected(b->area);
        break;
    case RGN_OR:
        target->area = a->area.united(b->area);
        break;
    case RGN_XOR:
        target->area = a->area.xored(b->area);
        break;
    case RGN_DIFF:
        target->area = a->area.subtracted(b->area);
        break;
    case RGN_COPY:
        target->area = a->area;
        break;
    default:
        return RGN_ERROR;
    }
    return KindOf(target->area);
}

bool DeleteRgn(HRGN region) {
    if (!region)
        return false;
    delete region;
    return true;
}

QRegion RegionArea(HRGN region) {
    return region ? region->area : QRegion();
}

} // namespace platform
