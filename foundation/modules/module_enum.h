#pragma once

// Walks the entries of the registered built-in modules and of the plug-in libraries in a folder.

#include "foundation/modules/module_entry_ref.h"

// Called with each entry, open during the call and freed after it (keep a Clone to hold on to
// it); false ends the walk.
using ModuleEnumCallback = bool (*)(ModuleEntryRef* entry, void* userData);
// Told the path of each library that was not loaded because others than root and the user may
// change it (kModuleOpenUnsafe), so that the caller can say so.
using ModuleRefusedCallback = void (*)(const char* path, void* userData);

enum : uint32_t {
    kEnumSkipBuiltIn = 1,
    kEnumSkipFiles = 2,
};

struct ModuleEnumRequest {
    char folder[kModulePathSize];  // absolute; empty for the program's folder
    char pattern[kModulePathSize]; // file names to open, "*" and "?" wildcards, any letter case
    uint32_t flags;
    ModuleEnumCallback callback;
    void* userData;
    ModuleRefusedCallback refused; // none: refused libraries are skipped like the others
};

// Built-in modules first, then the matching files of the folder in name order. Libraries that
// cannot be opened are skipped.
void EnumModules(const ModuleEnumRequest* request);

// True when both texts exist and are equal ignoring the case of ASCII letters (identities are
// compared so whatever the locale).
bool StrEqualNoCaseChecked(const char* a, const char* b);
