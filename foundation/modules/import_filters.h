#pragma once

// Discovery of the import filters among the plug-in libraries, and the release of the records a
// filter hands back.

#include "foundation/modules/module_enum.h"

// Called with each import filter found: its information and its entry (open during the call,
// freed after it; keep a Clone to hold on to it). False ends the discovery.
using ImportFilterCallback = bool (*)(const ImportFilterInfo* info, ModuleEntryRef* entry,
                                      void* userData);

struct ImportFilterRequest {
    char folder[kModulePathSize]; // absolute; empty for the program's folder
    ImportFilterCallback callback;
    void* userData;
    int32_t language; // handed to the filters in ImportHostData
    // Told each library not loaded for its rights (with userData); may be none.
    ModuleRefusedCallback refused;
};

// The file names that may hold import filters (matched ignoring case).
inline constexpr const char* kImportFilterPattern = "imp*.so";

// Built-in modules first, then the libraries named like kImportFilterPattern in the folder.
void EnumImportFilters(const ImportFilterRequest* request);

// The enumeration callback behind EnumImportFilters (userData is the ImportFilterRequest).
bool AcceptImportFilterEntry(ModuleEntryRef* entry, void* request);

// Frees the four strings of every record and the record array; the list's other fields stay.
void FreeImportRecordStrings(ImportRecordList* list);
