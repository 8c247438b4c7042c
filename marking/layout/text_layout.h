#pragma once

// The text of a content cut into runs and lines and measured on a device, for drawing it with
// its per-character fonts and colours and for placing the caret. A run is a stretch of one line
// with one font, one colour and one selection state; a line ends at a line feed or at the end of
// the text (a carriage return is measured like any character). While an editor edits the content,
// runs also end at the caret and at the selection's edges, and the text is laid out unrotated.
//
// A layout is one fixed block (512 runs, 256 lines) filled without allocation, built once on the
// caller's stack and read directly. Text beyond those tables is not laid out.

#include "platform/types/win_types.h"

#include <cstdint>

class TDColorTab;
class TDContent;
class TDPhysicalFont;
class TDPhysicalFontSource;
class TDTextMeasuringDevice;

// How a layout learns where the caret and the selection of the editing editor are.
class TDTextContentEditorInterface {
public:
    virtual int32_t GetCaretPos() const = 0;
    virtual int32_t GetSelStart() const = 0;
    virtual int32_t GetSelEnd() const = 0;
    virtual bool IsEditing(const TDContent* content) const = 0;

protected:
    ~TDTextContentEditorInterface() = default;
};

struct TDTextRun {
    int32_t X = 0;     // from the start of the line: the advances of its earlier runs
    int32_t Y = 0;     // top of the run's line: the heights of the earlier lines
    int32_t Start = 0; // index of the first character in the text
    int32_t Line = 0;
    int32_t Length = 0; // characters; a closing line feed or the end is not counted
    const TDPhysicalFont* Font = nullptr; // kept by the font source; null without one
    COLORREF Color = 0;                   // 0 without a colour for the index
    int32_t Ascent = 0;
    bool Selected = false;
};

struct TDTextLine {
    int32_t Ascent = 0; // the largest ascent of its runs: the baseline offset
    int32_t Height = 0; // the largest run height
    int32_t Width = 0;  // the advances of its runs
};

class TDTextLayout {
public:
    static constexpr int kMaxRuns = 512;
    static constexpr int kMaxLines = 256;

    // Both borrowed; either may be null (no fonts: runs unmeasured; no colours: colour 0).
    TDTextLayout(TDPhysicalFontSource* fonts, const TDColorTab* colors)
        : Fonts(fonts), Colors(colors) {}

    // Lays out a content of type Text; any other leaves the layout empty. The editor may be
    // null (drawing outside editing), so may the device (nothing is measured). Fonts are selected
    // into the device and the last one stays selected. Adds to the header and the first line.
    void Build(TDTextMeasuringDevice* device, const TDContent* content,
               const TDTextContentEditorInterface* editor);

    int32_t TotalHeight = 0;
    int32_t RunCount = 0;
    int32_t LineCount = 0;
    int32_t CaretRun = 0; // the run that begins at the caret
    TDTextRun Runs[kMaxRuns];
    TDTextLine Lines[kMaxLines];

private:
    TDPhysicalFontSource* Fonts;
    const TDColorTab* Colors;
};
