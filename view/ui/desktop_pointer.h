#pragma once

// The editors' pointer and pause on the desktop: the pointer is the system's mouse cursor, the
// pause blocks the calling (user-interface) thread.

#include "marking/screen/editor_sleep.h"
#include "marking/screen/screen_pointer.h"

class TDDesktopPointer final : public TDScreenPointer {
public:
    void SetCursorPos(const POINT& screen) override;
};

class TDBlockingSleep final : public TDEditorSleep {
public:
    void Sleep(int32_t milliseconds) override;
};

class QWidget;

// Whether the system's mouse cursor is over the widget: inside its rectangle on the screen, with
// no other window above it there.
bool PointerIsOver(const QWidget* widget);
