/*
 * Opens plug-in modules of two kinds behind one record: shared libraries from files and functions
 * compiled into the program. Both kinds are asked through the same entry function protocol, and
 * TakeDescriptor checks the answer before the record takes the entries. A record must be
 * initialised before Open, which picks the path by kind. Built-in modules also need a table
 * registered beforehand, held in the globals here.
 */
#include "foundation/modules/module_library.h"

#include "platform/loading/code_file_check.h"

#include <cstring>
#include <dlfcn.h>

namespace {

BuiltInModuleTable g_builtIns{};
bool g_builtInsRegistered = false;

// Takes the entries from an answer of the entry function; a missing or malformed descriptor
// counts as a refusal.
bool TakeDescriptor(ModuleLibrary* lib, int32_t answer, const void* out) {
    auto* descriptor = static_cast<const ModuleDescriptor*>(out);
    // A count of 0 is valid even without an entry array; a positive count needs one.
    if (answer != MODULE_ANSWER_LOADED || !descriptor || descriptor->count < 0 ||
        (descriptor->count > 0 && !descriptor->entries))
        return false;
    lib->count = descriptor->count;
    lib->entries = descriptor->entries;
    return true;
}

uint8_t OpenFile(ModuleLibrary* lib) {
    // Opening an open record succeeds without loading again, so one Close is enough however often
    // Open was called.
    if (lib->handle)
        return kModuleOpenOk;
    // Only an absolute path: a bare name would make the loader search its paths.
    if (lib->path[0] != '/')
        return kModuleOpenLoadFailed;
    // No other user's code runs in the program: see CheckCodeFile.
    platform::CodeFileCheck check = platform::CodeFileCheck::kMissing;
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols from serving libraries loaded afterwards.
    void* handle = platform::LoadCheckedLibrary(lib->path, RTLD_NOW | RTLD_LOCAL, &check);
    if (check == platform::CodeFileCheck::kUnsafe)
        return kModuleOpenUnsafe;
    if (!handle)
        return kModuleOpenLoadFailed;
    auto entry = reinterpret_cast<ModuleEntryFunction>(dlsym(handle, MODULE_ENTRY_EXPORT_NAME));
    if (!entry) {
        dlclose(handle);
        return kModuleOpenNoEntry;
    }
    // Starts as null, so a library that answers "loaded" without storing a descriptor counts as
    // refused.
    void* descriptor = nullptr;
    int32_t answer = entry(MODULE_REQUEST_LOAD, &descriptor);
    if (!TakeDescriptor(lib, answer, descriptor)) {
        dlclose(handle);
        return kModuleOpenRefused;
    }
    // Stored last: every failure above leaves the record closed, with the library already
    // released.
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
    // Init comes first, so a record refused for its path is zeroed and has no kind; opening it
    // gives kModuleOpenNoRecord.
    if (!Init(lib) || !path)
        return false;
    size_t length = std::strlen(path);
    // 259 characters plus the terminator just fill the array; 260 are refused.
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
    // The entries lie in the library's own memory and must not be used once it is released.
    // Closing a closed record does no harm.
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
    // Close must run before Init, which zeroes the handle without releasing it.
    Close(lib);
    Init(lib);
}

void ModuleLibrary::CopyClosed(ModuleLibrary* destination, const ModuleLibrary* source) {
    // Copying a record onto itself would clear its handle and leave the library loaded with
    // nothing to release it.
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
    // Only the count and the pointer are copied, so the rows must outlive the registration.
    g_builtIns = *table;
    // A negative count or missing rows become an empty table, which still counts as registered.
    if (g_builtIns.count < 0 || !g_builtIns.rows)
        g_builtIns.count = 0;
    g_builtInsRegistered = true;
    return true;
}

// Allows a new registration; until then the count is 0 and opening a closed built-in record gives
// kModuleOpenLoadFailed.
void ClearBuiltInModules() {
    g_builtIns = {};
    g_builtInsRegistered = false;
}

int32_t BuiltInModuleCount() {
    return g_builtIns.count;
}
