/*
 * Counts the users of three independent sets; each set holds a single use of the shared editor
 * pens and brushes while it has users.
 */
#include "editors/core/shared_editor_resources.h"

#include "foundation/geometry/editor_gdi_resources.h"

bool TDSharedEditorResources::Acquire() {
    if (Users++ == 0)
        AcquireEditorGdiResources();
    return true;
}

void TDSharedEditorResources::Release() {
    // A negative count would make the next Acquire miss its step from 0 to 1.
    if (Users <= 0)
        return;
    if (--Users == 0)
        ReleaseEditorGdiResources();
}

TDSharedEditorResources& FrameEditorResources() {
    static TDSharedEditorResources resources;
    return resources;
}

TDSharedEditorResources& StencilEditorResources() {
    static TDSharedEditorResources resources;
    return resources;
}

TDSharedEditorResources& StripEditorResources() {
    static TDSharedEditorResources resources;
    return resources;
}
