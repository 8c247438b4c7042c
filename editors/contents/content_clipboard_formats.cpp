/*
 * Puts one content on the clipboard in the format that matches its type, and reads text, metafile
 * and DIB blocks back. The typed readers share ReadClipboardBlock, which opens and closes the
 * clipboard itself, while PutContentInStandardFormat leaves both to its caller. Past the size
 * bound each reader treats its block in its own way: text is cut at a zero unit, metafile bytes go
 * to the EnhMetafile constructor, and a DIB must hold the rows its header announces.
 */
#include "editors/contents/content_clipboard_formats.h"

#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/core/marking_enums.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/packed_dib.h"
#include "platform/process/clipboard.h"
#include "view/standard_clipboard.h"

#include <algorithm>
#include <span>

namespace {

// Clipboard blocks larger than this are refused: other programs write the clipboard.
constexpr qsizetype kMaxClipboardBytes = 64 * 1024 * 1024;

std::span<const uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}

} // namespace

void PutContentInStandardFormat(const TDContent& content) {
    switch (content.GetType()) {
    case kContentTypeText:
        SetClipboardText(content.GetText());
        break;
    case kContentTypeMetafile:
        if (const TDMetafileContent* metafile = content.GetMetafileContent())
            SetClipboardMetafile(metafile->GetMetafile(), platform::CF_ENHMETAFILE);
        break;
    case kContentTypeBitmap:
        if (const TDBitmapContent* bitmap = content.GetBitmapContent())
            SetClipboardBytes(bitmap->GetDib().data(), bitmap->GetDib().size(), platform::CF_DIB);
        break;
    default:
        break;
    }
}

bool ReadClipboardBlock(uint32_t format, QByteArray& bytes) {
    if (!platform::OpenClipboard())
        return false;
    bytes = platform::GetClipboardData(format);
    platform::CloseClipboard();
    // An oversized block still returns true, so callers that need data test for empty bytes as
    // well.
    if (bytes.size() > kMaxClipboardBytes)
        bytes.clear();
    return true;
}

bool ReadClipboardText(std::u16string& text) {
    text.clear();
    QByteArray bytes;
    if (!ReadClipboardBlock(platform::CF_UNICODETEXT, bytes))
        return false;
    const auto* units = reinterpret_cast<const char16_t*>(bytes.constData());
    // The division drops an odd last byte: 7 bytes give 3 units.
    const size_t count = size_t(bytes.size()) / sizeof(char16_t);
    text.assign(units, std::find(units, units + count, u'\0'));
    return true;
}

platform::EnhMetafile ReadClipboardMetafile() {
    QByteArray bytes;
    if (!ReadClipboardBlock(platform::CF_ENHMETAFILE, bytes) || bytes.isEmpty())
        return {};
    return platform::EnhMetafile(BytesOf(bytes));
}

QByteArray ReadClipboardDib() {
    QByteArray bytes;
    if (!ReadClipboardBlock(platform::CF_DIB, bytes) || bytes.isEmpty())
        return {};
    platform::DibLayout layout;
    if (platform::ReadDibLayout(BytesOf(bytes), layout) != platform::DibResult::Ok)
        return {};
    const size_t size = size_t(bytes.size());
    // The offset is compared first because the subtraction below would wrap for an offset beyond
    // the block. Dividing instead of multiplying height by stride avoids overflow: 1064 bytes with
    // offset 40 and stride 32 have room for 32 rows.
    const bool rowsThere = layout.BitsOffset <= size && layout.Stride > 0 &&
                           size_t(layout.Height) <= (size - layout.BitsOffset) / layout.Stride;
    return rowsThere ? bytes : QByteArray();
}
