#include "platform/ui/instance_channel.h"

#include "platform/files/user_folders.h"
#include "platform/text/ascii_case.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Request frame, little-endian: magic, message, wParam, data kind, data size, then the data.
// The receiver confirms a complete request with the confirmation magic, and answers it with
// the 64-bit signed result.
constexpr std::uint32_t kMagic = 0x4D4C5450;        // "PTLM"
constexpr std::uint32_t kConfirmMagic = 0x414C5450; // "PTLA"
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4;
constexpr std::size_t kConfirmSize = 4;
constexpr std::size_t kAnswerSize = 8;
constexpr std::size_t kSocketPathRoom = sizeof(sockaddr_un{}.sun_path);

using Clock = std::chrono::steady_clock;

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

// A folder of this user at the path, made (mode 0700) when missing and closed to others when it
// is ours but open; false when it is not a folder of ours.
bool MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    return IsPrivateFolder(path);
}

bool Fits(const std::string& folder, std::size_t nameLength) {
    return folder.size() + 1 + nameLength < kSocketPathRoom;
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), kSocketPathRoom - 1));
    return address;
}

int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// What a connection attempt met at a socket path.
enum class Probe {
    Nothing,   // no socket there, or one that nobody listens on
    Connected, // a listener of this user took the connection (descriptor given)
    QueueFull, // a listener is there but its queue of connections is full
    Foreign,   // a listener that this user may not reach, or of another user
};

// One connection attempt. With waitMs 0 it does not wait; otherwise it waits at most that long
// for room in a full queue. A connected descriptor is non-blocking.
Probe ConnectTo(const std::string& path, int waitMs, int& fd) {
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (waitMs > 0 ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0)
        return Probe::Nothing;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const sockaddr_un address = AddressOf(path);
    int result = -1;
    for (;;) {
        if (waitMs > 0) {
            const int left = std::max(1, RemainingMs(deadline));
            timeval limit{left / 1000, static_cast<suseconds_t>((left % 1000) * 1000)};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        }
        result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        if (result == 0 || errno != EINTR || RemainingMs(deadline) == 0)
            break;
    }
    const int error = errno;
    if (result == 0) {
        timeval none{0, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof(none));
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        if (PeerUserId(fd) == static_cast<long>(getuid()))
            return Probe::Connected;
    }
    close(fd);
    fd = -1;
    if (result == 0)
        return Probe::Foreign;
    switch (error) {
    case EAGAIN:
        return Probe::QueueFull;
    case EACCES:
    case EPERM:
        return Probe::Foreign;
    default: // ENOENT, ECONNREFUSED (the socket of a process that ended), no socket at all
        return Probe::Nothing;
    }
}

// Writes all bytes before the deadline.
bool WriteAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd ready{fd, POLLOUT, 0};
        const int left = RemainingMs(deadline);
        if (left == 0 || (poll(&ready, 1, left) < 0 && errno != EINTR))
            return false;
    }
    return true;
}

// Reads exactly size bytes, before the deadline or, without one, as long as the peer keeps the
// connection open.
bool ReadExactly(int fd, char* out, std::size_t size, const Clock::time_point* deadline) {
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
        const int left = deadline ? RemainingMs(*deadline) : -1;
        if (left == 0 || (poll(&ready, 1, left) < 0 && errno != EINTR))
            return false;
    }
    return true;
}

