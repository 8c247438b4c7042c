/*
 * Checks how a port name becomes a device path, and how a serial port opens, reads, writes,
 * notices a hangup and refuses what it cannot use. A SerialMachine plays the far end of a terminal
 * whose path the port opens, so what the port writes turns up in the machine's Wire() and what the
 * machine sends comes back through Read(). The two ends run at their own pace, so the tests read
 * in bounded loops instead of counting on the first try.
 */
#include "platform/devices/serial_port.h"

#include "serial_machine.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

using platform::SerialDevicePath;
using platform::SerialOpenResult;
using platform::SerialPort;

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with real content fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SerialDevicePath, PortNamesAndPaths) {
    struct Case {
        const char* name;
        const char* path;
    };
    // COM ports count from 1 and ttyS devices from 0, so "COM10:" gives 10 - 1 = 9, "/dev/ttyS9".
    // Case, a leading zero and the final colon make no difference; an absolute path passes
    // unchanged, and an empty result means the name is refused.
    for (const Case& c :
         {Case{"COM2:", "/dev/ttyS1"}, Case{"com1", "/dev/ttyS0"}, Case{"COM10:", "/dev/ttyS9"},
          Case{"COM01:", "/dev/ttyS0"}, Case{"/dev/ttyUSB0", "/dev/ttyUSB0"}, Case{"COM0:", ""},
          Case{"COM:", ""}, Case{"COM", ""}, Case{"COM-1:", ""}, Case{"COM2:x", ""},
          Case{"COM2::", ""}, Case{"LPT1:", ""}, Case{"ttyUSB0", ""}, Case{"", ""},
          Case{"COM99999999999:", ""}})
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
}

TEST(SerialPort, OpensATerminalRawAtTheSpeed) {
    SerialMachine machine;
    ASSERT_FALSE(machine.Path().empty());
    SerialPort port;
    ASSERT_EQ(port.Open(machine.Path(), 19200), SerialOpenResult::Opened);
    EXPECT_TRUE(port.IsOpen());
    // The line settings as another opener of the terminal sees them.
    const int fd = ::open(machine.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    // termios holds a speed as a code, so the comparison is with B19200 and not with the number
    // 19200.
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B19200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    // Left on, ICRNL would turn a CR in a reply into LF, and IXON would take XON and XOFF bytes
    // out of the data.
    EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsOpen());
    // Closing a port that is already closed counts as success.
    EXPECT_TRUE(port.Close());
}

// The far end closes its side: each read still takes its 100 ms, comes back empty and tells
// that the line has hung up; the next open starts afresh.
TEST(SerialPort, AReadOnAHungUpLineWaitsItsIntervalAndSaysSo) {
    SerialMachine machine;
    SerialPort port;
    ASSERT_EQ(port.Open(machine.Path(), 9600), SerialOpenResult::Opened);
    char reply[2] = {};
    // Silence alone is no hangup: the read comes back empty while the line still stands.
    EXPECT_EQ(port.Read(reply, 1), 0u);
    EXPECT_FALSE(port.HungUp());
    machine.HangUp();
    // The hangup shows only through a read, and perhaps not the first one, so up to 50 are tried.
    for (int i = 0; i < 50 && !port.HungUp(); ++i)
        port.Read(reply, 1);
    ASSERT_TRUE(port.HungUp());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(port.Read(reply, 1), 0u);
    // Three reads must take at least 3 x 100 = 300 ms; if they returned at once, a caller that
    // polls a dead line would spin.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(3 * SerialPort::kReadWaitMs));
    EXPECT_TRUE(port.HungUp());
    SerialMachine other;
    ASSERT_EQ(port.Open(other.Path(), 9600), SerialOpenResult::Opened);
    EXPECT_FALSE(port.HungUp());
}

