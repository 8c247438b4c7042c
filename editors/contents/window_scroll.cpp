/*
 * Scrolling reuses pixels: the part that stays visible is copied within the surface and only the
 * uncovered strips are invalidated. The position arithmetic touches no window, and neither
 * function calls the other, so turning a new position into a pixel shift is left to the caller.
 */
#include "editors/contents/window_scroll.h"

#include "marking/screen/drawing_window.h"
#include "platform/surface/drawing_surface.h"

#include "platform/input/input_codes.h"

#include <algorithm>
#include <cstdlib>

void ScrollWindowPicture(TDDrawingWindow* window, platform::DrawingSurface* surface, int32_t dx,
                         int32_t dy) {
    if (!window || (dx == 0 && dy == 0))
        return;
    const RECT client = window->GetClientRect();
    const int32_t width = client.right - client.left, height = client.bottom - client.top;
    // Widened to 64 bits because the absolute value of the smallest int32_t does not fit in 32.
    if (!surface || std::abs(int64_t(dx)) >= width || std::abs(int64_t(dy)) >= height) {
        window->InvalidateRect(client);
        return;
    }
    // The kept part moves as one copy of the image before the move.
    const QImage before = surface->Image().copy();
    const platform::SurfaceState state = surface->SaveState();
    surface->RemoveClip();
    // With width 100 and dx -30, columns 30 to 99 are kept and land at 0 to 69.
    const QRect kept(dx < 0 ? -dx : 0, dy < 0 ? -dy : 0, width - std::abs(dx),
                     height - std::abs(dy));
    surface->DrawImage(kept.left() + dx, kept.top() + dy, before, kept);
    surface->RestoreState(state);
    if (dx > 0)
        window->InvalidateRect(RECT{client.left, client.top, client.left + dx, client.bottom});
    else if (dx < 0)
        window->InvalidateRect(RECT{client.right + dx, client.top, client.right, client.bottom});
    if (dy > 0)
        window->InvalidateRect(RECT{client.left, client.top, client.right, client.top + dy});
    else if (dy < 0)
        window->InvalidateRect(RECT{client.left, client.bottom + dy, client.right, client.bottom});
}

int32_t ScrollRequestPosition(int code, int32_t old, int32_t line, int32_t page, int32_t track,
                              int32_t maximum) {
    int64_t position = old;
    switch (code) {
    case scLineUp:
        position -= line;
        break;
    case scLineDown:
        position += line;
        break;
    case scPageUp:
        position -= page;
        break;
    case scPageDown:
        position += page;
        break;
    case scPosition:
    case scTrack:
        position = track;
        break;
    case scTop:
        position = 0;
        break;
    case scBottom:
        position = maximum;
        break;
    default:
        break;
    }
    // A negative maximum counts as 0, since std::clamp needs ordered bounds; old 5 less a line of
    // 10 gives -5, held to 0.
    return int32_t(std::clamp<int64_t>(position, 0, std::max(maximum, 0)));
}
