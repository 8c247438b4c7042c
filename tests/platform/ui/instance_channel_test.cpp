#include "platform/ui/instance_channel.h"

#include "foreign_listener.h"
#include "foreign_lock.h"
#include "qt_app.h"
#include "run_beside.h"
#include "scoped_environment.h"
#include "temp_runtime_dir.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "temp_folder.h"

using platform::ChannelMessage;
using platform::InstanceChannelClient;
using platform::InstanceChannelServer;

namespace {

const char kClass[] = "TestChannelInterface";

// The request frame as it travels: magic "PTLM", message, wParam, data kind, data size.
std::string Header(std::uint32_t message, std::uint32_t size) {
    std::string frame;
    auto put = [&](std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            frame.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(0x4D4C5450, 4);
    put(message, 4);
    put(0, 8);
    put(0, 8);
    put(size, 4);
    return frame;
}

// A Unix socket bound (bind) or connected (connect) at the path, left for the caller to close;
// -1 when the call fails.
int SocketAt(const std::string& path, int (*call)(int, const sockaddr*, socklen_t)) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (fd >= 0 && call(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

int BoundSocket(const std::string& path) {
    return SocketAt(path, ::bind);
}

// A raw connection to a socket path, as a peer that writes the bytes it likes.
int ConnectedPeer(const std::string& path) {
    return SocketAt(path, ::connect);
}

struct Reception {
    std::string bytes;
    bool closed = false; // the other end closed the connection
};

// What a peer receives within the time given: until it has the bytes wanted, or the other end
// closes the connection.
Reception Receive(int fd, int timeoutMs, std::size_t wanted = SIZE_MAX) {
    Reception reception;
    QElapsedTimer clock;
    clock.start();
    while (reception.bytes.size() < wanted && clock.elapsed() < timeoutMs) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0)
            continue;
        char chunk[256];
        const ssize_t n =
            recv(fd, chunk, std::min(sizeof(chunk), wanted - reception.bytes.size()), 0);
        if (n <= 0) {
            reception.closed = true;
            break;
        }
        reception.bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return reception;
}

// Writes raw bytes to a socket path and reports whether the peer closed the connection without
// an answer within the time given.
bool ClosedWithoutAnswer(const std::string& path, const std::string& bytes, int timeoutMs) {
    const int fd = ConnectedPeer(path);
    if (fd < 0)
        return false;
    const bool written =
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    const Reception reception = Receive(fd, timeoutMs);
    close(fd);
    return written && reception.closed && reception.bytes.empty();
}

// Sends from a thread of its own while this thread's event loop lets the receiver answer.
std::optional<std::int64_t> SendBeside(InstanceChannelClient& client,
                                       const ChannelMessage& message) {
    return RunBeside([&] { return client.Send(message); }).value_or(std::nullopt);
}

class InstanceChannel : public ::testing::Test {
protected:
    void SetUp() override { EnsureQApplication(); }
    TempRuntimeDir runtime_;
};

} // namespace

TEST_F(InstanceChannel, MessagesAndTheirDataReachTheReceiverAndTheAnswerComesBack) {
    std::vector<ChannelMessage> received;
    auto server = InstanceChannelServer::Listen(kClass, [&](const ChannelMessage& m) {
        received.push_back(m);
        return m.message == 74 ? std::int64_t(-1) : std::int64_t(0x123456789);
    });
    ASSERT_TRUE(server);
    EXPECT_EQ(server->Path(), runtime_.Path() + "/testchannelinterface");

    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    ChannelMessage copy{74, 0xABCDEF0102ull, 1, std::string("prog a\0b", 8)};
    ChannelMessage empty{1224, 0, 0, {}};
    EXPECT_EQ(SendBeside(*client, copy), std::optional<std::int64_t>(-1));
    EXPECT_EQ(SendBeside(*client, empty), std::optional<std::int64_t>(0x123456789));

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, 74u);
    EXPECT_EQ(received[0].wParam, 0xABCDEF0102ull);
    EXPECT_EQ(received[0].dataKind, 1u);
    EXPECT_EQ(received[0].data, std::string("prog a\0b", 8));
    EXPECT_EQ(received[1].message, 1224u);
    EXPECT_TRUE(received[1].data.empty());
}

TEST_F(InstanceChannel, ClassNamesCompareIgnoringCase) {
    auto server = InstanceChannelServer::Listen("KelvarinTestInterface",
                                                [](const ChannelMessage&) { return 7; });
    ASSERT_TRUE(server);
    auto client = InstanceChannelClient::Connect("kelvarintestINTERFACE");
    ASSERT_TRUE(client);
    EXPECT_EQ(SendBeside(*client, {1224, 0, 0, {}}), std::optional<std::int64_t>(7));
}

TEST_F(InstanceChannel, SocketNamesAreTheClassNameInLowerCaseWithOnlySafeMarks) {
    EXPECT_EQ(platform::InstanceSocketPath("Ab-9_x.Y"), runtime_.Path() + "/ab-9_x.y");
    EXPECT_EQ(platform::InstanceSocketPath("../a b\xC4"), runtime_.Path() + "/.._a_b_");
    EXPECT_EQ(platform::InstanceSocketPath(""), "");
    EXPECT_EQ(platform::InstanceSocketPath(std::string(200, 'a')), "");
}

TEST_F(InstanceChannel, OnlyOneReceiverAClassAndItsSocketGoesWithIt) {
    EXPECT_FALSE(InstanceChannelClient::Connect(kClass));
    auto first = InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 1; });
    ASSERT_TRUE(first);
    EXPECT_FALSE(InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 2; }));
    const std::string path = first->Path();
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(InstanceChannelClient::Connect(kClass));
}

