/*
 * Connects, listens, accepts and moves bytes on AF_UNIX stream sockets. ConnectLocalSocket and
 * ListenLocalSocket turn their path into a SocketAddress first and give up when no address can be
 * formed. The connected descriptors they and AcceptLocalConnection hand out are non-blocking, and
 * WriteAll and ReadExactly build on that: they try the transfer first and poll only when the
 * kernel cannot go on, so one deadline covers the whole run. A call that fails after making a
 * descriptor closes it before returning.
 */
#include "platform/ui/local_socket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A socket address for a path of any length. A path longer than an address holds is reached
// through its folder, opened here and named by its descriptor ("/proc/self/fd/N/name"), which
// the kernel resolves as it would the whole path.
class SocketAddress {
public:
    // The address starts zeroed and a name must be shorter than the room, so the copied bytes are
    // always followed by a terminating zero. For example, a 150-byte path ending in "/app" whose
    // folder opens as descriptor 7 becomes "/proc/self/fd/7/app", 19 bytes. Every early return
    // leaves valid_ false.
    explicit SocketAddress(const std::string& path) {
        address_.sun_family = AF_UNIX;
        std::string name = path;
        if (path.size() >= kLocalSocketPathRoom) {
            const std::size_t slash = path.rfind('/');
            // Without a folder part, or with the root as folder, the name itself is what is too
            // long, and going through a descriptor would not shorten it.
            if (slash == std::string::npos || slash == 0)
                return;
            folder_ = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder_ < 0)
                return;
            name = "/proc/self/fd/" + std::to_string(folder_) + path.substr(slash);
            if (name.size() >= kLocalSocketPathRoom)
                return;
        }
        std::memcpy(address_.sun_path, name.data(), name.size());
        valid_ = true;
    }
    // The descriptor's number is part of the address, so the object must outlive the connect or
    // bind that uses it.
    ~SocketAddress() {
        if (folder_ >= 0)
            close(folder_);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool Valid() const { return valid_; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    static constexpr socklen_t Size() { return sizeof(sockaddr_un); }

private:
    sockaddr_un address_{};
    int folder_ = -1;
    bool valid_ = false;
};

// Rounds down and never goes below zero: 0.9 ms left already counts as 0, which callers take as
// expired.
int RemainingMs(SocketClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

LocalConnect ConnectLocalSocket(const std::string& path, int waitMs, int& fd) {
    // A waiting attempt needs a blocking socket, because the send timeout set below limits only a
    // connect that blocks.
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (waitMs > 0 ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0)
        return LocalConnect::Nothing;
    const SocketClock::time_point deadline = SocketClock::now() + std::chrono::milliseconds(waitMs);
    const SocketAddress address(path);
    if (!address.Valid()) {
        close(fd);
        fd = -1;
        return LocalConnect::Nothing;
    }
    int result = -1;
    for (;;) {
        if (waitMs > 0) {
            // At least 1 ms, since a zero timeout would mean no limit at all. 1500 ms left becomes
            // 1 s and 500000 µs.
            const int left = std::max(1, RemainingMs(deadline));
            timeval limit{left / 1000, static_cast<suseconds_t>((left % 1000) * 1000)};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        }
        result = connect(fd, address.Get(), SocketAddress::Size());
        if (result == 0 || errno != EINTR || RemainingMs(deadline) == 0)
            break;
    }
    // Kept now because the calls below may overwrite errno.
    const int error = errno;
    if (result == 0) {
        // Lifts the limit used for connecting; from here on the deadlines of WriteAll and
        // ReadExactly apply, which need the descriptor non-blocking.
        timeval none{0, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof(none));
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        if (PeerUserId(fd) == static_cast<long>(getuid()))
            return LocalConnect::Connected;
    }
    close(fd);
    fd = -1;
    if (result == 0)
        return LocalConnect::Foreign;
    switch (error) {
    // Reported at once by a non-blocking connect, and by a blocking one when its send timeout runs
    // out.
    case EAGAIN:
        return LocalConnect::QueueFull;
    case EACCES:
    case EPERM:
        return LocalConnect::Foreign;
    default: // ENOENT, ECONNREFUSED (the socket of a process that ended), no socket at all
        return LocalConnect::Nothing;
    }
}

int ListenLocalSocket(const std::string& path, int backlog) {
    const SocketAddress address(path);
    if (!address.Valid())
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // bind never replaces what is at the name: a taken name fails here and stays as it is.
    if (bind(fd, address.Get(), SocketAddress::Size()) != 0) {
        close(fd);
        return -1;
    }
    // The socket takes no connection before it listens, so nobody else reaches it before it is
    // closed to others.
    if (chmod(path.c_str(), 0600) != 0 || listen(fd, backlog) != 0) {
        // bind has created the entry by now and closing the descriptor does not remove it; left
        // behind, it would make the next bind at this path fail.
        unlink(path.c_str());
        close(fd);
        return -1;
    }
    return fd;
}

int AcceptLocalConnection(int listener) {
    for (;;) {
        // On Linux an accepted socket does not inherit these flags from the listener, so they are
        // asked for here.
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

long PeerUserId(int socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (socketDescriptor < 0 ||
        getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials))
        return -1;
    return static_cast<long>(credentials.uid);
}

// On false, part of the bytes may already have been sent, so the stream cannot be taken up again
// at a message boundary.
bool WriteAll(int fd, std::string_view bytes, SocketClock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
        // default ends the process; this way it is an ordinary failure.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd ready{fd, POLLOUT, 0};
        const int left = RemainingMs(deadline);
        // What poll reports is not examined: after readiness, a timeout or a signal, the next send
        // or the next deadline check decides.
        if (left == 0 || (poll(&ready, 1, left) < 0 && errno != EINTR))
            return false;
    }
    return true;
}

// On false, out may hold the first part of the data. A size of 0 succeeds without touching the
// socket.
bool ReadExactly(int fd, char* out, std::size_t size, const SocketClock::time_point* deadline) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = recv(fd, out + done, size - done, 0);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return false; // the peer ended the connection
        pollfd ready{fd, POLLIN, 0};
        // Without a deadline, -1 makes poll wait without limit and also passes the check for 0
        // below.
        const int left = deadline ? RemainingMs(*deadline) : -1;
        if (left == 0 || (poll(&ready, 1, left) < 0 && errno != EINTR))
            return false;
    }
    return true;
}

} // namespace platform
