#include "foundation/modules/module_library.h"

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

BuiltInModuleTable g_builtIns{};
bool g_builtInsRegistered = false;

// Takes the entries from an answer of the entry function; a missing or malformed descriptor
// counts as a refusal.
bool TakeDescriptor(ModuleLibrary* lib, int32_t answer, const void* out) {
    auto* descriptor = static_cast<const ModuleDescriptor*>(out);
    if (answer != MODULE_ANSWER_LOADED || !descriptor || descriptor->count < 0 ||
        (descriptor->count > 0 && !descriptor->entries))
        return false;
    lib->count = descriptor->count;
    lib->entries = descriptor->entries;
    return true;
}

// Whether only root or this user may change what the status describes: owned by one of them,
// and no group or other user may write it.
bool OnlyRootOrUserWrites(const struct stat& info) {
    return (info.st_uid == 0 || info.st_uid == geteuid()) &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Checks that a library may be loaded: its folder and the file itself are no links, and only
// root or this user may change them, so that no other user's code runs in the program (a
// shared folder such as /tmp, a folder or a file others may write, a file of another user).
// kModuleOpenOk, kModuleOpenUnsafe, or kModuleOpenLoadFailed when there is no such file.
uint8_t CheckLibraryRights(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const std::string folderPath = slash == path ? "/" : std::string(path, size_t(slash - path));
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat folderInfo;
    if (folder < 0) // a link to a folder is refused, as a folder that is not there fails
        return lstat(folderPath.c_str(), &folderInfo) == 0 && S_ISLNK(folderInfo.st_mode)
                   ? kModuleOpenUnsafe
                   : kModuleOpenLoadFailed;
    struct stat fileInfo;
    uint8_t result = kModuleOpenUnsafe;
    if (fstat(folder, &folderInfo) != 0 ||
        fstatat(folder, slash + 1, &fileInfo, AT_SYMLINK_NOFOLLOW) != 0)
        result = kModuleOpenLoadFailed;
    else if (!S_ISLNK(fileInfo.st_mode) && !S_ISREG(fileInfo.st_mode))
        result = kModuleOpenLoadFailed;
    else if (S_ISREG(fileInfo.st_mode) && OnlyRootOrUserWrites(folderInfo) &&
             OnlyRootOrUserWrites(fileInfo))
        result = kModuleOpenOk;
    close(folder);
    return result;
}

uint8_t OpenFile(ModuleLibrary* lib) {
    if (lib->handle)
        return kModuleOpenOk;
    // Only an absolute path: a bare name would make the loader search its paths.
    if (lib->path[0] != '/')
        return kModuleOpenLoadFailed;
    if (const uint8_t rights = CheckLibraryRights(lib->path); rights != kModuleOpenOk)
        return rights;
    void* handle = dlopen(lib->path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return kModuleOpenLoadFailed;
    auto entry = reinterpret_cast<ModuleEntryFunction>(dlsym(handle, MODULE_ENTRY_EXPORT_NAME));
    if (!entry) {
        dlclose(handle);
        return kModuleOpenNoEntry;
    }
    void* descriptor = nullptr;
    int32_t answer = entry(MODULE_REQUEST_LOAD, &descriptor);
    if (!TakeDescriptor(lib, answer, descriptor)) {
        dlclose(handle);
        return kModuleOpenRefused;
    }
    lib->handle = handle;
    return kModuleOpenOk;
}

uint8_t OpenBuiltIn(ModuleLibrary* lib) {
    if (lib->loaded)
        return kModuleOpenOk;
    if (lib->builtInIndex < 0 || lib->builtInIndex >= g_builtIns.count || !g_builtIns.rows)
        return kModuleOpenLoadFailed;
    ModuleEntryFunction entry = g_builtIns.rows[lib->builtInIndex].entry;
    if (!entry)
        return kModuleOpenNoEntry;
    void* descriptor = nullptr;
    int32_t answer = entry(MODULE_REQUEST_LOAD, &descriptor);
    if (!TakeDescriptor(lib, answer, descriptor))
        return kModuleOpenRefused;
    lib->loaded = true;
    return kModuleOpenOk;
}

} // namespace

bool ModuleLibrary::Init(ModuleLibrary* lib) {
    if (!lib)
        return false;
    std::memset(lib, 0, sizeof(*lib));
    return true;
}

bool ModuleLibrary::InitFile(ModuleLibrary* lib, const char* path) {
    if (!Init(lib) || !path)
        return false;
    size_t length = std::strlen(path);
    if (length >= sizeof(lib->path))
        return false; // a shortened path would name another file
    std::memcpy(lib->path, path, length + 1);
    lib->kind = kModuleKindFile;
    return true;
}

bool ModuleLibrary::InitBuiltIn(ModuleLibrary* lib, int32_t index) {
    if (!Init(lib))
        return false;
    lib->kind = kModuleKindBuiltIn;
    lib->builtInIndex = index;
    return true;
}

uint8_t ModuleLibrary::Open(ModuleLibrary* lib) {
    if (!lib)
        return kModuleOpenNoRecord;
    switch (lib->kind) {
    case kModuleKindFile:
        return OpenFile(lib);
    case kModuleKindBuiltIn:
        return OpenBuiltIn(lib);
    default:
        return kModuleOpenNoRecord;
    }
}

bool ModuleLibrary::IsOpen(const ModuleLibrary* lib) {
    if (!lib)
        return false;
    return lib->kind == kModuleKindFile ? lib->handle != nullptr
                                        : lib->kind == kModuleKindBuiltIn && lib->loaded;
}

void ModuleLibrary::Close(ModuleLibrary* lib) {
    if (!lib)
        return;
    lib->count = 0;
    lib->entries = nullptr;
    if (lib->kind == kModuleKindBuiltIn)
        lib->loaded = false;
    if (lib->kind == kModuleKindFile && lib->handle) {
        dlclose(lib->handle);
        lib->handle = nullptr;
    }
}

void ModuleLibrary::Reset(ModuleLibrary* lib) {
    Close(lib);
    Init(lib);
}

void ModuleLibrary::CopyClosed(ModuleLibrary* destination, const ModuleLibrary* source) {
    if (!destination || !source || destination == source)
        return;
    *destination = *source;
    destination->count = 0;
    destination->entries = nullptr;
    destination->handle = nullptr;
    destination->loaded = false;
}

bool RegisterBuiltInModules(const BuiltInModuleTable* table) {
    if (!table || g_builtInsRegistered)
        return false;
    g_builtIns = *table;
    if (g_builtIns.count < 0 || !g_builtIns.rows)
        g_builtIns.count = 0;
    g_builtInsRegistered = true;
    return true;
}

void ClearBuiltInModules() {
    g_builtIns = {};
    g_builtInsRegistered = false;
}

int32_t BuiltInModuleCount() {
    return g_builtIns.count;
}
