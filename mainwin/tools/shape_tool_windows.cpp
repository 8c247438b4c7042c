/*
 * Builds four tool windows out of Qt controls on top of the shared base window. Each constructor
 * makes the controls as children of the window, inserts a form at index 0 of Main and so above the
 * details area the base class already put there, and sets the captions before it settles the
 * details area, since that step also fits the window's size. Captions are set by a method of their
 * own, so a language change can repeat it without rebuilding anything. The windows do no
 * calculation: values go in and out as the text and check states of the public controls.
 */
#include "mainwin/tools/shape_tool_windows.h"

#include "foundation/program/language_table.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The parent owns the control, so no window deletes its controls itself. The base class is built
// before the members, which makes it valid to pass the window as parent from an initialiser list.
// The object name equals the member name, so findChild and style sheets can address the control.
template <typename Control> Control* Named(QWidget* parent, const char* name) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    return control;
}

// Apply and cancel to the right, an information button (when given) to the left.
QHBoxLayout* Buttons(QPushButton* info, QPushButton* apply, QPushButton* cancel) {
    // Made without a parent; the row gets its owner when the caller inserts it into Main.
    auto* row = new QHBoxLayout;
    if (info) {
        // A checkable button keeps its on or off state between clicks.
        info->setCheckable(true);
        row->addWidget(info);
    }
    // The stretch takes the spare width. Without an information button it comes first in the row,
    // and the other two still end up at the right edge.
    row->addStretch(1);
    row->addWidget(apply);
    row->addWidget(cancel);
    return row;
}

// Kept apart from the building of the row so that the texts can be set again later. Only info may
// be null; apply and cancel are used unchecked.
void ButtonTexts(QPushButton* info, QPushButton* apply, QPushButton* cancel) {
    if (info)
        info->setText(GetUiTextQ("IDS_TOOLWIN_More"));
    apply->setText(GetUiTextQ("IDS_UEbernehmen"));
    cancel->setText(GetUiTextQ("IDS_Abbrechen"));
}

} // namespace

TDCurveWindow::TDCurveWindow(QWidget* parent)
    : TDToolWindow(parent), chkCurveShowPolygon(Named<QCheckBox>(this, "chkCurveShowPolygon")),
      chkCurveShowControls(Named<QCheckBox>(this, "chkCurveShowControls")),
      edtCurveOrder(Named<QLineEdit>(this, "edtCurveOrder")),
      edtCurveRes(Named<QLineEdit>(this, "edtCurveRes")),
      chkCurveCopy(Named<QCheckBox>(this, "chkCurveCopy")),
      cmdCurveApply(Named<QPushButton>(this, "cmdCurveApply")),
      cmdCurveCancel(Named<QPushButton>(this, "cmdCurveCancel")), lblOrder_(new QLabel(this)),
      lblResolution_(new QLabel(this)) {
    setObjectName("tlwCurve");
    auto* fields = new QFormLayout;
    fields->addRow(chkCurveShowPolygon);
    fields->addRow(chkCurveShowControls);
    fields->addRow(lblOrder_, edtCurveOrder);
    fields->addRow(lblResolution_, edtCurveRes);
    Main->insertLayout(0, fields);
    Main->insertLayout(1, Buttons(nullptr, cmdCurveApply, cmdCurveCancel));
    // The copy box is the only control placed in the details area here, so expanding or collapsing
    // that area is what shows or hides it.
    DetailsLayout->addWidget(chkCurveCopy);
    // Both boxes start ticked. ShowForm changes only their captions, so the user's choice survives
    // a switch of form.
    chkCurveShowPolygon->setChecked(true);
    chkCurveShowControls->setChecked(true);
    // Comes last because it writes to nearly every control made above; it also supplies the
    // captions and the first resolution.
    ShowForm(kCurveDrawBSpline);
}

