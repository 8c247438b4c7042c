#pragma once

// The part of a hit record every editor fills alike: the client point, its screen point as the
// window maps it, and how far the point lies outside the client area.

#include "foundation/geometry/rect.h"
#include "view/hit_info.h"

#include <cstdint>

class TDPtlEditorFormInterface;

// Clears the record and fills those coordinates; the form may be null (screen = client).
void StartHitRecord(TDHitInfo& hit, TDPtlEditorFormInterface* form, const TDRect& client, int32_t x,
                    int32_t y);
