/*
 * Edits a content's text through a working copy: BeginEdit clones the target, the key methods move
 * Caret and Anchor or rewrite the clone's text, and Commit or EndEdit assigns the clone back if
 * Modified is set. The selection lies between Anchor and Caret, counted in char16_t units, and is
 * empty when they are equal. Text changes pass through ReplaceText, which builds a new text
 * content from the whole string. The editing methods leave the visible caret alone, so UpdateCaret
 * has to be called after them.
 */
#include "marking/layout/ptl_edit_text_content.h"

#include "foundation/system/debug_trace.h"
#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/layout/wide_string_edit.h"
#include "marking/screen/view_transform.h"
#include "platform/input/caret_service.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// The caret's height where no layout places it.
constexpr int kDefaultCaretHeight = 16;

} // namespace

TDPtlTextContentEditor::TDPtlTextContentEditor(TDViewTransform* view)
    : Window(view ? view->Window : 0), View(view) {}

TDPtlTextContentEditor::~TDPtlTextContentEditor() {
    TDContent::Delete(Working);
}

// Either the original or its clone counts. Null is ruled out first, since both pointers are null
// after EndEdit and would match it.
bool TDPtlTextContentEditor::IsEditing(const TDContent* content) const {
    return content && (content == Target || content == Working);
}

void TDPtlTextContentEditor::SetTabs(TDPhysicalFontSource* fonts, const TDColorTab* colors) {
    Fonts = fonts;
    Colors = colors;
}

void TDPtlTextContentEditor::BeginEdit(TDContent* content, const TDRect& textRect) {
    if (!content)
        return;
    // An edit still open is dropped without being assigned back, so Commit or EndEdit must come
    // first to keep it. Null content returns above and leaves the open edit as it was.
    TDContent::Delete(Working);
    Working = nullptr;
    Modified = false;
    Target = content;
    Working = TDContent::CloneForOwner(content, content->GetOwner());
    TextRect = textRect;
    Caret = Anchor = 0;
}

// The assignment has to precede the deletion of Working. Target is not owned here and must outlive
// the edit.
void TDPtlTextContentEditor::EndEdit(bool commit) {
    if (Modified && Target && Working && commit)
        Target->Assign(Working);
    Modified = false;
    TDContent::Delete(Working);
    Working = nullptr;
    Target = nullptr;
}

// Keeps the working copy, caret and selection, so editing can go on. With Modified cleared, a
// following EndEdit assigns nothing unless the text changes again.
void TDPtlTextContentEditor::Commit() {
    if (Modified && Target && Working)
        Target->Assign(Working);
    Modified = false;
}

// An empty content can receive text but has none to move through, which is why the movement
// methods ask IsEditingText instead.
bool TDPtlTextContentEditor::CanEditText() const {
    return Working &&
           (Working->GetType() == kContentTypeText || Working->GetType() == kContentTypeEmpty);
}

bool TDPtlTextContentEditor::IsEditingText() const {
    return Working && Working->GetType() == kContentTypeText;
}

int32_t TDPtlTextContentEditor::GetTextLength() const {
    const TDTextContent* text = IsEditingText() ? Working->GetTextContent() : nullptr;
    return text ? text->GetLength() : 0;
}

const char16_t* TDPtlTextContentEditor::GetText() const {
    return CanEditText() ? Working->GetText() : nullptr;
}

const TDTextAttributes* TDPtlTextContentEditor::GetTextAttributes() const {
    return CanEditText() ? Working->GetTextAttributes() : nullptr;
}

// The position is not checked, so callers bound it. Without extend the anchor follows and the
// selection collapses; with extend it stays as the fixed end.
void TDPtlTextContentEditor::MoveCaret(int32_t position, bool extend) {
    Caret = position;
    if (!extend)
        Anchor = Caret;
}

void TDPtlTextContentEditor::SelectAll() {
    if (!IsEditingText())
        return;
    Caret = GetTextLength();
    Anchor = 0;
}

void TDPtlTextContentEditor::GoRightChar(bool extend) {
    if (!IsEditingText())
        return;
    MoveCaret(std::min(Caret + 1, GetTextLength()), extend);
}

