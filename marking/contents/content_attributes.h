#pragma once

// What the text-bearing payloads share: the owner's tables and default attributes, and the font
// and colour of their XML form, given by reference or described inline.

#include <cstdint>

class TDBaseDocument;
class TDTextAttributes;
class TDTextRef;
class TDXmlReader;

// The owner's text reference, const from a const owner; null without owner.
TDTextRef* TextRefOf(TDBaseDocument* owner);
const TDTextRef* TextRefOf(const TDBaseDocument* owner);
// The owner's default attributes; null without owner.
TDTextAttributes* DefaultAttributesOf(TDBaseDocument* owner);

// Reads the "Font" and "Color" children of the current element. A "RefersToID" is taken as the
// index (nothing counted); otherwise the description (black, or the fallback font, when absent)
// is laid over the owner's default and registered with n references.
void ReadContentFontAndColor(TDXmlReader& reader, TDBaseDocument* owner, int32_t n,
                             int32_t& fontIndex, int32_t& colorIndex);
