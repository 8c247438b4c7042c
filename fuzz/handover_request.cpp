// Hand-over requests as they arrive at the running instance: any bytes a peer sends on the
// instance socket, read by the receiving end of the channel and answered. The peer closes its
// sending side once the bytes are out, so that the receiver finds the end of the input at once
// (as when a start ends) instead of waiting out its read timeout; the peer then reads every
// confirmation and answer until the receiver ends the connection.

#include "platform/ui/instance_channel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kClassName[] = "PtlFuzzHandOver";
std::unique_ptr<platform::InstanceChannelServer> server;
std::string folder;

// A non-blocking connection to the receiver; -1 when none is made.
int ConnectToReceiver() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& path = server->Path();
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A runtime folder of this run only, so that no real instance is reached.
    const char* base = std::getenv("TMPDIR");
    folder = std::string(base && *base ? base : "/tmp") + "/ptl_fuzz_XXXXXX";
    if (!mkdtemp(folder.data()) || chmod(folder.c_str(), 0700) != 0)
        std::abort();
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    // A receiver whose peer has gone must not end the process when it answers.
    std::signal(SIGPIPE, SIG_IGN);
    std::atexit([] {
        server.reset(); // removes its socket
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    new QCoreApplication(*argc, *argv); // lives as long as the process
    server = platform::InstanceChannelServer::Listen(
        kClassName,
        [](const platform::ChannelMessage& message) {
            return std::int64_t(message.message) + std::int64_t(message.data.size());
        },
        100);
    if (!server)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = ConnectToReceiver();
    if (fd < 0)
        std::abort();
    QDeadlineTimer deadline(2000);
    size_t sent = 0;
    bool shut = false;
    bool open = true;
    while (open && !deadline.hasExpired()) {
        if (!shut) {
            const ssize_t n = sent < size ? ::write(fd, data + sent, size - sent) : 0;
            if (n > 0)
                sent += size_t(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                sent = size; // the receiver has gone: what is left cannot be sent
            if (sent == size) {
                ::shutdown(fd, SHUT_WR);
                shut = true;
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        char answer[256];
        const ssize_t got = ::read(fd, answer, sizeof answer);
        open = got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR));
    }
    ::close(fd);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The receiver's ended connections go now, not at the end of the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
