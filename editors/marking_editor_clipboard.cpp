// The marking editor's clipboard (the program's content format beside the standard text,
// metafile and bitmap formats) and its undo and redo, which swap in a document rebuilt from a
// snapshot.

#include "editors/marking_editor.h"

#include "marking/contents/clipped_content.h"
#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/core/marking_enums.h"
#include "marking/pages/marking.h"
#include "marking/walks/marking_cursor.h"
#include "platform/clipboard.h"
#include "platform/enh_metafile.h"
#include "view/clipboard_formats.h"
#include "view/content_clipboard.h"
#include "view/object_clipboard.h"
#include "view/standard_clipboard.h"

#include <QByteArray>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Clipboard blocks larger than this are refused: other programs write the clipboard.
constexpr qsizetype kMaxClipboardBytes = 64 * 1024 * 1024;

// The clipboard's bytes under the format, closing it again; empty when it cannot be opened,
// holds none or too many.
bool ReadClipboardBlock(uint32_t format, QByteArray& bytes) {
    if (!platform::OpenClipboard())
        return false;
    bytes = platform::GetClipboardData(format);
    platform::CloseClipboard();
    if (bytes.size() > kMaxClipboardBytes)
        bytes.clear();
    return true;
}

// A single content in the standard format other programs read; an empty content adds nothing.
void PutStandardFormat(const TDContent& content) {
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

} // namespace

std::vector<TDContent*> TDPtlMarkingEditor::SelectionContents() const {
    std::vector<TDContent*> contents;
    if (!Document)
        return contents;
    TDMarkingCursor cursor = SelectionCursor(0);
    while (TDMarkingCursor::Step(&cursor))
        contents.push_back(cursor.Content);
    return contents;
}

void TDPtlMarkingEditor::SelectionChanged() {
    if (!Document)
        return;
    TDMarkingCursor cursor = SelectionCursor(0);
    while (TDMarkingCursor::Step(&cursor))
        ContentChanged(cursor);
    NotifyStateChanged();
}

bool TDPtlMarkingEditor::Copy() {
    if (!platform::OpenClipboard())
        return false;
    if (!platform::EmptyClipboard()) {
        platform::CloseClipboard();
        return false;
    }
    if (SelectedCount > 0) {
        const std::vector<TDContent*> contents = SelectionContents();
        if (!contents.empty()) {
            TDClippedContent clipped;
            for (const TDContent* content : contents)
                clipped.AddContent(content);
            CopyObjectToClipboard(&clipped, kClipboardKindContent);
            if (SelectedCount == 1)
                PutStandardFormat(*contents.front());
        }
    }
    platform::CloseClipboard();
    return true;
}

bool TDPtlMarkingEditor::Cut() {
    Copy();
    DeleteSelection();
    return true;
}

bool TDPtlMarkingEditor::Paste() {
    // Told apart from a clipboard that holds no contents: one that cannot be opened fails.
    if (!platform::OpenClipboard())
        return false;
    platform::CloseClipboard();
    const std::unique_ptr<TDClippedContent> clipped(ReadClippedContentFromClipboard());
    if (!clipped || !Document)
        return true;
    std::vector<TDContent*> targets = SelectionContents();
    if (targets.empty())
        return true;
    UndoBuffer.Push(Document);
    AssignClippedContents(clipped.get(), targets.data(), int(targets.size()));
    SelectionChanged();
    return true;
}

void TDPtlMarkingEditor::PasteText() {
    QByteArray bytes;
    if (!ReadClipboardBlock(platform::CF_UNICODETEXT, bytes))
        return;
    if (bytes.size() < qsizetype(sizeof(char16_t)))
        return;
    // Up to the first zero unit: the block need not end with one.
    const std::u16string block(reinterpret_cast<const char16_t*>(bytes.constData()),
                               size_t(bytes.size()) / sizeof(char16_t));
    InsertText(std::u16string(block.c_str()).c_str());
}

bool TDPtlMarkingEditor::PasteMetafile() {
    QByteArray bytes;
    if (!ReadClipboardBlock(platform::CF_ENHMETAFILE, bytes) || bytes.isEmpty())
        return false;
    const platform::EnhMetafile metafile(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    if (!metafile.IsValid())
        return false;
    return SetSelectionMetafile(&metafile);
}

bool TDPtlMarkingEditor::PasteBitmap() {
    QByteArray bytes;
    if (!ReadClipboardBlock(platform::CF_DIB, bytes) || bytes.isEmpty())
        return false;
    return SetSelectionBitmap(bytes.constData(), int32_t(bytes.size()));
}

bool TDPtlMarkingEditor::SetSelectionMetafile(const platform::EnhMetafile* metafile) {
    if (!Document)
        return true;
    UndoBuffer.Push(Document);
    const TDMetafileContent payload(Document, metafile);
    for (TDContent* content : SelectionContents())
        content->SetMetafileContent(&payload);
    SelectionChanged();
    return true;
}

bool TDPtlMarkingEditor::SetSelectionBitmap(const void* dib, int32_t size) {
    if (!Document)
        return true;
    UndoBuffer.Push(Document);
    const TDBitmapContent payload(Document, dib, size);
    for (TDContent* content : SelectionContents())
        content->SetBitmapContent(&payload);
    SelectionChanged();
    return true;
}

bool TDPtlMarkingEditor::Undo() {
    return Restore(true);
}

bool TDPtlMarkingEditor::Redo() {
    return Restore(false);
}

bool TDPtlMarkingEditor::Restore(bool undo) {
    SetEditMode(kModeSelect);
    if (!Document)
        return false;
    const uint32_t tag = Document->GetClassTag();
    TDAbstractReadable* object = undo ? UndoBuffer.Undo(tag, Document) : UndoBuffer.Redo(tag);
    auto* rebuilt = dynamic_cast<TDMarking*>(object);
    if (!rebuilt) {
        delete object;
        // A document of another class was rebuilt: the buffer goes back to where it was, so
        // that the opposite step later returns the right state.
        if (object) {
            TDAbstractReadable* back = undo ? UndoBuffer.Redo(tag) : UndoBuffer.Undo(tag, Document);
            delete back;
        }
        return false;
    }
    ReplaceDocument(rebuilt);
    // The snapshot may have fewer pages than the page shown.
    const int32_t pages = GetPageCount();
    if (Current.PageIndex >= pages)
        Current.PageIndex = pages > 0 ? pages - 1 : 0;
    SetModified(true);
    Invalidate();
    NotifyStateChanged();
    return true;
}
