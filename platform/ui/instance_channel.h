#pragma once

// The rendezvous of the single-instance hand-over between processes of one user. A local socket
// named after the instance window's class name stands in for finding a top-level window by its
// class and sending it messages: a later start connects once, and each message it sends travels
// on that connection as one framed request; the receiver confirms a complete request at once and
// answers it when it has been handled. The socket lives in a per-user folder of mode 0700, and
// both ends check that the peer runs as the same user. Finding a running instance and becoming
// it happen under a lock file beside the socket, so that starts at the same moment end with one
// instance.

#include "platform/ui/local_socket.h" // PeerUserId, the check both ends make

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace platform {

// One window message as it crosses the process boundary. For WM_COPYDATA, dataKind and data are
// the copied record (its kind and its bytes); other messages carry no data.
struct ChannelMessage {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::uint64_t dataKind = 0;
    std::string data;
};

// The largest data a message may carry; a request announcing more is refused unread.
constexpr std::size_t kMaxChannelData = 1u << 20;
// How long a sender waits for a connection, and for the receiver to confirm a request. Once
// confirmed, the sender waits for the answer as long as the receiver keeps the connection.
constexpr int kChannelAnswerTimeoutMs = 5000;
// How long the receiver waits for a whole request once a peer has connected or got an answer.
constexpr int kChannelReadTimeoutMs = 3000;
// How long a start waits for another start that holds the lock. The holder is coming up as the
// instance and lets go once it listens, or when its process ends; a slow start-up (a loaded
// machine) must not let a waiting start become a second instance.
constexpr int kInstanceLockTimeoutMs = 60000;
// After how long a start that waits for the lock tells the user so.
constexpr int kInstanceLockNoticeMs = 1000;

// The per-user folder of the sockets, chosen from what only the user controls, so that no other
// user can send the user's starts to different places: $XDG_RUNTIME_DIR when it is a folder of
// this user with no access for others and short enough for a socket name of nameLength bytes;
// else the folder "ptl-instance" (mode 0700, made when missing) in the user's cache folder. Empty
// when that is not the user's private folder, is too long, or another user may change a folder
// above it (and so move it).
std::string InstanceSocketFolder(std::size_t nameLength = 0);

// The socket of a class name: the folder and the name in lower case (class names compare
// ignoring case). Empty when there is no safe folder that the path fits into.
std::string InstanceSocketPath(std::string_view className);

// Where the starts of one user meet for a class name: its socket path, chosen once and handed to
// the lock, the search and the listen alike, so that all three are at one place.
class InstanceSocket {
public:
    // The socket of the class name (InstanceSocketPath); its path is empty when there is none.
    static InstanceSocket Choose(std::string_view className);
    InstanceSocket() = default;

    const std::string& Path() const { return path_; }

private:
    explicit InstanceSocket(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// The lock under which a start looks for a running instance and, finding none, becomes it: an
// exclusive lock on this user's file "<socket>.lock" beside the socket, or, where another user
// left something at that name, on the next name "<socket>.lock.2", "<socket>.lock.3", ... that
// is free or this user's. Released when the object goes.
class InstanceLock {
public:
    // Waits at most timeoutMs for the lock; null without a socket folder, when no lock file can
    // be made, or when the lock is not had in time. A wait that lasts kInstanceLockNoticeMs calls
    // waiting once, and from then on draws what it showed.
    static std::unique_ptr<InstanceLock> Acquire(const InstanceSocket& socket,
                                                 int timeoutMs = kInstanceLockTimeoutMs,
                                                 const std::function<void()>& waiting = {});
    // The same at the socket chosen for the class name now.
    static std::unique_ptr<InstanceLock> Acquire(std::string_view className,
                                                 int timeoutMs = kInstanceLockTimeoutMs,
                                                 const std::function<void()>& waiting = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

// The receiving end: answers the messages sent to one class name.
class InstanceChannelServer : public QObject {
public:
    using Handler = std::function<std::int64_t(const ChannelMessage&)>;

    // Listens on the socket of the class name; the caller holds the InstanceLock. What this
    // user has left at the name is removed first: a socket that refuses connections (no process
    // listens: a crashed instance left it), a file, a link or an empty folder. Null when a
    // process listens there, even one too busy to take the connection, when what is there
    // belongs to another user or is a folder with entries, or when no socket can be made.
    static std::unique_ptr<InstanceChannelServer> Listen(const InstanceSocket& socket,
                                                         Handler handler,
                                                         int readTimeoutMs = kChannelReadTimeoutMs);
    // The same at the socket chosen for the class name now.
    static std::unique_ptr<InstanceChannelServer>
    Listen(std::string_view className, Handler handler, int readTimeoutMs = kChannelReadTimeoutMs);
    ~InstanceChannelServer() override;

    const std::string& Path() const { return path_; }

private:
    InstanceChannelServer(std::string path, Handler handler, int readTimeoutMs);
    void AcceptConnections();

    std::string path_;
    Handler handler_;
    int readTimeoutMs_;
    int listener_ = -1;
    QSocketNotifier* accepting_ = nullptr;
};

// The sending end: one connection to a running instance found by its class name.
class InstanceChannelClient {
public:
    // A process listens on the socket of the class name: its connection, made at once, or
    // finished by the first Send when the receiver's queue is full. Null when no process
    // listens there (no socket, or one that refuses connections), and for another user's entry
    // at the name, whoever listens on it.
    static std::unique_ptr<InstanceChannelClient> Find(const InstanceSocket& socket);
    // The same at the socket chosen for the class name now.
    static std::unique_ptr<InstanceChannelClient> Find(std::string_view className);
    // Find, with the connection made within timeoutMs; null also when it could not be.
    static std::unique_ptr<InstanceChannelClient> Connect(std::string_view className,
                                                          int timeoutMs = kChannelAnswerTimeoutMs);
    ~InstanceChannelClient();
    InstanceChannelClient(const InstanceChannelClient&) = delete;
    InstanceChannelClient& operator=(const InstanceChannelClient&) = delete;

    // Sends one message and waits for its answer: at most timeoutMs for the connection and for
    // the receiver to confirm the request, then as long as the receiver lives. No value when
    // the connection cannot be made, the receiver refused the message or ended without an
    // answer, or confirmed nothing in time; the connection is then closed. Data above
    // kMaxChannelData is not sent. Sends of one client are not made concurrently.
    std::optional<std::int64_t> Send(const ChannelMessage& message,
                                     int timeoutMs = kChannelAnswerTimeoutMs);

    const std::string& Path() const { return path_; }
    // Whether the connection stands: made, and not closed by a failed Send.
    bool IsConnected() const { return fd_ >= 0; }

private:
    InstanceChannelClient(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    bool EnsureConnected(int timeoutMs);
    void Close();

    std::string path_;
    int fd_; // -1 while not connected
    bool failed_ = false;
};

} // namespace platform
