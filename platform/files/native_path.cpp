/*
 * Turns path pointers into strings: narrow bytes are copied unchanged, wide text is converted by
 * WideToUtf8.
 */
#include "platform/files/native_path.h"

#include "platform/text/code_page.h"

namespace platform {

std::string NativePathFromAnsi(const char* path) {
    return path ? std::string(path) : std::string();
}

std::string NativePathFromWide(const char16_t* path) {
    return path ? WideToUtf8(path) : std::string();
}

} // namespace platform
