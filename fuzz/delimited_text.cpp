// Text files as the text filter reads them into its sheet: the first byte chooses the separator,
// the rest is the file; every cell is then walked and shown as the grid shows it.

#include "plugins/textfilter/delimited_text.h"
#include "plugins/common/cell_grid.h"
#include "plugins/common/shown_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    plugin::CellGrid grid;
    textfilter::ReadDelimitedText(data + 1, size - 1, data[0], grid);
    const std::string& text = grid.Text();
    for (int32_t row = 0; row < grid.RowCount(); ++row) {
        for (int32_t column = 0; column <= grid.ColumnCount(); ++column) {
            std::string_view cell = grid.Cell(row, column);
            if (!cell.empty() && (cell.data() < text.data() ||
                                  cell.data() + cell.size() > text.data() + text.size()))
                std::abort();
            plugin::ShownText(cell);
        }
    }
    grid.CellsIn({0, 0, grid.RowCount(), grid.ColumnCount()}, size % 2 == 0, size % 3 == 0);
    return 0;
}
