/*
 * Builds the form in which a vector text and its layout values are entered, and puts the captions
 * on it. The constructor creates the controls as children of the window, then sorts them into two
 * form layouts: one in the part that is always shown, one in the details part, which starts folded
 * away. The captions, the list entries for the alignments and the unit come from UpdateLanguage,
 * which the constructor runs once and which can be run again when the language, the unit or the
 * purpose of the window changes. The values typed in are neither read nor checked here.
 */
#include "mainwin/tools/vec_text_window.h"

#include "foundation/program/language_table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In characters; QLineEdit cuts longer text, typed or pasted.
constexpr int kFieldLength = 10;

QLineEdit* Field(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(kFieldLength);
    return edit;
}

QComboBox* Box(QWidget* parent, const char* name, bool editable) {
    auto* box = new QComboBox(parent);
    // The object name lets other code reach the control from a parent window:
    // TfrmMain::ShowDevelopmentTools finds the font box this way.
    box->setObjectName(name);
    box->setEditable(editable);
    // lineEdit() is null for a box that is not editable, so the limit can only be set in this case
    // and after setEditable.
    if (editable)
        box->lineEdit()->setMaxLength(kFieldLength);
    return box;
}

// A field with its unit behind it.
QWidget* WithUnit(QWidget* field, QLabel* unit) {
    // The row is created under the field's present parent, which has to be read before setParent
    // below changes it. Field and unit then belong to the row and are shown, hidden and deleted
    // with it.
    auto* row = new QWidget(field->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    field->setParent(row);
    unit->setParent(row);
    // The stretch of 1 gives the field all spare width; the unit keeps its own size.
    layout->addWidget(field, 1);
    layout->addWidget(unit);
    return row;
}

} // namespace

// The controls are created in the initialiser list, after the base class, whose Main and
// DetailsLayout the body fills.
TDVecTextWindow::TDVecTextWindow(QWidget* parent)
    : TDToolWindow(parent), edtVecText(new QPlainTextEdit(this)),
      edtVecTextHeight(Field(this, "edtVecTextHeight")),
      edtVecTextWidth(Field(this, "edtVecTextWidth")),
      cmbVecTextAngle(Box(this, "cmbVecTextAngle", true)),
      edtVecTextLineSpacing(Field(this, "edtVecTextLineSpacing")),
      edtVecTextCharSpacing(Field(this, "edtVecTextCharSpacing")),
      edtVecTextIncline(Field(this, "edtVecTextIncline")),
      cmbVecTextJust(Box(this, "cmbVecTextJust", false)),
      cmbVecTextVAlign(Box(this, "cmbVecTextVAlign", false)),
      cmbVecTextResolution(Box(this, "cmbVecTextResolution", false)),
      cmbVecTextFont(Box(this, "cmbVecTextFont", true)), lblVecTextFont(new QLabel(this)),
      cmdVecTextCancel(new QPushButton(this)), cmdVecTextApply(new QPushButton(this)),
      cmdVecTextConfig(new QPushButton(this)), lblHeight_(new QLabel(this)),
      lblWidth_(new QLabel(this)), lblAngle_(new QLabel(this)), lblLineSpacing_(new QLabel(this)),
      lblCharSpacing_(new QLabel(this)), lblIncline_(new QLabel(this)), lblJust_(new QLabel(this)),
      lblVAlign_(new QLabel(this)), lblResolution_(new QLabel(this)), unitHeight_(new QLabel(this)),
      unitLineSpacing_(new QLabel(this)), unitCharSpacing_(new QLabel(this)) {
    setObjectName("tlwVecText");
    edtVecText->setObjectName("edtVecText");
    lblVecTextFont->setObjectName("lblVecTextFont");
    cmdVecTextCancel->setObjectName("cmdVecTextCancel");
    cmdVecTextApply->setObjectName("cmdVecTextApply");
    cmdVecTextConfig->setObjectName("cmdVecTextConfig");
    cmdVecTextConfig->setCheckable(true);
    for (const char* angle : {"0", "90", "180", "270"})
        cmbVecTextAngle->addItem(angle);
    // Blank entries reserve the places 0 to 2, because setItemText in UpdateLanguage changes only
    // entries that exist.
    for (int i = 0; i < 3; ++i) {
        cmbVecTextJust->addItem(QString());
        cmbVecTextVAlign->addItem(QString());
    }
    // The number is one more than the index: entry 0 shows 1 and entry 7 shows 8.
    for (int i = 1; i <= 8; ++i)
        cmbVecTextResolution->addItem(QString::number(i));
    // The font box is offered only in development mode.
    cmbVecTextFont->hide();
    // The label is a control of its own in the form, so it is hidden along with the box.
    lblVecTextFont->hide();

    // The positions 0, 1 and 2 put text, basic values and buttons ahead of anything the base class
    // has placed in Main.
    Main->insertWidget(0, edtVecText, 1);
    auto* basic = new QFormLayout;
    basic->addRow(lblHeight_, WithUnit(edtVecTextHeight, unitHeight_));
    basic->addRow(lblWidth_, edtVecTextWidth);
    basic->addRow(lblAngle_, cmbVecTextAngle);
    Main->insertLayout(1, basic);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdVecTextConfig);
    buttons->addStretch(1);
    buttons->addWidget(cmdVecTextApply);
    buttons->addWidget(cmdVecTextCancel);
    Main->insertLayout(2, buttons);
    auto* details = new QFormLayout;
    details->addRow(lblLineSpacing_, WithUnit(edtVecTextLineSpacing, unitLineSpacing_));
    details->addRow(lblCharSpacing_, WithUnit(edtVecTextCharSpacing, unitCharSpacing_));
    details->addRow(lblIncline_, edtVecTextIncline);
    details->addRow(lblJust_, cmbVecTextJust);
    details->addRow(lblVAlign_, cmbVecTextVAlign);
    details->addRow(lblResolution_, cmbVecTextResolution);
    details->addRow(lblVecTextFont, cmbVecTextFont);
    DetailsLayout->addLayout(details);
    UpdateLanguage(false, QString());
    // The base starts with expanded_ true, so the short form has to be asked for.
    SetExpanded(false);
}

