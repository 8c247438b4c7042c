#include "platform/program_folder.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::string ProgramPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0 || path[0] != '/')
        return {};
    return std::string(path, static_cast<size_t>(n));
}

std::string ProgramFolder() {
    const std::string exe = ProgramPath();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

} // namespace platform
