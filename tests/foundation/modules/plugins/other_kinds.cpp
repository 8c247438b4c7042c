// A valid module library whose entries are no import filters: one of another identity, and one
// with the filter identity whose GetInfo reports another interface kind.
#include "plugin_api/module_interface.h"

namespace {

int g_getInfoCalls = 0;
int g_finishCalls = 0;
int32_t g_lastLanguage = 0;

bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    ++g_getInfoCalls;
    g_lastLanguage = host->language;
    info->kind = 3;
    return true;
}

void Finish() {
    ++g_finishCalls;
}

ModuleInterface g_interface = {GetInfo, Finish, nullptr, nullptr};
ModuleEntry g_entries[2] = {
    {"org.example.companion", "companion", 7, &g_interface},
    {IMPORT_FILTER_IDENTITY, "other_kind", 1, &g_interface},
};
ModuleDescriptor g_descriptor = {2, g_entries};

} // namespace

#include "fixture_exports.inc"
