/*
 * Packs a workbook's sheets into one byte string and unpacks them again, so that they can pass
 * between two processes. EncodeSheetFrame appends numbers and texts in a fixed order, and
 * DecodeSheetFrame takes them off in that same order through a FrameReader, which only moves
 * forward. Nothing in the frame names its fields, so both functions must change together. Each
 * decoded cell passes a WorkbookBudget on its way into the sheet's grid.
 */
#include "plugins/gridfilter/sheet_frame.h"

#include "plugins/gridfilter/workbook_budget.h"

#include <cstring>
#include <memory>

namespace gridfilter {

namespace {

void Put(std::string& out, uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}

class FrameReader {
public:
    explicit FrameReader(std::string_view frame) : rest_(frame) {}
    bool Take(uint32_t& value) {
        // Tested before anything is removed, so a failed Take leaves the rest of the frame as it
        // was.
        if (rest_.size() < 4)
            return false;
        std::memcpy(&value, rest_.data(), 4);
        rest_.remove_prefix(4);
        return true;
    }
    // The view points into the frame itself and is good only as long as the frame's bytes are.
    bool Take(size_t length, std::string_view& bytes) {
        if (rest_.size() < length)
            return false;
        bytes = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return true;
    }
    bool TakeMark(std::string_view mark) {
        std::string_view bytes;
        return Take(mark.size(), bytes) && bytes == mark;
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

} // namespace

std::string EncodeSheetFrame(WorkbookResult result, const std::vector<BiffSheet>& sheets) {
    std::string out = "XLSC";
    Put(out, uint32_t(result));
    Put(out, uint32_t(sheets.size()));
    for (const BiffSheet& sheet : sheets) {
        Put(out, uint32_t(sheet.name.size()));
        out += sheet.name;
        Put(out, uint32_t(sheet.cells.size()));
        for (const BiffCell& cell : sheet.cells) {
            Put(out, uint32_t(cell.row));
            Put(out, uint32_t(cell.column));
            Put(out, uint32_t(cell.text.size()));
            out += cell.text;
        }
    }
    out += "DONE";
    return out;
}

WorkbookResult DecodeSheetFrame(std::string_view frame, std::vector<WorkbookSheet>& sheets) {
    FrameReader in(frame);
    uint32_t result = 0, count = 0;
    // With a result past the last enumerator refused here, the cast at the end gives a named
    // WorkbookResult.
    if (!in.TakeMark("XLSC") || !in.Take(result) || result > uint32_t(WorkbookResult::kTooLarge) ||
        !in.Take(count))
        return WorkbookResult::kDamaged;
    WorkbookBudget budget;
    // Nothing is reserved for count, so one that is too large costs no memory: the loop ends at
    // the first Take that runs out of bytes.
    for (uint32_t s = 0; s < count; ++s) {
        uint32_t nameLength = 0, cells = 0;
        std::string_view name;
        if (!in.Take(nameLength) || !in.Take(nameLength, name) || !in.Take(cells))
            return WorkbookResult::kDamaged;
        auto grid = std::make_shared<plugin::CellGrid>();
        // Added before its cells are read, so that on damage the caller keeps those placed so far.
        sheets.push_back({std::string(name), grid});
        budget.NextSheet();
        for (uint32_t c = 0; c < cells; ++c) {
            uint32_t row = 0, column = 0, length = 0;
            std::string_view text;
            // Compared while still unsigned: 0xFFFFFFFF is refused here instead of becoming -1 in
            // the casts below.
            if (!in.Take(row) || !in.Take(column) || !in.Take(length) || !in.Take(length, text) ||
                row >= uint32_t(plugin::CellGrid::kMaxRows) ||
                column >= uint32_t(plugin::CellGrid::kMaxColumns))
                return WorkbookResult::kDamaged;
            if (!budget.Place(*grid, int32_t(row), int32_t(column), text))
                return WorkbookResult::kDamaged; // out of order, or past the bounds it was read to
        }
    }
    if (!in.TakeMark("DONE") || !in.AtEnd())
        return WorkbookResult::kDamaged;
    return WorkbookResult(result);
}

} // namespace gridfilter
