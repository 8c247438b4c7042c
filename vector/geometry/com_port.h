#pragma once

// The abstract serial port under the engraving machines' port; the drivers implement it.

#include <cstdint>

class TDComPort {
public:
    virtual ~TDComPort() = default;
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual bool IsOpen() = 0;
    // The base knows no rate: false and 0.
    virtual bool SetBaudRate(int32_t) { return false; }
    virtual int32_t GetBaudRate() { return 0; }

protected:
    // The open port's file descriptor; -1 (no port) in the base.
    int Handle = -1;
};
