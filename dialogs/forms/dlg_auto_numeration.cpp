/*
 * Lets the user edit a numbering run and keeps settings_ as the single state behind the controls.
 * Each change handler stores its field there first and then calls UpdatePreview, which checks the
 * whole set, picks the counter type, generates sample lines and alone decides whether OK is
 * enabled. On showing, the remembered settings are loaded and put into the controls with the
 * preview held back, then previewed once. OK copies settings_ to the request, if there is one, and
 * to the preferences. Two flags, filling_ and previewing_, keep changes made by the code from
 * being taken for the user's.
 */
#include "dialogs/forms/dlg_auto_numeration.h"

#include "dialogs/conventions/typed_key_filter.h"
#include "dialogs/numbering/fixed_text.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/text/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr int kHelpContext = 4021;
constexpr int kBoundLength = 7;
constexpr int kAffixLength = 15;
// Step takes every count the engine runs with: up to the ten digits of the largest int32_t.
constexpr int kStepLength = std::numeric_limits<int32_t>::digits10 + 1;

QString Q(std::u16string_view text) {
    return ToQString(text);
}

std::u16string U(const QString& text) {
    return text.toStdU16String();
}

// Prefix and suffix lose only spaces and tabs at their outer end; the bounds go through trimmed(),
// which strips other white space too.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A count field: its value, or -1 for a text that is no number of at least 1.
int32_t CountOf(const QLineEdit* edit) {
    int32_t value = 0;
    // "12" gives 12, while "0" and an empty field give -1. UpdatePreview refuses a count below 1,
    // so the bad text itself needs no message.
    if (!StrToIntW(U(edit->text()).c_str(), &value) || value <= 0)
        return -1;
    return value;
}

QLineEdit* NewEdit(const char* name, int maxLength) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel* NewLabel(const char* name, QWidget* buddy) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// The preview: one line a value, "[...]" in place of the 80th and the run stopped there.
bool PreviewNumberCallback(const AutoNumValue* value, void* user) {
    auto* lines = static_cast<QStringList*>(user);
    // With kPreviewValues at 79, index 79 is still below 80 and is listed; index 80 adds the mark
    // and returns false.
    if (value->Index < TdlgAutoNum::kPreviewValues + 1) {
        lines->append(Q(value->Text));
        return true;
    }
    lines->append(QStringLiteral("[...]"));
    return false;
}

} // namespace

