#pragma once

// Runs one timed piece of work in a child process of its own, so that its heap holds only what
// the program held before the work: no earlier run of another size has warmed it. The child
// answers its time through a pipe; the parent waits for it.

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace bench_fresh {

// The seconds the work answers, measured in a forked child; negative when the child failed.
inline double TimedInChild(const std::function<double()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return -1;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        const double seconds = work();
        const bool written = write(pipeEnds[1], &seconds, sizeof seconds) == sizeof seconds;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    double seconds = -1;
    if (read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

} // namespace bench_fresh
