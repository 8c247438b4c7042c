#pragma once

// The descriptive texts of a document. Markings, strips and drawings show all seven texts and
// the three dates (given formatted by the caller, read-only here); stencils, frames and
// templates only their description line. A read-only document shows its texts read-only; the
// caller ignores the result then. GetData returns every shown text trimmed at both ends.

#include "dialogs/conventions/modal_form.h"

#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;

struct TDDlgQuickInfoData {
    uint8_t Kind; // document kind: 1 marking or strip, 2 stencil, 3 frame, 4 template, 6 drawing
    uint8_t ReadOnly;
    std::u16string Description, CustomerName, OrderNumber, CustomerNumber, PlantNumber;
    int32_t MaxLengths[5]; // of the five texts above
    std::u16string Creator, Auditor;
    int32_t CreatorMaxLength, AuditorMaxLength; // not applied
    std::u16string CreationTime, PrintTime, ModificationTime;
};

class TdlgQuickInfo : public TDModalForm {
public:
    explicit TdlgQuickInfo(QWidget* owner);
    void SetData(const TDDlgQuickInfoData* data);
    void GetData(TDDlgQuickInfoData* data) const;

    QLineEdit* edtDescr;
    QLineEdit* edtCust;
    QLineEdit* edtOrder;
    QLineEdit* edtCNo;
    QLineEdit* edtWNo;
    QFrame* bvlSep1;
    QLineEdit* edtCreator;
    QLineEdit* edtAuditor;
    QLineEdit* edtCreatDate;
    QLineEdit* edtPrintDate;
    QLineEdit* edtModifDate;
    QWidget* pnlLower; // the separator and everything below it

private:
    uint8_t kind_ = 0;
};
