#pragma once

// A font with its colour, owned as a pair: how text attributes travel between contents, the
// documents' defaults, the editors and the font dialog; and the conversions from and to the
// font-selection record, with its marks for values that differ across a selection.

#include "foundation/persistence/font_selection.h"
#include "marking/text/text_color.h"
#include "marking/text/virtual_font.h"

class TDTextAttributes {
public:
    // An empty font in black.
    TDTextAttributes();
    TDTextAttributes(const TDTextAttributes&) = delete;
    TDTextAttributes& operator=(const TDTextAttributes&) = delete;
    ~TDTextAttributes();

    // Copies of both parts; a null font gives an empty font, a null colour black.
    static TDTextAttributes* New(const TDVirtualFont* font, const TDTextColor* color);
    static TDTextAttributes* NewDefault() { return New(nullptr, nullptr); }
    static TDTextAttributes* Clone(const TDTextAttributes* source);
    static void Delete(TDTextAttributes* attributes) { delete attributes; }
    // The font dialog's record in document units (screen pixels to micrometres); not validated.
    static TDTextAttributes* NewFromFontSelection(const TDFontSelection& selection);
    static TDFontSelection ToFontSelection(const TDTextAttributes* attributes);
    TDFontSelection ToFontSelection() const { return ToFontSelection(this); }

    // Const parts from const attributes.
    const TDVirtualFont* GetFont() const { return Font; }
    const TDTextColor* GetColor() const { return Color; }
    TDVirtualFont* GetFont() { return Font; }
    TDTextColor* GetColor() { return Color; }
    // Replace the part by a copy; nothing for null.
    void SetFont(const TDVirtualFont* font);
    void SetColor(const TDTextColor* color);
    // Folds the other attributes in for a multiple selection; nothing for null.
    void Merge(const TDTextAttributes* other);

private:
    TDTextColor* Color;
    TDVirtualFont* Font;
};

// The vertical resolution of the screen, by which the font dialog's pixels are converted.
int ScreenPixelsPerInchY();
