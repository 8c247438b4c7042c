// Hand-over requests as they arrive at the running instance: any bytes a peer sends on the
// instance socket, read by the receiving end of the channel and answered.

#include "platform/ui/instance_channel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char kClassName[] = "PtlFuzzHandOver";
std::unique_ptr<platform::InstanceChannelServer> server;
std::string folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A runtime folder of this run only, so that no real instance is reached.
    const char* base = std::getenv("TMPDIR");
    folder = std::string(base && *base ? base : "/tmp") + "/ptl_fuzz_XXXXXX";
    if (!mkdtemp(folder.data()) || chmod(folder.c_str(), 0700) != 0)
        std::abort();
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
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
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(server->Path()));
    QDeadlineTimer deadline(1000);
    while (socket.state() == QLocalSocket::ConnectingState && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (socket.state() != QLocalSocket::ConnectedState)
        return 0;
    socket.write(reinterpret_cast<const char*>(data), qint64(size));
    socket.flush();
    // The receiver answers a whole request, and drops a damaged or unfinished one within its
    // read timeout; either way the connection ends.
    while (socket.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        socket.readAll();
    }
    socket.abort();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return 0;
}