TEST_F(InstanceChannel, StaleSocketOfACrashedInstanceIsReplaced) {
    const std::string path = platform::InstanceSocketPath(kClass);
    ASSERT_FALSE(path.empty());
    // A socket bound and closed without unlinking, as a killed process leaves it.
    const int fd = BoundSocket(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));

    EXPECT_FALSE(InstanceChannelClient::Connect(kClass));
    auto server = InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 5; });
    ASSERT_TRUE(server);
    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    EXPECT_EQ(SendBeside(*client, {1, 0, 0, {}}), std::optional<std::int64_t>(5));
}

// What this user has left at the socket's name is replaced, so that the instance listens and
// later starts find it; a folder with entries and what another user owns stay, and no receiver
// listens.
TEST_F(InstanceChannel, WhatThisUserLeftAtTheSocketsNameIsReplaced) {
    const std::string path = platform::InstanceSocketPath(kClass);
    ASSERT_FALSE(path.empty());
    TempFolder elsewhere;
    const std::string kept = elsewhere.path() + "/kept";
    const struct {
        const char* name;
        std::function<void()> plant;
        bool replaced;
    } cases[] = {
        {"a file", [&] { std::ofstream(path) << "x"; }, true},
        {"a link to a file elsewhere",
         [&] {
             std::ofstream(kept) << "x";
             ASSERT_EQ(symlink(kept.c_str(), path.c_str()), 0);
         },
         true},
        {"a dangling link", [&] { ASSERT_EQ(symlink("/nonexistent", path.c_str()), 0); }, true},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, true},
        {"an empty folder", [&] { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, true},
        {"a folder with entries",
         [&] {
             ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
             std::ofstream(path + "/entry") << "x";
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        auto server =
            InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 7; });
        struct stat st {};
        if (c.replaced) {
            ASSERT_TRUE(server);
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISSOCK(st.st_mode));
            auto client = InstanceChannelClient::Connect(kClass);
            ASSERT_TRUE(client);
            EXPECT_EQ(SendBeside(*client, {1, 0, 0, {}}), std::optional<std::int64_t>(7));
        } else {
            EXPECT_FALSE(server);
            EXPECT_TRUE(std::filesystem::exists(path + "/entry"));
            EXPECT_FALSE(InstanceChannelClient::Find(kClass));
        }
        server.reset();
        std::filesystem::remove_all(path);
    }
    // The target of a replaced link is left alone.
    EXPECT_TRUE(std::filesystem::exists(kept));
}

