#pragma once

// The parts of an ellipse's integer outline (EllipseToPolyline) that can show in a rectangle of a
// device, for ellipses far larger than the device shows: a window, a page or a machine's field.

#include "platform/win_types.h"
#include "vector/geometry/geometry_types.h"

#include <functional>

// The runs of the outline that come within reach of the rectangle (right and bottom exclusive),
// in the outline's order, each given to run as consecutive outline points. Every segment of the
// outline that comes within reach of the rectangle lies in a run with both its points as the
// outline has them, and every run starts and ends out of reach. The work and the points follow
// the part of the outline near the rectangle, not the size of the ellipse; an ellipse whose
// outline is short beside the rectangle's border is given whole, as one run.
// Whether the outline is short beside the rectangle's border (grown by reach), so that walking it
// whole costs no more than the device shows: EllipseRunsNearRect then gives it as one run.
bool EllipseOutlineIsShortBeside(const TDMatEllipse& ellipse, const RECT& rect, int reach);

void EllipseRunsNearRect(const TDMatEllipse& ellipse, const RECT& rect, int reach,
                         const std::function<void(const POINT* points, int count)>& run);
