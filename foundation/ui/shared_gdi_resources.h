#pragma once

// The resources the stencil editors share, counted by their users: the standard arrow cursor, one
// cursor from the program's cursor resources, and three scratch regions that the editors clip
// with. Every acquisition and release also takes and gives back a share of the drawing surface's
// pens and brushes (AcquireEditorGdiResources, ReleaseEditorGdiResources).

#include "platform/surface/region.h"

#include <QCursor>

constexpr int kSharedScratchRegions = 3;

// Counts a user. The first one remembers the module, loads both cursors and creates the three
// empty regions; when a region cannot be made it releases again, keeps the thread's last error
// of the failure and answers false. True otherwise.
bool AcquireSharedGdiResources(int cursorResourceId, const void* module);
// Counts a user less; when none remains the regions are deleted (the cursors stay loaded).
void ReleaseSharedGdiResources();

int GetSharedGdiUsers();
const void* GetSharedGdiModule();
QCursor GetSharedArrowCursor();
// The resource cursor; the standard arrow when the resource could not be loaded.
QCursor GetSharedResourceCursor();
// The scratch region 0 to 2; null while nobody holds the resources, or for another index.
platform::HRGN GetSharedScratchRegion(int index);