// Makes room for a new socket at the path: nothing there, or what is there removed when it is
// this user's own and no live socket. A socket that nobody listens on is left over from a
// process that ended; anything else at the name (a file, a link, an empty folder) is not ours to
// keep either, since it would leave every start without an instance. A listener that is busy,
// stopped or full keeps its socket; what belongs to another user, and a folder with entries,
// stay. False when the name is not free afterwards.
bool ClearSocketName(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (st.st_uid != getuid())
        return false;
    if (S_ISSOCK(st.st_mode)) {
        int fd = -1;
        const Probe probe = ConnectTo(path, 0, fd);
        if (fd >= 0)
            close(fd);
        if (probe != Probe::Nothing)
            return false;
    }
    const int removed = S_ISDIR(st.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
    return removed == 0 || errno == ENOENT;
}

bool PeerIsSameUser(QLocalSocket& socket) {
    return PeerUserId(static_cast<int>(socket.socketDescriptor())) == static_cast<long>(getuid());
}

// Serves one connection: reads requests one after the other, each bounded in size and time,
// confirms each complete one at once, and answers it when the handler has run.
class ChannelConnection : public QObject {
public:
    ChannelConnection(QLocalSocket* socket, const InstanceChannelServer::Handler& handler,
                      int readTimeoutMs, QObject* parent)
        : QObject(parent), socket_(socket), handler_(handler), readTimeoutMs_(readTimeoutMs) {
        socket_->setParent(this);
        connect(socket_, &QLocalSocket::readyRead, this, &ChannelConnection::ReadMore);
        connect(socket_, &QLocalSocket::disconnected, this, &ChannelConnection::Drop);
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &ChannelConnection::Drop);
        timer_->start(readTimeoutMs_);
        ReadMore();
    }

private:
    void ReadMore() {
        while (!handling_ && !dropped_) {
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
            if (buffer_.size() < kHeaderSize || buffer_.size() != wanted)
                return;
            if (!Answer())
                return;
        }
    }

    // Handles the complete request in the buffer; false when this object is going.
    bool Answer() {
        handling_ = true;
        timer_->stop(); // the request is complete: the handler may take its time
        ChannelMessage message;
        message.message = static_cast<std::uint32_t>(GetLe(buffer_.data() + 4, 4));
        message.wParam = GetLe(buffer_.data() + 8, 8);
        message.dataKind = GetLe(buffer_.data() + 16, 8);
        message.data = buffer_.substr(kHeaderSize);
        buffer_.clear();
        std::string confirm;
        PutLe(confirm, kConfirmMagic, 4);
        Write(confirm);
        // The handler may run a nested event loop (a message box); this object may go with it.
        QPointer<ChannelConnection> self(this);
        const InstanceChannelServer::Handler handler = handler_;
        const std::int64_t result = handler(message);
        if (!self)
            return false;
        handling_ = false;
        if (dropped_) { // the peer went or fell silent meanwhile
            socket_->abort();
            deleteLater();
            return false;
        }
        std::string answer;
        PutLe(answer, static_cast<std::uint64_t>(result), 8);
        Write(answer);
        timer_->start(readTimeoutMs_); // the next request, if any, is bounded again
        return true;
    }

    void Write(const std::string& bytes) {
        if (socket_->state() != QLocalSocket::ConnectedState)
            return;
        socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket_->flush();
    }

    void Drop() {
        if (dropped_)
            return;
        dropped_ = true;
        timer_->stop();
        if (handling_)
            return; // the handler's caller finds dropped_ and ends the connection
        socket_->abort();
        deleteLater();
    }

    QLocalSocket* socket_;
    QTimer* timer_ = nullptr;
    InstanceChannelServer::Handler handler_;
    int readTimeoutMs_;
    std::string buffer_;
    bool handling_ = false;
    bool dropped_ = false;
};

} // namespace

std::string InstanceSocketFolder(std::size_t nameLength) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (Fits(runtime, nameLength) && IsPrivateFolder(runtime))
            return runtime;
    }
    const std::string shared = "/tmp/ptl-" + std::to_string(getuid());
    if (Fits(shared, nameLength) && MakePrivateFolder(shared))
        return shared;
    // Another user holds the shared folder: a folder below the user's own cache folder.
    const std::string cache = UserCacheFolder();
    const std::string own = cache + "/ptl-instance";
    if (Fits(own, nameLength)) {
        mkdir(cache.c_str(), 0700);
        if (MakePrivateFolder(own))
            return own;
    }
    return {};
}