// Two yes-or-no questions, changing or drawing and B-spline or poly-curve, decide the state of the
// controls. Form 3, for example, answers no to both: the third caption, resolution 5, order
// disabled, details collapsed. Form 2 answers yes to both: the resolution text is left alone, the
// order is enabled and the copy box shows. A call with a drawing form overwrites the resolution
// text, so any other value has to be written after the call.
void TDCurveWindow::ShowForm(int form) {
    form_ = form;
    const bool change = form == kCurveChangeBSpline || form == kCurveChangePolyCurve;
    const bool bspline = form == kCurveDrawBSpline || form == kCurveChangeBSpline;
    // The order must follow the form constants, which start at 1: form 3 reads index 2.
    static const char* const kCaptions[] = {"IDS_CURVE_DrawBSpline", "IDS_CURVE_ChangeBSpline",
                                            "IDS_CURVE_DrawPolyCurve", "IDS_CURVE_ChangePolyCurve"};
    // Guards the array index; a form outside 1 to 4 keeps the previous title.
    if (form >= kCurveDrawBSpline && form <= kCurveChangePolyCurve)
        setWindowTitle(GetUiTextQ(kCaptions[form - 1]));
    // A new curve takes the drawing tools' resolutions; a changed one shows its own.
    if (form == kCurveDrawBSpline)
        edtCurveRes->setText("200");
    else if (form == kCurveDrawPolyCurve)
        edtCurveRes->setText("5");
    // Disabling keeps the text, so the order typed for a B-spline is still there after a
    // poly-curve form.
    edtCurveOrder->setEnabled(bspline);
    chkCurveShowPolygon->setText(GetUiTextQ("IDS_TOOLWIN_ShowPolygon"));
    chkCurveShowControls->setText(GetUiTextQ("IDS_TOOLWIN_ShowControls"));
    chkCurveCopy->setText(GetUiTextQ("IDS_TOOLWIN_Copy"));
    lblOrder_->setText(GetUiTextQ("IDS_CURVE_lblOrder"));
    lblResolution_->setText(GetUiTextQ("IDS_TOOLWIN_Resolution"));
    ButtonTexts(nullptr, cmdCurveApply, cmdCurveCancel);
    // Done after the captions, because it also adjusts the window's size, which depends on their
    // lengths.
    SetExpanded(change);
}

TDRotateWindow::TDRotateWindow(QWidget* parent)
    : TDToolWindow(parent), rdoRotateActiveAngle(Named<QRadioButton>(this, "rdoRotateActiveAngle")),
      rdoRotate2Points(Named<QRadioButton>(this, "rdoRotate2Points")),
      rdoRotate3Points(Named<QRadioButton>(this, "rdoRotate3Points")),
      edtRotateActiveAngle(Named<QLineEdit>(this, "edtRotateActiveAngle")),
      chkRotateCopy(Named<QCheckBox>(this, "chkRotateCopy")),
      chkRotateSelect(Named<QCheckBox>(this, "chkRotateSelect")),
      lblRotatePivotX(Named<QLabel>(this, "lblRotatePivotX")),
      lblRotatePivotY(Named<QLabel>(this, "lblRotatePivotY")),
      cmdRotateApply(Named<QPushButton>(this, "cmdRotateApply")),
      cmdRotateCancel(Named<QPushButton>(this, "cmdRotateCancel")),
      cmdRotateInfo(Named<QPushButton>(this, "cmdRotateInfo")), lblAngle_(new QLabel(this)),
      lblPivot_(new QLabel(this)) {
    setObjectName("tlwRotate");
    // Radio buttons with the same parent exclude each other. With the other two disabled, the user
    // cannot move the choice away from this one.
    rdoRotateActiveAngle->setChecked(true);
    rdoRotate2Points->setEnabled(false);
    rdoRotate3Points->setEnabled(false);
    auto* fields = new QFormLayout;
    fields->addRow(rdoRotateActiveAngle);
    fields->addRow(rdoRotate2Points);
    fields->addRow(rdoRotate3Points);
    fields->addRow(lblAngle_, edtRotateActiveAngle);
    fields->addRow(chkRotateCopy);
    fields->addRow(chkRotateSelect);
    Main->insertLayout(0, fields);
    Main->insertLayout(1, Buttons(cmdRotateInfo, cmdRotateApply, cmdRotateCancel));
    // The pivot is shown in labels, so it cannot be edited, and it stays hidden until the details
    // area is expanded.
    auto* pivot = new QHBoxLayout;
    pivot->addWidget(lblPivot_);
    pivot->addWidget(lblRotatePivotX);
    pivot->addWidget(lblRotatePivotY);
    DetailsLayout->addLayout(pivot);
    UpdateLanguage();
    SetExpanded(false);
}

// Touches captions only. The angle, the ticked boxes and the two pivot value labels keep their
// contents, so it can run while the window is in use.
void TDRotateWindow::UpdateLanguage() {
    setWindowTitle(GetUiTextQ("IDS_ROTATE_Title"));
    rdoRotateActiveAngle->setText(GetUiTextQ("IDS_ROTATE_rdoActiveAngle"));
    rdoRotate2Points->setText(GetUiTextQ("IDS_ROTATE_rdo2Points"));
    rdoRotate3Points->setText(GetUiTextQ("IDS_ROTATE_rdo3Points"));
    lblAngle_->setText(GetUiTextQ("IDS_ROTATE_lblAngle"));
    lblPivot_->setText(GetUiTextQ("IDS_ROTATE_lblPivot"));
    chkRotateCopy->setText(GetUiTextQ("IDS_TOOLWIN_Copy"));
    chkRotateSelect->setText(GetUiTextQ("IDS_ROTATE_chkSelect"));
    ButtonTexts(cmdRotateInfo, cmdRotateApply, cmdRotateCancel);
}

