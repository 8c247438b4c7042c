#pragma once

// The drawing resources that every document editor's drawing surface shares: a count of the
// users of the shared pens and brushes, and the empty regions the editors clip with.
//
// The drawing surface and the clipboard live above this library, so they take part through
// hooks: the first user (count 0 to 1) runs the first-user hook, which registers the program's
// clipboard formats; a release that leaves no user runs the no-user hook, which deletes the
// shared pens and brushes that exist.

#include "platform/region.h"

#include <functional>

struct EditorGdiResourceHooks {
    std::function<void()> firstUser;
    std::function<void()> noUserLeft;
};
// Replaces the hooks; empty ones do nothing.
void SetEditorGdiResourceHooks(EditorGdiResourceHooks hooks);

// Counts one more user; always true.
bool AcquireEditorGdiResources();
// Counts one user less; when none remains the count is 0 again.
void ReleaseEditorGdiResources();
int GetEditorGdiResourceUsers();

// A new empty rectangular region (0, 0, 0, 0) owned by the caller (platform::DeleteRgn), or
// null when none can be made.
platform::HRGN CreateEmptyRegion();
