/*
 * Turns a language id into its file code and font charset, parses one language's XML file into a
 * table shared by the whole program, and answers text lookups by key. LoadLanguageTable fills the
 * table through IndexDocument, and the getters reach it through LookUp, which folds a key's case
 * just as the indexing did. The getters differ in how they treat "&" marks, missing keys and
 * format arguments. ReadLanguageFileTexts runs the same indexing on a table of its own, so the
 * loaded one stays untouched. Setting the language id only stores it; loading the file is a
 * separate call.
 */
#include "foundation/program/language_table.h"

#include "platform/files/program_folder.h"
#include "platform/text/ascii_case.h"
#include "platform/text/code_page.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>

namespace {

// The row of id -1 must stay last: it stops the search and supplies the fallback values.
const LanguageTableEntry kLanguages[] = {
    {1000, 0, "de"},    {2000, 0, "en"},    {3000, 0, "fr"},   {4000, 0, "it"},  {5000, 0, "es"},
    {6000, 0, "pt"},    {7000, 238, "pl"},  {8000, 238, "cs"}, {9000, 0, "nl"},  {10000, 238, "hu"},
    {11000, 128, "ja"}, {12000, 204, "ru"}, {13000, 0, "dk"},  {14000, 0, "cn"}, {15000, 0, "fi"},
    {16000, 0, "no"},   {17000, 162, "tr"}, {-1, 1, "en"},
};

// The search ends at the -1 row at the latest, so there is always a row to return: 7000 gives "pl"
// with 238, an unlisted 1234 gives "en" with 1.
const LanguageTableEntry& FindLanguage(int languageId) {
    const LanguageTableEntry* row = kLanguages;
    while (row->id != -1 && row->id != languageId)
        ++row;
    return *row;
}

// The loaded table: each key (case folded) mapped to the text of its first element, or to
// nothing when that element is empty. Built once at load so lookups are one hash probe.
struct LoadedTable {
    std::unordered_map<std::string, std::optional<std::u16string>> texts;
};

uint16_t currentLanguage = 0;
// No value means no table; an empty table is what a file that fails to parse leaves. Lookups fail
// in both cases, but IsLanguageTableLoaded tells them apart.
std::optional<LoadedTable> table;
void (*freedHook)() = nullptr;

// The root name must match exactly, unlike the element names. Another root adds nothing and is not
// reported, so LoadLanguageTable still answers true.
void IndexDocument(const tinyxml2::XMLDocument& document, LoadedTable& into) {
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), "texts") != 0)
        return;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (platform::AsciiLower(element->Name()) != "text")
            continue;
        const char* id = element->Attribute("id");
        if (!id)
            continue;
        std::string key = platform::AsciiLower(id);
        if (into.texts.count(key))
            continue; // the first element of a key wins
        // Only the first child node counts: an XML comment in front of the text makes the key
        // empty.
        const tinyxml2::XMLNode* first = element->FirstChild();
        const tinyxml2::XMLText* text = first ? first->ToText() : nullptr;
        if (text && text->Value())
            into.texts.emplace(std::move(key), platform::Utf8ToWide(text->Value()));
        else
            into.texts.emplace(std::move(key), std::nullopt);
    }
}

// The pointer leads into the table and dies with the next load or free, so callers copy the text.
const std::u16string* LookUp(const char* key) {
    if (!table || !key)
        return nullptr;
    auto found = table->texts.find(platform::AsciiLower(key));
    if (found == table->texts.end() || !found->second)
        return nullptr;
    return &*found->second;
}

std::u16string MissingKeyText(const char* key) {
    return u"##" + platform::AnsiToWide(key ? key : "") + u"##";
}

} // namespace

const LanguageTableEntry* GetLanguageTable() {
    return kLanguages;
}

const char* GetLanguageCode(int languageId) {
    return FindLanguage(languageId).code;
}

int GetLanguageCharset(int languageId) {
    return FindLanguage(languageId).charset;
}

void SetLanguageId(uint16_t languageId) {
    currentLanguage = languageId;
}

uint16_t GetLanguageId() {
    return currentLanguage;
}

std::string LanguageFilePath(int languageId) {
    return platform::ProgramDataFolder() + "/languages/lqs_" + GetLanguageCode(languageId) + ".lng";
}

bool LoadLanguageTable(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        table.reset();
        return false;
    }
    // The old table goes before parsing, so a damaged file cannot leave texts of the previous
    // language showing.
    table.emplace();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    IndexDocument(document, *table);
    return true;
}

bool ReadLanguageFileTexts(const std::string& path, std::span<const char* const> keys,
                           std::vector<std::u16string>& texts) {
    texts.clear();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    LoadedTable file;
    IndexDocument(document, file);
    // All or nothing: one key without text discards those collected, so texts and keys pair up by
    // index.
    for (const char* key : keys) {
        auto found = file.texts.find(platform::AsciiLower(key));
        if (found == file.texts.end() || !found->second) {
            texts.clear();
            return false;
        }
        texts.push_back(*found->second);
        StripAccelerators(texts.back());
    }
    return true;
}

void FreeLanguageTable() {
    table.reset();
    if (freedHook)
        freedHook();
}

void SetLanguageTableFreedHook(void (*hook)()) {
    freedHook = hook;
}

bool IsLanguageTableLoaded() {
    return table.has_value();
}

size_t FindLanguageText(const char* key, char16_t* buffer, size_t size) {
    const std::u16string* text = LookUp(key);
    // The buffer is not written here, so a caller must test the result before reading it.
    if (!text || !buffer || size == 0)
        return 0;
    // One unit is kept for the terminator: a five-unit text in a buffer of 4 copies 3 and returns
    // 3.
    size_t count = std::min(text->size(), size - 1);
    std::memcpy(buffer, text->data(), count * sizeof(char16_t));
    buffer[count] = 0;
    return count;
}

void StripAccelerators(std::u16string& text) {
    std::erase(text, u'&');
}

void StripAccelerators(char16_t* text) {
    if (!text)
        return;
    char16_t* out = text;
    for (const char16_t* in = text; *in; ++in)
        if (*in != u'&')
            *out++ = *in;
    *out = 0;
}

std::u16string GetUiTextMarked(const char* key) {
    const std::u16string* text = LookUp(key);
    return text ? *text : MissingKeyText(key);
}

std::u16string LoadUiTextChecked(const char* key, std::span<const FormatArg> args) {
    const std::u16string* text = LookUp(key);
    if (!text)
        return MissingKeyText(key);
    std::u16string format = *text;
    StripAccelerators(format);
    if (!FormatFitsArgs(format.c_str(), args))
        return MissingKeyText(key);
    return FormatWideText(format, args);
}

std::u16string LoadUiText(const char* key, const std::span<const FormatArg>* args) {
    const std::u16string* text = LookUp(key);
    if (!text)
        return MissingKeyText(key);
    std::u16string result = *text;
    StripAccelerators(result);
    // Without arguments "50%%" keeps both percent signs; an empty span formats it to "50%".
    if (!args)
        return result;
    char16_t buffer[1024];
    int length = FormatWideArgs(buffer, 1024, result.c_str(), *args);
    if (length < 0)
        return result; // a text with %n is shown as it stands
    // Caps the length at what the buffer holds beside its terminator, so a larger count cannot
    // read past it.
    return std::u16string(buffer, std::min<size_t>(size_t(length), 1023));
}

std::u16string GetUiText(const char* key) {
    return LoadUiText(key, nullptr);
}

QString GetUiTextQ(const char* key) {
    return ToQString(GetUiText(key));
}