TEST_F(InstanceChannel, WhatAnotherUserOwnsAtTheSocketsNameStays) {
    if (getuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    const std::string path = platform::InstanceSocketPath(kClass);
    ASSERT_FALSE(path.empty());
    std::ofstream(path) << "x";
    ASSERT_EQ(chown(path.c_str(), 61000 + static_cast<uid_t>(getpid() % 4000), 0), 0);
    EXPECT_FALSE(InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 7; }));
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::filesystem::remove(path);
}

// Another user's socket at the name (planted while the folder was open) is no instance of this
// user, even with a process listening on it: no start finds it, and none listens in its place.
TEST_F(InstanceChannel, AnotherUsersSocketAtTheNameIsNoRunningInstance) {
    if (getuid() != 0)
        GTEST_SKIP() << "a socket of another user needs root";
    const std::string path = platform::InstanceSocketPath(kClass);
    ASSERT_FALSE(path.empty());
    ForeignListener other(path);
    ASSERT_TRUE(other.Listening());
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "a process listens" : "its process ended");
        if (!live)
            other.Stop();
        EXPECT_FALSE(InstanceChannelClient::Find(kClass));
        EXPECT_FALSE(
            InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 7; }));
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_uid, kUnprivilegedUser);
    }
    std::filesystem::remove(path);
}

TEST_F(InstanceChannel, MalformedOrStalledRequestsAreDroppedUnansweredAndServingGoesOn) {
    int calls = 0;
    auto server = InstanceChannelServer::Listen(
        kClass, [&](const ChannelMessage&) { return ++calls; }, /*readTimeoutMs=*/300);
    ASSERT_TRUE(server);
    const std::string path = server->Path();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"size above the bound", Header(74, platform::kMaxChannelData + 1)},
        {"wrong magic", std::string(28, 'x')},
        {"header cut short, then silence", Header(74, 0).substr(0, 10)},
        {"data cut short, then silence", Header(74, 100) + "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunBeside([&] { return ClosedWithoutAnswer(path, c.bytes, 3000); }),
                  std::optional(true));
    }
    EXPECT_EQ(calls, 0);
    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    EXPECT_EQ(SendBeside(*client, {1, 0, 0, "x"}), std::optional<std::int64_t>(1));
}

// Each connection has a request of its own under way: a peer halfway through its request, and
// one that hangs up halfway through its own, neither hold up nor spoil the others' requests.
TEST_F(InstanceChannel, SeveralPeersAtOnceAreServedEachOnItsOwn) {
    std::vector<ChannelMessage> received;
    auto server = InstanceChannelServer::Listen(
        kClass,
        [&](const ChannelMessage& m) {
            received.push_back(m);
            return static_cast<std::int64_t>(m.message);
        },
        /*readTimeoutMs=*/600000);
    ASSERT_TRUE(server);
    const std::string request = Header(74, 3) + "abc";
    const int waiting = ConnectedPeer(server->Path());
    const int leaving = ConnectedPeer(server->Path());
    ASSERT_GE(waiting, 0);
    ASSERT_GE(leaving, 0);
    ASSERT_EQ(send(waiting, request.data(), 20, MSG_NOSIGNAL), 20);
    ASSERT_EQ(send(leaving, request.data(), 30, MSG_NOSIGNAL), 30);
    ASSERT_EQ(shutdown(leaving, SHUT_WR), 0); // hangs up, and sees what the receiver does

    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    EXPECT_EQ(SendBeside(*client, {1224, 0, 0, {}}), std::optional<std::int64_t>(1224));
    const auto left = RunBeside([&] { return Receive(leaving, 5000); });
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->closed);
    EXPECT_EQ(left->bytes, "");
    close(leaving);
    const auto reply = RunBeside([&] {
        const std::string rest = request.substr(20);
        if (send(waiting, rest.data(), rest.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(rest.size()))
            return std::string("not sent");
        return Receive(waiting, 5000, 12).bytes;
    });
    EXPECT_EQ(reply, std::optional(std::string("PTLA") + std::string("J\0\0\0\0\0\0\0", 8)));
    close(waiting);
    // A later start is served as well.
    auto later = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(later);
    EXPECT_EQ(SendBeside(*later, {1, 0, 0, {}}), std::optional<std::int64_t>(1));

    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].message, 1224u);
    EXPECT_EQ(received[1].message, 74u);
    EXPECT_EQ(received[1].data, "abc");
    EXPECT_EQ(received[2].message, 1u);
}

