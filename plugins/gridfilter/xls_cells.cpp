// .xls workbooks (BIFF in a compound file) through FreeXL, which opens a path: the bytes go into
// an anonymous memory file of this process, named by its descriptor, never a file of the file
// system that another process could predict or replace. FreeXL gives formula cells empty and
// booleans as numbers; the record reader's cells take their places.

#include "plugins/gridfilter/xls_cells.h"

#include "plugins/gridfilter/compound_file.h"
#include "plugins/gridfilter/descriptor_io.h"
#include "plugins/gridfilter/number_text.h"

#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace gridfilter {

namespace {

// Closes the workbook on each way out of the reader, the early returns included. The handle stays
// null until freexl_open sets it.
class FreeXlHandle {
public:
    ~FreeXlHandle() {
        if (handle_)
            freexl_close(handle_);
    }
    const void* handle_ = nullptr;
};

// Expects digits in the whole range, which Digits has checked before: for "2024-03-05", at 5 and
// count 2 give 3.
int Number(const char* text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// In the shape a 9 stands for any digit and any other character for itself. The lengths must agree
// too, which keeps the fixed positions DateText passes to Number inside the text.
bool Digits(const std::string& text, const char* shape) {
    if (text.size() != std::char_traits<char>::length(shape))
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (shape[i] == '9' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i])
            return false;
    return true;
}

// FreeXL reports dates as "YYYY-MM-DD", date-times as "YYYY-MM-DD hh:mm:ss" and times as
// "hh:mm:ss"; they show as the built-in formats 14, 22 and 21.
std::string DateText(unsigned char type, const std::string& text) {
    char out[48];
    const char* s = text.c_str();
    // "2024-03-05" gives "03-05-24", "2024-03-05 14:07:30" gives "3/5/24 14:07" without its
    // seconds, and "09:05:07" gives "9:05:07". A text of any other form comes back unchanged.
    if (type == FREEXL_CELL_DATE && Digits(text, "9999-99-99"))
        std::snprintf(out, sizeof out, "%02d-%02d-%02d", Number(s, 5, 2), Number(s, 8, 2),
                      Number(s, 0, 4) % 100);
    else if (type == FREEXL_CELL_DATETIME && Digits(text, "9999-99-99 99:99:99"))
        std::snprintf(out, sizeof out, "%d/%d/%02d %d:%02d", Number(s, 5, 2), Number(s, 8, 2),
                      Number(s, 0, 4) % 100, Number(s, 11, 2), Number(s, 14, 2));
    else if (type == FREEXL_CELL_TIME && Digits(text, "99:99:99"))
        std::snprintf(out, sizeof out, "%d:%02d:%02d", Number(s, 0, 2), Number(s, 3, 2),
                      Number(s, 6, 2));
    else
        return text;
    return out;
}

// Sorts the cells into row and column order; of two cells at one place the later stays.
void PutInOrder(std::vector<BiffCell>& cells) {
    auto precedes = [](const BiffCell& a, const BiffCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // The sort must be stable: cells at one place keep the order in which they were added, and the
    // loop below relies on that to let the later one win.
    std::stable_sort(cells.begin(), cells.end(), precedes);
    size_t kept = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        // After the sort, a cell that the last kept one does not precede lies at the same place,
        // so the kept one gives up its slot. With A1 old, A1 new and B1, kept goes 1, then back to
        // 0 and to 1 again, then 2, leaving A1 new and B1.
        if (kept > 0 && !precedes(cells[kept - 1], cells[i]))
            --kept;
        // A cell moved onto itself could lose its text.
        if (kept != i)
            cells[kept] = std::move(cells[i]);
        ++kept;
    }
    cells.resize(kept);
}

// The record reader's cells of the sheet of that name; null when it has none.
BiffSheet* SheetNamed(std::vector<BiffSheet>& sheets, const std::string& name) {
    for (BiffSheet& sheet : sheets)
        if (sheet.name == name)
            return &sheet;
    return nullptr;
}

// One count for all sheets of the workbook. A cell that PutInOrder drops later stays counted, so
// the bound holds for the cells taken in, not only for those left.
class CellBound {
public:
    bool Take(const std::string& text) {
        // text_ never passes kMaxWorkbookText, so the subtraction cannot wrap around.
        if (cells_ >= kMaxWorkbookCells || text.size() > kMaxWorkbookText - text_)
            return false;
        ++cells_;
        text_ += text.size();
        return true;
    }

private:
    size_t cells_ = 0;
    size_t text_ = 0;
};

} // namespace

