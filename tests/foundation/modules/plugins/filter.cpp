// A valid import filter: one entry whose identity is spelled in upper case. Run hands back two
// records whose strings it allocates on the host's heap, through the services of the last
// GetInfo. Counters let the tests see the host's calls.
#include "plugin_api/module_interface.h"

#include <cstring>

namespace {

int g_getInfoCalls = 0;
int g_finishCalls = 0;
int32_t g_lastLanguage = 0;
const ImportHostServices* g_services = nullptr;

char* HeapText(const char* text) {
    size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(g_services->MemAlloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    ++g_getInfoCalls;
    g_lastLanguage = host->language;
    g_services = host->services;
    info->kind = IMPORT_FILTER_KIND;
    info->version = 0x0102;
    std::strcpy(info->name, "Fixture Import");
    std::strcpy(info->fileMask, "*.*");
    return true;
}

void Finish() {
    ++g_finishCalls;
}

int32_t Run(const ImportSource*, ImportRecordList* list) {
    if (!g_services)
        return 2;
    auto* records = static_cast<ImportRecord*>(g_services->MemAlloc(2 * sizeof(ImportRecord)));
    records[0] = {HeapText("first"), HeapText(""), HeapText(""), HeapText(""), -1, -1, -1, 0};
    records[1] = {HeapText("second"), nullptr, HeapText("k2"), nullptr, 90, 1, 2, 0};
    list->count = 2;
    list->records = records;
    list->version = 1;
    return 1;
}

int32_t GetRecordVersion() {
    return 1;
}

ModuleInterface g_interface = {GetInfo, Finish, Run, GetRecordVersion};
ModuleEntry g_entries[1] = {{"ZO.RUVADIVIZU.RORURARIVARA", "fixture_filter", 1, &g_interface}};
ModuleDescriptor g_descriptor = {1, g_entries};

} // namespace

#include "fixture_exports.inc"
