#pragma once

// The property dialogs of a stencil's or frame's size, a space's rectangle and a measure point's
// position. Each keeps its own copy of the caller's record: SetData copies it in and shows it,
// OK checks every length in order and stores them in the copy, GetData copies it out (the caller
// calls it only after result 1). Lengths are micrometres; kNoLengthValue is no value.

#include "dialogs/forms/length_form.h"
#include "foundation/geometry/rect.h"

// The size of a stencil or of a frame: width and height 100..1000000, both required.
class TDSizeDialog : public TDLengthForm {
public:
    void SetData(const TDSize* size);
    void GetData(TDSize* size) const;

    QLineEdit* edtWidth;
    QLineEdit* edtHeight;

protected:
    TDSizeDialog(QWidget* owner, const char* objectName, int helpContext, const char* titleKey);

private:
    TDSize size_{kNoLengthValue, kNoLengthValue};
};

class TdlgStencilProp : public TDSizeDialog {
public:
    explicit TdlgStencilProp(QWidget* owner);
};

class TdlgFrameProp : public TDSizeDialog {
public:
    explicit TdlgFrameProp(QWidget* owner);
};

// A space's rectangle: X and Y 0..1000000, width and height 100..1000000, all required.
class TdlgSpaceProp : public TDLengthForm {
public:
    explicit TdlgSpaceProp(QWidget* owner);
    void SetData(const TDRect* rect);
    void GetData(TDRect* rect) const;

    QLineEdit* edtX;
    QLineEdit* edtY;
    QLineEdit* edtWidth;
    QLineEdit* edtHeight;

private:
    TDRect rect_{kNoLengthValue, kNoLengthValue, kNoLengthValue, kNoLengthValue};
};

// A measure point: X and Y 0..1000000; an empty edit is no value, yet OK waits for both.
class TdlgMeasurePoint : public TDLengthForm {
public:
    explicit TdlgMeasurePoint(QWidget* owner);
    void SetData(const TDPoint* point);
    void GetData(TDPoint* point) const;

    QLineEdit* edtX;
    QLineEdit* edtY;

private:
    TDPoint point_{kNoLengthValue, kNoLengthValue};
};
