#pragma once

// The one-byte enumerations of the marking model with their XML name tables (see
// vector/name_tables.h for the lookups), and the quarter turn of an orientation.

#include "vector/geometry/name_tables.h"

#include <cstdint>

enum TDMarkingElementType : int8_t {
    kElementTypeUndefined = 0,
    kElementTypeBorder = 1,
    kElementTypeNormal = 2,
};

enum TDContentType : int8_t {
    kContentTypeUndefined = -1,
    kContentTypeEmpty = 0,
    kContentTypeText = 1,
    kContentTypeMetafile = 2,
    kContentTypeBitmap = 3,
};

// Orientation values: -1 undefined, 0 to 3 quarter turns.
inline constexpr int8_t kOrientationUndefined = -1;

void EnumMarkingElementTypeNames(TDEnumNameCallback callback, void* userData);
void EnumContentTypeNames(TDEnumNameCallback callback, void* userData);

// The orientation a quarter turn further (3 turns to 0); -1 for anything but 0 to 3.
int8_t RotateOrientation(int8_t orientation);
