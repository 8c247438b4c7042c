#pragma once

// The side window's page for a strip window whose document is a continuous strip: the values of
// the selected blocks (terminator, number and width of terminals), rows (height, shown only;
// number of cells) and cells (width), beside the text and picture groups. A mixed value leaves
// its field empty; Enter in a field, or a terminator chosen from the list, sets the value for
// the whole selection. Values that do not parse are ignored without a message.

#include "dialogs/side/property_frame.h"

#include <array>
#include <cstdint>

class TDStripPropertiesWindow;
class TDStripSelectionEditor;

// The lengths the terminator list offers, in micrometres, in list order.
constexpr std::array<int32_t, 3> kTerminatorLengths = {0, 800, 1000};

class TfraStripProperties : public TDPropertyFrame {
public:
    explicit TfraStripProperties(QWidget* owner);

    // Binds the frame to the window and shows its selection.
    void SetEditor(TDStripPropertiesWindow* window);

    QGroupBox* grpBlock;
    QLabel* lblTerminator;
    QComboBox* cboTerminator;
    QLabel* lblTrailingU;
    QLabel* lblTerminals;
    QLineEdit* edtTerminals;
    QLabel* lblTerminalWidth;
    QLineEdit* edtTerminalWidth;
    QLabel* lblTerminalWidthU;
    QGroupBox* grpRow;
    QLabel* lblRowHeight;
    QLineEdit* edtRowHeight;
    QLabel* lblRowHeightU;
    QLabel* lblCells;
    QLineEdit* edtCells;
    QLabel* lblCellWidth;
    QLineEdit* edtCellWidth;
    QLabel* lblCellWidthU;

private:
    void FillTerminators();
    // The bound window's strip editor while a change may be written.
    TDStripSelectionEditor* ChangingStripEditor() const;
    void SetTerminatorFromText();

    TDStripPropertiesWindow* strip_ = nullptr;
};
