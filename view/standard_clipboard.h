#pragma once

// Texts, metafiles and device-independent bitmaps on the clipboard beside the program's own
// formats, in the standard formats other programs read. As with the object clipboard the caller
// opens the clipboard (and empties it before copying) and closes it afterwards.

#include <cstddef>
#include <cstdint>

namespace platform {
class EnhMetafile;
}

// Puts a copy of the bytes on the clipboard under the format, in place of what it held under
// that format; false for no bytes or when they cannot be placed (clipboard not open, a format
// that does not travel, a DIB whose header cannot be read).
bool SetClipboardBytes(const void* bytes, size_t count, uint32_t format);

// Copies the text, writing CR LF for every LF, into target (at most capacity characters, no
// terminator) and answers the characters of the whole conversion; with no target it only
// counts. 0 for no text.
size_t ConvertLfToCrLf(const char16_t* text, char16_t* target = nullptr, size_t capacity = 0);

// Puts the text as CF_UNICODETEXT with CR LF line ends and its terminating zero, so that other
// programs receive it; false for no text or when it cannot be placed.
bool SetClipboardText(const char16_t* text);

// Puts a copy of the metafile's bytes on the clipboard; only for CF_ENHMETAFILE, false for any
// other format and for no or an empty metafile.
bool SetClipboardMetafile(const platform::EnhMetafile* metafile, uint32_t format);
