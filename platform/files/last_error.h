#pragma once

#include <string>

namespace platform {

// The calling thread's last error: 0 is success, other values are errno codes.
int GetLastError();
void SetLastError(int code);

// Sets the thread's last error from errno, for a system call that just failed.
void SetLastErrorFromErrno();

// The system's text for an error code (strerror), without a trailing line end.
std::string SystemErrorText(int code);

} // namespace platform