// Works in a fixed order: settings and controls first, then captions and starting texts, and the
// signal connections last, so that nothing set up here runs a handler.
TdlgAutoNum::TdlgAutoNum(QWidget* owner) : TDModalForm(owner, "dlgAutoNum", kHelpContext) {
    ResetAutoNumSettings(&settings_);

    pgcMain = new QTabWidget;
    pgcMain->setObjectName("pgcMain");
    tabDefinition = new QWidget;
    tabDefinition->setObjectName("tabDefinition");
    tabOptions = new QWidget;
    tabOptions->setObjectName("tabOptions");
    // The pages get empty titles here because the caption binder sets them below by their index, 0
    // and 1; the order of these two calls must match.
    pgcMain->addTab(tabDefinition, QString());
    pgcMain->addTab(tabOptions, QString());
    Body()->addWidget(pgcMain);

    grpCounter = new QGroupBox;
    grpCounter->setObjectName("grpCounter");
    auto* grid = new QGridLayout(grpCounter);
    edtFrom = NewEdit("edtFrom", kBoundLength);
    edtTo = NewEdit("edtTo", kBoundLength);
    edtStep = NewEdit("edtStep", kStepLength);
    edtPrefix = NewEdit("edtPrefix", kAffixLength);
    edtSuffix = NewEdit("edtSuffix", kAffixLength);
    edtEntry = NewEdit("edtEntry", kBoundLength);
    edtCount = NewEdit("edtCount", kBoundLength);
    cboCountTyp = new QComboBox;
    cboCountTyp->setObjectName("cboCountTyp");
    lblFrom = NewLabel("lblFrom", edtFrom);
    lblTo = NewLabel("lblTo", edtTo);
    lblStep = NewLabel("lblStep", edtStep);
    lblCountTyp = NewLabel("lblCountTyp", cboCountTyp);
    lblPrefix = NewLabel("lblPrefix", edtPrefix);
    lblSuffix = NewLabel("lblSuffix", edtSuffix);
    lblEntry = NewLabel("lblEntry", edtEntry);
    lblCount = NewLabel("lblCount", edtCount);
    chkZero = new QCheckBox;
    chkZero->setObjectName("chkZero");
    const std::pair<QLabel*, QWidget*> rows[] = {
        {lblFrom, edtFrom},         {lblTo, edtTo},         {lblStep, edtStep},
        {lblCountTyp, cboCountTyp}, {lblPrefix, edtPrefix}, {lblSuffix, edtSuffix},
        {lblEntry, edtEntry},       {lblCount, edtCount},
    };
    int row = 0;
    // Each pair takes one row, label in column 0 and field in column 1. row moves on only with the
    // second call, so both land in the same row, and the check box follows in row 8 after the
    // eight pairs.
    for (const auto& [label, control] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->addWidget(chkZero, row, 1);

    objMemo = new QPlainTextEdit;
    objMemo->setObjectName("objMemo");
    objMemo->setReadOnly(true);
    objMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    objMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    objMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The preview takes no focus, so the tab key moves between the input fields only.
    objMemo->setFocusPolicy(Qt::NoFocus);
    lblPreview = NewLabel("lblPreview", nullptr);
    auto* definition = new QHBoxLayout(tabDefinition);
    definition->addWidget(grpCounter);
    auto* preview = new QVBoxLayout;
    preview->addWidget(lblPreview);
    preview->addWidget(objMemo);
    definition->addLayout(preview);

    chkNewPage = new QCheckBox;
    chkNewPage->setObjectName("chkNewPage");
    cmdFont = new QPushButton;
    cmdFont->setObjectName("cmdFont");
    rdoReplace = new QRadioButton;
    rdoReplace->setObjectName("rdoReplace");
    rdoAppend = new QRadioButton;
    rdoAppend->setObjectName("rdoAppend");
    auto* options = new QVBoxLayout(tabOptions);
    options->addWidget(chkNewPage);
    options->addWidget(cmdFont);
    options->addWidget(rdoReplace);
    options->addWidget(rdoAppend);
    options->addStretch(1);
    // The font and the replace-or-append choice come from the request and the preferences only.
    cmdFont->hide();
    rdoReplace->hide();
    rdoAppend->hide();

    cmdDefault = new QPushButton;
    cmdDefault->setObjectName("cmdDefault");
    // Otherwise the button could become the dialog's default while focused, and Return would reset
    // the fields instead of confirming.
    cmdDefault->setAutoDefault(false);
    ButtonRow()->insertWidget(0, cmdDefault);

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_SERIAL_Title");
    c.Tab(pgcMain, 0, "IDS_SERIAL_tabDefinition");
    c.Tab(pgcMain, 1, "IDS_SERIAL_tabOptions");
    c.Title(grpCounter, "IDS_SERIAL_grpCounter");
    c.Text(lblFrom, "IDS_SERIAL_lblFrom");
    c.Text(lblTo, "IDS_SERIAL_lblTo");
    c.Text(lblCountTyp, "IDS_SERIAL_lblCountTyp");
    c.Text(lblStep, "IDS_SERIAL_lblStep");
    c.Text(lblPrefix, "IDS_SERIAL_lblPrefix");
    c.Text(lblSuffix, "IDS_SERIAL_lblSuffix");
    c.Text(lblEntry, "IDS_SERIAL_lblEntry");
    c.Text(lblCount, "IDS_SERIAL_lblCount");
    c.Text(lblPreview, "IDS_SERIAL_lblPreview");
    c.Text(chkZero, "IDS_SERIAL_chkZero");
    c.Text(rdoReplace, "IDS_SERIAL_rdoReplace");
    c.Text(rdoAppend, "IDS_SERIAL_rdoAppend");
    c.Text(chkNewPage, "IDS_SERIAL_chkNewPage");
    c.Text(cmdFont, "IDS_SERIAL_cmdFont");
    c.Text(cmdDefault, "IDS_Standard");
    // The position in this list is the number stored as the counter type: cboCountTypChange casts
    // the index and ShowRunType uses the type as index. Reordering the items would change the
    // meaning of remembered settings.
    c.Item(cboCountTyp, 0, "IDS_SERIAL_cboCountTyp_Alpha");
    c.Item(cboCountTyp, 1, "IDS_SERIAL_cboCountTyp_Dec");
    c.Item(cboCountTyp, 2, "IDS_SERIAL_cboCountTyp_Hex");
    c.Item(cboCountTyp, 3, "IDS_SERIAL_cboCountTyp_Oct");

    edtStep->setText("1");
    edtEntry->setText("1");
    edtCount->setText("1");
    cmdOK->setEnabled(false);
    pgcMain->setCurrentWidget(tabDefinition);

    // Bounds may hold letters, counts only digits, so a minus sign cannot be typed into a count.
    // Pasted text gets past the filter and is judged by the handlers and UpdatePreview.
    InstallTypedKeyFilter(edtFrom, IsAsciiLetterOrDigit);
    InstallTypedKeyFilter(edtTo, IsAsciiLetterOrDigit);
    for (QLineEdit* count : {edtStep, edtEntry, edtCount})
        InstallTypedKeyFilter(count, IsAsciiDigit);

    // Wraps a handler so that the field is stored before the preview runs; UpdatePreview reads
    // settings_ and not the controls, so the other order would preview the former value. While
    // filling_ is set the store still happens and only the preview is skipped.
    auto changed = [this](auto store) {
        return [this, store] {
            store();
            UpdatePreview();
        };
    };
    connect(edtFrom, &QLineEdit::textChanged, this, changed([this] { edtFromChange(); }));
    connect(edtTo, &QLineEdit::textChanged, this, changed([this] { edtToChange(); }));
    connect(edtPrefix, &QLineEdit::textChanged, this, changed([this] { edtPrefixChange(); }));
    connect(edtSuffix, &QLineEdit::textChanged, this, changed([this] { edtSuffixChange(); }));
    connect(edtStep, &QLineEdit::textChanged, this,
            changed([this] { settings_.Step = CountOf(edtStep); }));
    connect(edtEntry, &QLineEdit::textChanged, this,
            changed([this] { settings_.EntryRepeat = CountOf(edtEntry); }));
    connect(edtCount, &QLineEdit::textChanged, this,
            changed([this] { settings_.CountRepeat = CountOf(edtCount); }));
    connect(cboCountTyp, &QComboBox::currentIndexChanged, this,
            changed([this] { cboCountTypChange(); }));
    connect(chkZero, &QCheckBox::toggled, this,
            changed([this] { settings_.LeadingZeros = chkZero->isChecked(); }));
    connect(chkNewPage, &QCheckBox::toggled, this,
            changed([this] { settings_.AppendPage = chkNewPage->isChecked(); }));
    // Watching one button is enough: the two share a parent and exclude each other, so choosing
    // rdoReplace also toggles rdoAppend.
    connect(rdoAppend, &QRadioButton::toggled, this,
            changed([this] { settings_.AppendText = rdoAppend->isChecked(); }));
    connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefaultClick(); });
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFontClick(); });
}

