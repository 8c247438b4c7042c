#pragma once

// Checks that need a user who may not do everything: root may write any file, so a test run as
// root (as in CI) drops its privileges for the check instead of skipping it. The check runs in a
// child process that becomes the unprivileged user nobody (uid and gid 65534, no supplementary
// groups) when the test runs as root, or stays the user it is otherwise.
//
// GoogleTest assertions inside the child are not reported: the check answers an exit code (0 for
// success) and the test asserts on it. Files the check needs must be reachable for that user, for
// example in a folder handed over with GiveToUnprivileged.

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

constexpr uid_t kUnprivilegedId = 65534;

// The check's exit code; 126 when the child could not drop its privileges, 127 when it died.
inline int RunUnprivileged(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child < 0)
        return 127;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
                               setuid(kUnprivilegedId) != 0 || setuid(0) == 0))
            _exit(126);
        _exit(check());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

// Makes the path belong to the unprivileged user when the test runs as root, so that the check
// may work in it; true when it does now (always true for a test not run as root).
inline bool GiveToUnprivileged(const std::string& path) {
    return geteuid() != 0 || chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}

} // namespace test_support
