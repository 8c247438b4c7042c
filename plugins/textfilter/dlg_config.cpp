/*
 * Lets the user choose the separator of a delimited text import and shows the cells it yields. The
 * separator is held as a one-byte ANSI code, which SeparatorText and SeparatorFromText turn into
 * the combo box's text and back. LoadSource shows the current code and parses; the Apply button
 * takes the code from the box and parses again. Both go through Parse, which refills the one grid
 * the form displays and reports text that did not fit.
 */
#include "plugins/textfilter/dlg_config.h"

#include "platform/text/ascii_case.h"
#include "platform/text/code_page.h"
#include "plugins/common/form_controls.h"
#include "plugins/common/plugin_text.h"
#include "plugins/common/selection_grid.h"
#include "plugins/textfilter/delimited_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string_view>

namespace textfilter {

namespace {

// The separators the combo box offers, in this order.
constexpr uint8_t kSeparators[] = {'\t', ' ', ',', ';', '/', '|', ':', '@', '#', '!', '\\'};

// The designed widths of the separator's label (at least) and combo box.
constexpr int kSeparatorLabelWidth = 76;
constexpr int kSeparatorWidth = 153;

using plugin::FormCaption;
using plugin::MakeControl;

} // namespace

// Tab and space would be invisible in the box, so they are shown as words that SeparatorFromText
// reads back.
QString SeparatorText(uint8_t separator) {
    if (separator == '\t')
        return QStringLiteral("TAB");
    if (separator == ' ')
        return QStringLiteral("SPACE");
    return QString(QChar(platform::AnsiCharToWide(separator)));
}

// Only the first character counts unless the whole text is one of the two words: "tab" gives 9,
// ";;" gives ';', and empty text falls back to a comma.
uint8_t SeparatorFromText(const QString& text) {
    if (text.isEmpty())
        return ',';
    // Compared byte-wise ignoring ASCII case, whatever the user's locale.
    const QByteArray latin = text.toLatin1();
    const std::string_view name(latin.constData(), size_t(latin.size()));
    if (platform::AsciiEqualNoCase(name, "TAB"))
        return '\t';
    if (platform::AsciiEqualNoCase(name, "SPACE"))
        return ' ';
    unsigned char code = platform::WideCharToAnsi(char16_t(text.at(0).unicode()));
    // A code of 0 counts as no conversion, and the low byte of the UTF-16 unit is used instead, as
    // 0x16 for U+0416.
    return code ? code : uint8_t(text.at(0).unicode() & 0xFF);
}

TdlgConfig::TdlgConfig(QWidget* owner, uint8_t& separator)
    : ColumnSelectionForm(owner, QSize(851, 489)), separator_(separator) {
    lblSeparator = MakeControl<QLabel>(this, "lblSeparator");
    lblSeparator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSeparator->setMinimumWidth(kSeparatorLabelWidth);
    cboSeparator = MakeControl<QComboBox>(this, "cboSeparator");
    cboSeparator->setFixedWidth(kSeparatorWidth);
    cboSeparator->setEditable(true);
    // Typed separators are accepted without being added to the list.
    cboSeparator->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = cboSeparator->font();
    bold.setBold(true);
    cboSeparator->setFont(bold);
    cmdApplay = MakeControl<QPushButton>(this, "cmdApplay");
    auto* separatorRow = new QHBoxLayout;
    separatorRow->setContentsMargins(4, 0, 0, 0);
    separatorRow->addWidget(lblSeparator);
    separatorRow->addWidget(cboSeparator);
    separatorRow->addSpacing(6);
    separatorRow->addWidget(cmdApplay);
    separatorRow->addStretch();
    CreateSelectionControls(separatorRow);
    connect(cmdApplay, &QPushButton::clicked, this, &TdlgConfig::cmdApplayClick);

    lblSeparator->setText(FormCaption(plugin::kTextSeparator));
    cmdApplay->setText(FormCaption(plugin::kTextApply));
    for (uint8_t shown : kSeparators)
        cboSeparator->addItem(SeparatorText(shown));
    cboSeparator->setCurrentIndex(0);
}

TdlgConfig::~TdlgConfig() {
    ShowCells(nullptr); // the grid goes before the form's model
}

void TdlgConfig::LoadSource() {
    cboSeparator->setEditText(SeparatorText(separator_));
    Parse();
}

void TdlgConfig::Parse() {
    const ImportSource* source = Record() ? Record()->source : nullptr;
    // The grid is detached while it is refilled, since ReadDelimitedText clears it and may replace
    // it whole.
    ShowCells(nullptr);
    DelimitedResult result = DelimitedResult::kOk;
    if (source && source->data && source->size > 0)
        result = ReadDelimitedText(source->data, size_t(source->size), separator_, grid_);
    else
        grid_.Clear();
    // Shown before any message, so the rows that did fit are already in place when the error
    // appears.
    ShowCells(&grid_);
    if (result == DelimitedResult::kTooManyCells)
        plugin::ShowReadError(this, QString::fromUtf8(plugin::FormatPluginText(
                                        plugin::kTextTooManyCells, plugin::CellGrid::kMaxRows,
                                        plugin::CellGrid::kMaxColumns)));
    else if (result == DelimitedResult::kTooLarge)
        plugin::ShowReadError(this,
                              QString::fromUtf8(plugin::GetPluginText(plugin::kTextTooLarge)));
}

void TdlgConfig::cmdApplayClick() {
    separator_ = SeparatorFromText(cboSeparator->currentText());
    // Writes back what was understood, so "tab" becomes "TAB" and ";;" becomes ";".
    cboSeparator->setEditText(SeparatorText(separator_));
    Parse();
}

} // namespace textfilter
