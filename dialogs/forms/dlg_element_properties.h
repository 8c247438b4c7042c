#pragma once

// The properties of one stencil element or of a selection of them: position, size, kind
// (border or normal element) and orientation. A value that differs across the selection comes
// as no value (kNoLengthValue, kind 0, orientation 255) and goes back so, when left alone: the
// caller then leaves that property of each element unchanged.

#include "dialogs/forms/length_form.h"

class QCheckBox;
class QComboBox;
class QLabel;

enum : uint8_t { kElementMixed = 0, kElementBorder = 1, kElementNormal = 2 };
constexpr uint8_t kOrientationMixed = 255;

struct ElementPropData {
    int32_t X, Y, Width, Height;
    uint8_t ElementType; // kElement...
    uint8_t TypeFixed;   // the kind may not be changed
    uint8_t Orientation; // 0-3 for 0, 90, 180, 270 degrees; 255 undefined
};

class TdlgElemProp : public TDLengthForm {
public:
    explicit TdlgElemProp(QWidget* owner);
    void SetData(const ElementPropData* data);
    void GetData(ElementPropData* data) const;

    QLineEdit* edtX;
    QLineEdit* edtY;
    QLineEdit* edtWidth;
    QLineEdit* edtHeight;
    QGroupBox* grpOther;
    QCheckBox* chkBorder;
    QLabel* lblOrientation;
    QComboBox* cboOrientation;

protected:
    void ShowValues() override;
    bool ReadControls() override;

private:
    ElementPropData data_{kNoLengthValue,   kNoLengthValue, kNoLengthValue,
                          kNoLengthValue,   kElementMixed,  0,
                          kOrientationMixed};
};
