#pragma once

// A process of another user (the unprivileged user, see child_process.h) that listens on a Unix
// socket it binds at a path, as another user can when the socket's folder is open to everybody
// for a moment. The folder is opened while the socket is bound and given back its mode after.
// The process ends with the object; its socket file stays, as after a crash. Needs root.

#include "child_process.h"

#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

class ForeignListener {
public:
    explicit ForeignListener(const std::string& path) {
        const std::string folder = path.substr(0, path.rfind('/'));
        struct stat before {};
        int ready[2];
        if (geteuid() != 0 || stat(folder.c_str(), &before) != 0 || pipe(ready) != 0)
            return;
        chmod(folder.c_str(), 0777);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
                setuid(kUnprivilegedUser) != 0 || fd < 0 ||
                bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                listen(fd, 8) != 0)
                _exit(1);
            if (write(ready[1], "r", 1) != 1)
                _exit(2);
            for (;;)
                pause();
        }
        close(ready[1]);
        char byte = 0;
        listening_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        chmod(folder.c_str(), before.st_mode & 07777);
    }
    ~ForeignListener() { Stop(); }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    // Whether the other user's process listens at the path.
    bool Listening() const { return listening_; }
    // Ends the process; its socket file stays.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        listening_ = false;
    }

private:
    pid_t pid_ = -1;
    bool listening_ = false;
};
