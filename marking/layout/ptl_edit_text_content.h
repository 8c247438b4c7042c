#pragma once

// Edits the text of one content in place inside a marking or strip editor. It works on a copy of
// the content and writes the copy back only when the edit ends with a commit, so the owning
// editor takes one undo snapshot for the whole edit. It keeps a caret and a selection anchor
// (the selection runs between them), moves them by character, line and text, inserts and deletes
// characters, and places the caret through the text layout. Every change of the text gives the
// whole text the font and colour of its first character. Texts edited here hold line feeds only
// (the owning editor types one for Enter), though a carriage return also counts as a break.

#include "foundation/geometry/rect.h"
#include "marking/layout/text_layout.h"
#include "platform/process/window_messages.h"

#include <cstdint>
#include <string>

class TDColorTab;
class TDContent;
class TDPhysicalFontSource;
class TDTextAttributes;
struct TDViewTransform;

class TDPtlTextContentEditor : public TDTextContentEditorInterface {
public:
    // The view is borrowed for the editor's lifetime.
    explicit TDPtlTextContentEditor(TDViewTransform* view);
    TDPtlTextContentEditor(const TDPtlTextContentEditor&) = delete;
    TDPtlTextContentEditor& operator=(const TDPtlTextContentEditor&) = delete;
    virtual ~TDPtlTextContentEditor();

    int32_t GetCaretPos() const override { return Caret; }
    int32_t GetSelStart() const override { return Caret < Anchor ? Caret : Anchor; }
    int32_t GetSelEnd() const override { return Caret < Anchor ? Anchor : Caret; }
    // The content is the one edited or its working copy.
    bool IsEditing(const TDContent* content) const override;

    // When set, the first text typed into an Empty content takes the document's default
    // attributes instead of the empty content's font and colour.
    void SetUseDocumentDefaultsForEmpty(bool use) { UseDocumentDefaultsForEmpty = use; }
    bool GetUseDocumentDefaultsForEmpty() const { return UseDocumentDefaultsForEmpty; }
    // The fonts and colours of the attached document, for layout; borrowed.
    void SetTabs(TDPhysicalFontSource* fonts, const TDColorTab* colors);

    // Starts editing a copy of the content (nothing for null), caret and anchor at 0. An edit
    // under way is dropped, not written back.
    void BeginEdit(TDContent* content, const TDRect& textRect);
    // The content takes the working copy when commit is set and the copy was changed; then the
    // editor is idle.
    void EndEdit(bool commit);
    // The content takes a changed working copy and the edit goes on with its caret and
    // selection, now unchanged against the content.
    void Commit();
    bool IsModified() const { return Modified; }
    // The working copy, drawn in place of the content while editing; null when idle.
    const TDContent* GetEditedContent() const { return Working; }
    TDContent* GetEditedContent() { return Working; }
    const TDRect& GetTextRect() const { return TextRect; }

    // A working copy of type Text or Empty.
    bool CanEditText() const;
    // A working copy of type Text.
    bool IsEditingText() const;
    int32_t GetTextLength() const;
    // The working copy's text ("" for Empty); null when it cannot be edited as text.
    const char16_t* GetText() const;
    // The working copy's attributes, kept by it; null when it cannot be edited as text.
    const TDTextAttributes* GetTextAttributes() const;

    // Caret moves; each does nothing unless a Text is edited, and collapses the selection onto
    // the caret unless extend is set.
    void SelectAll();
    void GoRightChar(bool extend);
    void GoLeftChar(bool extend);
    // To 0 with toStart, else to the start of the caret's line.
    void GoHome(bool extend, bool toStart);
    // To the end of the text with toEnd, else to the end of the caret's line.
    void GoEnd(bool extend, bool toEnd);
    // The same column in the previous or next line, or that line's end when it is shorter.
    void GoUp(bool extend);
    void GoDown(bool extend);

    // Removes a non-empty selection and puts the caret at its start; false when there is none.
    bool DeleteSelection();
    // Deletes the selection, else the character before the caret (backspace) or at it.
    void DeleteChar(bool backspace);
    // Replaces the selection by the text; an Empty content, or one that is no text, becomes a
    // Text. The caret goes after the inserted text.
    void InsertText(const char16_t* text);
    void InsertChar(char16_t character);

    // Shows the caret at its place, when the working copy can be edited as text.
    void ShowCaret();
    void HideCaret();
    // Puts the caret of the view's window where the layout places the caret run (one pixel right
    // of the text area's left edge when it would lie on it); removes it when idle.
    void UpdateCaret();

private:
    platform::WindowHandle WindowOf() const;
    void MoveCaret(int32_t position, bool extend);
    // The working copy's payload becomes a Text of the new text; nothing for null.
    void ReplaceText(const char16_t* text);

    bool UseDocumentDefaultsForEmpty = false;
    platform::WindowHandle Window = 0;
    TDViewTransform* View = nullptr;
    TDContent* Working = nullptr;
    TDContent* Target = nullptr;
    TDRect TextRect;
    int32_t Caret = 0;
    int32_t Anchor = 0;
    bool Modified = false;
    TDPhysicalFontSource* Fonts = nullptr;
    const TDColorTab* Colors = nullptr;
};
