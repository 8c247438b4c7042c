#pragma once

// Record lists as a filter hands them over: blocks of the host's heap.

#include "editors/import/import_feeding.h"
#include "editors/import/import_reading.h"
#include "foundation/containers/memory.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// One record; a field left empty (nullopt) is a null string.
struct RecordFields {
    std::optional<std::string> text;
    std::optional<std::string> key1 = std::string();
    std::optional<std::string> key2 = std::string();
    std::optional<std::string> key3 = std::string();
    int32_t orientation = -1;
    int32_t horizontalAlign = -1;
    int32_t verticalAlign = -1;
};

inline char* HeapText(const std::optional<std::string>& text) {
    if (!text)
        return nullptr;
    auto* copy = static_cast<char*>(MemAlloc(text->size() + 1));
    std::memcpy(copy, text->c_str(), text->size() + 1);
    return copy;
}

// A list of the host's heap, freed with the holder.
class RecordList {
public:
    explicit RecordList(const std::vector<RecordFields>& records) {
        list_ = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));
        list_->version = 1;
        if (records.empty())
            return;
        list_->records =
            static_cast<ImportRecord*>(MemAlloc(records.size() * sizeof(ImportRecord)));
        for (const RecordFields& fields : records)
            list_->records[list_->count++] = {HeapText(fields.text), HeapText(fields.key1),
                                              HeapText(fields.key2), HeapText(fields.key3),
                                              fields.orientation,    fields.horizontalAlign,
                                              fields.verticalAlign,  0};
    }
    // Records with these texts and the delivered filters' empty keys.
    static RecordList Texts(std::initializer_list<const char*> texts) {
        std::vector<RecordFields> records;
        for (const char* text : texts)
            records.push_back({text});
        return RecordList(records);
    }
    RecordList(RecordList&& other) noexcept : list_(other.list_) { other.list_ = nullptr; }
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    ~RecordList() { FreeImportRecords(&list_); }

    const ImportRecordList* get() const { return list_; }

private:
    ImportRecordList* list_ = nullptr;
};

// A wide text as UTF-8, for readable expectations.
inline std::string Utf8(const char16_t* text) {
    return text ? QString::fromUtf16(text).toStdString() : std::string("<null>");
}
