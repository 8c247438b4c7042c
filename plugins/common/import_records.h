#pragma once

// The filter's side of a result: the growable record list, the progress report to the host,
// the answer to the module request, and the making of one record per chosen entry.

#include "plugin_api/module_interface.h"

#include <string>
#include <vector>

namespace plugin {

// The record array starts with room for 50 records and grows by 50.
inline constexpr int32_t kRecordGrowth = 50;

// Appends a copy of the record; false (the list as it was) when the array cannot grow.
bool AppendImportRecord(ImportRecordList* list, const ImportRecord* record);

// 0 for null arguments; 1 when the host gave no callback; otherwise the callback's answer.
int32_t ReportImportProgress(const ImportHostData* host, const ImportProgress* progress);

// The work of rm_module_library: the descriptor's address at *out and the answer "rmml" for
// the request "rmld"; 0 and *out untouched for any other request or a null out.
int32_t AnswerModuleRequest(int32_t request, void** out, const ModuleDescriptor* descriptor);

// Results of Run.
enum : int32_t {
    kRunDone = 1,
    kRunNoMemory = 2,
    kRunCancelled = 3,
    kRunStopped = 4,
};

// Steps of Run after a confirmed dialog: the list zeroed with version 1, then one record per
// entry (the text in UTF-8, a NUL in it as a blank; empty keys, -1, -1, -1, 0), the progress
// reported after each. The records follow each other without a pause: the host keeps its window
// responsive in the progress callback, which may run its event queue. Answers kRunDone,
// kRunNoMemory or kRunStopped.
int32_t MakeImportRecords(const std::vector<std::u16string>& entries, const ImportHostData& host,
                          ImportRecordList* list);

} // namespace plugin
