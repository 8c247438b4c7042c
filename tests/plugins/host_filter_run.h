#pragma once

// An import filter as the host finds and runs it: listed by the host's discovery in a folder
// (the program's own when none is named), then opened, handed the host's data and a source, run
// and finished.

#include "foundation/modules/import_filters.h"
#include "foundation/modules/import_host_services.h"
#include "foundation/program/preferences.h"

#include <cstring>
#include <string>

struct FoundFilter {
    ModuleEntryRef* entry = nullptr; // a clone, closed
    ImportFilterInfo info{};
    int32_t recordVersion = 0;
    std::string wanted;
};

inline FoundFilter DiscoverFilter(const std::string& entryName, const std::string& folder,
                                  int32_t language) {
    FoundFilter found;
    found.wanted = entryName;
    ImportFilterRequest request{};
    std::strcpy(request.folder, folder.c_str());
    request.callback = [](const ImportFilterInfo* info, ModuleEntryRef* entry, void* data) {
        auto* found = static_cast<FoundFilter*>(data);
        if (found->wanted != entry->name)
            return true;
        found->info = *info;
        found->recordVersion = ModuleEntryRef::GetInterface(entry)->GetRecordVersion();
        found->entry = ModuleEntryRef::Clone(entry);
        return false;
    };
    request.userData = &found;
    request.language = language;
    EnumImportFilters(&request);
    return found;
}

// Runs the found filter, opened first, on the bytes into the list and finishes it: its result, or
// -1 when it cannot be opened or tells nothing of itself. The entry stays the caller's.
inline int32_t RunFilterAsHost(ModuleEntryRef* entry, const std::string& bytes, int32_t language,
                               ImportRecordList* list, ImportProgressCallback progress = nullptr,
                               void* progressContext = nullptr) {
    if (!entry || !ModuleEntryRef::Open(entry, nullptr))
        return -1;
    ModuleInterface* functions = ModuleEntryRef::GetInterface(entry);
    HKEY key = OpenPrefImportKey();
    ImportHostData host{language, nullptr, progress, progressContext, key, GetImportHostServices()};
    ImportFilterInfo info{};
    int32_t code = -1;
    if (functions->GetInfo(&host, &info)) {
        ImportSource source{};
        source.data = reinterpret_cast<const uint8_t*>(bytes.data());
        source.size = int32_t(bytes.size());
        std::strcpy(source.path, "/tmp/source");
        code = functions->Run(&source, list);
    }
    functions->Finish();
    ClosePrefKey(key);
    return code;
}