// Can be called any number of times: it overwrites texts only, and the chosen entries of the boxes
// stay chosen. A new unit name does not convert the numbers in the fields.
void TDVecTextWindow::UpdateLanguage(bool editing, const QString& unitName) {
    setWindowTitle(GetUiTextQ(editing ? "IDS_VECTEXT_ModifyText" : "IDS_VECTEXT_CreateText"));
    lblHeight_->setText(GetUiTextQ("IDS_VECTEXT_lblHeight"));
    lblWidth_->setText(GetUiTextQ("IDS_VECTEXT_lblWidth"));
    lblAngle_->setText(GetUiTextQ("IDS_VECTEXT_lblAngle"));
    lblLineSpacing_->setText(GetUiTextQ("IDS_VECTEXT_lblLineSpacing"));
    lblCharSpacing_->setText(GetUiTextQ("IDS_VECTEXT_lblCharSpacing"));
    lblIncline_->setText(GetUiTextQ("IDS_VECTEXT_lblIncline"));
    lblJust_->setText(GetUiTextQ("IDS_VECTEXT_lblJust"));
    lblVAlign_->setText(GetUiTextQ("IDS_VECTEXT_lblVAlign"));
    lblResolution_->setText(GetUiTextQ("IDS_VECTEXT_lblResolution"));
    lblVecTextFont->setText(GetUiTextQ("IDS_VECTEXT_lblFont"));
    // The order gives the indexes their meaning, here 0 for left and 2 for right, below 0 for top
    // and 2 for bottom; code that reads the current index depends on it.
    const char* just[] = {"IDS_VECTEXT_JustLeft", "IDS_VECTEXT_JustCenter",
                          "IDS_VECTEXT_JustRight"};
    const char* align[] = {"IDS_VECTEXT_AlignTop", "IDS_VECTEXT_AlignMiddle",
                           "IDS_VECTEXT_AlignBottom"};
    for (int i = 0; i < 3; ++i) {
        cmbVecTextJust->setItemText(i, GetUiTextQ(just[i]));
        cmbVecTextVAlign->setItemText(i, GetUiTextQ(align[i]));
    }
    // Height and the two spacings carry a unit; the width field has no unit label.
    for (QLabel* unit : {unitHeight_, unitLineSpacing_, unitCharSpacing_})
        unit->setText(unitName);
    cmdVecTextCancel->setText(GetUiTextQ("IDS_Abbrechen"));
    cmdVecTextApply->setText(GetUiTextQ("IDS_UEbernehmen"));
    cmdVecTextConfig->setText(GetUiTextQ("IDS_TOOLWIN_More"));
}
