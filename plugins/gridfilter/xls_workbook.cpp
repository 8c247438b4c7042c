// .xls workbooks (BIFF in a compound file) through FreeXL, which opens a path: the bytes go into
// an anonymous memory file of this process, named by its descriptor, never a file of the file
// system that another process could predict or replace.

#include "plugins/gridfilter/number_text.h"
#include "plugins/gridfilter/workbook.h"

#include <freexl.h>

#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace gridfilter {

namespace {

// Owns the descriptor of a memory file that holds a copy of the bytes. When the file cannot be
// created or filled completely, fd_ is -1 and ok() is false, so a partly written workbook is not
// handed on.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("workbook", MFD_CLOEXEC)) {
        // write may take fewer bytes than it was given, so each pass goes on from done. A result
        // of 0 counts as a failure, since the loop might otherwise never end.
        for (size_t done = 0; fd_ >= 0 && done < size;) {
            ssize_t n = write(fd_, data + done, size - done);
            if (n <= 0) {
                close(fd_);
                // Marks the descriptor as closed, so that the destructor does not close the same
                // number again after it may have gone to another file.
                fd_ = -1;
                break;
            }
            done += size_t(n);
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0)
            close(fd_);
    }
    // A copy would close the same descriptor a second time.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Opening this path starts at the first byte, although the writes have left fd_ at the end of
    // the data. The path works only while this object lives.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// Closes the workbook however the reader returns; a handle that was never set is left alone.
class FreeXlHandle {
public:
    ~FreeXlHandle() {
        if (handle_)
            freexl_close(handle_);
    }
    const void* handle_ = nullptr;
};

// Has no check of its own: the range must lie in the text and hold digits only. "14:07" with at 3
// and count 2 gives 7.
int Number(const char* text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Matches character by character, 9 in the shape meaning any digit: "99:99:99" accepts "09:05:07"
// but not "9:05:07", whose length differs. Only the form is checked, not whether month or hour is
// in range.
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
    // The numbers are printed anew, not copied: "2024-03-05" becomes "03-05-24", while in a
    // date-time the month and day lose their leading zeros, as in "3/5/24 14:07". A text that fits
    // no form is returned as FreeXL gave it.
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

} // namespace

// Stops at the first failure with kDamaged; the sheets added up to then stay in the list. It does
// not clear the list itself but adds to what the caller passes.
WorkbookResult ReadXlsWorkbook(const uint8_t* data, size_t size,
                               std::vector<WorkbookSheet>& sheets) {
    MemoryFile file(data, size);
    if (!file.ok())
        return WorkbookResult::kDamaged;
    // Must come after the memory file: destruction runs in reverse order, so the workbook is
    // closed first and its file after it.
    FreeXlHandle xls;
    if (freexl_open(file.path().c_str(), &xls.handle_) != FREEXL_OK)
        return WorkbookResult::kDamaged;
    unsigned int count = 0;
    if (freexl_get_info(xls.handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK ||
        count > 0xFFFF)
        return WorkbookResult::kDamaged;
    for (unsigned int index = 0; index < count; ++index) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        // All three calls must succeed before the sheet is added, so a sheet that cannot be
        // selected or measured leaves no entry.
        if (freexl_get_worksheet_name(xls.handle_, (unsigned short)index, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(xls.handle_, (unsigned short)index) != FREEXL_OK ||
            freexl_worksheet_dimensions(xls.handle_, &rows, &columns) != FREEXL_OK)
            return WorkbookResult::kDamaged;
        WorkbookSheet& sheet = sheets.emplace_back();
        // A std::string must not be assigned a null pointer, hence the test.
        sheet.name = name ? name : "";
        // Checked ahead of the cell loops, so an oversized sheet costs no reading; its name is
        // already in the list.
        if (rows > unsigned(plugin::CellGrid::kMaxRows) ||
            columns > unsigned(plugin::CellGrid::kMaxColumns))
            return WorkbookResult::kDamaged;
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(xls.handle_, row, column, &value) != FREEXL_OK)
                    return WorkbookResult::kDamaged;
                std::string text;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    // The integer turns into a double without loss, so it shows with all its
                    // digits.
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
                    text = DateText(value.type, value.value.text_value ? value.value.text_value : "");
                    break;
                default:
                    // Goes on with the next column, not just out of the switch, so nothing is
                    // placed for this cell.
                    continue; // empty
                }
                if (!sheet.cells.PlaceCell(int32_t(row), column, text))
                    return WorkbookResult::kDamaged;
            }
        }
    }
    return WorkbookResult::kOk;
}

} // namespace gridfilter