// A null leaves the earlier request in place. Without any request the options page stays hidden,
// and OK only updates the preferences and closes.
void TdlgAutoNum::SetData(AutoNumRequest* request) {
    if (request)
        request_ = request;
}

void TdlgAutoNum::edtFromChange() {
    const std::u16string text = U(edtFrom->text().trimmed());
    StoreFixedText(settings_.From, text, kBoundLength);
    // The class is taken from the stored text, so it describes what the run will use and not the
    // raw text of the field. UpdatePreview relies on class and text changing together.
    settings_.FromClass = ClassifyCharacters(settings_.From);
}

void TdlgAutoNum::edtToChange() {
    const std::u16string text = U(edtTo->text().trimmed());
    StoreFixedText(settings_.To, text, kBoundLength);
    settings_.ToClass = ClassifyCharacters(settings_.To);
}

void TdlgAutoNum::edtPrefixChange() {
    std::u16string text = U(edtPrefix->text());
    // Drops leading blanks and keeps trailing ones, which separate the prefix from the number: "
    // No. " is stored as "No. ". A text of blanks alone becomes empty. The field itself keeps what
    // was typed.
    text.erase(0, std::find_if_not(text.begin(), text.end(), IsBlank) - text.begin());
    StoreFixedText(settings_.Prefix, text, kAffixLength);
}

void TdlgAutoNum::edtSuffixChange() {
    std::u16string text = U(edtSuffix->text());
    // The mirror of the prefix: "  kg  " is stored as "  kg". The reverse search stops at the last
    // character that is no blank, and base() turns that into the position just after it; with
    // blanks alone it is the beginning, and everything goes.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), IsBlank).base(), text.end());
    StoreFixedText(settings_.Suffix, text, kAffixLength);
}

void TdlgAutoNum::cboCountTypChange() {
    // A change made by ShowRunType is not the user's choice and must not reach chosenType_; index
    // -1, no selection, is no type at all.
    if (!previewing_ && cboCountTyp->currentIndex() >= 0)
        chosenType_ = settings_.Type = uint8_t(cboCountTyp->currentIndex());
}

