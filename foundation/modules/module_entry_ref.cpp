/*
 * Ties a library record to one entry index and mirrors that entry while the library is open. A
 * reference is created closed, opened to fill in its fields, and finally freed, which closes it
 * first. Each reference has its own library record, so closing one leaves the others' records
 * untouched.
 */
#include "foundation/modules/module_entry_ref.h"

#include <cstring>

namespace {

// Copies a fixed-size text of the plug-in, which need not be terminated.
void CopyBoundedText(char (&target)[256], const char (&source)[256]) {
    // Reads at most 255 characters, which leaves room for the terminator.
    size_t n = strnlen(source, sizeof(source) - 1);
    std::memcpy(target, source, n);
    target[n] = '\0';
}

} // namespace

ModuleEntryRef* ModuleEntryRef::CreateForFile(const char* path, int32_t entryIndex) {
    auto* ref = new ModuleEntryRef{};
    if (!ModuleLibrary::InitFile(&ref->library, path)) {
        delete ref;
        return nullptr;
    }
    ref->index = entryIndex;
    return ref;
}

ModuleEntryRef* ModuleEntryRef::CreateForBuiltIn(int32_t builtInIndex, int32_t entryIndex) {
    auto* ref = new ModuleEntryRef{};
    ModuleLibrary::InitBuiltIn(&ref->library, builtInIndex);
    ref->index = entryIndex;
    return ref;
}

bool ModuleEntryRef::Open(ModuleEntryRef* ref, uint8_t* result) {
    uint8_t code = ref ? ModuleLibrary::Open(&ref->library) : uint8_t{kModuleOpenNoRecord};
    // The index can be checked only now, since the count is known once the library is open; with 3
    // entries, 0 to 2 pass.
    if (code == kModuleOpenOk && (ref->index < 0 || ref->index >= ref->library.count)) {
        ModuleLibrary::Close(&ref->library);
        code = kModuleOpenLoadFailed;
    }
    if (result)
        *result = code;
    if (code != kModuleOpenOk)
        return false;
    const ModuleEntry& entry = ref->library.entries[ref->index];
    CopyBoundedText(ref->identity, entry.identity);
    CopyBoundedText(ref->name, entry.name);
    ref->version = entry.version;
    ref->interface = entry.interface;
    return true;
}

void ModuleEntryRef::Close(ModuleEntryRef* ref) {
    if (!ref)
        return;
    ModuleLibrary::Close(&ref->library);
    // The table belongs to the library just released; identity, name and version are copies and
    // stay readable.
    ref->interface = nullptr;
}

void ModuleEntryRef::Free(ModuleEntryRef** holder) {
    if (!holder || !*holder)
        return;
    Close(*holder);
    ModuleLibrary::Reset(&(*holder)->library);
    delete *holder;
    *holder = nullptr;
}

ModuleEntryRef* ModuleEntryRef::Clone(const ModuleEntryRef* ref) {
    if (!ref)
        return nullptr;
    auto* copy = new ModuleEntryRef(*ref);
    // The plain copy above also duplicated the library handle. Clearing it here keeps the copy
    // from releasing a handle that the original still holds.
    ModuleLibrary::CopyClosed(&copy->library, &ref->library);
    copy->interface = nullptr; // the table lives in the library, which the copy has not loaded
    return copy;
}

ModuleInterface* ModuleEntryRef::GetInterface(const ModuleEntryRef* ref) {
    return ref ? ref->interface : nullptr;
}
