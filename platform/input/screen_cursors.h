#pragma once

// The toolkit screen's cursor table: cursors kept by slot number for the whole program, so that
// windows and tools select a cursor by its slot. Slot 0 and every slot without a cursor of its
// own give the standard arrow.

#include <QCursor>

#include <functional>
#include <optional>

namespace platform {

// Stores the cursor at the slot (any slot but 0, which stays the arrow).
void SetScreenCursor(int slot, const QCursor& cursor);
// Stores at the slot a cursor made when the slot is first asked for (its picture is decoded
// then, not at start); a load that gives nothing leaves the slot with the arrow.
void SetScreenCursorLoader(int slot, std::function<std::optional<QCursor>()> load);
// Gives the slot back to the standard arrow.
void ResetScreenCursor(int slot);
// True when the slot holds a cursor of its own.
bool HasScreenCursor(int slot);
QCursor ScreenCursor(int slot);

} // namespace platform
