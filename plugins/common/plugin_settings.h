#pragma once

// The filter's settings below the key the host hands over, read and written through the host's
// settings functions. A value path may name subkeys before its last backslash
// ("velk_ascii2\IgnoreEmpty"): that key is created or opened below the given key with full
// access (also for reading), used and closed again. Null arguments give false or null.

#include "plugin_api/module_interface.h"

#include <cstdint>

namespace plugin {

// A REG_DWORD value: the bool is value != 0, the byte its low byte. False (target unchanged)
// when the value is missing, of another type or longer than 4 bytes.
bool ReadRegBool(ImportSettingsKey key, const char* path, bool* target);
bool ReadRegByte(ImportSettingsKey key, const char* path, uint8_t* target);
// Reads a value of exactly that type (IMPORT_REG_*) that fits the buffer of size bytes; a text
// (narrow, zero-terminated) needs room for its terminator.
bool ReadRegValue(ImportSettingsKey key, const char* path, uint32_t type, void* buffer,
                  uint32_t size);
bool WriteRegDword(ImportSettingsKey key, const char* path, uint32_t value);
// A DWORD takes 4 bytes, a text is the bytes up to its first zero (at most size); false when an
// argument is null or 0.
bool WriteRegValue(ImportSettingsKey key, const char* path, uint32_t type, const void* data,
                   uint32_t size);
// create: the subkey with full access, created when missing; otherwise opened for reading.
ImportSettingsKey OpenRegSubkey(ImportSettingsKey key, const char* subKey, bool create);
void CloseRegKey(ImportSettingsKey key);

// The two settings of the selection list that both filters keep below their subkey:
// "IgnoreEmpty" and "ColumnAfterRows", each 0 or 1, default 0.
struct ListSettings {
    uint8_t ignoreEmpty = 0;
    uint8_t columnAfterRows = 0;
};
ListSettings ReadListSettings(ImportSettingsKey key, const char* subKey);
void WriteListSettings(ImportSettingsKey key, const char* subKey, const ListSettings& settings);

} // namespace plugin