void TDPtlTextContentEditor::GoLeftChar(bool extend) {
    TraceMessage(__FILE__, 130, "GoLeftChar");
    if (!IsEditingText())
        return;
    MoveCaret(std::max(Caret - 1, 0), extend);
}

void TDPtlTextContentEditor::GoHome(bool extend, bool toStart) {
    if (!IsEditingText())
        return;
    int32_t position = Caret;
    // The line starts one past the break before the caret: a break at 2 gives 3. On the first line
    // this counts on -1 for no break, which gives 0.
    if (Caret > 0)
        position = toStart ? 0 : FindLineBreakBefore(Caret, GetText()) + 1;
    MoveCaret(position, extend);
}

void TDPtlTextContentEditor::GoEnd(bool extend, bool toEnd) {
    if (!IsEditingText())
        return;
    const std::u16string_view text(GetText());
    int32_t position = int32_t(text.size());
    if (!toEnd) {
        position = std::min(Caret, position);
        // Stops on the break itself, so the caret lands in front of it and stays on its line.
        while (size_t(position) < text.size() && !IsLineBreakChar(text[size_t(position)]))
            ++position;
    }
    MoveCaret(position, extend);
}

namespace {

// From `start`, `column` characters forward, stopping early at a line break or the end.
int32_t ColumnFrom(std::u16string_view text, int32_t start, int32_t column) {
    int32_t position = start;
    while (column-- > 0 && size_t(position) < text.size() &&
           !IsLineBreakChar(text[size_t(position)]))
        ++position;
    return position;
}

} // namespace

void TDPtlTextContentEditor::GoUp(bool extend) {
    if (!IsEditingText())
        return;
    const char16_t* text = GetText();
    int32_t position = Caret;
    const int32_t lineBreak = Caret >= 1 ? FindLineBreakBefore(Caret, text) : -1;
    if (lineBreak >= 0) {
        // With the only break at 4 and the caret at 7, the column is 7 - 5 = 2. The search from
        // the break finds the upper line's start at 0, and the caret goes to 2, or to that line's
        // end if it is shorter.
        const int32_t column = Caret - (lineBreak + 1);
        const int32_t previousStart = FindLineBreakBefore(lineBreak, text) + 1;
        position = ColumnFrom(text, previousStart, column);
    }
    MoveCaret(position, extend);
}

void TDPtlTextContentEditor::GoDown(bool extend) {
    if (!IsEditingText())
        return;
    const std::u16string_view text(GetText());
    const int32_t lineBreak = FindLineBreakBefore(Caret, text.data());
    const int32_t column = lineBreak < 0 ? Caret : Caret - (lineBreak + 1);
    int32_t end = std::min(Caret, int32_t(text.size()));
    while (size_t(end) < text.size() && !IsLineBreakChar(text[size_t(end)]))
        ++end;
    // With a break at 4 and the caret at 2, end reaches 4 and the caret goes to 5 + 2 = 7, if the
    // next line is that long. On the last line it stays put, but MoveCaret still collapses the
    // selection unless extending.
    int32_t position = Caret;
    if (size_t(end) < text.size())
        position = ColumnFrom(text, end + 1, column);
    MoveCaret(position, extend);
}

bool TDPtlTextContentEditor::DeleteSelection() {
    if (!IsEditingText() || Caret == Anchor)
        return false;
    // Taken before the text changes; both ends go there afterwards, as the old ones could lie past
    // the shortened text.
    const int32_t start = GetSelStart();
    const std::optional<std::u16string> rest = RemoveCharsW(GetText(), start, GetSelEnd() - start);
    if (!rest)
        return false;
    ReplaceText(rest->c_str());
    Caret = Anchor = start;
    Modified = true;
    return true;
}

