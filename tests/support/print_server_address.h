#pragma once

// Points this process's print clients (libcups, and through it the print-queue directories) at
// the print server on a socket while the object lives, and back at the server they asked before
// when it goes. libcups takes the server once per process, so it is told to take it again.

#include "scoped_environment.h"

#include <cups/cups.h>

#include <string>

class PrintServerAddress {
public:
    PrintServerAddress() = default;
    explicit PrintServerAddress(const std::string& socket) { Use(socket); }
    ~PrintServerAddress() {
        environment_.Restore();
        cupsSetServer(nullptr);
    }
    PrintServerAddress(const PrintServerAddress&) = delete;
    PrintServerAddress& operator=(const PrintServerAddress&) = delete;

    void Use(const std::string& socket) {
        environment_.Set("CUPS_SERVER", socket);
        cupsSetServer(nullptr);
    }

private:
    ScopedEnvironment environment_;
};
