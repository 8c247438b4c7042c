#include "platform/serial_port.h"

#include "platform/ascii_case.h"
#include "platform/character_device.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kWriteStallMs = 10000;

bool SpeedOf(int baud, speed_t& speed) {
    struct Rate {
        int baud;
        speed_t speed;
    };
    static constexpr Rate rates[] = {
        {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400},
    };
    for (const Rate& rate : rates)
        if (rate.baud == baud) {
            speed = rate.speed;
            return true;
        }
    return false;
}

// Raw 8N1 without flow control at the speed; reads never block (the wait is a poll). The
// settings found are kept in `saved`.
bool Configure(int fd, speed_t speed, termios& saved) {
    if (::tcgetattr(fd, &saved) != 0)
        return false;
    termios t = saved;
    ::cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0)
        return false;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return false;
    // DTR off; a device without modem lines (a pseudo-terminal) refuses the request, which
    // leaves nothing to switch.
    int dtr = TIOCM_DTR;
    static_cast<void>(::ioctl(fd, TIOCMBIC, &dtr));
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

} // namespace

SerialOpenResult SerialPort::Open(const std::string& path, int baud) {
    Close();
    speed_t speed = 0;
    if (!SpeedOf(baud, speed))
        return SerialOpenResult::NotConfigured;
    int fd = -1;
    switch (OpenCharacterDevice(path, O_RDWR, fd)) {
    case DeviceOpenResult::Opened:
        break;
    case DeviceOpenResult::NoDevice:
        return SerialOpenResult::NoDevice;
    case DeviceOpenResult::NotCharacterDevice:
        return SerialOpenResult::NotCharacterDevice;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return SerialOpenResult::Busy;
    }
    if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0 || !Configure(fd, speed, saved_)) {
        ::close(fd);
        return SerialOpenResult::NotConfigured;
    }
    fd_ = fd;
    hungUp_ = false;
    return SerialOpenResult::Opened;
}

bool SerialPort::Close() {
    if (fd_ < 0)
        return true;
    // The line's own settings again once what was written has gone out; a line that has gone
    // away refuses, and there is nothing left to restore.
    static_cast<void>(::tcsetattr(fd_, TCSADRAIN, &saved_));
    ::ioctl(fd_, TIOCNXCL);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

bool SerialPort::Write(const char* data, size_t size) {
    if (fd_ < 0 || (!data && size > 0))
        return false;
    if (!WriteAllBytes(fd_, data, size, kWriteStallMs)) {
        if (errno == EIO || errno == ENXIO || errno == ENODEV)
            hungUp_ = true;
        Close();
        return false;
    }
    return true;
}

size_t SerialPort::Read(char* buffer, size_t count) {
    if (fd_ < 0 || !buffer || count == 0)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadWaitMs);
    pollfd p{fd_, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&p, 1, kReadWaitMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return 0; // the whole wait without a byte
    if (ready > 0 && (p.revents & POLLIN)) {
        ssize_t n;
        do
            n = ::read(fd_, buffer, count);
        while (n < 0 && errno == EINTR);
        if (n > 0)
            return size_t(n);
        // Readable yet nothing to read: the line has ended.
        if (n == 0 || errno == EIO || errno == ENXIO || errno == ENODEV)
            hungUp_ = true;
    }
    if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        hungUp_ = true;
    // A failed read takes as long as an empty one, so that a caller polling for a reply never
    // spins.
    std::this_thread::sleep_until(deadline);
    return 0;
}

std::string SerialDevicePath(std::string_view portName) {
    if (!portName.empty() && portName[0] == '/')
        return std::string(portName);
    if (!AsciiStartsWithNoCase(portName, "COM"))
        return {};
    std::string_view digits = portName.substr(3);
    if (!digits.empty() && digits.back() == ':')
        digits.remove_suffix(1);
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || number < 1)
        return {};
    return "/dev/ttyS" + std::to_string(number - 1);
}

} // namespace platform
