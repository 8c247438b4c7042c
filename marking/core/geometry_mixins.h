#pragma once

// The mix-ins through which elements, stencils and frames report their position and size in
// micrometres. The static forms answer the no-value marker for a null object.

#include "foundation/geometry/rect.h"

#include <cstdint>

// The marker for a length that has no value.
inline constexpr int32_t kNoValue = int32_t(0x80000000u);

class TDHasOrigin {
public:
    virtual int32_t GetX() const = 0;
    virtual int32_t GetY() const = 0;
    virtual ~TDHasOrigin() = default;

    static TDPoint GetOrigin(const TDHasOrigin* object);
};

class TDHasSize {
public:
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual ~TDHasSize() = default;

    static TDSize GetSize(const TDHasSize* object);
};

class TDHasRectangle : public virtual TDHasOrigin, public virtual TDHasSize {
public:
    ~TDHasRectangle() override = default;

    // The origin and size of the object as one rectangle.
    static TDRect GetRect(const TDHasRectangle* object);
};
