#pragma once

// Filling the toolkit screen's cursor table from the program's cursor resources.

// Puts the program's cursor resource of the id into the screen's cursor table at the slot,
// decoded when the slot is first asked for; a missing or unreadable resource leaves the slot
// with the standard arrow.
void SetScreenCursorFromResource(int slot, int resourceId);
