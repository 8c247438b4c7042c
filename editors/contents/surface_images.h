#pragma once

// Painting onto an editor's drawing surface what only a painter can draw (pictures, device-font
// text): the painting is made on a transparent image of the target's size and copied onto the
// surface through its clip; what the painting leaves transparent keeps the surface's pixels.
// Antialiasing is off, so every pixel is either drawn or left.

#include "foundation/geometry/rect.h"
#include "platform/surface/text_device.h"
#include "platform/types/win_types.h"

#include <functional>
#include <string_view>

class QPainter;
namespace platform {
class DrawingSurface;
}

// Calls paint with a painter whose origin is the target's top-left corner; nothing for an
// empty target or a null surface.
void PaintOnSurface(platform::DrawingSurface* surface, const TDRect& target,
                    const std::function<void(QPainter&)>& paint);

// One run of text in the face with its base line's left end at (x, y), turned by the face's
// escapement; opaque draws the run's cell in the background colour first.
void DrawTextRun(platform::DrawingSurface* surface, const platform::TextFace& face, int32_t x,
                 int32_t y, std::u16string_view text, COLORREF color, bool opaque,
                 COLORREF background);
