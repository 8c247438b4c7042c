// .xls workbooks read by the helper program: the bytes go to it in an anonymous memory file as
// its standard input, its sheets come back over a pipe in one frame.

#include "platform/loading/code_file_check.h"
#include "plugins/gridfilter/descriptor_io.h"
#include "plugins/gridfilter/sheet_frame.h"
#include "plugins/gridfilter/workbook.h"
#include "plugins/gridfilter/xls_helper.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gridfilter {

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The helper beside the module that holds this code: the filter's own folder, or the program's
// when the code is linked into it (dladdr names the program by the name it was started with).
std::string HelperPath() {
    Dl_info info{};
    std::string module;
    if (dladdr(reinterpret_cast<void*>(&ReadXlsWorkbook), &info) && info.dli_fname &&
        info.dli_fname[0] == '/' && std::strcmp(info.dli_fname, program_invocation_name) != 0) {
        module = info.dli_fname;
    } else {
        char path[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", path, sizeof path);
        if (n <= 0 || size_t(n) >= sizeof path)
            return {};
        module.assign(path, size_t(n));
    }
    return module.substr(0, module.rfind('/') + 1) + kXlsHelperName;
}

enum class Frame { kComplete, kTooLarge, kTimedOut, kFailed };

// Reads the helper's output to its end, within the frame bound and the time left.
Frame ReadFrame(int fd, std::string& frame) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kXlsHelperWaitSeconds);
    char buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Frame::kTimedOut;
        pollfd ready{fd, POLLIN, 0};
        int polled = poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0)
            return Frame::kFailed;
        if (polled == 0)
            continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return Frame::kFailed;
        if (n == 0)
            return Frame::kComplete;
        if (size_t(n) > kMaxSheetFrame - frame.size())
            return Frame::kTooLarge;
        frame.append(buffer, size_t(n));
    }
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

WorkbookResult ReadXlsWorkbook(const uint8_t* data, size_t size,
                               std::vector<WorkbookSheet>& sheets) {
    // Started only when no other user may change it, as the plug-ins are loaded.
    std::string helper;
    if (platform::CheckCodeFile(HelperPath().c_str(), helper) != platform::CodeFileCheck::kOk)
        return WorkbookResult::kDamaged;
    int ends[2];
    std::optional<MemoryFile> input(std::in_place, data, size);
    if (helper.empty() || input->fd() < 0 || pipe2(ends, O_CLOEXEC) != 0)
        return WorkbookResult::kDamaged;
    Fd output(ends[0]), helperOutput(ends[1]);

    // The helper starts with the signals' default actions and none blocked, whatever the host's
    // threads have set; it gets the memory file as its input, the pipe as its output, and none
    // of the host's other descriptors.
    SpawnSetup setup;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawn_file_actions_adddup2(&setup.actions, input->fd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, helperOutput.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>(helper.c_str()), nullptr};
    pid_t pid = -1;
    int spawned =
        posix_spawn(&pid, helper.c_str(), &setup.actions, &setup.attributes, argv, environ);
    helperOutput.Reset();
    input.reset();
    if (spawned != 0)
        return WorkbookResult::kDamaged;

    std::string frame;
    Frame read = ReadFrame(output.get(), frame);
    if (read != Frame::kComplete)
        kill(pid, SIGKILL);
    output.Reset();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            status = -1;
            break;
        }
    }
    if (read == Frame::kTooLarge)
        return WorkbookResult::kTooLarge;
    if (read != Frame::kComplete || status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return WorkbookResult::kDamaged; // it crashed, ran out of its limits or was stopped
    return DecodeSheetFrame(frame, sheets);
}

} // namespace gridfilter
