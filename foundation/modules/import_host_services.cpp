#include "foundation/modules/import_host_services.h"

#include "foundation/containers/memory.h"
#include "platform/settings/registry.h"

#include <type_traits>

// The table's slots take the settings functions as they are: the same types, so a change of a
// signature fails here and not in a plug-in.
static_assert(std::is_same_v<ImportSettingsKey, HKEY>);

const ImportHostServices* GetImportHostServices() {
    static const ImportHostServices services = {
        MemAlloc,      MemRealloc,        MemFree,       MemSize,       RegCreateKey, RegOpenKey,
        RegCloseKey,   RegQueryValueInfo, RegReadDword,  RegReadBinary, RegReadTextA, RegReadTextW,
        RegWriteDword, RegWriteBinary,    RegWriteTextA, RegWriteTextW,
    };
    return &services;
}

static_assert(IMPORT_REG_SZ == REG_SZ && IMPORT_REG_BINARY == REG_BINARY &&
              IMPORT_REG_DWORD == REG_DWORD);
static_assert(IMPORT_KEY_READ == KEY_READ && IMPORT_KEY_ALL_ACCESS == KEY_ALL_ACCESS);
