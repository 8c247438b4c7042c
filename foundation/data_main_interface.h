#pragma once

// The main window's default text attributes, as the document reader asks for them.

#include "foundation/font_selection.h"

class TDDataMainInterface {
public:
    // The strip defaults.
    virtual TDFontSelection GetDefaultStripTextAttributesRecord() = 0;
    // The marking defaults.
    virtual TDFontSelection GetDefaultTextAttributesRecord() = 0;

protected:
    // Callers never own the main window through this face.
    ~TDDataMainInterface() = default;
};
