#pragma once

// Window queries of the helper library.

#include "foundation/geometry/rect.h"

class QWidget;

// The title of the main window of the program that owns the window. Other programs' windows
// are out of reach here, so the answer is always the empty text (length 0; the wide form
// answers the conversion's result, 1 for the terminator).
int GetAppTitleOfWindowA(QWidget* window, char* buffer, int size);
int GetAppTitleOfWindowW(QWidget* window, char16_t* buffer, int size);

// Adds to the point the offset of the window's client area from the top-left corner of its
// frame (the title bar and border of a top-level window; 0 for a child). Nothing for a null
// argument.
void ClientToWindowPoint(QWidget* window, TDPoint* point);
// y plus the vertical part of the same offset.
int32_t ClientToWindowY(QWidget* window, int32_t y);
