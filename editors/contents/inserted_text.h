#pragma once

// How the marking and strip editors put a text that is pasted or inserted into their contents:
// a text with a tab, or a line feed while several contents are selected, is distributed, one
// piece a content; any other text goes whole into each selected content.

#include <string>
#include <string_view>
#include <vector>

// Whether the text is distributed over the contents when that many are selected.
bool IsDistributedText(std::u16string_view text, int selected);
// The text cut at carriage returns, line feeds and tabs; runs of them count as one separator
// and no piece is empty.
std::vector<std::u16string> DistributedPieces(std::u16string_view text);
// The text for one content: tabs become blanks, line feeds stay, other control characters go.
std::u16string OneContentText(std::u16string_view text);
