#pragma once

// A process of another user (the unprivileged user, see child_process.h) that makes something
// at a path and keeps it live until the object goes, as another user can when the path's folder
// is open to everybody for a moment: the folder is opened while the process sets up and given
// back its mode after. What the process made stays after it ends, as after a crash. Needs root.

#include "child_process.h"

#include <csignal>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class ForeignProcess {
public:
    // Runs setUp as the other user in a process of its own; the process then waits to be ended.
    ForeignProcess(const std::string& path, const std::function<bool()>& setUp) {
        const std::string folder = path.substr(0, path.rfind('/'));
        struct stat before {};
        int ready[2];
        if (geteuid() != 0 || stat(folder.c_str(), &before) != 0 || pipe(ready) != 0)
            return;
        chmod(folder.c_str(), 0777);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
                setuid(kUnprivilegedUser) != 0 || !setUp())
                _exit(1);
            if (write(ready[1], "r", 1) != 1)
                _exit(2);
            for (;;)
                pause();
        }
        close(ready[1]);
        char byte = 0;
        ready_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        chmod(folder.c_str(), before.st_mode & 07777);
    }
    ~ForeignProcess() { Stop(); }
    ForeignProcess(const ForeignProcess&) = delete;
    ForeignProcess& operator=(const ForeignProcess&) = delete;

    // Whether the set-up succeeded and the process still runs.
    bool Ready() const { return ready_; }
    // Ends the process; what it made stays.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        ready_ = false;
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};
