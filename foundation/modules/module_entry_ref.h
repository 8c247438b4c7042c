#pragma once

// The host's reference to one entry of a plug-in library: which library and which entry, and,
// while open, a copy of the entry's identity, name, version and function table.

#include "foundation/modules/module_library.h"

struct ModuleEntryRef {
    char identity[256];
    char name[256];
    int32_t version;
    ModuleInterface* interface; // null while not open
    ModuleLibrary library;
    int32_t index;

    // A new zero-filled reference, not yet open; null for a path the library record refuses.
    static ModuleEntryRef* CreateForFile(const char* path, int32_t entryIndex);
    static ModuleEntryRef* CreateForBuiltIn(int32_t builtInIndex, int32_t entryIndex);
    // Opens the library and copies its entry; result gets the library's open result, or
    // kModuleOpenLoadFailed for an entry index outside the library's table.
    static bool Open(ModuleEntryRef* ref, uint8_t* result);
    static void Close(ModuleEntryRef* ref);
    // Closes, resets and frees the reference and sets the holder to null.
    static void Free(ModuleEntryRef** holder);
    // A heap copy whose library is closed; open it before use.
    static ModuleEntryRef* Clone(const ModuleEntryRef* ref);
    static ModuleInterface* GetInterface(const ModuleEntryRef* ref);
};
