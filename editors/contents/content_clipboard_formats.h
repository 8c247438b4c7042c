#pragma once

// A single content in the standard clipboard formats other programs read (text, enhanced
// metafile, packed DIB), and the bounded reads of those formats back from the clipboard, which
// other programs write: a block too large, or one that is no picture of its kind, is refused.

#include <QByteArray>

#include <cstdint>
#include <string>

class TDContent;
namespace platform {
class EnhMetafile;
}

// Puts the content on the open clipboard: a text with CR LF line ends, a metafile or a bitmap;
// an empty content adds nothing.
void PutContentInStandardFormat(const TDContent& content);

// Opens the clipboard, reads the block under the format and closes it again; false when the
// clipboard cannot be opened. A block beyond the size bound comes back empty.
bool ReadClipboardBlock(uint32_t format, QByteArray& bytes);

// The clipboard's Unicode text up to its first zero unit (the block need not end with one);
// false when the clipboard cannot be opened.
bool ReadClipboardText(std::u16string& text);

// The clipboard's enhanced metafile; not valid when the clipboard cannot be opened or holds none
// that checks.
platform::EnhMetafile ReadClipboardMetafile();
// The clipboard's packed DIB when its header reads and its rows are all there; empty otherwise.
QByteArray ReadClipboardDib();
