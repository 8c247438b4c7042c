#pragma once

// A private print server (mainwin/journeys/print_server.h) that a check run as the unprivileged
// user reaches (unprivileged.h), and the switch that points this process's print clients at it.

#include "print_server.h"
#include "program_process.h"

#include <cups/cups.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Points this process's print clients (libcups, and through it the print-queue directories) at
// the print server on the socket given, as CUPS_SERVER does for a program started with it.
// libcups takes the server once per process, so it is told to take it again. For a check run in
// a child process; the test process itself uses PrintServerAddress, which gives the address back.
inline void UsePrintServer(const std::string& socket) {
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    cupsSetServer(nullptr);
}

// The server's folder lies in the system's temporary folder whatever the test's TMP or TEMP
// say (a suite may keep those private), and other users may pass through it to the socket.
class UserPrintServer {
public:
    UserPrintServer() : sandbox_(MakeSandbox()), server_(*sandbox_) {
        std::error_code ignored;
        std::filesystem::permissions(sandbox_->Folder(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add, ignored);
    }
    PrintServer& operator*() { return server_; }
    PrintServer* operator->() { return &server_; }

private:
    static std::unique_ptr<ProgramSandbox> MakeSandbox() {
        const std::string tmp = std::getenv("TMP") ? std::getenv("TMP") : "";
        const std::string temp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
        ::unsetenv("TMP");
        ::unsetenv("TEMP");
        auto sandbox = std::make_unique<ProgramSandbox>();
        if (!tmp.empty())
            ::setenv("TMP", tmp.c_str(), 1);
        if (!temp.empty())
            ::setenv("TEMP", temp.c_str(), 1);
        return sandbox;
    }

    std::unique_ptr<ProgramSandbox> sandbox_;
    PrintServer server_;
};
