// Engraving-machine replies as the engraver drivers read them, from a machine on the far side of a
// pseudo-terminal. The first byte chooses the machine (bits 0-1, in the dialog's order) and
// mirroring (bit 2); each further byte is the one-character reply to the next command (0xFF: no
// reply, the wait the dialog's callback ends). The drivers initialise, move and engrave a short
// path; once the replies run out, or after an error or a stop, the machine answers "0" so that
// making the tool safe never waits.

#include "output/engrave_path.h"
#include "output/engravers/engraver_driver.h"
#include "output/engravers/engraver_kinds.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct Run {
    const uint8_t* replies = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    std::atomic<bool> silent{false};  // the last command got no reply
    std::atomic<bool> stopped{false}; // from now on every command is answered "0"
};

Run run;

// The machine: a thread that reads the commands from the terminal's master side and answers each
// at its carriage return. It keeps nothing, so a long run does not pile up the wire.
class Machine {
public:
    Machine() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
            !::ptsname(master_))
            std::abort();
        path_ = ::ptsname(master_);
        // Keeps the terminal alive while the driver has it closed between commands; held open
        // as long as the process.
        if (::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC) < 0)
            std::abort();
        std::thread([this] { Answer(); }).detach();
    }
    const std::string& Path() const { return path_; }

private:
    void Answer() const {
        for (;;) {
            char bytes[256];
            const ssize_t n = ::read(master_, bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i) {
                if (bytes[i] != '\r')
                    continue;
                if (const std::optional<char> reply = Reply())
                    static_cast<void>(::write(master_, &*reply, 1));
            }
            if (n <= 0)
                ::usleep(1000);
        }
    }
    static std::optional<char> Reply() {
        const size_t at = run.next++;
        if (run.stopped || at >= run.count)
            return '0';
        run.silent = run.replies[at] == 0xFF;
        if (run.silent)
            return std::nullopt;
        return char(run.replies[at]);
    }

    int master_ = -1;
    std::string path_;
};

const Machine& TheMachine() {
    static const Machine* machine = new Machine; // lives as long as the process
    return *machine;
}

bool OnCommand(const char*, void*) {
    // A command beyond the replies is not sent: the run stops as the dialog's Cancel stops it.
    if (run.next >= run.count)
        run.stopped = true;
    return !run.stopped;
}

bool OnReply(const EngraverReply& reply, void*) {
    if (run.silent || reply.Code != 0)
        run.stopped = true;
    return !run.silent;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const Machine& machine = TheMachine();
    run.replies = data + 1;
    run.count = size - 1;
    run.next = 0;
    run.silent = false;
    run.stopped = false;
    std::unique_ptr<TDEngraverDriver> driver(CreateEngraverDriver(GetEngraverByIndex(data[0] & 3)));
    if (!driver)
        return 0;
    driver->SetPortName(machine.Path().c_str());
    driver->SetMirrorY((data[0] & 4) != 0);
    driver->SetCallbacks(&OnCommand, &OnReply, nullptr);
    TDEngravePath path;
    AppendPathPoint(&path, 100, 100, 0);
    AppendPathPoint(&path, 400, 100, 1);
    AppendPathPoint(&path, 400, 300, 1);
    AppendPathPoint(&path, 1000, 1000, 0);
    AppendPathPoint(&path, 1200, 900, 1);
    if (driver->Initialize() && !run.stopped)
        driver->MoveTo(5000, 20000, 3000, 20000, 1000, 2000);
    if (!run.stopped)
        driver->Engrave(path);
    driver->GetPort().Close();
    return 0;
}
