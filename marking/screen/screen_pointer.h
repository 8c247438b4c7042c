#pragma once

// What the document editors need of the mouse pointer, without the widget: placing it on the
// screen. The widget layer implements it; tests use a fake.

#include "platform/types/win_types.h"

class TDScreenPointer {
public:
    virtual ~TDScreenPointer() = default;
    // Moves the pointer to the point (screen pixels).
    virtual void SetCursorPos(const POINT& screen) = 0;
};
