/*
 * Creates the default text attributes on first request and owns them until replacement or
 * destruction.
 */
#include "marking/text/base_document.h"

#include "marking/text/text_attributes.h"

TDBaseDocument::~TDBaseDocument() {
    delete DefaultTextAttributes;
}

TDTextAttributes* TDBaseDocument::GetDefaultTextAttributes() {
    if (!DefaultTextAttributes)
        DefaultTextAttributes = TDTextAttributes::NewDefault();
    return DefaultTextAttributes;
}

void TDBaseDocument::SetDefaultTextAttributes(const TDFontSelection& selection) {
    // Pointers returned earlier by GetDefaultTextAttributes are dead once the old object is
    // deleted below.
    TDTextAttributes* replaced = DefaultTextAttributes;
    DefaultTextAttributes = TDTextAttributes::NewFromFontSelection(selection);
    delete replaced;
}
