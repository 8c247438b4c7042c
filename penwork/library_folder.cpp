/*
 * Finds the folder of the binary containing this function through dladdr, or "." when that fails
 * or the path has no slash.
 */
#include "penwork/library_folder.h"

#include <dlfcn.h>

namespace penwork {

std::string LibraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace penwork
