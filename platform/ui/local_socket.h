#pragma once

// Local stream sockets (AF_UNIX) of this user's processes, as plain descriptors: connecting to a
// socket path, listening on one only this user may reach, taking its connections, and moving
// bytes within a deadline. Every descriptor made here is closed on exec, so that no child
// process keeps a socket alive for a peer that waits on it.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/un.h>

namespace platform {

// The room of a socket address's path, its terminating zero included. A longer path is reached
// through its folder; only the socket's own name must fit.
constexpr std::size_t kLocalSocketPathRoom = sizeof(sockaddr_un{}.sun_path);

using SocketClock = std::chrono::steady_clock;

// What a connection attempt met at a socket path.
enum class LocalConnect {
    Nothing,   // no socket there, or one that nobody listens on
    Connected, // a listener of this user took the connection (descriptor given)
    QueueFull, // a listener is there but its queue of connections is full
    Foreign,   // a listener that this user may not reach, or of another user
};

// One connection attempt. With waitMs 0 it does not wait; otherwise it waits at most that long
// for room in a full queue. fd is the connected, non-blocking descriptor, or -1.
LocalConnect ConnectLocalSocket(const std::string& path, int waitMs, int& fd);

// A non-blocking socket listening at the path, which only this user may connect to (mode 0600);
// -1 when the name is taken or no socket can be made there.
int ListenLocalSocket(const std::string& path, int backlog);

// The next connection waiting at a listening socket, non-blocking; -1 with errno set when none
// is taken (EAGAIN: none waits).
int AcceptLocalConnection(int listener);

// The user id of the process at the other end of a connected local socket, or -1.
long PeerUserId(int socketDescriptor);

// Writes all bytes before the deadline.
bool WriteAll(int fd, std::string_view bytes, SocketClock::time_point deadline);

// Reads exactly size bytes, before the deadline or, without one, as long as the peer keeps the
// connection open.
bool ReadExactly(int fd, char* out, std::size_t size, const SocketClock::time_point* deadline);

} // namespace platform