void TdlgAutoNum::ShowRunType(uint8_t type) {
    // Stored before the early return, because the list may already show this type while settings_
    // holds another.
    settings_.Type = type;
    const int index = type <= kAutoNumOctal ? type : -1;
    if (cboCountTyp->currentIndex() == index)
        return;
    // setCurrentIndex runs the list's handler at once. The flag makes that handler store nothing
    // and stops UpdatePreview from entering itself again.
    previewing_ = true;
    cboCountTyp->setCurrentIndex(index);
    previewing_ = false;
}

void TdlgAutoNum::ClearPreview() {
    objMemo->clear();
}

void TdlgAutoNum::UpdatePreview() {
    // Returns before OK is touched, so a suppressed call leaves the button as it was.
    if (filling_ || previewing_)
        return;
    // OK is off from here on, and only the last line turns it on again; every early return below
    // therefore leaves it disabled.
    cmdOK->setEnabled(false);
    // A reference and not a copy: ShowRunType changes settings_ below, and s.Type must then read
    // the new type.
    const AutoNumSettings& s = settings_;
    const bool countsValid = s.Step >= 1 && s.EntryRepeat >= 1 && s.CountRepeat >= 1;
    if (!countsValid || s.FromClass == 0 || s.ToClass == 0 ||
        ((s.FromClass | s.ToClass) & kCharOther)) {
        ClearPreview();
        return;
    }
    // Letters and blank bounds count alphanumerically (letters show it in the list); digits
    // count in the type the user chose, whatever the bounds held before.
    const uint32_t both = s.FromClass | s.ToClass;
    // Letters are tested before digits, so a bound such as "1F" counts alphanumerically even when
    // the user chose hexadecimal. Bounds whose character classes differ give no run.
    if (both & (kCharLower | kCharUpper)) {
        if (!HaveSameCharClasses(s.From, s.To)) {
            ClearPreview();
            return;
        }
        ShowRunType(kAutoNumAlphanumeric);
    } else if ((s.FromClass & kCharDigit) && (s.ToClass & kCharDigit)) {
        // Brings the user's type back after letters had replaced it. With decimal chosen, the
        // bounds "A" and "F" switch the list to alphanumeric, and "1" and "9" switch it back to
        // decimal.
        ShowRunType(chosenType_);
        // Digits need a numeric type. If the user chose alphanumeric, or the remembered type is
        // beyond the list, the preview stays empty until another one is picked.
        if (s.Type == kAutoNumAlphanumeric || s.Type > kAutoNumOctal) {
            ClearPreview();
            return;
        }
    } else {
        const bool affix = ClassifyCharacters(s.Prefix) != kCharBlank ||
                           ClassifyCharacters(s.Suffix) != kCharBlank;
        // Both bounds must be blank here; one blank and one filled bound is no run. With no number
        // to print, a prefix or suffix has to supply the text.
        if (s.FromClass != kCharBlank || s.ToClass != kCharBlank || !affix) {
            ClearPreview();
            return;
        }
        // Set directly and not through ShowRunType, so the list goes on showing what it showed,
        // and chosenType_ is not affected either.
        settings_.Type = kAutoNumAlphanumeric;
    }
    QStringList lines;
    GenerateAutoNumbers(&settings_, PreviewNumberCallback, &lines);
    // Painting is held back while the text is replaced and the cursor moved to the start, so that
    // the change appears in one step with the first value in view.
    objMemo->setUpdatesEnabled(false);
    objMemo->setPlainText(lines.join(u'\n'));
    objMemo->moveCursor(QTextCursor::Start);
    objMemo->setUpdatesEnabled(true);
    cmdOK->setEnabled(true);
}

void TdlgAutoNum::LoadRemembered() {
    TDPrefAutoNum remembered;
    // With nothing to read, the form starts from the defaults.
    if (!ReadPrefAutoNum(remembered)) {
        ResetAutoNumSettings(&settings_);
        return;
    }
    // Starts from the present settings, so that a field the preferences do not hold keeps its
    // value.
    AutoNumSettings s = settings_;
    StoreFixedText(s.From, FixedText(remembered.From), kBoundLength);
    StoreFixedText(s.To, FixedText(remembered.To), kBoundLength);
    StoreFixedText(s.Prefix, FixedText(remembered.Prefix), kAffixLength);
    StoreFixedText(s.Suffix, FixedText(remembered.Suffix), kAffixLength);
    s.Step = remembered.Step;
    // Clamped before the cast, since a plain cast would wrap: 256 would become 0, a valid type,
    // whereas the clamp gives 255, which the list shows as no selection.
    s.Type = uint8_t(std::clamp<int32_t>(remembered.Type, 0, 255));
    s.EntryRepeat = remembered.EntryRepeat;
    s.CountRepeat = remembered.CountRepeat;
    s.AppendText = remembered.AppendText;
    s.LeadingZeros = remembered.LeadingZeros;
    s.AppendPage = remembered.AppendPage;
    // Classified here because the edits' handlers cannot be relied on for it: setText sends no
    // textChanged when the edit already holds the same text.
    s.FromClass = ClassifyCharacters(s.From);
    s.ToClass = ClassifyCharacters(s.To);
    settings_ = s;
}

