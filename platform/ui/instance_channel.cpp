#include "platform/ui/instance_channel.h"

#include "platform/ascii_case.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// Request frame, little-endian: magic, message, wParam, data kind, data size, then the data.
// Answer frame: the 64-bit signed result.
constexpr std::uint32_t kMagic = 0x4D4C5450; // "PTLM"
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4;
constexpr std::size_t kAnswerSize = 8;

void PutLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLe(const char* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

// A folder that only this user can enter: ours, a real folder (no link), no access for others.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool PeerIsSameUser(QLocalSocket& socket) {
    return PeerUserId(static_cast<int>(socket.socketDescriptor())) == static_cast<long>(getuid());
}

// Reads one request from a connected peer, bounded in size and time, and answers it.
class ChannelConnection : public QObject {
public:
    ChannelConnection(QLocalSocket* socket, const InstanceChannelServer::Handler& handler,
                      int readTimeoutMs)
        : socket_(socket), handler_(handler) {
        socket_->setParent(this);
        connect(socket_, &QLocalSocket::readyRead, this, &ChannelConnection::ReadMore);
        connect(socket_, &QLocalSocket::disconnected, this, &ChannelConnection::Drop);
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &ChannelConnection::Drop);
        timer_->start(readTimeoutMs);
        ReadMore();
    }

private:
    void ReadMore() {
        if (done_)
            return;
        std::size_t wanted = kHeaderSize;
        if (buffer_.size() >= kHeaderSize)
            wanted += static_cast<std::size_t>(GetLe(buffer_.data() + 24, 4));
        while (buffer_.size() < wanted && socket_->bytesAvailable() > 0) {
            char chunk[4096];
            const qint64 n = socket_->read(
                chunk, static_cast<qint64>(std::min(sizeof(chunk), wanted - buffer_.size())));
            if (n <= 0)
                break;
            buffer_.append(chunk, static_cast<std::size_t>(n));
            if (buffer_.size() == kHeaderSize) {
                if (static_cast<std::uint32_t>(GetLe(buffer_.data(), 4)) != kMagic)
                    return Drop();
                const std::uint64_t size = GetLe(buffer_.data() + 24, 4);
                if (size > kMaxChannelData)
                    return Drop();
                wanted = kHeaderSize + static_cast<std::size_t>(size);
            }
        }
        if (buffer_.size() >= kHeaderSize && buffer_.size() == wanted)
            Answer();
    }

    void Answer() {
        done_ = true;
        timer_->stop(); // the request is complete: the handler may take its time
        ChannelMessage message;
        message.message = static_cast<std::uint32_t>(GetLe(buffer_.data() + 4, 4));
        message.wParam = GetLe(buffer_.data() + 8, 8);
        message.dataKind = GetLe(buffer_.data() + 16, 8);
        message.data = buffer_.substr(kHeaderSize);
        buffer_.clear();
        // The handler may run a nested event loop (a message box); this object may go with it.
        QPointer<ChannelConnection> self(this);
        const std::int64_t result = handler_(message);
        if (!self)
            return;
        std::string answer;
        PutLe(answer, static_cast<std::uint64_t>(result), 8);
        if (socket_->state() == QLocalSocket::ConnectedState) {
            socket_->write(answer.data(), static_cast<qint64>(answer.size()));
            socket_->flush();
            socket_->disconnectFromServer();
        }
        deleteLater();
    }

    void Drop() {
        if (dropped_)
            return;
        dropped_ = true;
        done_ = true;
        socket_->abort();
        deleteLater();
    }

    QLocalSocket* socket_;
    QTimer* timer_ = nullptr;
    InstanceChannelServer::Handler handler_;
    std::string buffer_;
    bool done_ = false;
    bool dropped_ = false;
};

// Connects to a socket path and checks that its owner is this user.
bool ConnectToOwn(QLocalSocket& socket, const std::string& path, int timeoutMs) {
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!PeerIsSameUser(socket)) {
        socket.abort();
        return false;
    }
    return true;
}

} // namespace

