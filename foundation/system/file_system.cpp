/*
 * Answers where the program lives and whether a path names a directory or another file. The four
 * existence tests share one stat call and differ in path conversion and expected kind.
 */
#include "foundation/system/file_system.h"

#include "foundation/text/text_copy.h"
#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"

#include <sys/stat.h>

namespace {

// 1 directory, 0 another file, -1 nothing there.
int Kind(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links: a link to a directory counts as a directory, a dangling link as
    // nothing.
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return -1;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

} // namespace

int GetProgramFolderA(char* buffer, int size) {
    if (!buffer || size == 0)
        return 0;
    std::string folder = platform::ProgramFolder();
    if (folder.empty() || folder[0] != '/')
        return 0;
    StrCopyA(buffer, folder.c_str(), size);
    // Measured in the buffer, so a cut path answers its shortened length.
    return StrLenA(buffer);
}

bool DirectoryExistsA(const char* path) {
    return Kind(platform::NativePathFromAnsi(path)) == 1;
}
bool DirectoryExistsW(const char16_t* path) {
    return Kind(platform::NativePathFromWide(path)) == 1;
}
bool FileExistsA(const char* path) {
    return Kind(platform::NativePathFromAnsi(path)) == 0;
}
bool FileExistsW(const char16_t* path) {
    return Kind(platform::NativePathFromWide(path)) == 0;
}
