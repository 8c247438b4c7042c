// One start's hand-over to a running instance: the start lock, finding the instance, asking for
// its main window and sending a command line, against a receiver on a thread of its own.

#include "platform/ui/instance_channel.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const char kClass[] = "BenchHandOverInterface";

class Receiver : public QThread {
public:
    QSemaphore listening;

protected:
    void run() override {
        // The server is a local of run, so it is created and destroyed on this thread and lives
        // until exec returns.
        auto server =
            platform::InstanceChannelServer::Listen(kClass, [](const platform::ChannelMessage& m) {
                return static_cast<std::int64_t>(m.data.size());
            });
        // Released even when Listen fails, otherwise HandOver would wait in acquire for ever;
        // without a server the thread then simply ends.
        listening.release();
        if (server)
            exec();
    }
};

void HandOver(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Static because the benchmark library may call this function several times in a process that
    // may hold one application object; argc and argv must live as long as it does.
    static QCoreApplication application(argc, argv);
    std::string runtime = (std::filesystem::temp_directory_path() / "ptl_bench_XXXXXX").string();
    if (!mkdtemp(runtime.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Set before the receiver thread starts, so that the environment does not change while that
    // thread may read it.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    Receiver receiver;
    receiver.start();
    receiver.listening.acquire();
    const std::string commandLine =
        "/opt/ptl/ptl /home/user/labels/plate 1.lqc -v" + std::string(1, '\0');
    for (auto _ : state) {
        auto lock = platform::InstanceLock::Acquire(kClass);
        auto client = platform::InstanceChannelClient::Find(kClass);
        // The lock covers the search alone; both messages are sent after its release.
        lock.reset();
        if (!client || !client->Send({1224, 0, 0, {}}) ||
            !client->Send({0x4A, 1, 1, commandLine})) {
            state.SkipWithError("the hand-over failed");
            // Leaves the loop rather than the function, so the thread is still stopped and the
            // folder removed.
            break;
        }
    }
    receiver.quit();
    receiver.wait();
    std::filesystem::remove_all(runtime);
}
BENCHMARK(HandOver)->Unit(benchmark::kMicrosecond);

} // namespace
