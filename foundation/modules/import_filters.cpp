/*
 * Narrows the general module walk to import filters. EnumImportFilters translates its request into
 * a ModuleEnumRequest, and EnumModules then hands every opened entry to AcceptImportFilterEntry,
 * which queries the entry and forwards real filters to the caller's callback. The caller's request
 * travels through the walk as userData, so it must stay valid until the walk returns.
 */
#include "foundation/modules/import_filters.h"

#include "foundation/containers/memory.h"

#include <cstring>

void EnumImportFilters(const ImportFilterRequest* request) {
    if (!request)
        return;
    ModuleEnumRequest walk{};
    std::memcpy(walk.folder, request->folder, sizeof(walk.folder));
    walk.folder[sizeof(walk.folder) - 1] = '\0';
    std::strcpy(walk.pattern, kImportFilterPattern);
    walk.callback = AcceptImportFilterEntry;
    walk.userData = const_cast<ImportFilterRequest*>(request);
    // Set only when the caller wants refusals; the wrapper swaps the walk's userData for the
    // caller's own.
    if (request->refused)
        walk.refused = [](const char* path, void* userData) {
            auto* filters = static_cast<const ImportFilterRequest*>(userData);
            filters->refused(path, filters->userData);
        };
    EnumModules(&walk);
}

bool AcceptImportFilterEntry(ModuleEntryRef* entry, void* userData) {
    auto* request = static_cast<const ImportFilterRequest*>(userData);
    if (!entry || !request || !request->callback)
        return false;
    ModuleInterface* functions = ModuleEntryRef::GetInterface(entry);
    // Returning true skips a foreign entry and lets the walk go on.
    if (!StrEqualNoCaseChecked(entry->identity, IMPORT_FILTER_IDENTITY) || !functions ||
        !functions->GetInfo)
        return true;
    ImportHostData host{};
    host.language = request->language;
    ImportFilterInfo info{};
    if (!functions->GetInfo(&host, &info))
        return true;
    bool goOn = true;
    if (info.kind == IMPORT_FILTER_KIND)
        goOn = request->callback(&info, entry, request->userData);
    // Pairs with a successful GetInfo, also when the kind differs or the callback ended the
    // discovery.
    if (functions->Finish)
        functions->Finish();
    return goOn;
}

void FreeImportRecordStrings(ImportRecordList* list) {
    if (!list)
        return;
    if (list->records && list->count > 0) {
        // The array is a block of the shared heap, which knows its size: a count larger than
        // the block never makes the loop read past it.
        size_t count = MemSize(list->records) / sizeof(ImportRecord);
        // A block of 10 records with a count of 12 frees the strings of 10.
        if (static_cast<size_t>(list->count) < count)
            count = static_cast<size_t>(list->count);
        for (size_t i = 0; i < count; ++i) {
            ImportRecord& record = list->records[i];
            MemFreeT(record.text);
            MemFreeT(record.key1);
            MemFreeT(record.key2);
            MemFreeT(record.key3);
        }
    }
    MemFreeT(list->records);
}
