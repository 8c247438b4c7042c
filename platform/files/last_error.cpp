#include "platform/files/last_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
thread_local int lastError = 0;
}

int GetLastError() {
    return lastError;
}
void SetLastError(int code) {
    lastError = code;
}
void SetLastErrorFromErrno() {
    lastError = errno;
}

std::string SystemErrorText(int code) {
    char buffer[256];
    // GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof(buffer));
    return text ? std::string(text) : std::string();
}

} // namespace platform
