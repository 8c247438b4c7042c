#pragma once

// The drawing resources that every document editor's drawing surface shares: the shared pens and
// brushes with a count of their users, and the empty regions the editors clip with.
//
// A pen or brush is made from its table entry on first use and kept until the last user
// releases; a pointer to it is valid until then, so a caller fetches it again for every drawing
// instead of keeping it.

#include "platform/region.h"
#include "platform/win_types.h"

#include <cstdint>

// Windows pen and brush styles of the tables.
constexpr int32_t kPenStyleSolid = 0;
constexpr int32_t kBrushStyleSolid = 0;
constexpr int32_t kBrushStyleHollow = 1;

// A logical pen: style, width in pixels, colour (0x00bbggrr).
struct TDEditorPen {
    int32_t Style = kPenStyleSolid;
    int32_t Width = 1;
    COLORREF Color = 0;
};
// A logical brush: style and colour.
struct TDEditorBrush {
    int32_t Style = kBrushStyleSolid;
    COLORREF Color = 0;
};

constexpr int kSharedEditorPens = 12;
constexpr int kSharedEditorBrushes = 13;

// Counts one more user; always true.
bool AcquireEditorGdiResources();
// Counts one user less; when none remains the count is 0 again and every kept pen and brush is
// deleted.
void ReleaseEditorGdiResources();
int GetEditorGdiResourceUsers();

// The kept shared pen 0 to 11 (brush 0 to 12), made from its table entry when none is kept;
// null for an index outside the table. Every drawing surface here is a 32-bit image, which shows
// each table colour as it is, so the entry's colour is the pen's.
const TDEditorPen* GetSharedPen(int index);
const TDEditorBrush* GetSharedBrush(int index);

// A new empty rectangular region (0, 0, 0, 0) owned by the caller (platform::DeleteRgn), or
// null when none can be made.
platform::HRGN CreateEmptyRegion();
