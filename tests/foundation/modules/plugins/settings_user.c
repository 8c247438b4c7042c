/* A filter that keeps its settings below the host's key through the host's services only: Run
 * reads the host's text "Greeting" and the count "settings_user\Runs", writes the count plus one
 * and the reply "settings_user\Reply", and hands the greeting back as its one record. Written in
 * C against the plug-in header alone, and linked with nothing of the host. */
#include "plugin_api/module_interface.h"

#include <string.h>

static ImportHostData g_host;

static bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    if (!host || !info)
        return false;
    g_host = *host;
    info->kind = IMPORT_FILTER_KIND;
    info->version = 0x0100;
    strcpy(info->name, "Settings User");
    strcpy(info->fileMask, "*.*");
    return true;
}

static void Finish(void) {}

static char* HostText(const char* text) {
    size_t size = strlen(text) + 1;
    char* copy = (char*)g_host.services->MemAlloc(size);
    if (copy)
        memcpy(copy, text, size);
    return copy;
}

static int32_t Run(const ImportSource* source, ImportRecordList* list) {
    (void)source;
    const ImportHostServices* host = g_host.services;
    if (!host || !g_host.settingsKey)
        return 2;
    char greeting[64] = "";
    uint32_t size = sizeof greeting;
    if (host->RegReadTextA(g_host.settingsKey, "Greeting", greeting, &size) != 0)
        return 2;
    ImportSettingsKey own = NULL;
    if (host->RegCreateKey(g_host.settingsKey, "settings_user", &own) != 0)
        return 2;
    uint32_t runs = 0;
    host->RegReadDword(own, "Runs", &runs); /* missing: the first run */
    int32_t written = host->RegWriteDword(own, "Runs", runs + 1);
    if (written == 0)
        written = host->RegWriteTextA(own, "Reply", "fixture was here");
    host->RegCloseKey(own);
    if (written != 0)
        return 2;

    ImportRecord* records = (ImportRecord*)host->MemAlloc(sizeof(ImportRecord));
    if (!records)
        return 2;
    records[0].text = HostText(greeting);
    records[0].orientation = records[0].horizontalAlign = records[0].verticalAlign = -1;
    list->count = 1;
    list->records = records;
    list->version = 1;
    return 1;
}

static int32_t GetRecordVersion(void) {
    return 1;
}

static ModuleInterface g_interface = {GetInfo, Finish, Run, GetRecordVersion};
static ModuleEntry g_entries[1] = {{IMPORT_FILTER_IDENTITY, "settings_user", 1, &g_interface}};
static ModuleDescriptor g_descriptor = {1, g_entries};

int32_t rm_module_library(int32_t request, void** out) {
    if (request != MODULE_REQUEST_LOAD || !out)
        return 0;
    *out = &g_descriptor;
    return MODULE_ANSWER_LOADED;
}
