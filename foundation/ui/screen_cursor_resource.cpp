#include "foundation/ui/screen_cursor_resource.h"

#include "platform/cursor_resource.h"
#include "platform/screen_cursors.h"

void SetScreenCursorFromResource(int slot, int resourceId) {
    if (const auto cursor = platform::LoadCursorResource(resourceId))
        platform::SetScreenCursor(slot, *cursor);
    else
        platform::ResetScreenCursor(slot);
}
