#pragma once

// The caret: one text cursor for the user-interface thread, owned by one window at a time, as
// the editors expect it. Creating it for a window removes any caret before; it starts hidden.
// Showing and hiding count: every HideCaret needs its ShowCaret before the caret shows again,
// and ShowCaret on a caret already shown does nothing. Positions are the owning window's pixels.
// The widget layer installs the service that draws it; until then a service that draws nothing
// answers every call as done.

#include "platform/process/window_messages.h"

namespace platform {

class CaretService {
public:
    virtual ~CaretService() = default;

    // False for a null window or one the service cannot draw on.
    virtual bool CreateCaret(WindowHandle window, int width, int height) = 0;
    // False without a caret.
    virtual bool SetCaretPos(int x, int y) = 0;
    // False without a caret or when the window (0: any) does not own it.
    virtual bool ShowCaret(WindowHandle window) = 0;
    virtual bool HideCaret(WindowHandle window) = 0;
    // False without a caret.
    virtual bool DestroyCaret() = 0;
};

// The installed service, or the one that draws nothing.
CaretService& Caret();
// Installs a service (borrowed until it is replaced); null restores the one that draws nothing.
void InstallCaretService(CaretService* service);

} // namespace platform
