#pragma once

// What the main window offers the document readers: its default text attributes.

#include "foundation/persistence/font_selection.h"

class TDDataMainInterface {
public:
    // The record built from the strip default text attributes.
    virtual void GetStripTextDefaults(TDFontSelection& selection) = 0;
    // The record built from the marking default text attributes.
    virtual void GetMarkingTextDefaults(TDFontSelection& selection) = 0;
    virtual ~TDDataMainInterface() = default;
};
