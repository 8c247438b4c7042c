#pragma once

// A plug-in library as the host keeps it: a shared library opened by absolute path, or a module
// compiled into the program and registered in the built-in table. While open, the record holds
// the library's entry table.

#include "plugin_api/module_interface.h"

#include <cstdint>

// Results of ModuleLibrary::Open.
enum : uint8_t {
    kModuleOpenOk = 0,
    kModuleOpenNoRecord = 1, // no record, or a record of unknown kind
    kModuleOpenLoadFailed =
        3, // the library could not be loaded, or a built-in index is outside the table
    kModuleOpenNoEntry = 4, // no entry function
    kModuleOpenRefused = 6, // the entry function refused the request
    // not loaded: another user than root may change the library, its folder or a folder above,
    // or the library or its folder is reached through a link
    kModuleOpenUnsafe = 7,
};

enum : uint8_t { kModuleKindNone = 0, kModuleKindBuiltIn = 1, kModuleKindFile = 2 };

constexpr int kModulePathSize = 260; // at most 259 characters and the terminator

struct ModuleLibrary {
    int32_t count;              // entries while open
    const ModuleEntry* entries; // the library's own table while open
    uint8_t kind;
    char path[kModulePathSize]; // file libraries
    void* handle;               // file libraries: the loaded library
    int32_t builtInIndex;       // built-in modules: the row in the registered table
    bool loaded;                // built-in modules

    static bool Init(ModuleLibrary* lib);
    // False for no record, a null path or one longer than 259 characters.
    static bool InitFile(ModuleLibrary* lib, const char* path);
    static bool InitBuiltIn(ModuleLibrary* lib, int32_t index);
    // Loads the library (only by an absolute path, when only root or this user can change it and
    // every folder above it) and asks its entry function for the entries.
    static uint8_t Open(ModuleLibrary* lib);
    static bool IsOpen(const ModuleLibrary* lib);
    // Forgets the entries; a file library is released, a built-in one marked not loaded.
    static void Close(ModuleLibrary* lib);
    static void Reset(ModuleLibrary* lib);
    // The source's fields, marked not loaded and without entries.
    static void CopyClosed(ModuleLibrary* destination, const ModuleLibrary* source);
};

// The table of modules compiled into the program (the program registers an empty one).
struct BuiltInModuleRow {
    ModuleEntryFunction entry;
    uint32_t reserved;
};

struct BuiltInModuleTable {
    int32_t count;
    const BuiltInModuleRow* rows;
};

// False when a table is registered already (or for no table).
bool RegisterBuiltInModules(const BuiltInModuleTable* table);
void ClearBuiltInModules();
// The number of registered built-in modules (0 without a table).
int32_t BuiltInModuleCount();
