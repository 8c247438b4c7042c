// A valid module library whose entries are no import filters: one of another identity, and one
// with the filter identity whose GetInfo reports another interface kind.
#include "foundation/module_interface.h"

namespace {

int g_getInfoCalls = 0;
int g_finishCalls = 0;

bool GetInfo(const ImportHostData*, ImportFilterInfo* info) {
    ++g_getInfoCalls;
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

extern "C" {

int32_t rm_module_library(int32_t request, ModuleDescriptor** out) {
    if (request != MODULE_REQUEST_LOAD)
        return 0;
    *out = &g_descriptor;
    return MODULE_ANSWER_LOADED;
}

PTL_MODULE_EXPORT void fixture_counters(int* getInfoCalls, int* finishCalls, int32_t* language) {
    *getInfoCalls = g_getInfoCalls;
    *finishCalls = g_finishCalls;
    *language = 0;
}
}
