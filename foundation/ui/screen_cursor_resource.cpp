#include "foundation/ui/screen_cursor_resource.h"

#include "platform/input/screen_cursors.h"
#include "platform/resources/cursor_resource.h"

void SetScreenCursorFromResource(int slot, int resourceId) {
    // The picture is decoded when a window first asks for the slot: a start decodes none.
    platform::SetScreenCursorLoader(
        slot, [resourceId] { return platform::LoadCursorResource(resourceId); });
}
