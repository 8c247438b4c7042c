#pragma once

// A vector text placed in a content's rectangle as the editor shows it and every output draws it:
// turned by the content's orientation about the centre of its extent, and moved so that the
// turned extent lies in the rectangle where the content's alignments put it.

#include "foundation/geometry/rect.h"

#include <cstdint>

class TDVecText;

// Orientation 1 reads upwards (a turn of 270 degrees, the document's y growing downwards), 2 is
// upside down, 3 reads downwards (90 degrees); any other code leaves the text upright. The
// alignments (1 start, 2 centre, 3 end) are those of the text's own directions: at a quarter
// turn its top lies towards the left (1) or the right (3) of the rectangle and its start at the
// bottom (1) or the top (3). The text is laid out with its extent from its origin (0, 0).
void PlaceTurnedText(TDVecText& text, int orientation, int8_t horizontal, int8_t vertical,
                     const TDRect& rect);
