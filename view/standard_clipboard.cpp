/*
 * Puts text and metafiles on the clipboard as plain blocks of bytes: each kind is checked and
 * prepared first, then passes through the one function that refuses empty data and calls the
 * platform.
 */
#include "view/standard_clipboard.h"

#include "platform/metafile/enh_metafile.h"
#include "platform/process/clipboard.h"

#include <vector>

bool SetClipboardBytes(const void* bytes, size_t count, uint32_t format) {
    return bytes && count > 0 && platform::SetClipboardData(format, bytes, count);
}

size_t ConvertLfToCrLf(const char16_t* text, char16_t* target, size_t capacity) {
    if (!text)
        return 0;
    size_t count = 0;
    auto put = [&](char16_t c) {
        if (target && count < capacity)
            target[count] = c;
        ++count;
    };
    for (; *text; ++text) {
        if (*text == u'\n')
            put(u'\r');
        put(*text);
    }
    return count;
}

bool SetClipboardText(const char16_t* text) {
    if (!text)
        return false;
    // The first pass only counts and the second fills. For "a\nb" the count is 4, so 5 elements
    // are made, the last one stays zero, and 10 bytes are placed.
    std::vector<char16_t> converted(ConvertLfToCrLf(text) + 1, u'\0');
    ConvertLfToCrLf(text, converted.data(), converted.size());
    return SetClipboardBytes(converted.data(), converted.size() * sizeof(char16_t),
                             platform::CF_UNICODETEXT);
}

bool SetClipboardMetafile(const platform::EnhMetafile* metafile, uint32_t format) {
    if (format != platform::CF_ENHMETAFILE || !metafile || metafile->IsEmpty())
        return false;
    const std::vector<uint8_t>& bytes = metafile->Bytes();
    return SetClipboardBytes(bytes.data(), bytes.size(), format);
}
