#pragma once

// The toolkit screen's cursor table: cursors kept by slot number for the whole program, so that
// windows and tools select a cursor by its slot. Slot 0 and every slot without a cursor of its
// own give the standard arrow.

#include <QCursor>

namespace platform {

// Stores the cursor at the slot (any slot but 0, which stays the arrow).
void SetScreenCursor(int slot, const QCursor& cursor);
// Gives the slot back to the standard arrow.
void ResetScreenCursor(int slot);
// True when the slot holds a cursor of its own.
bool HasScreenCursor(int slot);
QCursor ScreenCursor(int slot);

} // namespace platform
