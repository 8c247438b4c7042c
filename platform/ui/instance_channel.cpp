#include "platform/ui/instance_channel.h"

#include "platform/files/user_folders.h"
#include "platform/loading/code_file_check.h"
#include "platform/text/ascii_case.h"
#include "platform/ui/local_socket.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
// How many connections may wait at the listener while the receiver is busy.
constexpr int kListenBacklog = 50;
// How long the receiver pauses taking connections when it cannot take one (out of descriptors).
constexpr int kAcceptPauseMs = 100;

using Clock = SocketClock;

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
    return folder.size() + 1 + nameLength < kLocalSocketPathRoom;
}

// Whether a socket of that name can be reached in a folder of any depth: through the folder's
// descriptor, "/proc/self/fd/<number>/<name>".
bool FitsAnyFolder(std::size_t nameLength) {
    return Fits("/proc/self/fd/" + std::string(10, '0'), nameLength);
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
        const LocalConnect probe = ConnectLocalSocket(path, 0, fd);
        if (fd >= 0)
            close(fd);
        if (probe != LocalConnect::Nothing)
            return false;
    }
    const int removed = S_ISDIR(st.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
    return removed == 0 || errno == ENOENT;
}

// This user's lock file of a socket, open: the first of "<socket>.lock", "<socket>.lock.2",
// "<socket>.lock.3", ... that is free or holds a file of this user's that nobody else may open.
// What another user left at a name (put there while the folder was open to others) is passed
// over and stays: he cannot hold a lock on our file, and in the private folder he can neither add
// a name nor replace ours. This user's starts never remove a lock file, so all of them meet at
// the same one. -1 when no file can be made in the folder.
int OpenOwnLockFile(const std::string& socketPath) {
    for (int number = 1;; ++number) {
        std::string path = socketPath + ".lock";
        if (number > 1)
            path.append(".").append(std::to_string(number));
        const int fd =
            open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() &&
            (st.st_mode & 077) == 0)
            return fd;
        if (fd >= 0)
            close(fd);
        else if (lstat(path.c_str(), &st) != 0)
            return -1; // the name is free, and yet nothing can be made there
    }
}

// Serves one connection: reads requests one after the other, each bounded in size and time,
// confirms each complete one at once, and answers it when the handler has run. Bytes are read
// only as far as the request at hand, and not at all while the handler runs or an answer waits
// to be written: what the peer sends next waits in the socket.
class ChannelConnection : public QObject {
public:
    ChannelConnection(int fd, const InstanceChannelServer::Handler& handler, int readTimeoutMs,
                      QObject* parent)
        : QObject(parent), fd_(fd), handler_(handler), readTimeoutMs_(readTimeoutMs) {
        reading_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(reading_, &QSocketNotifier::activated, this, &ChannelConnection::ReadMore);
        writing_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
        writing_->setEnabled(false);
        connect(writing_, &QSocketNotifier::activated, this, &ChannelConnection::WriteMore);
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &ChannelConnection::Drop);
        timer_->start(readTimeoutMs_);
        ReadMore();
    }
    ~ChannelConnection() override { CloseSocket(); }