std::string InstanceSocketFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (IsPrivateFolder(runtime))
            return runtime;
    }
    const std::string folder = "/tmp/ptl-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return {};
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
        return {};
    return IsPrivateFolder(folder) ? folder : std::string();
}

std::string InstanceSocketPath(std::string_view className) {
    if (className.empty())
        return {};
    const std::string folder = InstanceSocketFolder();
    if (folder.empty())
        return {};
    std::string name = AsciiLower(className);
    for (char& c : name) {
        // Only the name's letters, digits and a few safe marks may become part of the path.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            c = '_';
    }
    const std::string path = folder + "/" + name;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path))
        return {};
    return path;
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

InstanceChannelServer::InstanceChannelServer(std::string path, Handler handler, int readTimeoutMs)
    : path_(std::move(path)), handler_(std::move(handler)), readTimeoutMs_(readTimeoutMs) {}

InstanceChannelServer::~InstanceChannelServer() {
    if (server_)
        server_->close(); // removes the socket file
}

std::unique_ptr<InstanceChannelServer>
InstanceChannelServer::Listen(std::string_view className, Handler handler, int readTimeoutMs) {
    const std::string path = InstanceSocketPath(className);
    if (path.empty() || !handler)
        return nullptr;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return nullptr;
        // A socket that still answers belongs to a running instance; one that refuses the
        // connection was left behind by a crashed one.
        QLocalSocket probe;
        probe.connectToServer(QString::fromStdString(path));
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return nullptr;
        }
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            return nullptr;
    }
    std::unique_ptr<InstanceChannelServer> channel(
        new InstanceChannelServer(path, std::move(handler), readTimeoutMs));
    channel->server_ = new QLocalServer(channel.get());
    channel->server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!channel->server_->listen(QString::fromStdString(path)))
        return nullptr;
    connect(channel->server_, &QLocalServer::newConnection, channel.get(),
            &InstanceChannelServer::AcceptConnections);
    return channel;
}

void InstanceChannelServer::AcceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new ChannelConnection(socket, handler_, readTimeoutMs_);
    }
}

std::unique_ptr<InstanceChannelClient> InstanceChannelClient::Connect(std::string_view className,
                                                                      int timeoutMs) {
    std::string path = InstanceSocketPath(className);
    if (path.empty())
        return nullptr;
    QLocalSocket socket;
    if (!ConnectToOwn(socket, path, timeoutMs))
        return nullptr;
    socket.abort();
    return std::unique_ptr<InstanceChannelClient>(new InstanceChannelClient(std::move(path)));
}

std::optional<std::int64_t> InstanceChannelClient::Send(const ChannelMessage& message,
                                                        int timeoutMs) const {
    if (message.data.size() > kMaxChannelData)
        return std::nullopt;
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (!ConnectToOwn(socket, path_, timeoutMs))
        return std::nullopt;
    std::string frame;
    PutLe(frame, kMagic, 4);
    PutLe(frame, message.message, 4);
    PutLe(frame, message.wParam, 8);
    PutLe(frame, message.dataKind, 8);
    PutLe(frame, message.data.size(), 4);
    frame += message.data;
    if (socket.write(frame.data(), static_cast<qint64>(frame.size())) !=
        static_cast<qint64>(frame.size()))
        return std::nullopt;
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() ||
            !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
    }
    std::string answer;
    while (answer.size() < kAnswerSize) {
        if (socket.bytesAvailable() == 0) {
            if (deadline.hasExpired() ||
                !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                return std::nullopt;
        }
        char chunk[kAnswerSize];
        const qint64 n = socket.read(chunk, static_cast<qint64>(kAnswerSize - answer.size()));
        if (n < 0)
            return std::nullopt;
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    socket.abort();
    return static_cast<std::int64_t>(GetLe(answer.data(), 8));
}

} // namespace platform
