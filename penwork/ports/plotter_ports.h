#pragma once

// The plotters' ports: the serial and parallel character devices behind the port names "COMn:" and
// "LPTn:", and the port class that writes to them directly. Serial ports run at 9600 baud, 8 data
// bits, no parity, one stop bit, with output flow control by clear-to-send; every transfer waits
// at most 10 seconds.

#include "penlink/usblink/clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace penwork {

// Where the bytes of one raw job go once the job is complete.
class PortSink {
public:
    virtual ~PortSink() = default;
    // Sends the whole job; false when not every byte went out.
    virtual bool Send(const char* data, size_t size) = 0;
};

// Opens the sink of a port name; null with error set when the port cannot be opened.
class PortDirectory {
public:
    virtual ~PortDirectory() = default;
    virtual std::unique_ptr<PortSink> Open(const std::string& portName, int& error) = 0;
};

// The device file of a port name: the user's port map ($XDG_CONFIG_HOME/ptl/plotter_ports.txt,
// lines "COM1: /dev/ttyUSB0"; a relative path or $XDG_CONFIG_HOME is not used), else /dev/ttyS<n-1>
// for "COMn:" and /dev/parport<n-1> for "LPTn:"; empty for any other name.
std::string PortDevicePath(std::string_view portName);

// Writes the whole buffer to a descriptor, waiting up to timeoutMs for each stretch of progress;
// false on a failure or a wait that runs out.
bool WriteAllWithin(int fd, const char* data, size_t size, int timeoutMs);

// The port class: a serial or parallel device opened directly.
class PlotterPort final : public PortSink {
public:
    PlotterPort() = default;
    ~PlotterPort() override { Close(); }
    PlotterPort(const PlotterPort&) = delete;
    PlotterPort& operator=(const PlotterPort&) = delete;

    // Opens "LPT<n>:" or "COM<n>:" through the port map; a serial port counts as open only with
    // clear-to-send on (a device without modem lines, such as a pseudo-terminal, has none to test).
    bool Open(int number, bool parallel);
    // Opens a device file directly (serial or parallel as told).
    bool OpenDevice(const std::string& path, bool parallel);
    bool IsOpen() const { return fd_ >= 0; }
    bool IsParallel() const { return parallel_; }
    int Descriptor() const { return fd_; }
    // 0, or -4 when the bytes did not go out within the time-out.
    int Write(const char* data, size_t size);
    // Formats into a buffer of its own and writes; false unless the write succeeded.
    bool WriteText(std::string_view text) { return Write(text.data(), text.size()) == 0; }
    // Reads up to size bytes within the time-out; false only when the wait fails.
    bool Read(char* data, size_t size, size_t& got);
    bool Send(const char* data, size_t size) override { return Write(data, size) == 0; }
    void Close();

    static constexpr int kTimeoutMs = 10000;

private:
    bool Configure();
    int fd_ = -1;
    bool parallel_ = false;
    bool claimed_ = false;
};

// Serial line settings applied by the port class, for checking a configured port.
struct SerialSettings {
    unsigned baud;
    bool eightBits, parity, twoStopBits, ctsFlow;
};
bool ReadSerialSettings(int fd, SerialSettings& out);

// The system's ports.
class DevicePortDirectory final : public PortDirectory {
public:
    std::unique_ptr<PortSink> Open(const std::string& portName, int& error) override;
};

} // namespace penwork
