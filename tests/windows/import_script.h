#pragma once

// The import dialogs answered by a script: the file typed (or Cancel), and a filter that hands
// back records of the texts given with the result given, noting what it was asked to read.

#include "dialogs/forms/dlg_import.h"
#include "editors/import/import_reading.h"
#include "foundation/containers/memory.h"
#include "windows/common/window_import.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace windows_test {

class ScriptedImport : public TDImportDialogs {
public:
    bool ChooseImport(QWidget*, ImportRequest& request) override {
        shownNames.push_back(request.fileName);
        shownProjectText.push_back(request.projectText);
        if (!file)
            return false;
        std::snprintf(request.fileName, sizeof request.fileName, "%s", file->c_str());
        return true;
    }
    int32_t ReadRecords(QWidget*, TDImportRequest& request, ImportRecordList** list) override {
        sources.emplace_back(reinterpret_cast<const char*>(request.Data), size_t(request.Size));
        paths.push_back(request.Path);
        // The host's list, as ReadImportRecords makes it, filled as a filter does.
        *list = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));
        std::memset(*list, 0, sizeof(ImportRecordList));
        if (!texts.empty()) {
            (*list)->records =
                static_cast<ImportRecord*>(MemAlloc(texts.size() * sizeof(ImportRecord)));
            std::memset((*list)->records, 0, texts.size() * sizeof(ImportRecord));
            for (const std::string& text : texts) {
                ImportRecord& record = (*list)->records[(*list)->count++];
                record.text = static_cast<char*>(MemAlloc(text.size() + 1));
                std::memcpy(record.text, text.c_str(), text.size() + 1);
                record.orientation = record.horizontalAlign = record.verticalAlign = -1;
            }
        }
        return result;
    }

    std::optional<std::string> file; // the file chosen, or Cancel
    std::vector<std::string> texts;  // the records' texts (UTF-8)
    int32_t result = kImportDone;
    std::vector<std::string> shownNames, sources, paths;
    std::vector<bool> shownProjectText;
};

} // namespace windows_test
