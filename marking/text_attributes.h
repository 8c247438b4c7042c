#pragma once

// Text attributes as far as the documents' defaults need them: made with their own defaults or
// from a font-selection record, and turned back into one.

#include "foundation/persistence/font_selection.h"

class TDTextAttributes {
public:
    // The defaults: an empty font in black.
    TDTextAttributes() = default;
    virtual ~TDTextAttributes() = default;

    static TDTextAttributes* NewDefault() { return new TDTextAttributes(); }
    static TDTextAttributes* NewFromFontSelection(const TDFontSelection& selection);
    static void Delete(TDTextAttributes* attributes) { delete attributes; }

    TDFontSelection ToFontSelection() const { return Selection; }

private:
    TDFontSelection Selection;
};
