#pragma once

// The user-interface language: the supported languages, the current one, and the table of
// texts loaded from its XML language file. Every text the user sees is looked up here by its
// "IDS_" key; a missing key shows as "##KEY##".
//
// Language file (UTF-8): root element "texts" holding elements "text" with the key in the
// attribute "id"; the first node inside the element is the text. Keys and the element name
// match in any letter case; the first element of a key wins, and when it is empty the key is
// not found.

#include "foundation/text/format_args.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds a QString from wide text.
inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

struct LanguageTableEntry {
    int32_t id;       // -1 ends the table
    uint8_t charset;  // Windows font charset number
    const char* code; // two-letter code, as in the file name "lqs_<code>.lng"
};

// The supported languages in table order, ended by the row of id -1.
const LanguageTableEntry* GetLanguageTable();

constexpr uint16_t LANGUAGE_GERMAN = 1000;
constexpr uint16_t LANGUAGE_ENGLISH = 2000;

// The two-letter code of a language id; "en" for an id not in the table.
const char* GetLanguageCode(int languageId);
// The font charset of a language id; 1 (default charset) for an id not in the table.
int GetLanguageCharset(int languageId);

void SetLanguageId(uint16_t languageId);
uint16_t GetLanguageId();

// The language file of a language: <program folder>/languages/lqs_<code>.lng.
std::string LanguageFilePath(int languageId);

// Loads the table from a file (a file-system path, UTF-8). A missing file deletes any loaded
// table and gives false; a file that is not valid XML leaves an empty table and gives false.
bool LoadLanguageTable(const std::string& path);
// The texts of the keys given, read from a language file without making it the table (the
// desktop's files carry every language at once): each text without "&" marks, in the keys'
// order. False, with no texts, when the file cannot be read or a key has no text.
bool ReadLanguageFileTexts(const std::string& path, std::span<const char* const> keys,
                           std::vector<std::u16string>& texts);
// Deletes the table, then runs the hook set for it (the message boxes forget their owner there,
// see message_box.h).
void FreeLanguageTable();
// The hook FreeLanguageTable runs; the message boxes, which live in a unit above this one, set it.
void SetLanguageTableFreedHook(void (*hook)());
bool IsLanguageTableLoaded();

// Copies the text of a key (at most size - 1 units, zero-terminated) and returns the number
// of units copied; 0 when there is no table, the key is missing or its element is empty.
size_t FindLanguageText(const char* key, char16_t* buffer, size_t size);

// Removes every "&" (menu accelerator marks).
void StripAccelerators(std::u16string& text);
void StripAccelerators(char16_t* text);

// The text of a key without "&" marks; "##KEY##" for a missing key or without a table.
std::u16string GetUiText(const char* key);
QString GetUiTextQ(const char* key);

// The text of a key with its "&" marks kept, for captions whose toolkit shows them as mnemonics;
// "##KEY##" for a missing key or without a table.
std::u16string GetUiTextMarked(const char* key);

// The lookup behind GetUiText and GetUiTextFormat. With arguments (a non-null span, even an
// empty one) the text without "&" marks is a UTF-16 printf format with the Windows wide rules
// ("%s" wide text, "%hs" narrow text) and the result is cut at 1023 units. A directive the
// arguments cannot serve stands as written; a text with %n is returned unformatted.
std::u16string LoadUiText(const char* key, const std::span<const FormatArg>* args);

// The text of a key used as a format with the given arguments.
// Format arguments of the user interface: anything FormatArg takes, and QString as wide text.
template <typename T> FormatArg UiFormatArg(const T& value) {
    return FormatArg(value);
}
inline FormatArg UiFormatArg(const QString& text) {
    return FormatArg(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

template <typename... Args> std::u16string GetUiTextFormat(const char* key, const Args&... args) {
    const FormatArg list[] = {UiFormatArg(args)..., FormatArg(nullptr)};
    const std::span<const FormatArg> span(list, sizeof...(Args));
    return LoadUiText(key, &span);
}
// As LoadUiText with arguments, but a text whose directives the arguments do not fit (a missing
// argument, one of another kind, an unknown conversion, %n) shows as "##KEY##" instead, so a
// damaged translation is seen as such and never half-formatted.
std::u16string LoadUiTextChecked(const char* key, std::span<const FormatArg> args);

template <typename... Args> std::u16string GetUiTextChecked(const char* key, const Args&... args) {
    const FormatArg list[] = {UiFormatArg(args)..., FormatArg(nullptr)};
    return LoadUiTextChecked(key, std::span<const FormatArg>(list, sizeof...(Args)));
}
template <typename... Args> QString GetUiTextCheckedQ(const char* key, const Args&... args) {
    return ToQString(GetUiTextChecked(key, args...));
}

template <typename... Args> QString GetUiTextFormatQ(const char* key, const Args&... args) {
    return ToQString(GetUiTextFormat(key, args...));
}
