#pragma once

// Glides the mouse pointer from one screen point to another in even steps.

#include "platform/types/win_types.h"

#include <cstdint>

class TDEditorSleep;
class TDScreenPointer;

// Places the pointer at steps + 1 positions, position n at start + MulDiv(end - start, n, steps)
// in each coordinate (platform/types/mul_div.h), and sleeps the milliseconds before every position
// but the first. With 0 steps the one position is the end point; nothing is placed when steps is
// negative. Returns steps + 1.
int32_t GlideCursor(TDScreenPointer& pointer, TDEditorSleep& sleep, const POINT& start,
                    const POINT& end, int32_t steps, int32_t milliseconds);
