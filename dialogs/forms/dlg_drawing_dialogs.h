#pragma once

// The two number dialogs of the vector-drawing window: the size of the drawing, and the
// position, size and round corners of the selected object. Both edit the caller's record in
// place: each length accepted on OK is stored straight into it, so the caller uses the record
// only after result 1. Every edit must be filled for OK.

#include "dialogs/forms/length_form.h"

class QCheckBox;
class QLabel;

struct DrawingSizeData {
    int32_t Width; // micrometres
    int32_t Height;
    const UnitContext* Units;
};

struct ObjectPlacementData {
    int32_t Width;  // 0..1000000
    int32_t Height; // 0..1000000
    int32_t X;      // -100000..1000000
    int32_t Y;      // -100000..1000000
    const UnitContext* Units;
    uint8_t CanRoundCorners;
    int32_t CornerRadius; // -100000..1000000
    uint8_t RoundCorners;
};

class TdlgDrawingProps : public TDLengthForm {
public:
    explicit TdlgDrawingProps(QWidget* owner);
    // Keeps the pointer and binds the edits to its Width and Height.
    void SetData(DrawingSizeData* data);

    QLineEdit* edtWidth;
    QLineEdit* edtHeight;
};

class TdlgMoveScaleObject : public TDLengthForm {
public:
    explicit TdlgMoveScaleObject(QWidget* owner);
    // Keeps the pointer, binds the five edits to it, shows it and updates the controls.
    void SetData(ObjectPlacementData* data);

    QLineEdit* edtWidth;
    QLineEdit* edtHeight;
    QLineEdit* edtX;
    QLineEdit* edtY;
    QGroupBox* grpRoundCorners;
    QCheckBox* chkRoundCorners;
    QLabel* lblCornerRadius;
    QLineEdit* edtCornerRadius;
    QLabel* lblUnitCornerRadius;

protected:
    void UpdateOkState() override;

private:
    void UpdateControls();

    ObjectPlacementData* data_ = nullptr;
    int updating_ = 0;
};
