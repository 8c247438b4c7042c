#pragma once

// What an editor window pastes of what the clipboard offers, and the paste itself, shared by the
// marking and strip windows: the program's own contents first, then text, then a picture; when
// a bitmap and a metafile are both offered, the user chooses.

#include "view/clipboard_formats.h"

#include <cstdint>

// The one kind to paste of the kind bits offered, 0 for none; choose(pictures) is asked when
// both picture kinds are offered and answers the kind taken, or 0 when the user cancels.
template <class Choose> uint32_t PasteKindOf(uint32_t kinds, Choose&& choose) {
    constexpr uint32_t kPictures = kClipboardKindBitmap | kClipboardKindMetafile;
    if (kinds & kClipboardKindContent)
        return kClipboardKindContent;
    if (kinds & kClipboardKindText)
        return kClipboardKindText;
    if ((kinds & kPictures) == kPictures)
        return uint32_t(choose(kPictures)) & kPictures;
    return kinds & kPictures;
}

// Pastes the kind through the editor; false when the clipboard's block could not be pasted.
// Typed text is no failure, whatever the clipboard held.
template <class Editor> bool PasteKindInto(Editor& editor, uint32_t kind) {
    switch (kind) {
    case kClipboardKindContent:
        return editor.Paste();
    case kClipboardKindText:
        editor.PasteText();
        return true;
    case kClipboardKindBitmap:
        return editor.PasteBitmap();
    case kClipboardKindMetafile:
        return editor.PasteMetafile();
    default:
        return true;
    }
}