TEST(SerialPort, BytesGoOutUnchangedAndOneCharacterRepliesComeBack) {
    SerialMachine machine([](const std::string& command) -> std::optional<char> {
        // The command arrives here without its CR, though Wire() keeps it; nullopt leaves a
        // command unanswered.
        return command == "@07" ? std::optional<char>('0') : std::nullopt;
    });
    SerialPort port;
    ASSERT_EQ(port.Open(machine.Path(), 9600), SerialOpenResult::Opened);
    const std::string command = "@07\r";
    ASSERT_TRUE(port.Write(command.data(), command.size()));
    char reply[2] = {};
    size_t got = 0;
    for (int i = 0; i < 20 && got == 0; ++i)
        got = port.Read(reply, 1);
    ASSERT_EQ(got, 1u);
    EXPECT_EQ(reply[0], '0');
    // A CR is neither turned into LF nor followed by one; nothing is echoed back.
    EXPECT_EQ(machine.Wire(), "@07\r");
    // A command the machine does not answer: the read comes back empty after its wait.
    const std::string silent = "@0R7\r";
    ASSERT_TRUE(port.Write(silent.data(), silent.size()));
    // Without this wait the empty read and the Wire() check below could run before the second
    // command has arrived.
    ASSERT_TRUE(machine.WaitForCommands(2));
    EXPECT_EQ(port.Read(reply, 1), 0u);
    EXPECT_EQ(machine.Wire(), "@07\r@0R7\r");
}

TEST(SerialPort, ReadGivesWhatIsWaiting) {
    SerialMachine machine;
    SerialPort port;
    ASSERT_EQ(port.Open(machine.Path(), 9600), SerialOpenResult::Opened);
    machine.Send("123");
    char buffer[8] = {};
    std::string got;
    // The three bytes may come in pieces; an empty read appends nothing and the loop goes on.
    for (int i = 0; i < 20 && got.size() < 3; ++i)
        got.append(buffer, port.Read(buffer, sizeof buffer));
    EXPECT_EQ(got, "123");
}

// Whatever else a port name leads to is refused before a byte is written, and nothing is made.
TEST(SerialPort, PathsThatAreNotCharacterDevicesAreRefusedAndLeftAlone) {
    TempFolder folder;
    const std::string file = folder.path() + "/document.txt";
    std::ofstream(file) << "keep";
    const std::string missing = folder.path() + "/ttyNone";
    const std::string fifo = folder.path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = folder.path() + "/link";
    std::filesystem::create_symlink(file, link);
    const std::string socketPath = folder.path() + "/socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() writes no terminator; the zeroed address and the byte held back provide it.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        SerialOpenResult result;
    };
    // A folder, a socket and a missing path cannot be opened for reading and writing, hence
    // NoDevice. A file, a link to one and a pipe can be, and are told apart by their type.
    // /dev/null is a character device but no terminal, so it fails only at the line settings.
    for (const Case& c :
         {Case{file, SerialOpenResult::NotCharacterDevice},
          Case{link, SerialOpenResult::NotCharacterDevice},
          Case{folder.path(), SerialOpenResult::NoDevice},
          Case{fifo, SerialOpenResult::NotCharacterDevice},
          Case{socketPath, SerialOpenResult::NoDevice}, Case{missing, SerialOpenResult::NoDevice},
          Case{"/dev/null", SerialOpenResult::NotConfigured}}) {
        SerialPort port;
        EXPECT_EQ(port.Open(c.path, 9600), c.result) << c.path;
        EXPECT_FALSE(port.IsOpen()) << c.path;
        EXPECT_FALSE(port.Write("x", 1)) << c.path;
    }
    ::close(listener);
    EXPECT_EQ(ReadFile(file), "keep");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(SerialPort, APortHeldByAnotherOpenerIsBusyAndAnOddSpeedIsRefused) {
    SerialMachine machine;
    SerialPort first, second;
    ASSERT_EQ(first.Open(machine.Path(), 9600), SerialOpenResult::Opened);
    EXPECT_EQ(second.Open(machine.Path(), 9600), SerialOpenResult::Busy);
    first.Close();
    EXPECT_EQ(second.Open(machine.Path(), 9600), SerialOpenResult::Opened);
    SerialPort odd;
    // The line must be free here, or the odd speeds below could be answered with Busy.
    second.Close();
    EXPECT_EQ(odd.Open(machine.Path(), 12345), SerialOpenResult::NotConfigured);
    // That this is again NotConfigured and not Busy also shows that the refused open before it did
    // not keep the line.
    EXPECT_EQ(odd.Open(machine.Path(), 0), SerialOpenResult::NotConfigured);
}

} // namespace
