/*
 * Builds and drives the dialog in which the user gathers cell texts into an ordered list. A
 * derived form first calls CreateSelectionControls, then SetData fills the check boxes and has
 * LoadSource read the source, and ShowCells puts the result into the grid. The copy button takes
 * cells from ActiveCells into lstSelected, and OK writes the check boxes back to the record before
 * the dialog closes. The caller reads the list through Entries afterwards.
 */
#include "plugins/common/column_selection_form.h"

#include "plugins/common/form_controls.h"
#include "plugins/common/selection_grid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <new>

namespace plugin {

namespace {

// The designed widths of the list, of the room around the ">>" and "<<" buttons and (at least)
// of the check boxes.
constexpr int kListWidth = 177;
// Applied on both the left and the right of the button column.
constexpr int kButtonMargin = 15;
constexpr int kCheckBoxWidth = 145;

} // namespace

// The control pointers stay null until CreateSelectionControls runs. model_ is a member that also
// has the form as its Qt parent; this is sound because members are destroyed before the QObject
// base deletes its remaining children.
ColumnSelectionForm::ColumnSelectionForm(QWidget* owner, QSize size)
    : QDialog(owner), designed_(size), model_(this) {
    setObjectName(QStringLiteral("dlgConfig"));
}

void ColumnSelectionForm::CreateSelectionControls(QLayout* above) {
    Data = MakeControl<QTableView>(this, "Data");
    SetUpGridView(Data);
    Data->setModel(&model_);
    cmdCopy = MakeControl<QPushButton>(this, "cmdCopy");
    cmdRemove = MakeControl<QPushButton>(this, "cmdRemove");
    lstSelected = MakeControl<QListWidget>(this, "lstSelected");
    SetUpSelectionList(lstSelected);
    lstSelected->setFixedWidth(kListWidth);
    chkIgnoreEmpty = MakeControl<QCheckBox>(this, "chkIgnoreEmpty");
    chkColAfterRows = MakeControl<QCheckBox>(this, "chkColAfterRows");
    cmdCancel = MakeControl<QPushButton>(this, "cmdCancel");
    cmdOK = MakeControl<QPushButton>(this, "cmdOK");
    cmdOK->setDefault(true);
    // OK stays disabled until FormShow enables it, when the form is shown.
    cmdOK->setEnabled(false);

    connect(cmdCopy, &QPushButton::clicked, this, &ColumnSelectionForm::cmdCopyClick);
    connect(cmdRemove, &QPushButton::clicked, this, &ColumnSelectionForm::cmdRemoveClick);
    // The settings are stored before accept() ends exec(), so the caller finds them in the record.
    // Cancel goes straight to reject() and leaves the record's settings as they were.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        cmdOKClick();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    cmdCopy->setText(FormCaption(kTextCopy));
    cmdRemove->setText(FormCaption(kTextRemove));
    chkIgnoreEmpty->setText(FormCaption(kTextIgnoreEmpty));
    chkColAfterRows->setText(FormCaption(kTextColumnAfterRows));
    cmdOK->setText(FormCaption(kTextOk));
    cmdCancel->setText(FormCaption(kTextCancel));

    auto* form = new QGridLayout(this);
    form->setContentsMargins(4, 4, 6, 8);
    // The filter's controls span all three columns: grid, buttons and list.
    form->addLayout(above, 0, 0, 1, 3);
    form->addWidget(Data, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(kButtonMargin, 0, kButtonMargin, 0);
    // Spare height is shared 4:1:3, so of 80 spare pixels 40 go above the buttons, 10 between them
    // and 30 below.
    buttons->addStretch(4);
    buttons->addWidget(cmdCopy);
    buttons->addStretch(1);
    buttons->addWidget(cmdRemove);
    buttons->addStretch(3);
    form->addLayout(buttons, 1, 1);
    form->addWidget(lstSelected, 1, 2);
    auto* below = new QHBoxLayout;
    below->setContentsMargins(8, 4, 0, 0);
    for (QCheckBox* box : {chkIgnoreEmpty, chkColAfterRows}) {
        box->setMinimumWidth(kCheckBoxWidth);
        below->addWidget(box);
    }
    below->addStretch();
    below->addWidget(cmdCancel);
    below->addWidget(cmdOK);
    form->addLayout(below, 2, 0);
    // Only the grid's column and row stretch, so the grid takes the room the other controls leave.
    form->setColumnStretch(0, 1);
    form->setRowStretch(1, 1);
}

void ColumnSelectionForm::FormShow() {
    cmdOK->setEnabled(true);
}

// Needs the layout made by CreateSelectionControls, as layout() is null without it.
void ColumnSelectionForm::showEvent(QShowEvent* event) {
    // Every caption is in by now: the form keeps its designed size unless they need more room.
    setFixedSize(designed_.expandedTo(layout()->minimumSize()));
    CentreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

// The form keeps the pointer, so the record must live until cmdOKClick has run. The controls must
// already exist. LoadSource comes last so that it finds Record() and both check boxes set.
void ColumnSelectionForm::SetData(SelectionRecord* record) {
    record_ = record;
    if (!record_)
        return;
    setWindowTitle(QString::fromUtf8(record_->displayName));
    chkIgnoreEmpty->setChecked(record_->settings.ignoreEmpty != 0);
    chkColAfterRows->setChecked(record_->settings.columnAfterRows != 0);
    LoadSource();
}

void ColumnSelectionForm::ShowCells(const CellGrid* cells) {
    model_.SetGrid(cells);
}

void ColumnSelectionForm::cmdCopyClick() {
    const CellGrid* cells = ActiveCells();
    // Stays true when there are no cells, so pressing the button then does nothing and shows no
    // message.
    bool copied = true;
    try { // no exception may leave a handler into Qt's event loop
        if (cells)
            copied = CopySelectedCells(Data, *cells, chkColAfterRows->isChecked(),
                                       chkIgnoreEmpty->isChecked(), lstSelected);
    } catch (const std::bad_alloc&) {
        copied = false;
    }
    if (!copied)
        ShowReadError(this, QString::fromUtf8(GetPluginText(kTextNoMemoryForCells)));
}

void ColumnSelectionForm::cmdRemoveClick() {
    RemoveSelectedEntries(lstSelected);
}

// Stores 1 or 0, whatever nonzero value the record held before; without a record there is nothing
// to write to.
void ColumnSelectionForm::cmdOKClick() {
    if (!record_)
        return;
    record_->settings.ignoreEmpty = chkIgnoreEmpty->isChecked() ? 1 : 0;
    record_->settings.columnAfterRows = chkColAfterRows->isChecked() ? 1 : 0;
}

// Still usable after exec() returns, since the list lives as long as the form.
std::vector<std::u16string> ColumnSelectionForm::Entries() const {
    return ListEntries(lstSelected);
}

} // namespace plugin
