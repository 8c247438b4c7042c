#pragma once

#include "foundation/geometry/rect.h"

// Scales size into bounds keeping its proportions to a per mille: the result touches the bounds
// on the limiting side, so a size smaller than the bounds is enlarged. A zero width or height is
// never the limiting side (its factor would be infinite): it stays zero and the other side takes
// the bounds; a size of zero width and height gives the empty size.
void ScaleSizeToFit(TDSize& result, const TDSize& size, const TDSize& bounds);

// size := ScaleSizeToFit(size, bounds): the largest size of the same proportions within bounds.
inline void FitSizeInto(TDSize& size, const TDSize& bounds) {
    ScaleSizeToFit(size, size, bounds);
}
