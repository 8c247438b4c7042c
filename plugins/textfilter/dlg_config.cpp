#include "plugins/textfilter/dlg_config.h"

#include "platform/code_page.h"
#include "plugins/common/form_controls.h"
#include "plugins/common/plugin_text.h"
#include "plugins/common/selection_grid.h"
#include "plugins/textfilter/delimited_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace textfilter {

namespace {

// The separators the combo box offers, in this order.
constexpr uint8_t kSeparators[] = {'\t', ' ', ',', ';', '/', '|', ':', '@', '#', '!', '\\'};

using plugin::FormCaption;
using plugin::MakeControl;

} // namespace

QString SeparatorText(uint8_t separator) {
    if (separator == '\t')
        return QStringLiteral("TAB");
    if (separator == ' ')
        return QStringLiteral("SPACE");
    return QString(QChar(platform::AnsiCharToWide(separator)));
}

uint8_t SeparatorFromText(const QString& text) {
    if (text.isEmpty())
        return ',';
    // Compared byte-wise ignoring ASCII case, whatever the user's locale.
    QByteArray latin = text.toLatin1();
    if (latin.compare("TAB", Qt::CaseInsensitive) == 0 && text.size() == 3)
        return '\t';
    if (latin.compare("SPACE", Qt::CaseInsensitive) == 0 && text.size() == 5)
        return ' ';
    unsigned char code = platform::WideCharToAnsi(char16_t(text.at(0).unicode()));
    return code ? code : uint8_t(text.at(0).unicode() & 0xFF);
}

TdlgConfig::TdlgConfig(QWidget* owner) : QDialog(owner), model_(this) {
    setObjectName(QStringLiteral("dlgConfig"));
    setFixedSize(851, 489);
    lblSeparator = MakeControl<QLabel>(this, "lblSeparator", 8, 8, 76, 13);
    lblSeparator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboSeparator = MakeControl<QComboBox>(this, "cboSeparator", 88, 7, 153, 21);
    cboSeparator->setEditable(true);
    cboSeparator->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = cboSeparator->font();
    bold.setBold(true);
    cboSeparator->setFont(bold);
    cmdApplay = MakeControl<QPushButton>(this, "cmdApplay", 252, 5, 75, 25);
    Data = MakeControl<QTableView>(this, "Data", 4, 34, 545, 407);
    plugin::SetUpGridView(Data);
    Data->setModel(&model_);
    cmdCopy = MakeControl<QPushButton>(this, "cmdCopy", 564, 217, 75, 25);
    cmdRemove = MakeControl<QPushButton>(this, "cmdRemove", 564, 280, 75, 25);
    lstSelected = MakeControl<QListWidget>(this, "lstSelected", 668, 34, 177, 405);
    plugin::SetUpSelectionList(lstSelected);
    chkIgnoreEmpty = MakeControl<QCheckBox>(this, "chkIgnoreEmpty", 12, 457, 145, 17);
    chkColAfterRows = MakeControl<QCheckBox>(this, "chkColAfterRows", 164, 457, 145, 17);
    cmdCancel = MakeControl<QPushButton>(this, "cmdCancel", 374, 454, 75, 25);
    cmdOK = MakeControl<QPushButton>(this, "cmdOK", 464, 454, 75, 25);
    cmdOK->setDefault(true);
    cmdOK->setEnabled(false);

    connect(cmdApplay, &QPushButton::clicked, this, &TdlgConfig::cmdApplayClick);
    connect(cmdCopy, &QPushButton::clicked, this, &TdlgConfig::cmdCopyClick);
    connect(cmdRemove, &QPushButton::clicked, this, &TdlgConfig::cmdRemoveClick);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        cmdOKClick();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TdlgConfig::FormCreate() {
    lblSeparator->setText(FormCaption(plugin::kTextSeparator));
    cmdApplay->setText(FormCaption(plugin::kTextApply));
    cmdCopy->setText(FormCaption(plugin::kTextCopy));
    cmdRemove->setText(FormCaption(plugin::kTextRemove));
    chkIgnoreEmpty->setText(FormCaption(plugin::kTextIgnoreEmpty));
    chkColAfterRows->setText(FormCaption(plugin::kTextColumnAfterRows));
    cmdOK->setText(FormCaption(plugin::kTextOk));
    cmdCancel->setText(FormCaption(plugin::kTextCancel));
    for (uint8_t separator : kSeparators)
        cboSeparator->addItem(SeparatorText(separator));
    cboSeparator->setCurrentIndex(0);
}

void TdlgConfig::FormShow() {
    cmdOK->setEnabled(true);
}

void TdlgConfig::showEvent(QShowEvent* event) {
    plugin::CentreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

void TdlgConfig::SetData(ConfigRecord* record) {
    record_ = record;
    if (!record_)
        return;
    setWindowTitle(QString::fromUtf8(record_->displayName));
    chkIgnoreEmpty->setChecked(record_->ignoreEmpty != 0);
    chkColAfterRows->setChecked(record_->columnAfterRows != 0);
    cboSeparator->setEditText(SeparatorText(record_->separator));
    Parse();
}

void TdlgConfig::Parse() {
    const ImportSource* source = record_ ? record_->source : nullptr;
    model_.SetGrid(nullptr);
    DelimitedResult result = DelimitedResult::kOk;
    if (source && source->data && source->size > 0)
        result = ReadDelimitedText(source->data, size_t(source->size), record_->separator, grid_);
    else
        grid_.Clear();
    model_.SetGrid(&grid_);
    if (result == DelimitedResult::kTooManyCells)
        plugin::ShowReadError(this, QString::fromUtf8(plugin::FormatPluginText(
                                        plugin::kTextTooManyCells, plugin::CellGrid::kMaxRows,
                                        plugin::CellGrid::kMaxColumns)));
    else if (result == DelimitedResult::kTooLarge)
        plugin::ShowReadError(this,
                              QString::fromUtf8(plugin::GetPluginText(plugin::kTextTooLarge)));
}

void TdlgConfig::cmdApplayClick() {
    uint8_t separator = SeparatorFromText(cboSeparator->currentText());
    if (record_)
        record_->separator = separator;
    cboSeparator->setEditText(SeparatorText(separator));
    Parse();
}

void TdlgConfig::cmdCopyClick() {
    if (!plugin::CopySelectedCells(Data, grid_, chkColAfterRows->isChecked(),
                                   chkIgnoreEmpty->isChecked(), lstSelected))
        plugin::ShowReadError(
            this, QString::fromUtf8(plugin::GetPluginText(plugin::kTextNoMemoryForCells)));
}

void TdlgConfig::cmdRemoveClick() {
    plugin::RemoveSelectedEntries(lstSelected);
}

void TdlgConfig::cmdOKClick() {
    if (!record_)
        return;
    record_->ignoreEmpty = chkIgnoreEmpty->isChecked() ? 1 : 0;
    record_->columnAfterRows = chkColAfterRows->isChecked() ? 1 : 0;
}

std::vector<std::u16string> TdlgConfig::Entries() const {
    return plugin::ListEntries(lstSelected);
}

} // namespace textfilter
