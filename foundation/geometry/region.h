#pragma once

// An owned platform region for clipping and invalidation: created by the constructors, deleted
// by the destructor. Not copyable.

#include "foundation/geometry/rect.h"
#include "platform/surface/region.h"

#include <vector>

class TDRegion {
public:
    // The empty region (the rectangle 0, 0, 0, 0).
    TDRegion();
    // The rectangle X, Y to X + Width, Y + Height.
    explicit TDRegion(const TDRect& rect);
    static TDRegion CreateFromRect(const TDRect& rect) { return TDRegion(rect); }
    ~TDRegion();
    TDRegion(const TDRegion&) = delete;
    TDRegion& operator=(const TDRegion&) = delete;

    void SetRect(const TDRect& rect);
    void Subtract(const TDRegion& other);
    void SubtractRect(const TDRect& rect);
    // Subtracts every rectangle, as SubtractRect one after the other would, in one step.
    void SubtractRects(const std::vector<TDRect>& rects);
    void Add(const TDRegion& other);
    platform::HRGN GetHandle() const { return handle_; }

private:
    platform::HRGN handle_ = nullptr;
};
