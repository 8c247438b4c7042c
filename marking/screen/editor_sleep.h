#pragma once

// A pause of the calling thread, as the document editors take it, without the widget. The
// widget layer implements it; tests use a fake that records the pauses.

#include <cstdint>

class TDEditorSleep {
public:
    virtual ~TDEditorSleep() = default;
    // Pauses for the milliseconds; none for 0 or less.
    virtual void Sleep(int32_t milliseconds) = 0;
};
