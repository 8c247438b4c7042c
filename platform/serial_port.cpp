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

bool CharacterSize(int bits, tcflag_t& size) {
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    if (bits < 5 || bits > 8)
        return false;
    size = sizes[bits - 5];
    return true;
}

// Raw at the line's settings; reads never block (the wait is a poll). The settings found are
// kept in `saved`.
bool Configure(int fd, speed_t speed, tcflag_t size, const SerialLine& line, termios& saved) {
    if (::tcgetattr(fd, &saved) != 0)
        return false;
    termios t = saved;
    ::cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= size | CREAD | CLOCAL;
    if (line.Parity != SerialParity::None)
        t.c_cflag |= line.Parity == SerialParity::Odd ? PARENB | PARODD : PARENB;
    if (line.StopBits == 2)
        t.c_cflag |= CSTOPB;
    if (line.Flow == SerialFlow::Hardware)
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (line.Flow == SerialFlow::Software)
        t.c_iflag |= IXON | IXOFF;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (line.Baud != 0 && (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0))
        return false;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return false;
    // DTR off; a device without modem lines (a pseudo-terminal) refuses the request, which
    // leaves nothing to switch.
    int dtr = TIOCM_DTR;
    if (line.DtrOff)
        static_cast<void>(::ioctl(fd, TIOCMBIC, &dtr));
    // Stale answers go; output is left alone, since on a pseudo-terminal flushing it would take
    // back what an earlier open of the line wrote and its peer has not read yet.
    ::tcflush(fd, TCIFLUSH);
    return true;
}

} // namespace

SerialOpenResult SerialPort::Open(const std::string& path, const SerialLine& line) {
    Close();
    speed_t speed = 0;
    tcflag_t size = 0;
    if ((line.Baud != 0 && !SpeedOf(line.Baud, speed)) || !CharacterSize(line.DataBits, size) ||
        (line.StopBits != 1 && line.StopBits != 2))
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
    if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0 || !Configure(fd, speed, size, line, saved_)) {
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
