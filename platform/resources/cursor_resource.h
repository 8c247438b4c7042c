#pragma once

// Cursor resources of the program by numeric id: XPM images compiled in with Qt's resource system
// under the prefix "/cursors", each named by its id (":/cursors/200"). The hot spot is the one the
// XPM values line gives ("width height colours chars x y"); without one, or with one outside the
// image, the cursor's centre is its hot spot.

#include <QCursor>

#include <optional>

namespace platform {

// The cursor of the resource; nothing when there is no such resource or it is no readable image.
std::optional<QCursor> LoadCursorResource(int id);

} // namespace platform
