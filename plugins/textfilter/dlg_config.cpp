#include "plugins/textfilter/dlg_config.h"

#include "platform/code_page.h"
#include "plugins/common/plugin_text.h"
#include "plugins/common/selection_grid.h"
#include "plugins/textfilter/delimited_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace textfilter {

namespace {

// The separators the combo box offers, in this order.
constexpr uint8_t kSeparators[] = {'\t', ' ', ',', ';', '/', '|', ':', '@', '#', '!', '\\'};

QString FormText(int32_t id) {
    return QString::fromUtf8(plugin::GetFormText(id));
}

template <typename T> T* Control(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, w, h);
    return control;
}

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
    lblSeparator = Control<QLabel>(this, "lblSeparator", 8, 8, 76, 13);
    lblSeparator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboSeparator = Control<QComboBox>(this, "cboSeparator", 88, 7, 153, 21);
    cboSeparator->setEditable(true);
    cboSeparator->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = cboSeparator->font();
    bold.setBold(true);
    cboSeparator->setFont(bold);
    cmdApplay = Control<QPushButton>(this, "cmdApplay", 252, 5, 75, 25);
    Data = Control<QTableView>(this, "Data", 4, 34, 545, 407);
    plugin::SetUpGridView(Data);
    Data->setModel(&model_);
    cmdCopy = Control<QPushButton>(this, "cmdCopy", 564, 217, 75, 25);
    cmdRemove = Control<QPushButton>(this, "cmdRemove", 564, 280, 75, 25);
    lstSelected = Control<QListWidget>(this, "lstSelected", 668, 34, 177, 405);
    plugin::SetUpSelectionList(lstSelected);
    chkIgnoreEmpty = Control<QCheckBox>(this, "chkIgnoreEmpty", 12, 457, 145, 17);
    chkColAfterRows = Control<QCheckBox>(this, "chkColAfterRows", 164, 457, 145, 17);
    cmdCancel = Control<QPushButton>(this, "cmdCancel", 374, 454, 75, 25);
    cmdOK = Control<QPushButton>(this, "cmdOK", 464, 454, 75, 25);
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
    lblSeparator->setText(FormText(plugin::kTextSeparator));
    cmdApplay->setText(FormText(plugin::kTextApply));
    cmdCopy->setText(FormText(plugin::kTextCopy));
    cmdRemove->setText(FormText(plugin::kTextRemove));
    chkIgnoreEmpty->setText(FormText(plugin::kTextIgnoreEmpty));
    chkColAfterRows->setText(FormText(plugin::kTextColumnAfterRows));
    cmdOK->setText(FormText(plugin::kTextOk));
    cmdCancel->setText(FormText(plugin::kTextCancel));
    for (uint8_t separator : kSeparators)
        cboSeparator->addItem(SeparatorText(separator));
    cboSeparator->setCurrentIndex(0);
}

void TdlgConfig::FormShow() {
    cmdOK->setEnabled(true);
}

void TdlgConfig::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
        plugin::ShowReadError(this, QString::fromUtf8(plugin::GetPluginText(plugin::kTextTooLarge)));
}

void TdlgConfig::cmdApplayClick() {
    uint8_t separator = SeparatorFromText(cboSeparator->currentText());
    if (record_)
        record_->separator = separator;
    cboSeparator->setEditText(SeparatorText(separator));
    Parse();
}

void TdlgConfig::cmdCopyClick() {
    plugin::CopySelectedCells(Data, grid_, chkColAfterRows->isChecked(),
                              chkIgnoreEmpty->isChecked(), lstSelected);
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
