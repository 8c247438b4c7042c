#pragma once

// The rendezvous of the single-instance hand-over between processes of one user. A local socket
// named after the instance window's class name stands in for finding a top-level window by its
// class and sending it messages: each message travels as one framed request on a connection of
// its own and gets one answer. The socket lives in a per-user folder of mode 0700, and both
// ends check that the peer runs as the same user.

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLocalServer;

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
// How long a sender waits for a connection and for its answer.
constexpr int kChannelAnswerTimeoutMs = 5000;
// How long the receiver waits for the whole request once a peer has connected.
constexpr int kChannelReadTimeoutMs = 3000;

// The per-user folder of the sockets: $XDG_RUNTIME_DIR when it is a folder of this user with
// no access for others, else /tmp/ptl-<uid>, created with mode 0700. Empty when neither is safe.
std::string InstanceSocketFolder();

// The socket of a class name: the folder and the name in lower case (class names compare
// ignoring case). Empty when there is no safe folder or the path is too long for a socket.
std::string InstanceSocketPath(std::string_view className);

// The user id of the process at the other end of a connected local socket, or -1.
long PeerUserId(int socketDescriptor);

// The receiving end: answers the messages sent to one class name.
class InstanceChannelServer : public QObject {
public:
    using Handler = std::function<std::int64_t(const ChannelMessage&)>;

    // Listens on the socket of the class name. A socket left behind by a crashed instance is
    // removed first; null when another instance already listens there or no socket can be made.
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
    QLocalServer* server_ = nullptr;
};

// The sending end: a running instance found by its class name.
class InstanceChannelClient {
public:
    // Null when no process of this user answers on the socket of the class name.
    static std::unique_ptr<InstanceChannelClient> Connect(std::string_view className,
                                                          int timeoutMs = kChannelAnswerTimeoutMs);

    // Sends one message and waits for its answer; no value when the receiver refused the
    // message or did not answer in time. Data above kMaxChannelData is not sent.
    std::optional<std::int64_t> Send(const ChannelMessage& message,
                                     int timeoutMs = kChannelAnswerTimeoutMs) const;

    const std::string& Path() const { return path_; }

private:
    explicit InstanceChannelClient(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

} // namespace platform
