#pragma once

// A regular grid of new elements: the first one's position, each one's size, the gaps between
// them and how many across and down. The dialog edits the caller's record in place (the caller
// uses it only after result 1); OK waits for all eight edits to be filled. A count that is no
// number keeps the dialog open with the focus in its edit, without a message.

#include "dialogs/forms/length_form.h"

struct ElementGridData {
    int32_t PosX, PosY;    // 0..1000000
    int32_t Width, Height; // 100..1000000
    int32_t GapX, GapY;    // 0..1000000
    int32_t CountX, CountY;
};

class TdlgInsertElements : public TDLengthForm {
public:
    explicit TdlgInsertElements(QWidget* owner);
    void SetData(ElementGridData* data);

    QLineEdit* edtX;
    QLineEdit* edtY;
    QLineEdit* edtWidth;
    QLineEdit* edtHeight;
    QLineEdit* edtGapX;
    QLineEdit* edtGapY;
    QLabel* lblXCount;
    QLineEdit* edtXCount;
    QLabel* lblYCount;
    QLineEdit* edtYCount;

protected:
    void ShowValues() override;
    void UpdateOkState() override;
    bool ReadControls() override;

private:
    ElementGridData* data_ = nullptr;
};
