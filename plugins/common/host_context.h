#pragma once

// What a filter keeps of its host between GetInfo and Run: the host data of the last GetInfo
// (its progress callback, settings key and services) and the language base of its texts.

#include "plugin_api/module_interface.h"

#include <cstdint>

namespace plugin {

// 1000, 2000 and 3000 stand as they are; every other language id speaks English (2000).
int32_t LanguageBaseOf(int32_t language);

// Keeps a copy of the host data and takes its language base.
void SetHostData(const ImportHostData& host);
const ImportHostData& HostData();
// The host's services of the last GetInfo; null before it and during discovery.
const ImportHostServices* HostServices();
int32_t LanguageBase();

// GetInfo of a filter: false for a null argument; otherwise keeps the host data and fills the
// information with the display name, the mask "*.*", version 1.02 and the import-filter kind.
bool GetFilterInfo(const ImportHostData* host, ImportFilterInfo* info, const char* displayName);

} // namespace plugin
