#pragma once

// The fifteen colours of the drawing tool bar's colour box (COLORREF values); -1 stands for no
// colour.

#include <cstdint>

constexpr int kDrawingColorCount = 15;

// The colour of an entry; -1 for an index outside the table.
int32_t DrawingColorOfEntry(int index);
// The entry of a colour; -1 when no entry has it.
int DrawingColorEntry(int32_t color);
