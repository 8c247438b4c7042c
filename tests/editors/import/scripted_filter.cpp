// An import filter whose run follows its source. The source's first line is the outcome:
// "cancel" returns 3 with the list untouched; "nomem" returns 2 after making the records; any
// other text returns 1. Each further line is one record "text|key1|key2|key3|orientation|
// horizontal|vertical", a field "~" (or a missing one) standing for a null string or -1. The
// progress callback is called after each record; its stop ends the run with 4. GetInfo refuses
// the language -1. A second entry offers no function table. What the host handed over is kept
// for the tests.
#include "plugin_api/module_interface.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

ImportHostData g_host{};
int g_finishCalls = 0;
char g_path[256] = {};
int32_t g_size = -1;

char* HeapText(const std::string& text) {
    if (text == "~")
        return nullptr;
    auto* copy = static_cast<char*>(g_host.services->MemAlloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

ImportRecord MakeRecord(const std::string& line) {
    std::vector<std::string> fields = Split(line, '|');
    fields.resize(7, "~");
    auto number = [](const std::string& field) {
        return field == "~" ? -1 : int32_t(std::strtol(field.c_str(), nullptr, 10));
    };
    return {HeapText(fields[0]), HeapText(fields[1]), HeapText(fields[2]), HeapText(fields[3]),
            number(fields[4]),   number(fields[5]),   number(fields[6]),   0};
}

bool GetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    if (host->language == -1)
        return false;
    g_host = *host;
    info->kind = IMPORT_FILTER_KIND;
    info->version = 0x0102;
    std::strcpy(info->name, "Scripted Import");
    std::strcpy(info->fileMask, "*.*");
    return true;
}

void Finish() {
    ++g_finishCalls;
}

int32_t Run(const ImportSource* source, ImportRecordList* list) {
    std::memcpy(g_path, source->path, sizeof(g_path));
    g_size = source->size;
    std::vector<std::string> lines =
        Split(std::string(reinterpret_cast<const char*>(source->data), size_t(source->size)), '\n');
    if (lines[0] == "cancel")
        return 3;
    list->version = 1;
    const int32_t total = int32_t(lines.size()) - 1;
    list->records = static_cast<ImportRecord*>(
        g_host.services->MemAlloc(size_t(total > 0 ? total : 1) * sizeof(ImportRecord)));
    for (int32_t i = 0; i < total; ++i) {
        list->records[list->count++] = MakeRecord(lines[size_t(i) + 1]);
        ImportProgress progress{total, i + 1, list->count, 0};
        if (g_host.progressCallback &&
            (g_host.progressCallback(&progress, g_host.progressContext) & 0xFF) == 0)
            return 4;
    }
    return lines[0] == "nomem" ? 2 : 1;
}

int32_t GetRecordVersion() {
    return 1;
}

ModuleInterface g_interface = {GetInfo, Finish, Run, GetRecordVersion};
ModuleEntry g_entries[2] = {{IMPORT_FILTER_IDENTITY, "scripted", 1, &g_interface},
                            {IMPORT_FILTER_IDENTITY, "no_functions", 1, nullptr}};
ModuleDescriptor g_descriptor = {2, g_entries};

} // namespace

extern "C" {

int32_t rm_module_library(int32_t request, void** out) {
    if (request != MODULE_REQUEST_LOAD || !out)
        return 0;
    *out = &g_descriptor;
    return MODULE_ANSWER_LOADED;
}

// What the last GetInfo and Run received, and how often Finish was called.
PTL_MODULE_EXPORT void scripted_filter_seen(ImportHostData* host, char* path, int32_t* size,
                                            int* finishCalls) {
    *host = g_host;
    std::memcpy(path, g_path, sizeof(g_path));
    *size = g_size;
    *finishCalls = g_finishCalls;
}
}