std::string InstanceSocketPath(std::string_view className) {
    if (className.empty())
        return {};
    std::string name = AsciiLower(className);
    for (char& c : name) {
        // Only the name's letters, digits and a few safe marks may become part of the path.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            c = '_';
    }
    const std::string folder = InstanceSocketFolder(name.size());
    if (folder.empty())
        return {};
    return folder + "/" + name;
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

std::unique_ptr<InstanceLock> InstanceLock::Acquire(std::string_view className, int timeoutMs) {
    const std::string path = InstanceSocketPath(className);
    if (path.empty())
        return nullptr;
    const int fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || RemainingMs(deadline) == 0) {
            close(fd);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    close(fd_); // releases the lock
}

InstanceChannelServer::InstanceChannelServer(std::string path, Handler handler, int readTimeoutMs)
    : path_(std::move(path)), handler_(std::move(handler)), readTimeoutMs_(readTimeoutMs) {}

InstanceChannelServer::~InstanceChannelServer() {
    if (server_)
        server_->close(); // removes the socket file
    // The connections are children of this object and go with it.
}

std::unique_ptr<InstanceChannelServer>
InstanceChannelServer::Listen(std::string_view className, Handler handler, int readTimeoutMs) {
    const std::string path = InstanceSocketPath(className);
    if (path.empty() || !handler)
        return nullptr;
    if (!ClearSocketName(path))
        return nullptr;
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
        new ChannelConnection(socket, handler_, readTimeoutMs_, this);
    }
}

std::unique_ptr<InstanceChannelClient> InstanceChannelClient::Find(std::string_view className) {
    std::string path = InstanceSocketPath(className);
    if (path.empty())
        return nullptr;
    // Another user's entry at the name is no instance of this user, whoever listens on it (it
    // was put there while the folder was open to others); the start cannot listen in its place
    // and says so, instead of waiting for an instance that is not there.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && st.st_uid != getuid())
        return nullptr;
    int fd = -1;
    const Probe probe = ConnectTo(path, 0, fd);
    if (probe == Probe::Nothing)
        return nullptr;
    std::unique_ptr<InstanceChannelClient> client(new InstanceChannelClient(std::move(path), fd));
    client->failed_ = probe == Probe::Foreign;
    return client;
}

std::unique_ptr<InstanceChannelClient> InstanceChannelClient::Connect(std::string_view className,
                                                                      int timeoutMs) {
    std::unique_ptr<InstanceChannelClient> client = Find(className);
    if (!client || !client->EnsureConnected(timeoutMs))
        return nullptr;
    return client;
}

InstanceChannelClient::~InstanceChannelClient() {
    Close();
}

void InstanceChannelClient::Close() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    failed_ = true;
}

bool InstanceChannelClient::EnsureConnected(int timeoutMs) {
    if (fd_ >= 0)
        return true;
    if (failed_)
        return false;
    if (ConnectTo(path_, std::max(timeoutMs, 1), fd_) != Probe::Connected)
        Close();
    return fd_ >= 0;
}

std::optional<std::int64_t> InstanceChannelClient::Send(const ChannelMessage& message,
                                                        int timeoutMs) {
    if (message.data.size() > kMaxChannelData)
        return std::nullopt;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!EnsureConnected(timeoutMs))
        return std::nullopt;
    std::string frame;
    PutLe(frame, kMagic, 4);
    PutLe(frame, message.message, 4);
    PutLe(frame, message.wParam, 8);
    PutLe(frame, message.dataKind, 8);
    PutLe(frame, message.data.size(), 4);
    frame += message.data;
    char confirm[kConfirmSize];
    char answer[kAnswerSize];
    if (!WriteAll(fd_, frame, deadline) || !ReadExactly(fd_, confirm, kConfirmSize, &deadline) ||
        static_cast<std::uint32_t>(GetLe(confirm, 4)) != kConfirmMagic ||
        !ReadExactly(fd_, answer, kAnswerSize, nullptr)) {
        Close();
        return std::nullopt;
    }
    return static_cast<std::int64_t>(GetLe(answer, 8));
}

} // namespace platform
