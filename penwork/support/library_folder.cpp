#include "penwork/support/library_folder.h"

#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace penwork {

namespace {

// The folder of the name the binary was loaded by, made absolute against the working folder of
// that moment; "." when it cannot be told.
std::string FolderAtLoad() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (folder.empty())
        return "/";
    if (folder[0] == '/')
        return folder;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
        return folder;
    std::string absolute = cwd;
    if (folder != ".") {
        const std::string_view rest =
            folder.rfind("./", 0) == 0 ? std::string_view(folder).substr(2) : folder;
        absolute.push_back('/');
        absolute.append(rest);
    }
    return absolute;
}

// Resolved once, while the binary is loaded: a later change of the working folder moves nothing.
const std::string gLibraryFolder = FolderAtLoad();

} // namespace

std::string LibraryFolder() {
    return gLibraryFolder;
}

} // namespace penwork