private:
    void ReadMore() {
        while (!handling_ && !dropped_ && unsent_.empty()) {
            std::size_t wanted = kHeaderSize;
            if (buffer_.size() >= kHeaderSize)
                wanted += static_cast<std::size_t>(GetLe(buffer_.data() + 24, 4));
            while (buffer_.size() < wanted) {
                char chunk[4096];
                const ssize_t n =
                    recv(fd_, chunk, std::min(sizeof(chunk), wanted - buffer_.size()), 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return; // the rest of the request comes later
                if (n <= 0)
                    return Drop(); // the peer ended the connection, maybe amid a request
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
            if (!Answer())
                return;
        }
    }

    // Handles the complete request in the buffer; false when this object is going.
    bool Answer() {
        handling_ = true;
        reading_->setEnabled(false);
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
        if (dropped_) { // the peer went meanwhile
            deleteLater();
            return false;
        }
        std::string answer;
        PutLe(answer, static_cast<std::uint64_t>(result), 8);
        Write(answer);
        if (dropped_)
            return false;
        reading_->setEnabled(unsent_.empty());
        timer_->start(readTimeoutMs_); // the next request, if any, is bounded again
        return true;
    }

    void Write(const std::string& bytes) {
        unsent_ += bytes;
        Flush();
    }

    // The socket has room again: the rest of the answers, then the requests that came meanwhile.
    void WriteMore() {
        Flush();
        if (unsent_.empty() && !dropped_ && !handling_) {
            reading_->setEnabled(true);
            ReadMore();
        }
    }

    // Writes what the socket takes now; the rest when it has room again.
    void Flush() {
        while (!unsent_.empty() && !dropped_) {
            const ssize_t n = send(fd_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
            if (n > 0) {
                unsent_.erase(0, static_cast<std::size_t>(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                writing_->setEnabled(true);
                return;
            } else if (n == 0 || errno != EINTR) {
                return Drop();
            }
        }
        writing_->setEnabled(false);
    }

    // Ends the connection at once; the object goes when no handler runs for it.
    void Drop() {
        if (dropped_)
            return;
        dropped_ = true;
        timer_->stop();
        CloseSocket();
        if (handling_)
            return; // the handler's caller finds dropped_ and lets this object go
        deleteLater();
    }

    void CloseSocket() {
        if (fd_ < 0)
            return;
        reading_->setEnabled(false);
        writing_->setEnabled(false);
        close(fd_);
        fd_ = -1;
    }

    int fd_;
    QSocketNotifier* reading_ = nullptr;
    QSocketNotifier* writing_ = nullptr;
    QTimer* timer_ = nullptr;
    InstanceChannelServer::Handler handler_;
    int readTimeoutMs_;
    std::string buffer_;
    std::string unsent_;
    bool handling_ = false;
    bool dropped_ = false;
};

} // namespace

std::string InstanceSocketFolder(std::size_t nameLength) {
    if (!FitsAnyFolder(nameLength))
        return {};
    // Both candidates are the user's alone: no other user can make, take or move either of them,
    // so every start of the user that chooses meets the others at the same place.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (Fits(runtime, nameLength) && IsPrivateFolder(runtime))
            return runtime;
    }
    // The private folder serves at any depth: a path too long for a socket address is reached
    // through its folder.
    const std::string cache = UserCacheFolder();
    const std::string own = cache + "/ptl-instance";
    // Nobody else may move the folder or swap another in: no folder above it is another user's
    // to change (the checks of the program's own libraries). A missing cache folder is made
    // (mode 0700) only in a folder that passed them.
    FolderWalk walk;
    if (walk.ResolvedOrMade(cache) != CodeFileCheck::kOk)
        return {};
    return MakePrivateFolder(own) ? own : std::string();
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

InstanceSocket InstanceSocket::Choose(std::string_view className) {
    return InstanceSocket(InstanceSocketPath(className));
}

std::unique_ptr<InstanceLock> InstanceLock::Acquire(std::string_view className, int timeoutMs,
                                                    const std::function<void()>& waiting) {
    return Acquire(InstanceSocket::Choose(className), timeoutMs, waiting);
}

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const InstanceSocket& socket, int timeoutMs,
                                                    const std::function<void()>& waiting) {
    const std::string& path = socket.Path();
    if (path.empty())
        return nullptr;
    const int fd = OpenOwnLockFile(path);
    if (fd < 0)
        return nullptr;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    bool told = false;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const Clock::time_point now = Clock::now();
        if ((errno != EWOULDBLOCK && errno != EINTR) || now >= deadline) {
            close(fd);
            return nullptr;
        }
        if (!told && waiting && now - start >= std::chrono::milliseconds(kInstanceLockNoticeMs)) {
            told = true;
            waiting();
        }
        // Once the user is told, the notice is drawn while the wait goes on.
        if (told && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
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
    if (listener_ >= 0) {
        accepting_->setEnabled(false);
        close(listener_);
        unlink(path_.c_str());
    }
    // The connections are children of this object and go with it.
}

std::unique_ptr<InstanceChannelServer>
InstanceChannelServer::Listen(std::string_view className, Handler handler, int readTimeoutMs) {
    return Listen(InstanceSocket::Choose(className), std::move(handler), readTimeoutMs);
}

std::unique_ptr<InstanceChannelServer>
InstanceChannelServer::Listen(const InstanceSocket& socket, Handler handler, int readTimeoutMs) {
    const std::string& path = socket.Path();
    if (path.empty() || !handler)
        return nullptr;
    if (!ClearSocketName(path))
        return nullptr;
    const int listener = ListenLocalSocket(path, kListenBacklog);
    if (listener < 0)
        return nullptr;
    std::unique_ptr<InstanceChannelServer> channel(
        new InstanceChannelServer(path, std::move(handler), readTimeoutMs));
    channel->listener_ = listener;
    channel->accepting_ = new QSocketNotifier(listener, QSocketNotifier::Read, channel.get());
    connect(channel->accepting_, &QSocketNotifier::activated, channel.get(),
            &InstanceChannelServer::AcceptConnections);
    return channel;
}

void InstanceChannelServer::AcceptConnections() {
    for (;;) {
        const int fd = AcceptLocalConnection(listener_);
        if (fd < 0 && errno == ECONNABORTED)
            continue; // the peer went before its connection was taken
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // No connection can be taken now (no descriptor left): the waiting ones stay queued
            // and are taken after a pause, instead of the listener waking this loop without end.
            accepting_->setEnabled(false);
            QTimer::singleShot(kAcceptPauseMs, this, [this] { accepting_->setEnabled(true); });
            return;
        }
        if (PeerUserId(fd) != static_cast<long>(getuid())) {
            close(fd);
            continue;
        }
        new ChannelConnection(fd, handler_, readTimeoutMs_, this);
    }
}

std::unique_ptr<InstanceChannelClient> InstanceChannelClient::Find(std::string_view className) {
    return Find(InstanceSocket::Choose(className));
}

std::unique_ptr<InstanceChannelClient> InstanceChannelClient::Find(const InstanceSocket& socket) {
    std::string path = socket.Path();
    if (path.empty())
        return nullptr;
    // Another user's entry at the name is no instance of this user, whoever listens on it (it
    // was put there while the folder was open to others); the start cannot listen in its place
    // and says so, instead of waiting for an instance that is not there.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && st.st_uid != getuid())
        return nullptr;
    int fd = -1;
    const LocalConnect probe = ConnectLocalSocket(path, 0, fd);
    if (probe == LocalConnect::Nothing)
        return nullptr;
    std::unique_ptr<InstanceChannelClient> client(new InstanceChannelClient(std::move(path), fd));
    client->failed_ = probe == LocalConnect::Foreign;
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
    if (ConnectLocalSocket(path_, std::max(timeoutMs, 1), fd_) != LocalConnect::Connected)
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
