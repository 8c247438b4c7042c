/*
 * Finds the running executable through /proc/self/exe and derives from its folder where data and
 * libraries lie. The functions taking a folder test the disk on each call; those without an
 * argument apply them to the running program's own folder.
 */
#include "platform/program_folder.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The prefix of an installed program's folder ("<prefix>/bin"), empty for any other folder.
std::string InstalledPrefix(const std::string& programFolder) {
    const size_t slash = programFolder.rfind('/');
    // The last component must be exactly "bin": "/opt/x/sbin" ends in "/sbin" and fails.
    if (slash == std::string::npos || programFolder.compare(slash, std::string::npos, "/bin") != 0)
        return {};
    const std::string prefix = programFolder.substr(0, slash);
    // For "/bin" the prefix is empty, which would read as "not installed", so "/" is returned
    // instead.
    return IsFolder(prefix + "/share/ptl") ? (prefix.empty() ? std::string("/") : prefix)
                                           : std::string();
}

// Drops a root prefix before joining, so "/" gives "/share/ptl" and not "//share/ptl".
std::string Below(const std::string& prefix, const char* folder) {
    return (prefix == "/" ? std::string() : prefix) + folder;
}

} // namespace

std::string ProgramPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0 || path[0] != '/')
        return {};
    // readlink writes no terminator, so the length must come from n.
    return std::string(path, static_cast<size_t>(n));
}

std::string ProgramFolder() {
    const std::string exe = ProgramPath();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string ProgramDataFolderOf(const std::string& programFolder) {
    const std::string prefix = InstalledPrefix(programFolder);
    return prefix.empty() ? programFolder : Below(prefix, "/share/ptl");
}

std::string ProgramLibraryFolderOf(const std::string& programFolder) {
    const std::string prefix = InstalledPrefix(programFolder);
    return prefix.empty() ? programFolder : Below(prefix, "/lib/ptl");
}

std::string ProgramDataFolder() {
    return ProgramDataFolderOf(ProgramFolder());
}

std::string ProgramLibraryFolder() {
    return ProgramLibraryFolderOf(ProgramFolder());
}

} // namespace platform
