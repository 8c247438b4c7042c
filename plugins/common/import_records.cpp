/*
 * Turns the chosen entries into the host's record list. MakeImportRecords has MakeRecord allocate
 * the texts of one record, AppendImportRecord copy the struct into the array, and then reports the
 * progress. The copy carries the pointers, so after a successful append the four blocks belong to
 * the list. Records appended before a failure or a stop remain in it.
 */
#include "plugins/common/import_records.h"

#include "plugins/common/plugin_heap.h"
#include "plugins/common/utf8_text.h"

#include <algorithm>

namespace plugin {

bool AppendImportRecord(ImportRecordList* list, const ImportRecord* record) {
    if (!list || !record || list->count < 0)
        return false;
    if (!list->records) {
        void* array = HeapAllocZero(kRecordGrowth * sizeof(ImportRecord));
        if (!array)
            return false;
        list->records = static_cast<ImportRecord*>(array);
        list->count = 0;
    }
    // The list stores no capacity, so it is derived from the block's size: a block of 50 records
    // gives room 50, and the append that finds count at 50 grows it to 100.
    size_t room = HeapSizeOf(list->records) / sizeof(ImportRecord);
    if (size_t(list->count) >= room) {
        if (room > size_t(INT32_MAX - kRecordGrowth))
            return false;
        // The new pointer is held apart until it proves non-null; a failed growth therefore leaves
        // the list's pointer and count untouched.
        void* grown = HeapReAllocZero(list->records, (room + kRecordGrowth) * sizeof(ImportRecord));
        if (!grown)
            return false;
        list->records = static_cast<ImportRecord*>(grown);
    }
    list->records[list->count] = *record;
    ++list->count;
    return true;
}

int32_t ReportImportProgress(const ImportHostData* host, const ImportProgress* progress) {
    if (!host || !progress)
        return 0;
    if (!host->progressCallback)
        return 1;
    return host->progressCallback(progress, host->progressContext);
}

int32_t AnswerModuleRequest(int32_t request, void** out, const ModuleDescriptor* descriptor) {
    if (request != MODULE_REQUEST_LOAD || !out || !descriptor)
        return 0;
    *out = const_cast<ModuleDescriptor*>(descriptor);
    return MODULE_ANSWER_LOADED;
}

namespace {

// A record of the delivered filters: the text and three empty keys, each its own block. The
// record's text ends at its terminator, so a NUL inside the entry becomes a blank rather than
// cutting it.
bool MakeRecord(const std::u16string& text, ImportRecord& record) {
    record = {};
    if (text.find(u'\0') == std::u16string::npos) {
        record.text = WideToUtf8Dup(text.data(), text.size());
    } else {
        std::u16string blanked = text;
        std::replace(blanked.begin(), blanked.end(), u'\0', u' ');
        record.text = WideToUtf8Dup(blanked.data(), blanked.size());
    }
    record.key1 = HeapAllocText(0);
    record.key2 = HeapAllocText(0);
    record.key3 = HeapAllocText(0);
    record.orientation = record.horizontalAlign = record.verticalAlign = -1;
    if (record.text && record.key1 && record.key2 && record.key3)
        return true;
    // Some of the four may have been allocated. HeapFreeRef skips the null ones, so one loop
    // covers each mix.
    for (char** text : {&record.text, &record.key1, &record.key2, &record.key3})
        HeapFreeRef(reinterpret_cast<void**>(text));
    return false;
}

} // namespace

int32_t MakeImportRecords(const std::vector<std::u16string>& entries, const ImportHostData& host,
                          ImportRecordList* list) {
    if (!list)
        return kRunNoMemory;
    *list = {};
    list->version = 1;
    if (entries.empty())
        return kRunDone;
    int32_t total = entries.size() > size_t(INT32_MAX) ? INT32_MAX : int32_t(entries.size());
    for (int32_t i = 0; i < total; ++i) {
        ImportRecord record;
        if (!MakeRecord(entries[size_t(i)], record))
            return kRunNoMemory;
        if (!AppendImportRecord(list, &record)) {
            // The append took nothing over, so the blocks still belong to this record and have to
            // be freed here.
            for (char** text : {&record.text, &record.key1, &record.key2, &record.key3})
                HeapFreeRef(reinterpret_cast<void**>(text));
            return kRunNoMemory;
        }
        ImportProgress progress{total, i + 1, list->count, 0};
        // Only the low byte of the answer counts: 0x100 stops the run, 0x101 lets it go on. The
        // current record is already in the list at this point.
        if (host.progressCallback && (ReportImportProgress(&host, &progress) & 0xFF) == 0)
            return kRunStopped;
    }
    return kRunDone;
}

} // namespace plugin
