/*
 * Shows a document's descriptive texts and reads them back, with the document kind deciding which
 * of them take part. SetData stores the kind and fills the edits; GetData goes by that stored
 * kind, not by the one in the record it is given. Kinds 1 and 6 use all the texts and dates, kinds
 * 2 to 4 just the description, and with another kind no text is shown or returned.
 */
#include "dialogs/forms/dlg_file_properties.h"

#include "foundation/program/language_table.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* AddTextRow(QGridLayout* grid, TDCaptionBinder& captions, const char* name,
                      const char* key) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    auto* label = new QLabel;
    // The label takes the edit's name with its first three letters exchanged, edtDescr giving
    // lblDescr, so a name passed in must start with a three-letter prefix.
    label->setObjectName(QString::fromLatin1(name).replace(0, 3, "lbl"));
    label->setBuddy(edit);
    // An empty grid layout already reports one row, so the first line goes to row 1 and each
    // further one below the last.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    captions.Text(label, key);
    return edit;
}

// A text of nothing but white space comes back empty.
std::u16string Trimmed(const QLineEdit* edit) {
    return edit->text().trimmed().toStdU16String();
}

bool IsDocumentKind(uint8_t kind) {
    return kind == 1 || kind == 6;
}

bool IsPartKind(uint8_t kind) {
    return kind >= 2 && kind <= 4;
}

} // namespace

TdlgQuickInfo::TdlgQuickInfo(QWidget* owner) : TDModalForm(owner, "dlgQuickInfo", 4005) {
    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_QI_Title");
    auto* upper = new QGridLayout;
    Body()->addLayout(upper);
    edtDescr = AddTextRow(upper, c, "edtDescr", "IDS_QI_lblDescr");
    edtCust = AddTextRow(upper, c, "edtCust", "IDS_QI_lblCust");
    edtOrder = AddTextRow(upper, c, "edtOrder", "IDS_QI_lblOrder");
    edtCNo = AddTextRow(upper, c, "edtCNo", "IDS_QI_lblCNo");
    edtWNo = AddTextRow(upper, c, "edtWNo", "IDS_QI_lblWNo");

    // The separator and the lower rows share one parent widget, so a single hide() removes them
    // all for the kinds with a description only.
    pnlLower = new QWidget;
    pnlLower->setObjectName("pnlLower");
    auto* lowerLayout = new QVBoxLayout(pnlLower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    bvlSep1 = new QFrame;
    bvlSep1->setObjectName("bvlSep1");
    bvlSep1->setFrameShape(QFrame::HLine);
    lowerLayout->addWidget(bvlSep1);
    auto* lower = new QGridLayout;
    lowerLayout->addLayout(lower);
    edtCreator = AddTextRow(lower, c, "edtCreator", "IDS_QI_lblCreator");
    edtAuditor = AddTextRow(lower, c, "edtAuditor", "IDS_QI_lblAuditor");
    edtCreatDate = AddTextRow(lower, c, "edtCreatDate", "IDS_QI_lblCreatDate");
    edtPrintDate = AddTextRow(lower, c, "edtPrintDate", "IDS_QI_lblPrintDate");
    edtModifDate = AddTextRow(lower, c, "edtModifDate", "IDS_QI_lblModifDate");
    for (QLineEdit* date : {edtCreatDate, edtPrintDate, edtModifDate}) {
        date->setReadOnly(true);
        date->setEnabled(false); // shown grey
    }
    Body()->addWidget(pnlLower);
}

void TdlgQuickInfo::SetData(const TDDlgQuickInfoData* data) {
    if (!data)
        return;
    // Until this is set, kind_ is 0, which neither kind test accepts, so GetData leaves the
    // caller's record as it is.
    kind_ = data->Kind;
    // The two arrays and MaxLengths run in the same order and are used with one index; a new text
    // has to enter all three at the same place.
    QLineEdit* upper[] = {edtDescr, edtCust, edtOrder, edtCNo, edtWNo};
    const std::u16string* texts[] = {&data->Description, &data->CustomerName, &data->OrderNumber,
                                     &data->CustomerNumber, &data->PlantNumber};
    // The limits are set before the texts, and an edit cuts a longer text to its limit: with a
    // limit of 40, a text of 50 characters is shown and returned with 40. A limit of 0 or less
    // means none given and falls back to 32767, the edit's usual maximum.
    for (int i = 0; i < 5; ++i)
        upper[i]->setMaxLength(data->MaxLengths[i] > 0 ? data->MaxLengths[i] : 32767);
    if (IsDocumentKind(kind_)) {
        for (int i = 0; i < 5; ++i)
            upper[i]->setText(ToQString(*texts[i]));
        edtCreator->setText(ToQString(data->Creator));
        edtAuditor->setText(ToQString(data->Auditor));
        edtCreatDate->setText(ToQString(data->CreationTime));
        edtPrintDate->setText(ToQString(data->PrintTime));
        edtModifDate->setText(ToQString(data->ModificationTime));
        // The dates are not in this list, since the constructor has already made them read-only
        // for good.
        for (QLineEdit* edit :
             {edtDescr, edtCust, edtOrder, edtCNo, edtWNo, edtCreator, edtAuditor})
            edit->setReadOnly(data->ReadOnly);
    } else if (IsPartKind(kind_)) {
        edtDescr->setText(ToQString(data->Description));
        edtDescr->setReadOnly(data->ReadOnly);
        // Starts at 1 because index 0 is the description, the one line these kinds keep.
        for (int i = 1; i < 5; ++i) {
            upper[i]->clear();
            upper[i]->setEnabled(false);
        }
        // Only the description line: the form ends at the separator.
        pnlLower->hide();
        // Hiding the panel frees its place in the layout, but the window shrinks only through this
        // call.
        adjustSize();
    }
}

void TdlgQuickInfo::GetData(TDDlgQuickInfoData* data) const {
    if (!data)
        return;
    // The dates are returned as well, as the formatted texts that SetData showed.
    if (IsDocumentKind(kind_)) {
        data->Description = Trimmed(edtDescr);
        data->CustomerName = Trimmed(edtCust);
        data->OrderNumber = Trimmed(edtOrder);
        data->CustomerNumber = Trimmed(edtCNo);
        data->PlantNumber = Trimmed(edtWNo);
        data->Creator = Trimmed(edtCreator);
        data->Auditor = Trimmed(edtAuditor);
        data->CreationTime = Trimmed(edtCreatDate);
        data->PrintTime = Trimmed(edtPrintDate);
        data->ModificationTime = Trimmed(edtModifDate);
    } else if (IsPartKind(kind_)) {
        // The other fields of the record keep what the caller had in them.
        data->Description = Trimmed(edtDescr);
    }
}
