/*
 * Translates between the editors' kind bits and clipboard format ids. The program's two own
 * formats are looked up by name at each use rather than stored, so callers need no prior
 * registration call.
 */
#include "view/clipboard_formats.h"

#include "platform/process/clipboard.h"

void RegisterEditorClipboardFormats() {
    GetContentClipboardFormat();
    GetVectorClipboardFormat();
}

uint32_t GetContentClipboardFormat() {
    return platform::RegisterClipboardFormat(kContentClipboardFormatName);
}

uint32_t GetVectorClipboardFormat() {
    return platform::RegisterClipboardFormat(kVectorClipboardFormatName);
}

// Takes exactly one bit: a union such as kClipboardKindText | kClipboardKindBitmap (0x3) matches
// no case and gives 0, and so does kClipboardKindOther.
uint32_t ClipboardKindToFormat(uint32_t kind) {
    switch (kind) {
    case kClipboardKindText:
        return platform::CF_TEXT;
    case kClipboardKindBitmap:
        return platform::CF_DIB;
    case kClipboardKindMetafile:
        return platform::CF_ENHMETAFILE;
    case kClipboardKindContent:
        return GetContentClipboardFormat();
    case kClipboardKindVectorObjects:
        return GetVectorClipboardFormat();
    default:
        return 0;
    }
}

uint32_t GetClipboardKinds() {
    if (!platform::OpenClipboard())
        return 0;
    const uint32_t content = GetContentClipboardFormat();
    const uint32_t vector = GetVectorClipboardFormat();
    uint32_t kinds = 0;
    for (uint32_t format : platform::GetClipboardFormats()) {
        // Formats add up, and several may set the same bit: CF_TEXT, CF_DIB, CF_BITMAP and one
        // unknown format give 0x1 | 0x2 | 0x8000 = 0x8003.
        if (format == platform::CF_TEXT)
            kinds |= kClipboardKindText;
        else if (format == platform::CF_DIB || format == platform::CF_BITMAP)
            kinds |= kClipboardKindBitmap;
        else if (format == platform::CF_ENHMETAFILE || format == platform::CF_METAFILEPICT)
            kinds |= kClipboardKindMetafile;
        else if (format == content)
            kinds |= kClipboardKindContent;
        else if (format == vector)
            kinds |= kClipboardKindVectorObjects;
        else
            kinds |= kClipboardKindOther;
    }
    platform::CloseClipboard();
    return kinds;
}
