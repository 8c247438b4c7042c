#include "platform/ui/instance_channel.h"

#include "qt_app.h"
#include "run_beside.h"
#include "temp_runtime_dir.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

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

// Writes raw bytes to a socket path and reports whether the peer closed the connection without
// an answer within the time given.
bool ClosedWithoutAnswer(const std::string& path, const std::string& bytes, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.waitForBytesWritten(2000);
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < timeoutMs)
        socket.waitForReadyRead(50);
    return socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0;
}

// A Unix socket bound at the path (and left for the caller to close); -1 when it cannot be bound.
int BoundSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// Sends from a thread of its own while this thread's event loop lets the receiver answer.
std::optional<std::int64_t> SendBeside(const InstanceChannelClient& client,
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
    EXPECT_EQ(platform::InstanceSocketFolder(), runtime.Path());
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0755), 0);
    const std::string fallback = "/tmp/ptl-" + std::to_string(getuid());
    EXPECT_EQ(platform::InstanceSocketFolder(), fallback);
    struct stat st {};
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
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