void TdlgAutoNum::StoreRemembered() const {
    // Starts zeroed, so that whatever is not assigned below is written as zero.
    TDPrefAutoNum remembered{};
    const AutoNumSettings& s = settings_;
    StoreFixedText(remembered.From, FixedText(s.From), kBoundLength);
    StoreFixedText(remembered.To, FixedText(s.To), kBoundLength);
    StoreFixedText(remembered.Prefix, FixedText(s.Prefix), kAffixLength);
    StoreFixedText(remembered.Suffix, FixedText(s.Suffix), kAffixLength);
    remembered.Step = s.Step;
    // The user's choice and not s.Type, which letters or blank bounds may have turned to
    // alphanumeric for this run only.
    remembered.Type = chosenType_;
    remembered.EntryRepeat = s.EntryRepeat;
    remembered.CountRepeat = s.CountRepeat;
    remembered.AppendText = s.AppendText != 0;
    remembered.LeadingZeros = s.LeadingZeros != 0;
    remembered.AppendPage = s.AppendPage != 0;
    WritePrefAutoNum(remembered);
}

void TdlgAutoNum::ShowSettings() {
    // The controls' change handlers store what they are given, so copy first.
    const AutoNumSettings s = settings_;
    chosenType_ = s.Type;
    const bool allowAppend = request_ && request_->AllowAppendPage;
    edtFrom->setText(Q(FixedText(s.From)));
    edtTo->setText(Q(FixedText(s.To)));
    edtStep->setText(QString::number(s.Step));
    edtPrefix->setText(Q(FixedText(s.Prefix)));
    edtSuffix->setText(Q(FixedText(s.Suffix)));
    edtEntry->setText(QString::number(s.EntryRepeat));
    edtCount->setText(QString::number(s.CountRepeat));
    // A type beyond octal is shown as no selection.
    cboCountTyp->setCurrentIndex(s.Type <= kAutoNumOctal ? s.Type : -1);
    // Puts the type back: the list's handler ignores -1, and when the default button calls this,
    // previews started by the changes above may have overwritten it.
    settings_.Type = s.Type;
    chkZero->setChecked(s.LeadingZeros);
    (s.AppendText ? rdoAppend : rdoReplace)->setChecked(true);
    pgcMain->setTabVisible(1, request_ && request_->ShowOptions);
    cmdFont->setEnabled(request_ && request_->AllowFont);
    // The page box is offered only when the request allows it; otherwise it is shown off and
    // disabled, whatever was remembered.
    chkNewPage->setChecked(allowAppend && s.AppendPage);
    chkNewPage->setEnabled(allowAppend);
}

void TdlgAutoNum::showEvent(QShowEvent* event) {
    LoadRemembered();
    // While the fields are set one by one, settings_ passes through mixed states. The flag keeps
    // these from being previewed, and one UpdatePreview follows when all are in place.
    filling_ = true;
    ShowSettings();
    filling_ = false;
    UpdatePreview();
    TDModalForm::showEvent(event);
}

void TdlgAutoNum::cmdDefaultClick() {
    // Resets the form only; the preferences keep their values until OK. filling_ is not set here,
    // so each control that changes also renews the preview.
    ResetAutoNumSettings(&settings_);
    UpdatePreview();
    ShowSettings();
}

void TdlgAutoNum::cmdFontClick() {
    // The callback gets the request's own font by reference, so what it changes there stands
    // without OK.
    if (request_ && chooseFont)
        chooseFont(request_->FontSelection);
    UpdatePreview();
}

void TdlgAutoNum::cmdOKClick() {
    // Repeats the button's state, so that a call arriving by another way cannot store a set that
    // UpdatePreview refused.
    if (!cmdOK->isEnabled())
        return;
    if (request_) {
        request_->Settings = settings_;
        // Turned off in the request's copy only; StoreRemembered writes settings_ as it stands.
        if (!request_->AllowAppendPage)
            request_->Settings.AppendPage = 0;
    }
    StoreRemembered();
    done(kModalOk);
}
