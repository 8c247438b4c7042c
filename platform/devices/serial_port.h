#pragma once

// The serial port of the engraving machines and the serial plotters: a character device opened
// raw and for this process alone, with the line's settings given (the engraving machines': 8 data
// bits, no parity, one stop bit, no flow control, DTR off), whose reads hand back what is waiting
// or wait at most 100 ms for the first byte. Closing it gives the line back the settings it had
// before.

#include <cstddef>
#include <string>
#include <string_view>
#include <termios.h>

namespace platform {

enum class SerialOpenResult {
    Opened,
    NoDevice,           // nothing at the path (nothing is created), or it cannot be opened
    NotCharacterDevice, // a file, folder, pipe or socket: never written
    Busy,               // another process holds the port
    NotConfigured,      // not a terminal, or the speed or line settings were refused
};

enum class SerialParity { None, Even, Odd };
enum class SerialFlow { None, Software, Hardware };

// How the line is set up.
struct SerialLine {
    int Baud = 9600;  // a standard rate; 0 keeps the line's own
    int DataBits = 8; // 5 to 8
    SerialParity Parity = SerialParity::None;
    int StopBits = 1; // 1 or 2
    SerialFlow Flow = SerialFlow::None;
    bool DtrOff = true;
};

class SerialPort {
public:
    static constexpr int kReadWaitMs = 100;

    SerialPort() = default;
    ~SerialPort() { Close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device at the path with the line's settings (NotConfigured for a rate that is no
    // standard one or other settings out of range); an open port is closed first.
    SerialOpenResult Open(const std::string& path, const SerialLine& line);
    // The engraving machines' line at the speed in baud, a standard rate.
    SerialOpenResult Open(const std::string& path, int baud) {
        return baud > 0 ? Open(path, SerialLine{.Baud = baud}) : SerialOpenResult::NotConfigured;
    }
    bool IsOpen() const { return fd_ >= 0; }
    // True when the port is not open; otherwise the result of closing it.
    bool Close();
    // Writes every byte; a failure, or no progress for 10 seconds, closes the port and answers
    // false.
    bool Write(const char* data, size_t size);
    // Up to count bytes: those waiting, or the first to arrive within 100 ms; 0 for none or on a
    // failure, which waits out the 100 ms as well.
    size_t Read(char* buffer, size_t count);
    // Whether the line has hung up (the device went away or the far end closed): no byte can
    // come any more. Cleared by the next open.
    bool HungUp() const { return hungUp_; }

private:
    int fd_ = -1;
    bool hungUp_ = false;
    termios saved_{}; // the line's settings before the open
};

// The device of a port name as documents and users give it: "COMn" or "COMn:" (any letter case,
// n from 1) is /dev/ttyS<n-1>; an absolute path stands for itself; anything else has none
// (empty).
std::string SerialDevicePath(std::string_view portName);

} // namespace platform
