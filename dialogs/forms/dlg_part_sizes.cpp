/*
 * Ties each edit to one length in the dialog's own record: the constructors hand the base form the
 * addresses of the record's members, and SetData assigns into that same record before ShowValues
 * brings the edits up to date. The record must therefore stay a member that is overwritten in
 * place, never replaced by another object. GetData copies out whatever the record holds at that
 * moment.
 */
#include "dialogs/forms/dlg_part_sizes.h"

#include <tuple>

TDSizeDialog::TDSizeDialog(QWidget* owner, const char* objectName, int helpContext,
                           const char* titleKey)
    : TDLengthForm(owner, objectName, helpContext, titleKey) {
    std::tie(edtWidth, edtHeight) = AddSizeGroup(&size_.Width, &size_.Height, false);
    RequireFilledLengths();
}

void TDSizeDialog::SetData(const TDSize* size) {
    // A null record leaves both the stored size and the edits as they were.
    if (!size)
        return;
    size_ = *size;
    ShowValues();
}

void TDSizeDialog::GetData(TDSize* size) const {
    if (size)
        *size = size_;
}

TdlgStencilProp::TdlgStencilProp(QWidget* owner)
    : TDSizeDialog(owner, "dlgStencilProp", 6005, "IDS_STSIZ_Title") {}

TdlgFrameProp::TdlgFrameProp(QWidget* owner)
    : TDSizeDialog(owner, "dlgFrameProp", 7002, "IDS_FRMP_Title") {}

TdlgSpaceProp::TdlgSpaceProp(QWidget* owner)
    : TDLengthForm(owner, "dlgSpaceProp", 7004, "IDS_SPCP_Title") {
    // Position comes before size, in the order of the record's fields.
    std::tie(edtX, edtY) = AddPositionGroup(&rect_.X, &rect_.Y, false);
    std::tie(edtWidth, edtHeight) = AddSizeGroup(&rect_.Width, &rect_.Height, false);
}

void TdlgSpaceProp::SetData(const TDRect* rect) {
    if (!rect)
        return;
    rect_ = *rect;
    ShowValues();
}

void TdlgSpaceProp::GetData(TDRect* rect) const {
    if (rect)
        *rect = rect_;
}

TdlgMeasurePoint::TdlgMeasurePoint(QWidget* owner)
    : TDLengthForm(owner, "dlgMeasurePoint", 6008, "IDS_MPNT_Title") {
    std::tie(edtX, edtY) = AddPositionGroup(&point_.X, &point_.Y, true);
    RequireFilledLengths();
}

void TdlgMeasurePoint::SetData(const TDPoint* point) {
    if (!point)
        return;
    point_ = *point;
    ShowValues();
}

void TdlgMeasurePoint::GetData(TDPoint* point) const {
    if (point)
        *point = point_;
}
