#pragma once

// Checks that need a user who may not do everything: root may write any file, so a test run as
// root (as in CI) drops its privileges for the check instead of skipping it. The check runs in a
// child process that becomes the unprivileged user nobody (uid and gid 65534, no supplementary
// groups) when the test runs as root, or stays the user it is otherwise.
//
// GoogleTest assertions inside the child are not reported: the check answers an exit code (0 for
// success) and the test asserts on it. Files the check needs must be reachable for that user, for
// example in a folder handed over with GiveToUnprivileged.

#include "child_process.h"

#include <functional>
#include <string>
#include <unistd.h>

namespace test_support {

// The check's exit code; 125 when the child could not drop its privileges (see RunInChild).
inline int RunUnprivileged(const std::function<int()>& check) {
    return RunInChild(check, true);
}

// Makes the path belong to the unprivileged user when the test runs as root, so that the check
// may work in it; true when it does now (always true for a test not run as root).
inline bool GiveToUnprivileged(const std::string& path) {
    return geteuid() != 0 || chown(path.c_str(), kUnprivilegedUser, kUnprivilegedGroup) == 0;
}

} // namespace test_support
