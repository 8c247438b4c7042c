/*
 * Keeps one process-wide copy of the host data, replaced by each GetFilterInfo call with valid
 * arguments. The heap, settings and text helpers take the services and the language base from it,
 * so that call has to come before they are used.
 */
#include "plugins/common/host_context.h"

#include "plugins/common/bounded_text.h"

namespace plugin {

namespace {

// Zeroed at start, so until the first GetInfo HostServices() is null and the heap helpers allocate
// nothing.
ImportHostData g_host{};
int32_t g_languageBase = 2000;

} // namespace

int32_t LanguageBaseOf(int32_t language) {
    return language == 1000 || language == 2000 || language == 3000 ? language : 2000;
}

void SetHostData(const ImportHostData& host) {
    g_host = host;
    g_languageBase = LanguageBaseOf(host.language);
}

const ImportHostData& HostData() {
    return g_host;
}

const ImportHostServices* HostServices() {
    return g_host.services;
}

int32_t LanguageBase() {
    return g_languageBase;
}

bool GetFilterInfo(const ImportHostData* host, ImportFilterInfo* info, const char* displayName) {
    if (!host || !info)
        return false;
    SetHostData(*host);
    StrCopyBounded(info->name, displayName, sizeof info->name);
    StrCopyBounded(info->fileMask, "*.*", sizeof info->fileMask);
    info->version = 0x0102;
    info->kind = IMPORT_FILTER_KIND;
    return true;
}

} // namespace plugin
