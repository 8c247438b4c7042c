/*
 * Keeps one process-wide set of cursor and clipping regions behind a user count. The first
 * acquisition fills it, later ones only count, and the release that brings the count to zero
 * deletes the regions. Each acquisition, even a failing one, is matched by one release of the
 * editor resources.
 */
#include "foundation/ui/shared_gdi_resources.h"

#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/system/last_error_stack.h"
#include "platform/resources/cursor_resource.h"

#include <optional>

namespace {

struct SharedResources {
    int users = 0;
    const void* module = nullptr;
    std::optional<QCursor> resourceCursor;
    platform::HRGN regions[kSharedScratchRegions] = {};
};

SharedResources& Shared() {
    static SharedResources shared;
    return shared;
}

} // namespace

bool AcquireSharedGdiResources(int cursorResourceId, const void* module) {
    AcquireEditorGdiResources();
    SharedResources& shared = Shared();
    // Later users share what the first one loaded: their cursor id and module are ignored.
    if (shared.users++ > 0)
        return true;
    shared.module = module;
    shared.resourceCursor = platform::LoadCursorResource(cursorResourceId);
    for (platform::HRGN& region : shared.regions) {
        region = CreateEmptyRegion();
        if (!region) {
            // The release undoes this call's count, deletes the regions made so far and gives back
            // the editor share; the error is saved around it because those calls may overwrite it.
            PushLastError();
            ReleaseSharedGdiResources();
            PopLastError();
            return false;
        }
    }
    return true;
}

void ReleaseSharedGdiResources() {
    SharedResources& shared = Shared();
    if (--shared.users <= 0) {
        shared.users = 0;
        for (platform::HRGN& region : shared.regions) {
            if (region)
                platform::DeleteRgn(region);
            region = nullptr;
        }
    }
    ReleaseEditorGdiResources();
}

int GetSharedGdiUsers() {
    return Shared().users;
}

const void* GetSharedGdiModule() {
    return Shared().module;
}

QCursor GetSharedArrowCursor() {
    return QCursor(Qt::ArrowCursor);
}

QCursor GetSharedResourceCursor() {
    const SharedResources& shared = Shared();
    return shared.resourceCursor ? *shared.resourceCursor : QCursor(Qt::ArrowCursor);
}

platform::HRGN GetSharedScratchRegion(int index) {
    if (index < 0 || index >= kSharedScratchRegions)
        return nullptr;
    return Shared().regions[index];
}
