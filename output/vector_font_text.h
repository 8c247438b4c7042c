#pragma once

// Text contents in the program's vector font ("markaFont" with the plotter flag), as engraving
// and printing both draw them: the content's text in the built-in vector font at the height and
// width of the content's first-character font, aligned in its layout rectangle for the
// content's orientation, turned and moved there, ready to draw itself on an engine.

#include "foundation/geometry/rect.h"

class TDContent;
class TDTextRef;
class TDVecText;
class TDVirtualFont;

// The font of the content's first character; null for a content without text or font.
const TDVirtualFont* FirstCharacterFont(const TDTextRef* ref, const TDContent& content);

// Whether that font is the program's vector font.
bool IsVectorFontText(const TDTextRef* ref, const TDContent& content);

// Lays the text out in `text` with the curve resolution and stroke width given; false (text
// untouched) for a content without a first-character font or without a usable vector font.
bool LayOutVectorFontText(const TDTextRef* ref, const TDContent& content, const TDRect& layout,
                          int resolution, double lineWidth, TDVecText& text);
