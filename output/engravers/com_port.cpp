/*
 * Opens the configured serial device and exchanges text with it; a name and a rate above 0 must be
 * set before Open can succeed.
 */
#include "output/engravers/com_port.h"

#include <cstring>

void TDIselComPort::SetPortName(const char* name) {
    if (!name)
        return;
    name_ = name;
    hasName_ = true;
}

bool TDIselComPort::SetBaudRate(int32_t rate) {
    if (rate <= 0)
        return false;
    baudRate_ = rate;
    return true;
}

bool TDIselComPort::Open() {
    if (!IsConfigured())
        return false;
    if (IsOpen())
        return true;
    const std::string device = platform::SerialDevicePath(name_);
    lastOpen_ =
        device.empty() ? platform::SerialOpenResult::NoDevice : port_.Open(device, baudRate_);
    return lastOpen_ == platform::SerialOpenResult::Opened;
}

bool TDIselComPort::Write(const char* text) {
    return text && port_.Write(text, std::strlen(text));
}

size_t TDIselComPort::Read(char* buffer, size_t count) {
    if (!buffer)
        return 0;
    const size_t got = port_.Read(buffer, count);
    // The terminator lands at buffer[count] when all bytes arrive, so a one-byte read needs two
    // bytes of room.
    buffer[got] = 0;
    return got;
}
