#pragma once

// What the main window offers the editors and tool windows.

#include <cstdint>

class TDPtlMainInterface {
public:
    // The number of undo snapshots an editor keeps.
    virtual int32_t GetUndoDepth() = 0;

protected:
    // Callers never own the main window through this face.
    ~TDPtlMainInterface() = default;
};
