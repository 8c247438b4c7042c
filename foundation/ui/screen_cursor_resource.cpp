#include "foundation/ui/screen_cursor_resource.h"

#include "platform/input/screen_cursors.h"
#include "platform/resources/cursor_resource.h"

void SetScreenCursorFromResource(int slot, int resourceId) {
    if (const auto cursor = platform::LoadCursorResource(resourceId))
        platform::SetScreenCursor(slot, *cursor);
    else
        platform::ResetScreenCursor(slot);
}
