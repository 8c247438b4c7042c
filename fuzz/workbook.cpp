// Workbooks as the spreadsheet filter reads them: the whole read (.xlsx in this process, .xls
// through the helper program beside the filter), the .xls record reader over the input as a
// compound file and as a bare workbook stream, and the helper's sheet frame.

#include "plugins/gridfilter/workbook.h"
#include "plugins/gridfilter/biff_cells.h"
#include "plugins/gridfilter/compound_file.h"
#include "plugins/gridfilter/sheet_frame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckSheets(const std::vector<gridfilter::WorkbookSheet>& sheets) {
    for (const gridfilter::WorkbookSheet& sheet : sheets) {
        if (!sheet.cells || sheet.cells->RowCount() > plugin::CellGrid::kMaxRows ||
            sheet.cells->ColumnCount() > plugin::CellGrid::kMaxColumns ||
            sheet.cells->Text().size() > gridfilter::kMaxWorkbookText)
            __builtin_trap();
        const int32_t last = sheet.cells->RowCount() - 1;
        for (int32_t column = 0; last >= 0 && column < sheet.cells->ColumnCount(); ++column)
            sheet.cells->Cell(last, column);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<gridfilter::WorkbookSheet> sheets;
    gridfilter::ReadWorkbook(data, size, sheets);
    CheckSheets(sheets);

    std::vector<gridfilter::BiffSheet> records;
    std::string stream;
    if (gridfilter::ReadCompoundStream(data, size, "Workbook", "Book", stream))
        gridfilter::ReadBiffCells(stream, records);
    gridfilter::ReadBiffCells(std::string_view(reinterpret_cast<const char*>(data), size), records);

    sheets.clear();
    gridfilter::DecodeSheetFrame(std::string_view(reinterpret_cast<const char*>(data), size),
                                 sheets);
    CheckSheets(sheets);
    return 0;
}