void TDPtlTextContentEditor::DeleteChar(bool backspace) {
    // A selection is deleted in place of a single character, and its removal ends the call.
    if (!IsEditingText() || DeleteSelection())
        return;
    int32_t position = std::min(Caret, GetTextLength());
    // Backspace becomes a forward delete one place earlier: with the caret at 5 it removes
    // character 4, and at 0 it does nothing.
    if (backspace) {
        if (position == 0)
            return;
        --position;
    }
    if (position < GetTextLength()) {
        if (const std::optional<std::u16string> rest = RemoveCharsW(GetText(), position, 1))
            ReplaceText(rest->c_str());
    }
    Caret = Anchor = position;
    Modified = true;
}

void TDPtlTextContentEditor::InsertText(const char16_t* text) {
    if (!Working)
        return;
    DeleteSelection();
    // A content of another type counts as empty text; ReplaceText then gives it a text content.
    const char16_t* current = IsEditingText() ? GetText() : u"";
    const int32_t length = int32_t(std::u16string_view(current).size());
    // Read after DeleteSelection, so it is where the removed selection began. Clamping keeps a
    // position beyond the current text within it.
    const int32_t position = std::clamp(GetSelStart(), 0, length);
    const std::optional<std::u16string> made = InsertCharsW(current, position, text);
    if (!made)
        return;
    const int32_t inserted = text ? int32_t(std::u16string_view(text).size()) : 0;
    ReplaceText(made->c_str());
    Caret = Anchor = position + inserted;
    Modified = true;
}

void TDPtlTextContentEditor::InsertChar(char16_t character) {
    const char16_t text[2] = {character, 0};
    InsertText(text);
}

void TDPtlTextContentEditor::ReplaceText(const char16_t* text) {
    if (!text || !Working)
        return;
    const int8_t type = Working->GetType();
    // A text keeps its attributes, and so does an empty content unless UseDocumentDefaultsForEmpty
    // is set. Other types pass null attributes to the new text.
    const bool useDefaults = (type == kContentTypeEmpty && UseDocumentDefaultsForEmpty) ||
                             (type != kContentTypeEmpty && type != kContentTypeText);
    const TDTextAttributes* attributes = useDefaults ? nullptr : Working->GetTextAttributes();
    // The unique_ptr keeps ownership and deletes the new content on return; SetTextContent is only
    // lent the pointer.
    std::unique_ptr<TDTextContent> made(TDTextContent::New(Working->GetOwner(), text, attributes));
    Working->SetTextContent(made.get());
}

platform::WindowHandle TDPtlTextContentEditor::WindowOf() const {
    // The owning editor may give its view the window only after creating this editor.
    return View && View->Window ? View->Window : Window;
}

void TDPtlTextContentEditor::ShowCaret() {
    if (!CanEditText())
        return;
    platform::Caret().ShowCaret(WindowOf());
    UpdateCaret();
}

void TDPtlTextContentEditor::HideCaret() {
    platform::Caret().HideCaret(WindowOf());
}

void TDPtlTextContentEditor::UpdateCaret() {
    platform::CaretService& caret = platform::Caret();
    if (!Working) {
        caret.HideCaret(WindowOf());
        caret.DestroyCaret();
        return;
    }
    const RECT area = TDViewTransform::DocToDeviceRect(View, TextRect);
    // An empty content is not laid out, so its caret stays at the area's top left with the default
    // height.
    int32_t x = area.left;
    int32_t y = area.top;
    int32_t height = kDefaultCaretHeight;
    if (Working->GetType() == kContentTypeText) {
        TDTextLayout layout(Fonts, Colors);
        // Must run before Runs and Lines are read. The run at CaretRun gives the place relative to
        // the area's corner, and its line gives the height.
        layout.Build(View ? View->DeviceContext : nullptr, Working, this);
        const TDTextRun& run = layout.Runs[layout.CaretRun];
        x = area.left + run.X;
        y = area.top + run.Y;
        height = layout.Lines[run.Line].Height;
    }
    // Moves a caret at the left edge one pixel inward: 100 becomes 101.
    if (x == area.left)
        ++x;
    // Created on every update because the height follows the line the caret stands on.
    caret.CreateCaret(WindowOf(), 1, height);
    caret.SetCaretPos(x, y);
    caret.ShowCaret(WindowOf());
}
