#pragma once

// Building strips for the tests: blocks from a table of rows, each row a list of cell widths.

#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip_block.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace test_support {

struct RowSpec {
    int32_t height;
    std::vector<int32_t> cells; // widths
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0; // offsets of every cell
    int32_t right = 0;
};

inline TDStripBlock* MakeBlock(TDStrip& strip, std::initializer_list<RowSpec> rows,
                               int32_t trailing = 0) {
    auto* block = TDStripBlock::New(&strip, trailing);
    for (const RowSpec& spec : rows) {
        auto* row = TDStripRow::New(&strip, spec.height, spec.top, spec.bottom);
        for (int32_t width : spec.cells)
            row->AddCell(TDStripCell::NewWithOffsets(&strip, width, spec.left, spec.right));
        block->AddRow(row);
    }
    return block;
}

inline TDStripIndices At(int block, int row, int cell) {
    TDStripIndices place;
    place.InitCell(block, row, cell);
    return place;
}

} // namespace test_support
