#pragma once

// The outline of a quad with rounded corners, following the quad however it is turned: the edges
// P1-P2 and P1-P4 span its frame, and each corner is a quarter circle of the radius (at most half
// the shorter edge) in that frame, so a turned rounded rectangle stays turned.

#include "vector/geometry/geometry_types.h"

#include <vector>

// Appends the closed outline, starting after P1 on the edge P1-P2 and running towards P2, with
// `arcSegments` straight pieces per corner (at least 1); the last point meets the first.
void AppendRoundedQuadOutline(const TDMatQuad& quad, double radius, int arcSegments,
                              std::vector<TDMatPoint>& out);
