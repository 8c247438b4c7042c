/*
 * Finds a text by language base plus id in a sorted table compiled into the plug-in, and returns
 * it in one shared buffer. LoadPluginText works in a fixed order: find, strip '&', format, add the
 * suffix. The other lookups wrap it, and GetFormText adds the step back to English.
 */
#include "plugins/common/plugin_text.h"

#include "plugins/common/bounded_text.h"
#include "plugins/common/host_context.h"

#include <algorithm>
#include <iterator>

namespace plugin {

namespace {

struct StringRow {
    int32_t id;
    const char* text;
};

// Sorted by id. German (1000) and English (2000) rows are generated from the language files;
// the program has no French language file, so the two French texts of the table stand here.
constexpr StringRow kStrings[] = {
#include "plugin_string_rows.inc"
    {3040, "OK"},
    {3041, "Interruption"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringRow& a, const StringRow& b) { return a.id < b.id; }),
              "the string table is looked up by binary search");

constexpr size_t kResultSize = 1024;
char g_result[kResultSize];

const char* FindString(int32_t id) {
    auto row = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                [](const StringRow& r, int32_t value) { return r.id < value; });
    return row != std::end(kStrings) && row->id == id ? row->text : nullptr;
}

} // namespace

void StripAmpersands(char* text) {
    if (!text)
        return;
    char* out = text;
    // The write position never passes the read position, so one buffer is enough. "&Copy" becomes
    // "Copy"; a doubled "&&" disappears entirely.
    for (const char* in = text; *in; ++in)
        if (*in != '&')
            *out++ = *in;
    *out = '\0';
}

const char* LoadPluginText(int32_t id, va_list* args, int32_t flags) {
    // With base 3000, id 46 asks for row 3046. The table has none, so the answer is "##3046##",
    // without formatting or suffix.
    int32_t number = LanguageBase() + id;
    const char* text = FindString(number);
    if (!text) {
        FormatBounded(g_result, kResultSize, "##%d##", number);
        return g_result;
    }
    char loaded[kResultSize];
    StrCopyBounded(loaded, text, kResultSize);
    // Stripping comes before formatting, so an '&' inside an argument is kept.
    if (!(flags & kTextKeepAmpersands))
        StripAmpersands(loaded);
    if (args) {
        // Formatting consumes a va_list; the copy leaves the caller's own list unread.
        va_list copy;
        va_copy(copy, *args);
        FormatBoundedV(g_result, kResultSize, loaded, copy);
        va_end(copy);
    } else {
        StrCopyBounded(g_result, loaded, kResultSize);
    }
    // The mask removes the ampersand bit before the choice: 0x8002 gives 2, the colon.
    switch (flags & 0x7FFF) {
    case kTextSuffixColon:
        StrAppendBounded(g_result, ":", kResultSize);
        break;
    case kTextSuffixEllipsis:
        StrAppendBounded(g_result, "...", kResultSize);
        break;
    default:
        break;
    }
    return g_result;
}

const char* FormatPluginText(int32_t id, ...) {
    va_list args;
    va_start(args, id);
    const char* text = LoadPluginText(id, &args, kTextSuffixNone);
    va_end(args);
    return text;
}

const char* GetPluginText(int32_t id) {
    return LoadPluginText(id, nullptr, kTextSuffixNone);
}

const char* GetFormText(int32_t id) {
    // Falls back only when English has the text: with base 3000, id 46 is taken from 2046, while
    // id 40 finds its own row 3040. When both are missing, GetPluginText gives the "##" form.
    if (!FindString(LanguageBase() + id) && FindString(2000 + id)) {
        char loaded[kResultSize];
        StrCopyBounded(loaded, FindString(2000 + id), kResultSize);
        StripAmpersands(loaded);
        StrCopyBounded(g_result, loaded, kResultSize);
        return g_result;
    }
    return GetPluginText(id);
}

} // namespace plugin
