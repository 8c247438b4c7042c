#pragma once

// The form of the dialogs that edit lengths: groups of length rows (caption, edit, unit label),
// each bound to the integer that receives its value and checked on OK in the order added, the
// unit context that shows them, and, where a dialog wants it, OK enabled only while every length
// edit is filled. A dialog adds its rows in its constructor and points them at its copy of the
// record, or at the caller's record where it edits that in place.

#include "dialogs/conventions/field_checks.h"
#include "dialogs/conventions/modal_form.h"

#include <utility>
#include <vector>

class QGroupBox;
class QGridLayout;

// The limits most length fields share, micrometres.
constexpr int32_t kDialogMaxLength = 1000000;
constexpr int32_t kDialogMinSize = 100;

using TDEditPair = std::pair<QLineEdit*, QLineEdit*>;

class TDLengthForm : public TDModalForm {
public:
    TDLengthForm(QWidget* owner, const char* objectName, int helpContext, const char* titleKey);

    // Keeps the pointer, writes the unit names into the unit labels and shows the lengths.
    void SetUnitContext(const UnitContext* context);
    const UnitContext* Units() const { return units_; }

    const std::vector<TDLengthRow>& Rows() const { return rows_; }

protected:
    // A captioned group of rows; its grid is the group's layout.
    QGroupBox* AddGroup(const char* objectName, const char* titleKey);
    // A row in the group: its caption from the key, its value in *target.
    TDLengthRow AddLength(QGroupBox* group, const char* suffix, const char* labelKey,
                          int32_t* target, int32_t minimum, int32_t maximum, bool emptyAllowed);
    // The shared groups: position (X, Y 0..kDialogMaxLength) and size (width, height
    // kDialogMinSize..kDialogMaxLength) with their shared captions.
    TDEditPair AddPositionGroup(int32_t* x, int32_t* y, bool emptyAllowed);
    TDEditPair AddSizeGroup(int32_t* width, int32_t* height, bool emptyAllowed);
    // Points the rows at other integers, in the order added.
    void Retarget(std::initializer_list<int32_t*> targets);

    // OK stays enabled only while every length edit is filled; tested now and on every change.
    void RequireFilledLengths();
    // Shows every length from its target; the forms with more controls show those after it.
    // A field whose value on OK reads as the text shown keeps its target's exact value, though
    // the text shows it rounded to the unit's decimals.
    virtual void ShowValues();
    virtual void UpdateOkState();

    // OK: the length checks in order, then the form's own reading (false keeps the form open).
    void cmdOKClick() override;
    virtual bool ReadControls() { return true; }

private:
    // What a field showed: its target, the target's value and the value its text reads as.
    struct TDShownLength {
        int32_t* target;
        int32_t value;
        int32_t readBack;
    };
    void KeepUnchangedLengths();

    const UnitContext* units_ = nullptr;
    std::vector<TDLengthRow> rows_;
    std::vector<TDCheckedField> fields_;
    std::vector<TDShownLength> shown_;
    bool requireFilled_ = false;
};
