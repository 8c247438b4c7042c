#pragma once

// The serial port an engraver driver talks through: the named port opened at the machine's
// speed (8 data bits, one stop bit, no parity, DTR off) with reads that wait at most 100 ms for
// the one-character reply. The name is a document's or the user's ("COM2:", "/dev/ttyUSB0");
// only a character device that is a terminal is ever opened.

#include "platform/devices/serial_port.h"

#include <cstddef>
#include <string>

class TDComPort {
public:
    TDComPort() = default;
    TDComPort(const TDComPort&) = delete;
    TDComPort& operator=(const TDComPort&) = delete;
    virtual ~TDComPort() = default;

    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool SetBaudRate(int32_t) { return false; }
    virtual int32_t GetBaudRate() const { return 0; }
};

class TDIselComPort : public TDComPort {
public:
    TDIselComPort() = default;
    ~TDIselComPort() override { Close(); }

    // Stores a copy; null leaves the name as it is.
    void SetPortName(const char* name);
    // Null until a name was set.
    const char* GetPortName() const { return hasName_ ? name_.c_str() : nullptr; }
    // Stores a rate above 0.
    bool SetBaudRate(int32_t rate) override;
    int32_t GetBaudRate() const override { return baudRate_; }
    bool IsConfigured() const { return baudRate_ > 0 && hasName_; }

    // Not configured: false; already open: true. The name must lead to a character device
    // (see platform::SerialDevicePath); why an open failed is kept in LastOpenResult.
    bool Open() override;
    bool Close() override { return port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    platform::SerialOpenResult LastOpenResult() const { return lastOpen_; }
    // Whether the line hung up since the last open (see platform::SerialPort::HungUp).
    bool LineHungUp() const { return port_.HungUp(); }

    // Every character of the zero-terminated text; false (the port closed) on a failure.
    bool Write(const char* text);
    // Up to count bytes into the buffer, zero-terminated after them (room for count + 1);
    // 0 when none arrived within the wait or on a failure.
    size_t Read(char* buffer, size_t count);

private:
    platform::SerialPort port_;
    std::string name_;
    bool hasName_ = false;
    int32_t baudRate_ = 0;
    platform::SerialOpenResult lastOpen_ = platform::SerialOpenResult::Opened;
};
