#pragma once

// The reader of delimited text files into a sheet of cells.
//
// Encoding: as DecodeText (text_encoding.h) takes the bytes: UTF-8 or UTF-16 after a byte-order
// mark, else UTF-8 when valid, else Windows-1252. Lines end at CR, LF or CR LF. Fields are split at
// the separator; a field that starts with a double quote runs to the next lone quote, holding
// separators and line ends, with "" standing for one quote, and anything between its closing
// quote and the next separator or line end is kept after it; a quote inside an unquoted field
// is an ordinary character, and an unclosed quote runs to the end of the text. An empty line is
// a row of one empty cell; the line end of the last line makes no further row.

#include "plugins/common/cell_grid.h"

#include <cstddef>
#include <cstdint>

namespace textfilter {

enum class DelimitedResult {
    kOk,
    kTooManyCells, // rows or columns past the sheet's bounds were left out
    kTooLarge,     // the text does not fit the sheet's buffer or the memory; the sheet is empty
};

// The separator is a Windows-1252 character code.
DelimitedResult ReadDelimitedText(const uint8_t* data, size_t size, uint8_t separator,
                                  plugin::CellGrid& grid);

} // namespace textfilter
