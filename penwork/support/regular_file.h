#pragma once

// Files this library reads from outside (the port map, the device table, HP-GL files, font
// files): only regular files are read, opened without blocking on a FIFO or a device node, and
// only up to a size bound, so no path can hold up or exhaust a plot call.

#include <cstdint>
#include <cstdio>
#include <string>

namespace penwork {

// A read-only descriptor of path when it is a regular file of at most maxBytes, else -1.
int OpenRegularFile(const std::string& path, uint64_t maxBytes);

// The same opened as a stream for binary reading, else null.
std::FILE* OpenRegularStream(const std::string& path, uint64_t maxBytes);

// The whole of a regular file of at most maxBytes; false for anything else or a read error.
bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out);

} // namespace penwork
