/*
 * Runs one import from module to records: the module's entry is opened, its filter accepts the
 * host and fills a record list, and the entry is closed and freed again. The filter's functions
 * are called only between opening and closing, while the list stays behind for the caller until
 * FreeImportRecords. ImportRecordCount gives the feedings a loop bound that the record array
 * really covers.
 */
#include "editors/import/import_reading.h"

#include "foundation/containers/memory.h"
#include "foundation/modules/import_filters.h"
#include "foundation/modules/import_host_services.h"
#include "foundation/modules/module_entry_ref.h"

#include <cstring>

namespace {

// The opened entry's filter functions; null when the entry offers none it could be run with.
ModuleInterface* FilterFunctions(ModuleEntryRef* module) {
    if (!ModuleEntryRef::Open(module, nullptr))
        return nullptr;
    ModuleInterface* functions = ModuleEntryRef::GetInterface(module);
    // Finish may be absent, so it is tested where it is called. A non-null result leaves the entry
    // open for the caller to close; null leaves nothing to close.
    if (functions && functions->GetInfo && functions->Run)
        return functions;
    ModuleEntryRef::Close(module);
    return nullptr;
}

int32_t RunFilter(ModuleInterface* functions, const TDImportRequest& request,
                  ImportRecordList** list, uint16_t* kind) {
    const ImportHostData host{request.Language,    request.OwnerWindow,
                              request.Progress,    request.ProgressContext,
                              request.SettingsKey, GetImportHostServices()};
    ImportFilterInfo info{};
    if (!functions->GetInfo(&host, &info))
        return kImportFailed;
    ImportSource source{};
    source.data = request.Data;
    source.size = request.Size;
    // One byte of the zeroed path is left over, so it ends in a terminator even when the request's
    // path is cut.
    const size_t pathLength = strnlen(request.Path, sizeof(source.path) - 1);
    std::memcpy(source.path, request.Path, pathLength);
    int32_t result = kImportFailed;
    *list = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));
    if (*list)
        result = functions->Run(&source, *list);
    *kind = info.kind;
    // Once GetInfo has accepted the host this runs even if the list could not be allocated; a
    // refusal returns before it.
    if (functions->Finish)
        functions->Finish();
    return result;
}

} // namespace

int32_t ReadImportRecords(TDImportRequest* request, ImportRecordList** list, uint16_t* kind) {
    if (!request || !list || !kind)
        return kImportFailed;
    *list = nullptr;
    *kind = 0;
    int32_t result = kImportNoModule;
    if (ModuleInterface* functions = FilterFunctions(request->Module)) {
        result = RunFilter(functions, *request, list, kind);
        ModuleEntryRef::Close(request->Module);
    }
    ModuleEntryRef::Free(&request->Module);
    return result;
}

void FreeImportRecords(ImportRecordList** holder) {
    if (!holder || !*holder)
        return;
    FreeImportRecordStrings(*holder);
    MemFreeT(*holder);
}

int32_t ImportRecordCount(const ImportRecordList* list) {
    if (!list || !list->records || list->count <= 0)
        return 0;
    // A count of 10 over a block with room for 4 records gives 4.
    const size_t held = MemSize(list->records) / sizeof(ImportRecord);
    return static_cast<size_t>(list->count) < held ? list->count : int32_t(held);
}
