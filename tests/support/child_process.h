#pragma once

// Runs a check in a forked child process, for what needs a process of its own: a second writer
// of a shared file, a call that may hang or crash, or an unprivileged user. The body answers 0
// when every check held, else a number that tells which one failed.

#include <cerrno>
#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The unprivileged user ("nobody") that checks of file rights run as when the tests run as root.
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

// The child's exit code: the body's answer, 128 + the signal when it was killed (SIGALRM after
// timeoutSeconds), 125 when it could not drop its rights.
inline int RunInChild(const std::function<int()>& body, bool unprivileged = false,
                      unsigned timeoutSeconds = 30) {
    const pid_t pid = fork();
    if (pid < 0)
        return 126;
    if (pid == 0) {
        alarm(timeoutSeconds);
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
             setuid(kUnprivilegedUser) != 0 || setuid(0) == 0))
            _exit(125);
        _exit(body());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
