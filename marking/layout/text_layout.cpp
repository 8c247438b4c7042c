/*
 * Walks the text once, character by character, and closes a run wherever the next character
 * differs in font or colour, a line ends, or the caret or a selection edge falls. Each closed run
 * gets its font, colour and measured extent, moves the pen on along the line and widens the line
 * it belongs to; a line feed or the end then closes the line and moves the pen down. The editor
 * takes part only when it is editing this very content. Either table may fill up, and the walk
 * then stops with the counts set to what was laid out.
 */
#include "marking/layout/text_layout.h"

#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/text/color_tab.h"
#include "marking/text/physical_font.h"
#include "marking/text/physical_font_source.h"
#include "marking/text/text_color.h"
#include "marking/text/text_measuring_device.h"

#include <string_view>
#include <utility>

void TDTextLayout::Build(TDTextMeasuringDevice* device, const TDContent* content,
                         const TDTextContentEditorInterface* editor) {
    if (!content || content->GetType() != kContentTypeText)
        return;
    const TDTextContent* text = content->GetTextContent();
    if (!text)
        return;
    const std::u16string_view characters(text->GetText(), size_t(text->GetLength()));
    const int32_t length = text->GetLength();

    const bool editing = editor && editor->IsEditing(content);
    const int orientation = editing ? 0 : content->GetOrientation();
    const int32_t caret = editing ? editor->GetCaretPos() : -1;
    const int32_t selStart = editing ? editor->GetSelStart() : -1;
    const int32_t selEnd = editing ? editor->GetSelEnd() : -1;

    int i = 0;
    int j = 0;
    int32_t s = 0;
    int32_t x = 0;
    int32_t y = 0;
    TDTextChar next = text->GetCharAt(0);
    // One step past the last character is taken, so that the end closes the last run and line:
    // "ab" takes k = 0, 1, 2, and an empty text still gives one empty run on one line.
    for (int32_t k = 0; k <= length; ++k) {
        const TDTextChar cur = next;
        next = text->GetCharAt(k + 1);
        const bool isBreak = cur.Character == u'\n' || cur.Character == 0;
        const bool fontChange = next.FontIndex != cur.FontIndex;
        const bool colorChange = next.ColorIndex != cur.ColorIndex;
        // A caret at 2 in "abcd" closes the run "ab" at k = 1, and the run begun next becomes
        // CaretRun. A caret at 0 needs no cut, since CaretRun starts at 0.
        const bool caretAfter = editing && caret == k + 1;
        const bool selectionEdge = editing && (selEnd == k + 1 || selStart == k + 1);

        if (isBreak || fontChange || colorChange || caretAfter || selectionEdge) {
            TDTextRun& run = Runs[i];
            TDTextLine& line = Lines[j];
            // At a break, k is the line feed or the end and stays out of the run; otherwise k is
            // its last character. In "ab\ncd" the break at k = 2 gives 2 - 0 = 2.
            run.Length = isBreak ? k - s : k - s + 1;
            int32_t w = 0;
            TDPhysicalFont* font =
                Fonts ? Fonts->GetPhysicalFont(cur.FontIndex, orientation) : nullptr;
            if (font) {
                int32_t h = 0;
                if (device) {
                    device->SelectFont(*font);
                    // An empty run is measured as "3", so that an empty line has its font's height.
                    const SIZE size = run.Length > 0
                                          ? device->GetTextExtentPoint32W(
                                                characters.substr(size_t(s), size_t(run.Length)))
                                          : device->GetTextExtentPoint32A("3");
                    w = size.cx;
                    h = size.cy;
                    if (font->IsVectorFont() && font->IsVerticalFont())
                        std::swap(w, h);
                }
                run.Font = font;
                run.Ascent = font->GetAscent();
                run.X = x;
                run.Y = y;
                run.Start = s;
                line.Width += w;
                if (line.Height < h)
                    line.Height = h;
                if (line.Ascent < font->GetAscent())
                    line.Ascent = font->GetAscent();
            } else {
                run.Font = nullptr;
                run.Ascent = run.X = run.Y = run.Start = 0;
            }
            const TDTextColor* color = Colors ? Colors->GetColor(cur.ColorIndex) : nullptr;
            run.Color = color ? COLORREF(color->Color) : 0;
            // Runs are cut at both selection edges, so the last character k speaks for the whole
            // run. Selecting 1..3 in "abcd" marks only "bc"; an empty selection marks nothing.
            run.Selected = editing && selStart <= k && selEnd > k;
            run.Line = j;
            s = k + 1;
            x += w;
            if (i == kMaxRuns - 1) {
                RunCount = kMaxRuns;
                LineCount = j; // the line under way is not counted
                return;
            }
            ++i;
            if (caretAfter)
                CaretRun = i;
        }
        if (isBreak) {
            // The height is final only now, after the line's last run, so y moves here and all
            // runs of a line share one top.
            TotalHeight += Lines[j].Height;
            y += Lines[j].Height;
            x = 0;
            if (j == kMaxLines - 1) {
                RunCount = i;
                LineCount = kMaxLines;
                return;
            }
            ++j;
            // Runs add to their line's width and raise its maxima, so a line must start from zero.
            Lines[j] = TDTextLine();
        }
    }
    RunCount = i;
    LineCount = j;
}
