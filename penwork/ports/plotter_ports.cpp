/*
 * Turns a port name into a device path, opens and sets up that device, and moves bytes through it
 * with bounded waits. A directory open resolves the path first, then has the port open and
 * configure the device before the caller receives it as a sink. Descriptors are opened
 * non-blocking, so waiting happens in poll and not inside read or write. The port object owns its
 * descriptor, and a failed setup closes it again, so a port that reports itself open has been
 * configured.
 */
#include "penwork/ports/plotter_ports.h"

#include "penwork/support/regular_file.h"

#include "platform/text/ascii_case.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace penwork {

namespace {

constexpr uint64_t kMaxPortMap = 65536;

// A variable's value when it is an absolute path; a relative one would follow the working folder.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// An empty result means that neither variable held an absolute path; PortDevicePath then goes
// straight to the built-in COM and LPT names.
std::string PortMapFile() {
    if (std::string config = AbsoluteVariable("XDG_CONFIG_HOME"); !config.empty())
        return config + "/ptl/plotter_ports.txt";
    std::string home = AbsoluteVariable("HOME");
    return home.empty() ? std::string() : home + "/.config/ptl/plotter_ports.txt";
}

} // namespace

std::string PortDevicePath(std::string_view portName) {
    std::string file = PortMapFile();
    if (!file.empty()) {
        std::string map;
        ReadRegularFile(file, kMaxPortMap, map);
        std::istringstream in(map);
        std::string line;
        // The first line whose name matches decides, even when its path turns out unusable. Names
        // are compared whole apart from case, so an entry "COM1" does not serve the port "COM1:".
        while (std::getline(in, line)) {
            size_t space = line.find_first_of(" \t");
            if (space == std::string::npos || line[0] == '#')
                continue;
            size_t start = line.find_first_not_of(" \t", space);
            if (start == std::string::npos)
                continue;
            std::string name = line.substr(0, space);
            if (platform::AsciiEqualNoCase(portName, name)) {
                std::string path = line.substr(start);
                // Dropping the carriage return lets a map with CRLF line ends work; blanks inside
                // the path are kept.
                while (!path.empty() && (path.back() == ' ' || path.back() == '\r'))
                    path.pop_back();
                // A relative device path would follow the working folder: the port stays closed.
                return !path.empty() && path[0] == '/' ? path : std::string();
            }
        }
    }
    bool serial = platform::AsciiStartsWithNoCase(portName, "COM");
    bool parallel = platform::AsciiStartsWithNoCase(portName, "LPT");
    if (!serial && !parallel)
        return {};
    // "COM3:" parses 3, stops at the colon and gives /dev/ttyS2, because the device files count
    // from 0. "COM:" has no digits and "COM0:" is below 1, so both give an empty path.
    int number = 0;
    auto [end, ec] =
        std::from_chars(portName.data() + 3, portName.data() + portName.size(), number);
    if (ec != std::errc() || number < 1 || end == portName.data() + 3)
        return {};
    return (serial ? "/dev/ttyS" : "/dev/parport") + std::to_string(number - 1);
}

// The time-out starts afresh at each wait, so a slow transfer that keeps moving may take longer
// than timeoutMs in all. After false, part of the data may already be out, and the caller is not
// told how much.
bool WriteAllWithin(int fd, const char* data, size_t size, int timeoutMs) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd p{fd, POLLOUT, 0};
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready <= 0 || (p.revents & (POLLERR | POLLNVAL)))
            return false;
    }
    return true;
}

bool PlotterPort::Open(int number, bool parallel) {
    std::string name = (parallel ? "LPT" : "COM") + std::to_string(number) + ":";
    std::string path = PortDevicePath(name);
    return !path.empty() && OpenDevice(path, parallel);
}

bool PlotterPort::OpenDevice(const std::string& path, bool parallel) {
    Close();
    // O_NONBLOCK keeps the open from waiting for a carrier and makes a full output buffer report
    // EAGAIN, which the timed waits rely on. O_NOCTTY keeps a serial line from becoming the
    // controlling terminal.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // Must be set before Configure, which chooses the ppdev or the termios setup by it.
    parallel_ = parallel;
    if (!Configure()) {
        Close();
        return false;
    }
    return true;
}

bool PlotterPort::Configure() {
    if (parallel_) {
        // ppdev: the port is claimed for this process while it is open.
        if (::ioctl(fd_, PPCLAIM) != 0)
            return false;
        claimed_ = true;
        return true;
    }
    termios t{};
    if (::tcgetattr(fd_, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    t.c_cflag |= CS8 | CREAD | CLOCAL | CRTSCTS;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at zero a read returns at once with whatever has arrived; the waiting is left to
    // poll in Read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0)
        return false;
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) == 0) {
        int rts = TIOCM_RTS;
        ::ioctl(fd_, TIOCMBIC, &rts);
        if ((lines & TIOCM_CTS) == 0)
            return false;
    }
    return true;
}

int PlotterPort::Write(const char* data, size_t size) {
    if (size == 0)
        return 0;
    if (fd_ < 0)
        return -4;
    return WriteAllWithin(fd_, data, size, kTimeoutMs) ? 0 : -4;
}

bool PlotterPort::Read(char* data, size_t size, size_t& got) {
    got = 0;
    if (fd_ < 0)
        return false;
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, kTimeoutMs);
    if (ready < 0)
        return false;
    // A quiet line is no failure: the result is true with got at 0, so callers must look at got as
    // well.
    if (ready == 0)
        return true;
    ssize_t n = ::read(fd_, data, size);
    if (n < 0)
        return errno == EAGAIN;
    got = static_cast<size_t>(n);
    return true;
}

void PlotterPort::Close() {
    if (fd_ < 0)
        return;
    // The claim is given back while the descriptor is still open, since the ioctl needs it.
    if (claimed_)
        ::ioctl(fd_, PPRELEASE);
    claimed_ = false;
    ::close(fd_);
    fd_ = -1;
}

bool ReadSerialSettings(int fd, SerialSettings& out) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    speed_t speed = ::cfgetospeed(&t);
    // Only 9600 is recognised; any other speed is reported as 0.
    out.baud = speed == B9600 ? 9600 : 0;
    out.eightBits = (t.c_cflag & CSIZE) == CS8;
    out.parity = (t.c_cflag & PARENB) != 0;
    out.twoStopBits = (t.c_cflag & CSTOPB) != 0;
    out.ctsFlow = (t.c_cflag & CRTSCTS) != 0;
    return true;
}

std::unique_ptr<PortSink> DevicePortDirectory::Open(const std::string& portName, int& error) {
    // Only the LPT prefix selects the parallel setup; any other name that the port map resolves is
    // set up as a serial line.
    bool parallel = platform::AsciiStartsWithNoCase(portName, "LPT");
    std::string path = PortDevicePath(portName);
    auto port = std::make_unique<PlotterPort>();
    if (path.empty() || !port->OpenDevice(path, parallel)) {
        error = -4;
        return nullptr;
    }
    error = 0;
    return port;
}

} // namespace penwork
