#pragma once

// A process of another user that listens on a Unix socket it binds at a path (see
// foreign_process.h). Its socket file stays after it ends. Needs root.

#include "foreign_process.h"

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

class ForeignListener {
public:
    explicit ForeignListener(const std::string& path)
        : process_(path, [&path] {
              sockaddr_un address{};
              address.sun_family = AF_UNIX;
              std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
              const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
              return fd >= 0 &&
                     bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     listen(fd, 8) == 0;
          }) {}

    // Whether the other user's process listens at the path.
    bool Listening() const { return process_.Ready(); }
    // Ends the process; its socket file stays.
    void Stop() { process_.Stop(); }

private:
    ForeignProcess process_;
};
