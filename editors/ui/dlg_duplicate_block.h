#pragma once

// The duplicate-block dialog of the strip window: how many copies of the current block to make
// and whether they are appended to the strip or inserted after the current block. Apply hands
// the count and the insert position to the callback (the strip editor duplicates the block) and
// keeps the dialog open; each application is stored in the preferences as the next default.

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TdlgDuplicateBlock : public QDialog {
public:
    // The modal result of the close button.
    static constexpr int kResultClose = 11;
    static constexpr int32_t kMinCount = 1;
    static constexpr int32_t kMaxCount = 50;
    enum : int { kAppend = 0, kInsert = 1 };

    explicit TdlgDuplicateBlock(QWidget* parent = nullptr);

    // (count, position): position -1 appends, else the copies follow that block.
    std::function<void(int32_t count, int32_t position)> OnApply;

    // The count shown, the current block (negative: none, and the list stays at Append) and
    // the add mode selected.
    void SetParams(int32_t count, int32_t currentBlock, int32_t addMode);
    // Checks the count (a message and the focus back in the field when it is not 1 to 50), then
    // calls the callback and stores count and add mode.
    void Apply();

    QLabel *lblCount, *lblAddMode;
    QLineEdit* edtCount;
    QComboBox* cboAddMode;
    QPushButton *cmdOK, *cmdClose, *cmdHelp;

private:
    int32_t CurrentBlock = -1;
    int32_t Count = kMinCount;
};
