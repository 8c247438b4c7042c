#pragma once

// The page format of a new free-format marking or drawing, chosen from a fixed table of machine
// tables, paper and envelope sizes, or typed in for the user-defined row. The dialog writes
// into the caller's record on OK (it has no GetData); SetUnitContext also sets its texts and
// must come before SetData.

#include "dialogs/conventions/modal_form.h"
#include "foundation/units/length_units.h"

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

struct FreeFormatData {
    int32_t FormatIndex; // the row selected at the start; not written back
    char Name[256];      // the chosen row's name, narrow code page
    int32_t Width;       // micrometres
    int32_t Height;
    uint8_t Landscape;
};

struct FreeFormatRow {
    const char* nameKey; // the row's name in the language table
    int32_t width;       // micrometres
    int32_t height;
    bool orientationChoice; // the orientation may be chosen
    bool landscape;         // landscape by default
};

constexpr int kFreeFormatRows = 18;
constexpr int kUserDefinedFormat = 17;
// The table of the formats, in list order; the last row is the user-defined one.
const FreeFormatRow* GetFreeFormatTable();

class TdlgFreeFormat : public TDModalForm {
public:
    explicit TdlgFreeFormat(QWidget* owner);
    void SetUnitContext(const UnitContext* context);
    // Keeps the pointer, fills the list, selects FormatIndex and applies the row.
    void SetData(FreeFormatData* data);

    QGroupBox* grpPageFormat;
    QLabel* lblFormatName;
    QComboBox* cboFormat;
    QLabel* lblWidth;
    QLineEdit* edtWidth;
    QLabel* lblUnitWidth;
    QLabel* lblHeight;
    QLineEdit* edtHeight;
    QLabel* lblUnitHeight;
    QGroupBox* grpOrientation;
    QRadioButton* rdoPortrait;
    QRadioButton* rdoLandscape;

protected:
    void cmdOKClick() override;

private:
    void ApplySelection();
    void SizeChange(QLineEdit* edit);

    FreeFormatData* data_ = nullptr;
    const UnitContext* units_ = nullptr;
};
