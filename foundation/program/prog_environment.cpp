/*
 * Creates the process environment on first use and deletes it at process exit, then runs the
 * clean-up function another unit may have set.
 */
#include "foundation/program/prog_environment.h"

#include "platform/process/process_command_line.h"

#include <cstdlib>
#include <mutex>

namespace {
TDProgEnvironment* environment = nullptr;
void (*instancesCleanup)() = nullptr;
} // namespace

TDProgEnvironment* TDProgEnvironment::GetInstance() {
    RegisterProgCleanup();
    if (!environment)
        environment = new TDProgEnvironment;
    return environment;
}

std::string TDProgEnvironment::GetCommandLine() const {
    return platform::GetCommandLineA();
}

void ProgCleanup() {
    delete environment;
    // Null again, so a second run deletes nothing and a later GetInstance creates a fresh object.
    environment = nullptr;
    if (instancesCleanup)
        instancesCleanup();
}

void SetProgInstancesCleanup(void (*cleanup)()) {
    instancesCleanup = cleanup;
}

void RegisterProgCleanup() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(ProgCleanup); });
}