namespace {

// The socket descriptors this process holds.
std::set<int> SocketDescriptors() {
    std::set<int> sockets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.rfind("socket:", 0) == 0)
            sockets.insert(std::stoi(entry.path().filename().string()));
    }
    return sockets;
}

} // namespace

// Only this user may connect, and no process the instance starts inherits a socket of the
// channel: a child holding the listener would keep the name taken by a socket nobody answers on.
TEST_F(InstanceChannel, TheSocketIsOnlyForTheUserAndNoChildProcessInheritsIt) {
    const std::set<int> before = SocketDescriptors();
    auto server = InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 3; });
    ASSERT_TRUE(server);
    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    EXPECT_EQ(SendBeside(*client, {1, 0, 0, {}}), std::optional<std::int64_t>(3));

    struct stat st {};
    ASSERT_EQ(lstat(server->Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::size_t fresh = 0;
    for (const int fd : SocketDescriptors()) {
        if (before.count(fd))
            continue;
        ++fresh;
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
    }
    EXPECT_GE(fresh, 3u); // the listener, the receiver's connection and the sender's
}

TEST_F(InstanceChannel, ASenderWaitsBoundedForAnInstanceThatNeverAnswers) {
    // A listening socket that accepts connections but never reads or answers.
    const int fd = BoundSocket(platform::InstanceSocketPath(kClass));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(listen(fd, 4), 0);
    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client->Send({1224, 0, 0, {}}, 300));
    EXPECT_LT(clock.elapsed(), 3000);
    close(fd);
}

TEST_F(InstanceChannel, DataAboveTheBoundIsNotSent) {
    int calls = 0;
    auto server =
        InstanceChannelServer::Listen(kClass, [&](const ChannelMessage&) { return ++calls; });
    ASSERT_TRUE(server);
    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    ChannelMessage big{74, 0, 1, std::string(platform::kMaxChannelData + 1, 'a')};
    EXPECT_EQ(SendBeside(*client, big), std::optional<std::int64_t>());
    EXPECT_EQ(calls, 0);
}

