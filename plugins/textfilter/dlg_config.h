#pragma once

// The text filter's dialog: the user picks a separator, sees the file as a grid, and copies the
// selected cells into an ordered list whose entries become the records.

#include "plugins/common/cell_grid.h"
#include "plugins/common/column_selection_form.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace textfilter {

// The shown form of a separator: "TAB", "SPACE", or the character itself.
QString SeparatorText(uint8_t separator);
// The separator a text names: ',' for an empty text, tab for "TAB" and blank for "SPACE" (in any
// letter case), otherwise the Windows-1252 code of its first character.
uint8_t SeparatorFromText(const QString& text);

class TdlgConfig : public plugin::ColumnSelectionForm {
public:
    // separator: a Windows-1252 character code, shown by SetData and replaced by cmdApplayClick.
    TdlgConfig(QWidget* owner, uint8_t& separator);
    ~TdlgConfig() override;

    QLabel* lblSeparator;
    QComboBox* cboSeparator;
    QPushButton* cmdApplay;

    void cmdApplayClick();

private:
    void LoadSource() override;
    const plugin::CellGrid* ActiveCells() const override { return &grid_; }
    void Parse();

    uint8_t& separator_;
    plugin::CellGrid grid_;
};

} // namespace textfilter
