#include "foundation/geometry/editor_gdi_resources.h"

#include <new>
#include <utility>

namespace {

int users = 0;
EditorGdiResourceHooks hooks;

} // namespace

void SetEditorGdiResourceHooks(EditorGdiResourceHooks newHooks) {
    hooks = std::move(newHooks);
}

bool AcquireEditorGdiResources() {
    if (users++ == 0 && hooks.firstUser)
        hooks.firstUser();
    return true;
}

void ReleaseEditorGdiResources() {
    if (--users <= 0) {
        users = 0;
        if (hooks.noUserLeft)
            hooks.noUserLeft();
    }
}

int GetEditorGdiResourceUsers() {
    return users;
}

platform::HRGN CreateEmptyRegion() {
    try {
        return platform::CreateRectRgn(0, 0, 0, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
