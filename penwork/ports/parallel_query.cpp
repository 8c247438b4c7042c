/*
 * Reads a plotter's answer over a parallel port, reached through Linux ppdev or another
 * implementation of ParallelLines. ReadNibbleAnswer opens the lines, runs two acknowledge
 * handshakes for each byte and closes the lines after success and timeout alike.
 */
#include "penwork/ports/parallel_query.h"

#include "penwork/ports/plotter_ports.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace penwork {

bool PpdevLines::Open(int port) {
    Close();
    std::string path = PortDevicePath("LPT" + std::to_string(port) + ":");
    if (path.empty())
        return false;
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // The descriptor is kept only once the port is claimed, so Close does not release a port that
    // was not held.
    if (::ioctl(fd_, PPCLAIM) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    control_ = 0;
    return true;
}

void PpdevLines::Close() {
    if (fd_ < 0)
        return;
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
}

void PpdevLines::SetControl(int line, bool on) {
    uint8_t bit = line == 0 ? PARPORT_CONTROL_STROBE : PARPORT_CONTROL_AUTOFD;
    // PPWCONTROL writes the control lines together, so control_ remembers the state of the other
    // line.
    control_ = on ? (control_ | bit) : (control_ & ~bit);
    if (fd_ >= 0)
        ::ioctl(fd_, PPWCONTROL, &control_);
}

uint8_t PpdevLines::Status() {
    unsigned char status = 0;
    if (fd_ >= 0)
        ::ioctl(fd_, PPRSTATUS, &status);
    return status;
}

namespace {

constexpr uint8_t kAck = 0x40;

// Bit 7 counts inverted and the acknowledge bit is left out. The letter A, 0x41, arrives as status
// 0x00 for the low nibble 1 and 0x90 for the high nibble 4.
int Nibble(uint8_t status) {
    return ((status & 0x80) == 0 ? 1 : 0) | ((status & 0x20) ? 2 : 0) | ((status & 0x10) ? 4 : 0) |
           ((status & 0x08) ? 8 : 0);
}

bool WaitAck(ParallelLines& lines, bool high, int reads) {
    for (int i = 0; i < reads; ++i)
        if (((lines.Status() & kAck) != 0) == high)
            return true;
    return false;
}

bool WaitAckLowPolled(ParallelLines& lines, usblink::Clock& clock) {
    // Up to 1000 reads 10 ms apart give the plotter about ten seconds; WaitAck counts bare reads
    // without sleeping.
    for (int i = 0; i < 1000; ++i) {
        if ((lines.Status() & kAck) == 0)
            return true;
        clock.SleepMs(10);
    }
    return false;
}

} // namespace

int ReadNibbleAnswer(ParallelLines& lines, int port, usblink::Clock& clock, char* buffer,
                     size_t size) {
    if (size == 0)
        return 0;
    buffer[0] = 0;
    if (!lines.Open(port))
        return kNibblePortFailed;
    lines.SetControl(0, false);
    lines.SetControl(1, true);
    size_t length = 0;
    int result = 0;
    // One byte is kept for the terminator; once the buffer is full, the rest of the answer stays
    // unread.
    while (length + 1 < size) {
        lines.SetControl(1, true);
        if (!WaitAckLowPolled(lines, clock)) {
            result = kNibbleNoAnswer;
            break;
        }
        int low = Nibble(lines.Status());
        lines.SetControl(1, false);
        if (!WaitAck(lines, true, 10000)) {
            result = kNibbleNoAnswer;
            break;
        }
        lines.SetControl(1, true);
        if (!WaitAck(lines, false, 10000)) {
            result = kNibbleNoAnswer;
            break;
        }
        int high = Nibble(lines.Status());
        lines.SetControl(1, false);
        if (!WaitAck(lines, true, 10000)) {
            result = kNibbleNoAnswer;
            break;
        }
        char c = static_cast<char>(low | (high << 4));
        if (c == '\r')
            break;
        buffer[length++] = c;
        buffer[length] = 0;
    }
    lines.Close();
    // After a timeout the buffer still holds the complete bytes received before it.
    return result < 0 ? result : static_cast<int>(length);
}

} // namespace penwork
