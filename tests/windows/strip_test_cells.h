#pragma once

// What the strip-window tests share: a new continuous strip of one block of three cells, and the
// texts of its cells.

#include "marking/contents/content.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell.h"
#include "marking/strips/strip_params.h"
#include "windows/strips/frm_edit_strip.h"

#include <QString>

#include <string>
#include <vector>

namespace windows_test {

// Three cells 5 mm wide in one row, the first marked; not modified.
inline void NewThreeCellStrip(TfrmStripEdit& window) {
    TDStripBlockRecord record;
    record.Height = 12000;
    record.Terminals = 3;
    record.TerminalWidth = 5000;
    record.RowCells[0] = 3;
    window.NewContinuousStrip(record);
    window.GetEditor()->GetEditJournal().Saved();
}

// A new label strip of one block of the rows and cells given, without offsets.
inline void NewLabelStripOf(TfrmStripEdit& window, int32_t cells, int32_t rows, int32_t cellWidth,
                            int32_t rowHeight) {
    TDLabelStripParams layout{};
    layout.CellsPerRow = cells;
    layout.RowsPerBlock = rows;
    layout.CellWidth = cellWidth;
    layout.RowHeight = rowHeight;
    window.NewLabelStrip(layout);
}

// The texts of the first row's three cells of every block, in strip order.
inline std::vector<std::string> CellTexts(const TDStrip& strip) {
    std::vector<std::string> texts;
    for (int b = 0; b < strip.GetBlockCount(); ++b)
        for (int c = 0; c < 3; ++c) {
            TDStripIndices place;
            place.InitCell(b, 0, c);
            const char16_t* text = strip.GetCell(place)->GetContent()->GetText();
            texts.push_back(text ? QString::fromUtf16(text).toStdString() : "");
        }
    return texts;
}

} // namespace windows_test
