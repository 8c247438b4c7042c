// Language files: the load, texts looked up by key, and texts used as formats with arguments of
// every kind, checked against them or not, as the user interface does; and the keys read
// without the load, as the desktop files take their texts.

#include "fuzz_input_file.h"

#include "foundation/program/language_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzInputFile(data, size);
    if (LoadLanguageTable(path)) {
        for (const char* key : {"IDS_A", "ids_a", "IDS_ERR_FILE_CORRUPT", "", "X"}) {
            char16_t buffer[16];
            FindLanguageText(key, buffer, sizeof(buffer) / sizeof(buffer[0]));
            GetUiText(key);
            GetUiTextFormat(key, 42, 2.5, "narrow", u"wide", 'c');
            GetUiTextChecked(key, 42, 2.5, "narrow", u"wide", 'c');
            GetUiTextChecked(key);
            GetUiTextMarked(key);
        }
    }
    FreeLanguageTable();
    // The desktop files read a few keys without making the file the table.
    const char* const keys[] = {"IDS_A", "IDS_INFO_Product"};
    std::vector<std::u16string> texts;
    ReadLanguageFileTexts(path, keys, texts);
    return 0;
}
