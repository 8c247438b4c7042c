#pragma once

// Devices the program writes to directly (serial, parallel and USB printer ports): opened without
// becoming the controlling terminal and without ever creating a file, and checked to be a
// character device on the descriptor that was opened, so that a name that leads to a regular file
// (or a link to one) is never written.

#include <cstddef>
#include <string>

namespace platform {

enum class DeviceOpenResult {
    Opened,
    NoDevice,           // nothing at the path (nothing is created), or it cannot be opened
    NotCharacterDevice, // a file, folder, pipe or socket: closed again, never written
};

// Opens the path with the access flags (O_RDWR or O_WRONLY) non-blocking, O_NOCTTY and
// O_CLOEXEC; the descriptor goes to fd (-1 unless Opened). errno tells why opening failed.
DeviceOpenResult OpenCharacterDevice(const std::string& path, int access, int& fd);

// Whether the path leads (through links) to a character device; false for anything else or
// nothing there.
bool IsCharacterDevice(const std::string& path);

// Writes every byte to a non-blocking descriptor, waiting for room up to stallMs each time;
// false on a failure or a stall (errno says which).
bool WriteAllBytes(int fd, const char* data, size_t size, int stallMs);

} // namespace platform