// Goes over the workbook twice: the record reader fills records, then FreeXL gives the cells sheet
// by sheet, and each sheet takes in the records of its name. Damage inside a sheet is noted and
// reading goes on, while kTooLarge ends all the loops, so a later kDamaged cannot replace it.
WorkbookResult ReadXlsCells(const uint8_t* data, size_t size, std::vector<BiffSheet>& sheets) {
    sheets.clear();
    WorkbookResult result = WorkbookResult::kOk;
    std::string stream;
    std::vector<BiffSheet> records;
    // A failure here does not end the reading, since FreeXL may still give the other cells.
    if (!ReadCompoundStream(data, size, "Workbook", "Book", stream) ||
        !ReadBiffCells(stream, records))
        result = WorkbookResult::kDamaged;
    stream = std::string();

    MemoryFile file(data, size);
    if (file.fd() < 0)
        return WorkbookResult::kDamaged;
    // Declared after the memory file and so destroyed before it: FreeXL closes the workbook while
    // the file still exists.
    FreeXlHandle xls;
    if (freexl_open(file.path().c_str(), &xls.handle_) != FREEXL_OK)
        return WorkbookResult::kDamaged;
    unsigned int count = 0;
    // FreeXL takes the sheet index as an unsigned short, so a larger count would make the casts
    // below wrap to sheets already read.
    if (freexl_get_info(xls.handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK ||
        count > 0xFFFF)
        return WorkbookResult::kDamaged;
    CellBound bound;
    for (unsigned int index = 0; index < count && result != WorkbookResult::kTooLarge; ++index) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(xls.handle_, (unsigned short)index, &name) != FREEXL_OK) {
            result = WorkbookResult::kDamaged;
            break;
        }
        BiffSheet& sheet = sheets.emplace_back();
        sheet.name = name ? name : "";
        // A sheet that fails here stays in the list with its name and no cells, so the sheets
        // after it keep their positions.
        if (freexl_select_active_worksheet(xls.handle_, (unsigned short)index) != FREEXL_OK ||
            freexl_worksheet_dimensions(xls.handle_, &rows, &columns) != FREEXL_OK ||
            rows > unsigned(plugin::CellGrid::kMaxRows) ||
            columns > unsigned(plugin::CellGrid::kMaxColumns)) {
            result = WorkbookResult::kDamaged;
            continue;
        }
        for (unsigned int row = 0; row < rows && result != WorkbookResult::kTooLarge; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(xls.handle_, row, column, &value) != FREEXL_OK) {
                    result = WorkbookResult::kDamaged;
                    // Only this cell is lost; the rest of the row is still read.
                    continue;
                }
                std::string text;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    text = GeneralNumberText(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = GeneralNumberText(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    text = value.value.text_value ? value.value.text_value : "";
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text =
                        DateText(value.type, value.value.text_value ? value.value.text_value : "");
                    break;
                default:
                    continue; // empty
                }
                if (text.empty())
                    continue;
                if (!bound.Take(text)) {
                    result = WorkbookResult::kTooLarge;
                    // Leaves the row only; the conditions of the two outer loops see kTooLarge and
                    // end them. The cells taken so far are still put in order below.
                    break;
                }
                sheet.cells.push_back({int32_t(row), int32_t(column), std::move(text)});
            }
        }
        BiffSheet* more = SheetNamed(records, sheet.name);
        if (more && result != WorkbookResult::kTooLarge) {
            for (BiffCell& cell : more->cells) {
                // An empty text is passed over, as it would otherwise push out a cell that FreeXL
                // did give.
                if (cell.text.empty() || cell.row >= plugin::CellGrid::kMaxRows ||
                    cell.column >= plugin::CellGrid::kMaxColumns)
                    continue;
                if (!bound.Take(cell.text)) {
                    result = WorkbookResult::kTooLarge;
                    break;
                }
                sheet.cells.push_back(std::move(cell));
            }
        }
        if (more) {
            more->name.clear(); // a second sheet of that name is another sheet
            more->cells.clear();
        }
        // The records were added behind FreeXL's cells, so where both have a cell the record's one
        // stays.
        PutInOrder(sheet.cells);
    }
    return result;
}

} // namespace gridfilter
