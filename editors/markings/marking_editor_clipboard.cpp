// The marking editor's clipboard (the program's content format beside the standard text,
// metafile and bitmap formats) and its undo and redo, which swap in a document rebuilt from a
// snapshot.

#include "editors/markings/marking_editor.h"

#include "editors/contents/content_clipboard_formats.h"
#include "marking/contents/clipped_content.h"
#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/core/marking_enums.h"
#include "marking/pages/marking.h"
#include "marking/walks/marking_cursor.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/process/clipboard.h"
#include "view/clipboard_formats.h"
#include "view/content_clipboard.h"
#include "view/object_clipboard.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Moves the selection's contents to and from the clipboard, and puts restored snapshots in place
// of the document. Copying and the paste routes for contents, metafiles and bitmaps work on the
// list gathered here by the selection cursor. Those paste routes change the contents inside an
// edit transaction, report them through SelectionChanged and then commit. Restoring builds the new
// document completely before the old one is replaced.
std::vector<TDContent*> TDPtlMarkingEditor::SelectionContents() const {
    std::vector<TDContent*> contents;
    if (!Document)
        return contents;
    TDMarkingCursor cursor = SelectionCursor(0);
    while (TDMarkingCursor::Step(&cursor))
        contents.push_back(cursor.Content);
    return contents;
}

// Walks the selection again instead of using the gathered list, because ContentChanged takes the
// cursor with its position and not just the content.
void TDPtlMarkingEditor::SelectionChanged() {
    if (!Document)
        return;
    TDMarkingCursor cursor = SelectionCursor(0);
    while (TDMarkingCursor::Step(&cursor))
        ContentChanged(cursor);
}

bool TDPtlMarkingEditor::Copy() {
    if (!platform::OpenClipboard())
        return false;
    // The clipboard is shared by all programs and stays locked to the others while open, so each
    // way out from here on has to close it.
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
            // The standard formats are filled from one content only, so a selection of several is
            // offered just in the program's own format.
            if (SelectedCount == 1)
                PutContentInStandardFormat(*contents.front());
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
    // Opening was only a test, so the clipboard is closed again before the read below. After this
    // point, having nothing to paste or nowhere to put it still returns true.
    platform::CloseClipboard();
    const std::unique_ptr<TDClippedContent> clipped = ReadClippedContentFromClipboard();
    if (!clipped || !Document)
        return true;
    std::vector<TDContent*> targets = SelectionContents();
    if (targets.empty())
        return true;
    TDEditTransaction edit(Edits);
    AssignClippedContents(clipped.get(), targets.data(), int(targets.size()));
    SelectionChanged();
    edit.Commit();
    return true;
}

void TDPtlMarkingEditor::PasteText() {
    std::u16string text;
    if (ReadClipboardText(text) && !text.empty())
        InsertText(text.c_str());
}

bool TDPtlMarkingEditor::PasteMetafile() {
    const platform::EnhMetafile metafile = ReadClipboardMetafile();
    // False means that the clipboard gave no valid metafile; the setter is not called then, and no
    // undo step begins.
    return metafile.IsValid() && SetSelectionMetafile(&metafile);
}

bool TDPtlMarkingEditor::PasteBitmap() {
    const QByteArray dib = ReadClipboardDib();
    return !dib.isEmpty() && SetSelectionBitmap(dib.constData(), int32_t(dib.size()));
}

bool TDPtlMarkingEditor::SetSelectionMetafile(const platform::EnhMetafile* metafile) {
    if (!Document)
        return true;
    TDEditTransaction edit(Edits);
    // One payload is built for the document and serves each selected content in turn.
    const TDMetafileContent payload(Document.get(), metafile);
    for (TDContent* content : SelectionContents())
        content->SetMetafileContent(&payload);
    SelectionChanged();
    edit.Commit();
    return true;
}

bool TDPtlMarkingEditor::SetSelectionBitmap(const void* dib, int32_t size) {
    if (!Document)
        return true;
    TDEditTransaction edit(Edits);
    // As with metafiles, the payload is built once, here from the raw bitmap bytes and their size.
    const TDBitmapContent payload(Document.get(), dib, size);
    for (TDContent* content : SelectionContents())
        content->SetBitmapContent(&payload);
    SelectionChanged();
    edit.Commit();
    return true;
}

bool TDPtlMarkingEditor::Undo() {
    return Restore(true);
}

bool TDPtlMarkingEditor::Redo() {
    return Restore(false);
}

bool TDPtlMarkingEditor::Restore(bool undo) {
    // Select mode is set before the document can be replaced, and it stays set even when there is
    // nothing to undo or redo.
    SetEditMode(kModeSelect);
    // A snapshot that rebuilds no marking leaves the buffer where it was.
    if (!(undo ? Edits.Undo() : Edits.Redo()))
        return false;
    NotifyStateChanged();
    return true;
}

void TDPtlMarkingEditor::SwapInRestored(std::unique_ptr<TDMarking> rebuilt) {
    ReplaceDocument(std::move(rebuilt));
    // The snapshot may have fewer pages than the page shown.
    const int32_t pages = GetPageCount();
    if (Current.PageIndex >= pages)
        Current.PageIndex = pages > 0 ? pages - 1 : 0;
}

bool TDPtlMarkingEditor::EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) {
    // The rebuild comes before any change to the editor, so on failure the current document and
    // page stay as they are.
    std::unique_ptr<TDMarking> rebuilt = RebuiltFrom(snapshot, Document);
    if (!rebuilt)
        return false;
    SwapInRestored(std::move(rebuilt));
    Invalidate();
    return true;
}
