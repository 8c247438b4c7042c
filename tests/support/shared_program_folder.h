#pragma once

// Runs the current test again in a copy of the test program that lies in a folder everybody may
// write (sticky, as /tmp), for checks of what the program does when its own folder is such a
// one, or in a folder of its owner's beside only some of the files the program ships. The build
// tree is never changed: the program is hard-linked into a temporary folder, and the files it
// needs beside it are copied (folders linked). A test tells the two runs apart with
// InSharedProgramFolder, or by what lies beside the program.

#include "platform/files/program_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace test_support {

// Whether the running program's folder may be written by every user.
inline bool InSharedProgramFolder() {
    struct stat info {};
    return stat(platform::ProgramFolder().c_str(), &info) == 0 && (info.st_mode & S_IWOTH);
}

// Runs the current test in a copy of the test program, with the named entries of the program's
// folder beside it, in a folder every user may write when shared is set (else only its owner);
// its exit code (0 when it passed), or -1 with the reason in skipReason when no copy can be made.
inline int RunInProgramCopy(const std::vector<std::string>& beside, bool shared,
                            std::string& skipReason) {
    namespace fs = std::filesystem;
    TempFolder temp;
    const fs::path folder = fs::path(temp.path()) / "program";
    const fs::path program = folder / fs::path(platform::ProgramPath()).filename();
    std::error_code error;
    fs::create_directory(folder, error);
    if (!error)
        fs::create_hard_link(platform::ProgramPath(), program, error);
    if (error) {
        skipReason =
            "the test program cannot be linked into a temporary folder: " + error.message();
        return -1;
    }
    for (const std::string& name : beside) {
        const fs::path from = fs::path(platform::ProgramFolder()) / name;
        if (fs::is_directory(from))
            fs::create_directory_symlink(from, folder / name);
        else
            fs::copy_file(from, folder / name);
    }
    chmod(temp.path().c_str(), 0755);
    chmod(folder.c_str(), shared ? 01777 : 0755);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 126;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the current test in the copy in a folder everybody may write (see RunInProgramCopy).
inline int RunInSharedProgramFolder(const std::vector<std::string>& beside,
                                    std::string& skipReason) {
    return RunInProgramCopy(beside, true, skipReason);
}

} // namespace test_support