TEST(InstanceSocketFolder, RuntimeFolderIsUsedOnlyWhenPrivate) {
    TempRuntimeDir runtime;
    TempFolder cache;
    ScopedEnvironment environment;
    environment.Set("XDG_CACHE_HOME", cache.path() + "/cache");
    EXPECT_EQ(platform::InstanceSocketFolder(), runtime.Path());
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0755), 0);
    // Not the shared /tmp, which another user can take: a private folder in the cache folder.
    const std::string fallback = cache.path() + "/cache/ptl-instance";
    EXPECT_EQ(platform::InstanceSocketFolder(), fallback);
    struct stat st {};
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    ASSERT_EQ(lstat((cache.path() + "/cache").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(InstanceSocketFolder, PeerUserIdNamesTheConnectingUser) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(platform::PeerUserId(pair[0]), static_cast<long>(getuid()));
    close(pair[0]);
    close(pair[1]);
    EXPECT_EQ(platform::PeerUserId(-1), -1);

    if (getuid() != 0)
        GTEST_SKIP() << "connecting as another user needs root";
    // A process of another user connects to a socket in an open folder.
    char pattern[] = "/tmp/ptl-peer-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    chmod(pattern, 0777);
    const std::string path = std::string(pattern) + "/s";
    const int listener = BoundSocket(path);
    ASSERT_GE(listener, 0);
    chmod(path.c_str(), 0777);
    ASSERT_EQ(listen(listener, 1), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setuid(65534) != 0)
            _exit(2);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const int rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        sleep(1);
        _exit(rc == 0 ? 0 : 3);
    }
    // The wait for the connection is bounded; a child that never connects is killed.
    pollfd ready{listener, POLLIN, 0};
    const bool connected = poll(&ready, 1, 5000) == 1;
    EXPECT_TRUE(connected) << "the other user's process did not connect";
    if (connected) {
        const int accepted = accept(listener, nullptr, nullptr);
        EXPECT_EQ(platform::PeerUserId(accepted), 65534);
        close(accepted);
    } else {
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(listener);
    std::filesystem::remove_all(pattern);
}

namespace {

// A listening socket at the path whose queue of connections is full: it takes no connection
// more and answers none. Closed with the object.
class FullListener {
public:
    explicit FullListener(const std::string& path) {
        fd_ = BoundSocket(path);
        if (fd_ < 0 || listen(fd_, 0) != 0)
            return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        for (int i = 0; i < 64; ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
                queued_.push_back(fd);
                continue;
            }
            const bool full = errno == EAGAIN;
            close(fd);
            full_ = full;
            break;
        }
    }
    ~FullListener() {
        for (int fd : queued_)
            close(fd);
        if (fd_ >= 0)
            close(fd_);
    }
    bool IsFull() const { return full_; }

private:
    int fd_ = -1;
    bool full_ = false;
    std::vector<int> queued_;
};

// The bytes a peer has sent that the other end has not read yet.
int UnreadBytes(int fd) {
    int unread = -1;
    return ioctl(fd, SIOCOUTQ, &unread) == 0 ? unread : -1;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST_F(InstanceChannel, AListenerTooBusyToTakeAConnectionKeepsItsSocket) {
    const std::string path = platform::InstanceSocketPath(kClass);
    FullListener busy(path);
    ASSERT_TRUE(busy.IsFull());
    const ino_t before = InodeOf(path);
    // Neither taken for the socket of a crashed instance nor replaced ...
    EXPECT_FALSE(InstanceChannelServer::Listen(kClass, [](const ChannelMessage&) { return 1; }));
    EXPECT_EQ(InodeOf(path), before);
    // ... but found as a running instance, which a sender cannot reach in time.
    auto found = InstanceChannelClient::Find(kClass);
    ASSERT_TRUE(found);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(found->Send({1224, 0, 0, {}}, 300));
    EXPECT_FALSE(found->IsConnected());
    EXPECT_FALSE(InstanceChannelClient::Connect(kClass, 300));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(InstanceChannel, ASenderWaitsForTheAnswerAsLongAsTheReceiverWorksOnIt) {
    // The receiver confirms the request at once and answers after longer than the sender's
    // bound for a silent peer, as while a message box is open.
    auto server = InstanceChannelServer::Listen(kClass, [](const ChannelMessage& m) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return static_cast<std::int64_t>(m.message) + 1;
    });
    ASSERT_TRUE(server);
    auto client = InstanceChannelClient::Find(kClass);
    ASSERT_TRUE(client);
    // Several messages travel one after the other on the one connection.
    for (std::uint32_t message : {10u, 20u}) {
        const auto answer = RunBeside([&] { return client->Send({message, 0, 0, "x"}, 300); });
        EXPECT_EQ(answer, std::optional(std::optional<std::int64_t>(message + 1)));
    }
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(InstanceChannel, ASenderLearnsAtOnceWhenTheReceiverEndsBeforeAnswering) {
    // A receiver that confirms the request and ends without an answer.
    const int listener = BoundSocket(platform::InstanceSocketPath(kClass));
    ASSERT_GE(listener, 0);
    ASSERT_EQ(listen(listener, 4), 0);
    std::thread receiver([listener] {
        pollfd ready{listener, POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1)
            return;
        const int fd = accept(listener, nullptr, nullptr);
        char header[28];
        std::size_t got = 0;
        while (got < sizeof(header)) {
            const ssize_t n = read(fd, header + got, sizeof(header) - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (write(fd, "PTLA", 4) == 4)
            usleep(300 * 1000);
        close(fd);
    });
    auto client = InstanceChannelClient::Find(kClass);
    ASSERT_TRUE(client);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client->Send({1, 0, 0, {}}, 60000));
    EXPECT_LT(clock.elapsed(), 10000);
    receiver.join();
    close(listener);
}

TEST_F(InstanceChannel, OpenConnectionsGoWithTheReceiver) {
    auto server = InstanceChannelServer::Listen(
        kClass, [](const ChannelMessage&) { return 1; }, /*readTimeoutMs=*/600000);
    ASSERT_TRUE(server);
    // A peer that has sent half a request and waits, once the receiver has taken those bytes.
    const int peer = ConnectedPeer(server->Path());
    ASSERT_GE(peer, 0);
    ASSERT_EQ(send(peer, Header(74, 100).data(), 10, MSG_NOSIGNAL), 10);
    QElapsedTimer clock;
    clock.start();
    while (UnreadBytes(peer) != 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(UnreadBytes(peer), 0);
    server.reset();
    const Reception reception = Receive(peer, 5000);
    EXPECT_TRUE(reception.closed);
    EXPECT_EQ(reception.bytes, "");
    close(peer);
}

TEST_F(InstanceChannel, OneStartAtATimeHoldsTheLock) {
    auto first = platform::InstanceLock::Acquire(kClass);
    ASSERT_TRUE(first);
    EXPECT_FALSE(platform::InstanceLock::Acquire("testchannelINTERFACE", 200));
    first.reset();
    EXPECT_TRUE(platform::InstanceLock::Acquire(kClass, 200));
}

// A wait for the lock that the user would notice is said once; a lock had at once says nothing.
TEST_F(InstanceChannel, ALongWaitForTheLockIsToldOnce) {
    int told = 0;
    const auto waiting = [&told] { ++told; };
    auto first = platform::InstanceLock::Acquire(kClass, 200, waiting);
    ASSERT_TRUE(first);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(
        platform::InstanceLock::Acquire(kClass, platform::kInstanceLockNoticeMs + 300, waiting));
    EXPECT_EQ(told, 1);
}

// Another user's entries at the lock's names (planted while the folder was open: his file, held
// locked by his process, and his link to a file of ours) are no lock of this user's starts: none
// waits for them, they stay, and the starts are held apart by a lock file of their own.
TEST_F(InstanceChannel, AnotherUsersLockFilesArePassedOverForOneOfOurOwn) {
    if (getuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    const std::string path = platform::InstanceSocketPath(kClass) + ".lock";
    ForeignLock other(path);
    ASSERT_TRUE(other.Holding());
    const std::string ours = runtime_.Path() + "/ours";
    std::ofstream(ours) << "x";
    ForeignProcess link(path + ".2",
                        [&] { return symlink(ours.c_str(), (path + ".2").c_str()) == 0; });
    ASSERT_TRUE(link.Ready());

    int told = 0;
    auto first = platform::InstanceLock::Acquire(kClass, platform::kInstanceLockNoticeMs + 300,
                                                 [&told] { ++told; });
    ASSERT_TRUE(first);
    EXPECT_EQ(told, 0) << "the start waited for another user's lock";
    EXPECT_FALSE(platform::InstanceLock::Acquire(kClass, 200)) << "a second start is not held off";
    first.reset();
    EXPECT_TRUE(platform::InstanceLock::Acquire(kClass, 200));

    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kUnprivilegedUser);
    ASSERT_EQ(lstat((path + ".2").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat((path + ".3").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Where another user may change a folder above the cache folder, he could move the meeting
// place and swap another of the user's in: there is none, and nothing is made there.
TEST(InstanceSocketFolder, NoMeetingPlaceBelowAFolderAnotherUserMayChange) {
    TempFolder open;
    ScopedEnvironment environment;
    environment.Unset("XDG_RUNTIME_DIR");
    environment.Set("XDG_CACHE_HOME", open.path() + "/cache");
    ASSERT_EQ(chmod(open.path().c_str(), 0777), 0);
    EXPECT_EQ(platform::InstanceSocketFolder(), "");
    EXPECT_FALSE(std::filesystem::exists(open.path() + "/cache"));
    ASSERT_EQ(chmod(open.path().c_str(), 0700), 0);
    EXPECT_EQ(platform::InstanceSocketFolder(), open.path() + "/cache/ptl-instance");
    // A cache folder that is a link of the user's own to a folder of his is used as it names it.
    std::filesystem::create_directory_symlink(open.path() + "/cache", open.path() + "/linked");
    environment.Set("XDG_CACHE_HOME", open.path() + "/linked");
    EXPECT_EQ(platform::InstanceSocketFolder(), open.path() + "/linked/ptl-instance");
}

TEST(InstanceSocketFolder, ARuntimeFolderTooLongForASocketFallsBackToThePrivateFolder) {
    TempRuntimeDir base;
    TempFolder cache;
    ScopedEnvironment environment;
    environment.Set("XDG_CACHE_HOME", cache.path());
    std::string deep = base.Path();
    while (deep.size() < sizeof(sockaddr_un{}.sun_path) - 20) {
        deep += "/" + std::string(10, 'r');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    const std::string path = platform::InstanceSocketPath(kClass);
    EXPECT_EQ(path, cache.path() + "/ptl-instance/testchannelinterface");
    // A short name still fits into the runtime folder.
    EXPECT_EQ(platform::InstanceSocketPath("x"), deep + "/x");
}

// Without a runtime folder, a cache folder deeper than a socket address holds is still where the
// starts meet: the listener binds there and a later start finds it and is answered.
TEST(InstanceSocketFolder, ACacheFolderTooDeepForASocketAddressIsStillTheMeetingPlace) {
    EnsureQApplication();
    TempFolder base;
    ScopedEnvironment environment;
    environment.Unset("XDG_RUNTIME_DIR");
    std::string deep = base.path();
    while (deep.size() < sizeof(sockaddr_un{}.sun_path) + 20) {
        deep += "/" + std::string(10, 'c');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    environment.Set("XDG_CACHE_HOME", deep);
    const std::string path = platform::InstanceSocketPath(kClass);
    ASSERT_EQ(path, deep + "/ptl-instance/testchannelinterface");

    auto server = InstanceChannelServer::Listen(
        kClass, [](const ChannelMessage& m) { return std::int64_t(m.message) + 1; });
    ASSERT_TRUE(server);
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto client = InstanceChannelClient::Connect(kClass);
    ASSERT_TRUE(client);
    EXPECT_EQ(SendBeside(*client, ChannelMessage{1224, 0, 0, {}}),
              std::optional<std::int64_t>(1225));
}

namespace {

// The socket folder that a user of the test's own (by number, without a runtime folder, with the
// home given) chooses, and whether it is his private folder: "<folder>|private" or "<folder>|open".
std::string FolderOfUser(uid_t user, const std::string& home) {
    int result[2];
    if (pipe(result) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        close(result[0]);
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(2);
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_CACHE_HOME");
        setenv("HOME", home.c_str(), 1);
        const std::string folder = platform::InstanceSocketFolder();
        struct stat st {};
        const bool privateFolder = lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                                   st.st_uid == user && (st.st_mode & 0777) == 0700;
        const std::string report = folder + (privateFolder ? "|private" : "|open");
        if (write(result[1], report.data(), report.size()) < 0)
            _exit(3);
        _exit(0);
    }
    close(result[1]);
    std::string report;
    pollfd ready{result[0], POLLIN, 0};
    while (poll(&ready, 1, 10000) == 1) {
        char chunk[512];
        const ssize_t n = read(result[0], chunk, sizeof(chunk));
        if (n <= 0)
            break;
        report.append(chunk, static_cast<std::size_t>(n));
    }
    close(result[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return report;
}

} // namespace

// Without a runtime folder every start of a user meets the others in his cache folder, whether
// another user has made "/tmp/ptl-<uid>" (the shared folder an earlier version took) or not.
TEST(InstanceSocketFolder, AnotherUsersFolderInTmpMovesNoMeetingPlace) {
    if (getuid() != 0)
        GTEST_SKIP() << "acting as two users needs root";
    const uid_t user = 61000 + static_cast<uid_t>(getpid() % 4000);
    const std::string shared = "/tmp/ptl-" + std::to_string(user);
    std::filesystem::remove_all(shared);
    TempFolder home;
    ASSERT_EQ(chown(home.path().c_str(), user, user), 0);
    const std::string expected = home.path() + "/.cache/ptl-instance|private";

    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0); // another user's (root's)
    EXPECT_EQ(FolderOfUser(user, home.path()), expected);
    std::filesystem::remove_all(shared);
    EXPECT_EQ(FolderOfUser(user, home.path()), expected);
    EXPECT_FALSE(std::filesystem::exists(shared)) << "the shared folder was made";
    std::filesystem::remove_all(shared);
}