TDRoundRectWindow::TDRoundRectWindow(QWidget* parent)
    : TDToolWindow(parent),
      chkRoundRectShowPolygon(Named<QCheckBox>(this, "chkRoundRectShowPolygon")),
      chkRoundRectShowControls(Named<QCheckBox>(this, "chkRoundRectShowControls")),
      edtRoundRectRadius(Named<QLineEdit>(this, "edtRoundRectRadius")),
      edtRoundRectRes(Named<QLineEdit>(this, "edtRoundRectRes")),
      chkRoundRectCopy(Named<QCheckBox>(this, "chkRoundRectCopy")),
      lblRoundRectWidth(Named<QLabel>(this, "lblRoundRectWidth")),
      lblRoundRectHeight(Named<QLabel>(this, "lblRoundRectHeight")),
      cmdRoundRectApply(Named<QPushButton>(this, "cmdRoundRectApply")),
      cmdRoundRectCancel(Named<QPushButton>(this, "cmdRoundRectCancel")),
      cmdRoundRectInfo(Named<QPushButton>(this, "cmdRoundRectInfo")), lblRadius_(new QLabel(this)),
      lblResolution_(new QLabel(this)), lblSize_(new QLabel(this)) {
    setObjectName("tlwRoundRect");
    // Unlike the curve window's copy box, this one sits in the main form: it stays visible but
    // cannot be ticked by the user.
    chkRoundRectCopy->setEnabled(false);
    auto* fields = new QFormLayout;
    fields->addRow(chkRoundRectShowPolygon);
    fields->addRow(chkRoundRectShowControls);
    fields->addRow(lblRadius_, edtRoundRectRadius);
    fields->addRow(lblResolution_, edtRoundRectRes);
    fields->addRow(chkRoundRectCopy);
    Main->insertLayout(0, fields);
    Main->insertLayout(1, Buttons(cmdRoundRectInfo, cmdRoundRectApply, cmdRoundRectCancel));
    // Width and height share one row of the details area, behind a common caption.
    auto* size = new QHBoxLayout;
    size->addWidget(lblSize_);
    size->addWidget(lblRoundRectWidth);
    size->addWidget(lblRoundRectHeight);
    DetailsLayout->addLayout(size);
    UpdateLanguage();
    SetExpanded(false);
}

// The width and height labels hold values, not captions, so they are left as they are.
void TDRoundRectWindow::UpdateLanguage() {
    setWindowTitle(GetUiTextQ("IDS_ROUNDRECT_Title"));
    chkRoundRectShowPolygon->setText(GetUiTextQ("IDS_TOOLWIN_ShowPolygon"));
    chkRoundRectShowControls->setText(GetUiTextQ("IDS_TOOLWIN_ShowControls"));
    chkRoundRectCopy->setText(GetUiTextQ("IDS_TOOLWIN_Copy"));
    lblRadius_->setText(GetUiTextQ("IDS_ROUNDRECT_lblRadius"));
    lblResolution_->setText(GetUiTextQ("IDS_TOOLWIN_Resolution"));
    lblSize_->setText(GetUiTextQ("IDS_ROUNDRECT_lblSize"));
    ButtonTexts(cmdRoundRectInfo, cmdRoundRectApply, cmdRoundRectCancel);
}

TDLineInfoWindow::TDLineInfoWindow(QWidget* parent)
    : TDToolWindow(parent), lblLineInfoX(Named<QLabel>(this, "lblLineInfoX")),
      lblLineInfoY(Named<QLabel>(this, "lblLineInfoY")),
      edtLineInfoLen(Named<QLineEdit>(this, "edtLineInfoLen")),
      edtLineInfoAngle(Named<QLineEdit>(this, "edtLineInfoAngle")), lblStart_(new QLabel(this)),
      lblLength_(new QLabel(this)), lblAngle_(new QLabel(this)) {
    setObjectName("tlwLineInfo");
    // Disabled fields refuse typing but still take setText from the program, which is how they can
    // show values.
    edtLineInfoLen->setEnabled(false);
    edtLineInfoAngle->setEnabled(false);
    // A form row has one field, so the two coordinates are packed into a layout of their own to
    // share the caption.
    auto* start = new QHBoxLayout;
    start->addWidget(lblLineInfoX);
    start->addWidget(lblLineInfoY);
    auto* fields = new QFormLayout;
    fields->addRow(lblStart_, start);
    fields->addRow(lblLength_, edtLineInfoLen);
    fields->addRow(lblAngle_, edtLineInfoAngle);
    Main->insertLayout(0, fields);
    UpdateLanguage();
    // Nothing is added to the details area here, so it is hidden and takes no room.
    SetExpanded(false);
}

void TDLineInfoWindow::UpdateLanguage() {
    setWindowTitle(GetUiTextQ("IDS_LINEINFO_Title"));
    lblStart_->setText(GetUiTextQ("IDS_LINEINFO_lblStart"));
    lblLength_->setText(GetUiTextQ("IDS_LINEINFO_lblLength"));
    lblAngle_->setText(GetUiTextQ("IDS_LINEINFO_lblAngle"));
}
