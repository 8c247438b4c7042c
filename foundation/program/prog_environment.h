#pragma once

// The program environment: one per process, holding the exit code of the run and giving the
// process command line.

#include <string>

class TDProgEnvironment {
public:
    // The process's environment, created on the first call.
    static TDProgEnvironment* GetInstance();

    void SetExitCode(int code) { exitCode_ = code; }
    int GetExitCode() const { return exitCode_; }
    // The process command line in Windows-1252, program path first.
    std::string GetCommandLine() const;

private:
    friend void ProgCleanup();
    TDProgEnvironment() = default;
    int exitCode_ = 0;
};

// Deletes the environment, both instance objects and the class name; registered once with the
// run time's exit list by the first call that creates any of them.
void ProgCleanup();
void RegisterProgCleanup();
// The clean-up of the instance objects, which live in a unit above this one: that unit sets it
// before it creates any of them, and ProgCleanup runs it after deleting the environment.
void SetProgInstancesCleanup(void (*cleanup)());
