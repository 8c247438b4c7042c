/*
 * Wraps a font selection in new attributes, which the caller releases with Delete.
 */
#include "marking/text_attributes.h"

TDTextAttributes* TDTextAttributes::NewFromFontSelection(const TDFontSelection& selection) {
    auto* attributes = new TDTextAttributes();
    attributes->Selection = selection;
    return attributes;
}
