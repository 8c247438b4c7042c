#pragma once

// The layout of a new label strip's blocks: margins around the rows and cells, the gaps between
// them, the cell size, cells per row and rows per block. Modal with OK and Cancel; OK checks the
// two counts, then the eight lengths, and closes only when all pass.

#include "dialogs/conventions/field_checks.h"
#include "dialogs/conventions/modal_form.h"

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;

// Lengths in micrometres, in the order the preferences keep them.
struct LabelStripData {
    int32_t RowTopOffset;     // t: block top to the first row, 0..50000
    int32_t RowMiddleOffset;  // v: between rows, 0..50000
    int32_t RowBottomOffset;  // b: last row to the block bottom, 0..50000
    int32_t CellLeftOffset;   // l: left edge to the first cell, 0..50000
    int32_t CellMiddleOffset; // m: between cells, 0..50000
    int32_t CellRightOffset;  // r: last cell to the right edge, 0..50000
    int32_t CellsPerRow;      // 1..2000
    int32_t RowsPerBlock;     // 1..2000
    int32_t CellWidth;        // w: 1000..300000
    int32_t RowHeight;        // h: 1000..300000
};

class TdlgNewLableStrip : public TDModalForm {
public:
    explicit TdlgNewLableStrip(QWidget* owner);

    void SetUnitContext(const UnitContext* context) { units_ = context; }
    void SetData(const LabelStripData* data);
    void GetData(LabelStripData* data) const;

    // The eight lengths in record order, then the two counts.
    static constexpr int kLengths = 8;
    std::array<QLineEdit*, kLengths + 2> edits;
    std::array<QLabel*, kLengths + 2> labels;
    std::array<QLabel*, kLengths> unitLabels;

protected:
    void cmdOKClick() override;

private:
    LabelStripData data_{};
    const UnitContext* units_ = nullptr;
    std::array<TDCheckedField, kLengths + 2> fields_{};
};
