#pragma once

// The texts of a filter's string table, numbered language base + n (Part of the host data: the
// base is chosen at GetInfo). The German and English rows come from the program's language files
// (keys "IDS_IMPFILTER_<n>"), compiled in when the plug-in is built. Texts are UTF-8.

#include <cstdarg>
#include <cstdint>

namespace plugin {

// Numbers of the filters' texts.
enum : int32_t {
    kTextOk = 40,
    kTextCancel = 41,
    kTextSeparator = 42,
    kTextApply = 43,
    kTextCopy = 44,
    kTextRemove = 45,
    kTextIgnoreEmpty = 46,
    kTextColumnAfterRows = 47,
    kTextTooManyCells = 48,
    kTextTooLarge = 49,
    kTextNotAWorkbook = 50,
    kTextDamagedWorkbook = 51,
    kTextNoMemoryForCells = 60,
    kTextDamagedInPart = 61,
};

// Flags of LoadPluginText: the low 15 bits choose a suffix, bit 15 keeps '&' characters.
enum : int32_t {
    kTextSuffixNone = 1,
    kTextSuffixColon = 2,
    kTextSuffixEllipsis = 3,
    kTextKeepAmpersands = 0x8000,
};

// The text of string base + id, with every '&' removed unless the flags keep them, used as a
// printf format when args is not null, and the chosen suffix appended. A missing string gives
// "##<base + id>##". The result lives in one buffer of 1024 bytes until the next lookup.
const char* LoadPluginText(int32_t id, va_list* args, int32_t flags);
// LoadPluginText with the arguments given, without suffix.
const char* FormatPluginText(int32_t id, ...);
// LoadPluginText without arguments and without suffix.
const char* GetPluginText(int32_t id);
// A caption of a filter's form: the text in the plug-in's language, or the English one for a
// language whose string table lacks it.
const char* GetFormText(int32_t id);

// Removes every '&' in place.
void StripAmpersands(char* text);

} // namespace plugin
