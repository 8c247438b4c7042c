/*
 * Tests text character by character and edits it in its own buffer. The blank tests share OnlyOf,
 * while trimming looks up its set through StrHasCharW and StrFindCharW. The edits never lengthen a
 * text, so they need no buffer size.
 */
#include "foundation/text/text_inspect.h"

#include "foundation/text/text_copy.h"

namespace {

template <typename Char> bool OnlyOf(const Char* text, const char* allowed) {
    if (!text)
        return true;
    for (; *text; ++text) {
        bool found = false;
        for (const char* a = allowed; *a && !found; ++a)
            found = *text == static_cast<Char>(*a);
        if (!found)
            return false;
    }
    return true;
}

} // namespace

bool StrIsEmptyA(const char* text) {
    return !text || !*text;
}
bool StrIsEmptyW(const char16_t* text) {
    return !text || !*text;
}
bool StrIsBlankA(const char* text) {
    return OnlyOf(text, " \t");
}
bool StrIsBlankW(const char16_t* text) {
    return OnlyOf(text, " \t");
}
bool StrIsWhiteSpaceW(const char16_t* text) {
    return OnlyOf(text, " \t\n\r");
}

const char16_t* StrFindCharW(const char16_t* text, char16_t c) {
    if (!text || !c)
        return nullptr;
    for (; *text; ++text)
        if (*text == c)
            return text;
    return nullptr;
}

char16_t* StrFindCharW(char16_t* text, char16_t c) {
    // The cast to const selects the overload above; without it this function would call itself
    // endlessly.
    return const_cast<char16_t*>(StrFindCharW(static_cast<const char16_t*>(text), c));
}

bool StrHasCharW(char16_t c, const char16_t* text) {
    return StrFindCharW(text, c) != nullptr;
}

void StrTrimRightW(char16_t* text, const char16_t* set) {
    if (!text || !*text || !set)
        return;
    int n = StrLenW(text);
    // With a blank in the set, "ab  " goes from n = 4 to 2; a text made up wholly of set
    // characters becomes empty.
    while (n > 0 && StrHasCharW(text[n - 1], set))
        --n;
    text[n] = 0;
}

void StrCleanControlCharsW(char16_t* text) {
    if (!text)
        return;
    char16_t* out = text;
    // At most one character is written for each one read, so out never overtakes in: "a\tb\r\n"
    // becomes "a b\n".
    for (const char16_t* in = text; *in; ++in) {
        if (*in == u'\t')
            *out++ = u' ';
        else if (*in == u'\n' || *in >= 32)
            *out++ = *in;
    }
    *out = 0;
}
