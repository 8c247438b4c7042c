/*
 * Shows one options record on four tab pages and writes the edited values back. SetData copies
 * fonts, unit and language into members and puts folders, factors and lengths into widgets, whose
 * contents are then the only store for them; GetData collects from both places. OK is disabled at
 * the end of SetData and enabled again through Changed when the user edits something. Lengths are
 * shown and read with the form's own copy of the unit context, so switching the unit has to
 * convert their texts. A number that cannot be read leaves the caller's value alone, so GetData
 * expects a record that is already filled.
 */
#include "dialogs/forms/dlg_options.h"

#include "dialogs/conventions/field_checks.h"
#include "dialogs/conventions/file_dialogs.h"
#include "foundation/program/language_table.h"
#include "foundation/ui/dialog_fields.h"
#include "platform/text/code_page.h"
#include "platform/types/mul_div.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr int kPathRows = 3;
// Row numbers of the folder table, shared by SetData and GetData. kPathRowKeys must keep the same
// order, or a caption would stand beside another folder's path.
constexpr int kRowSysTemplates = 0;
constexpr int kRowUsrTemplates = 1;
constexpr int kRowWorkDir = 2;
constexpr int kPathColumn = 1;
constexpr int16_t kFactorDecimals = 3;
// Factors are in per mille: the smallest one stored from an edit is 0.1, and a record without a
// usable factor gets 1.0.
constexpr int32_t kMinimumFactor = 100;
constexpr int32_t kDefaultFactor = 1000;
constexpr int32_t kDefaultLineWidth = 200;

const char* const kPathRowKeys[kPathRows] = {"IDS_OPTION_StandardVorlageOrdner",
                                             "IDS_OPTION_AnwenderVorlageOrdner",
                                             "IDS_OPTION_ArbeitsOrdner"};

QLineEdit* ReadOnlyEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

// The buddy link lets a mnemonic in the label's caption move the focus to the widget beside it.
QLabel* BuddyLabel(const char* name, QWidget* buddy) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// The font group of a page: face name and size, both read only, and the button that changes it.
struct FontGroup {
    QGroupBox* group;
    QLabel* nameLabel;
    QLineEdit* name;
    QLabel* sizeLabel;
    QLineEdit* size;
    QPushButton* button;
};

// The suffix keeps object names apart, since the group is built twice: with an empty suffix for
// the defaults page and with "Strip" for the strips page. The returned pointers let the
// constructor store each set in its own members.
FontGroup AddFontGroup(QVBoxLayout* page, const QString& suffix) {
    FontGroup g{};
    g.group = new QGroupBox;
    g.group->setObjectName("grpFont" + suffix);
    auto* grid = new QGridLayout(g.group);
    g.name = ReadOnlyEdit(("edtFontName" + suffix).toLatin1().constData());
    g.size = ReadOnlyEdit(("edtFontSize" + suffix).toLatin1().constData());
    g.nameLabel = BuddyLabel(("lblFontName" + suffix).toLatin1().constData(), g.name);
    g.sizeLabel = BuddyLabel(("lblFontSize" + suffix).toLatin1().constData(), g.size);
    g.button = new QPushButton;
    g.button->setObjectName("cmdFont" + suffix);
    // Without this, a push button in a dialog can become the one that Enter presses when it has
    // the focus.
    g.button->setAutoDefault(false);
    grid->addWidget(g.nameLabel, 0, 0);
    grid->addWidget(g.name, 0, 1);
    grid->addWidget(g.sizeLabel, 1, 0);
    grid->addWidget(g.size, 1, 1);
    grid->addWidget(g.button, 2, 1);
    page->addWidget(g.group);
    return g;
}

// The tab starts without a title; the constructor binds the captions by tab index afterwards, so
// the order of the AddPage calls decides which caption a page gets.
QVBoxLayout* AddPage(QTabWidget* tabs, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    tabs->addTab(page, QString());
    return layout;
}

bool ParseLength(const UnitContext* units, const QLineEdit* edit, int32_t* value) {
    const std::u16string text = edit->text().toStdU16String();
    return ParseLengthW(units, text.c_str(), value);
}

// A correction factor in per mille, shown as a number with three decimals.
void ShowFactor(QLineEdit* edit, int32_t value) {
    char text[32];
    // The millimetre formatter fits because it also divides by a thousand: 1000 is shown as 1.000.
    FormatLengthMmA(value, text, sizeof text, kFactorDecimals);
    edit->setText(QString::fromLatin1(text));
}

void ReadFactor(const QLineEdit* edit, int32_t* target) {
    const std::u16string text = edit->text().toStdU16String();
    int32_t value = 0;
    // Reading is the reverse of ShowFactor, so 1.05 gives 1050. Values up to the minimum are
    // raised to it: 0.05 reads as 50 and is stored as 100. Text that does not parse leaves the
    // target unchanged.
    if (ParseLengthMmW(text.c_str(), &value, kFactorDecimals))
        *target = value <= kMinimumFactor ? kMinimumFactor : value;
}

QString PathText(const std::string& path) {
    return QString::fromStdString(path);
}

} // namespace

// Works in three stages: create the widgets page by page, bind and load the captions, then connect
// the signals. The order matters, because loading the captions touches the folder table and
// filling the language list changes its selection.
TdlgOption::TdlgOption(QWidget* owner) : TDModalForm(owner, "dlgOption", 10000) {
    pgcOptions = new QTabWidget;
    pgcOptions->setObjectName("pgcOptions");
    Body()->addWidget(pgcOptions);

    // Defaults.
    QVBoxLayout* defaults = AddPage(pgcOptions, "tabDefaults");
    const FontGroup font = AddFontGroup(defaults, QString());
    grpFont = font.group;
    lblFontName = font.nameLabel;
    edtFontName = font.name;
    lblFontSize = font.sizeLabel;
    edtFontSize = font.size;
    cmdFont = font.button;
    grpUnit = new QGroupBox;
    grpUnit->setObjectName("grpUnit");
    auto* unit = new QVBoxLayout(grpUnit);
    rdoMillimeter = new QRadioButton;
    rdoMillimeter->setObjectName("rdoMillimeter");
    rdoInch = new QRadioButton;
    rdoInch->setObjectName("rdoInch");
    unit->addWidget(rdoMillimeter);
    unit->addWidget(rdoInch);
    defaults->addWidget(grpUnit);
    grpLanguage = new QGroupBox;
    grpLanguage->setObjectName("grpLanguage");
    auto* language = new QVBoxLayout(grpLanguage);
    cboLang = new QComboBox;
    cboLang->setObjectName("cboLang");
    language->addWidget(cboLang);
    defaults->addWidget(grpLanguage);

    // Folders.
    QVBoxLayout* folders = AddPage(pgcOptions, "tabFolders");
    grdPath = new QTableWidget(kPathRows, 2);
    grdPath->setObjectName("grdPath");
    grdPath->verticalHeader()->hide();
    grdPath->horizontalHeader()->setStretchLastSection(true);
    // Cells are not typed into; a double click opens the folder dialog instead, through the
    // connection below.
    grdPath->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPath->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPath->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < kPathRows; ++row) {
        // QTableWidget returns null for a cell without an item, and UpdateLanguage, SetData,
        // GetData and cmdFolderClick all use item() without checking, so each cell gets one here.
        grdPath->setItem(row, 0, new QTableWidgetItem);
        grdPath->setItem(row, kPathColumn, new QTableWidgetItem);
    }
    grdPath->setCurrentCell(0, kPathColumn);
    cmdFolder = new QPushButton;
    cmdFolder->setObjectName("cmdFolder");
    cmdFolder->setAutoDefault(false);
    folders->addWidget(grdPath);
    folders->addWidget(cmdFolder, 0, Qt::AlignRight);

    // Extras.
    QVBoxLayout* extras = AddPage(pgcOptions, "tabExtras");
    auto* warnRow = new QHBoxLayout;
    chkWarnProps = new QCheckBox;
    chkWarnProps->setObjectName("chkWarnProps");
    // The check box has no caption of its own; this label carries the text.
    lblEmptyProps = BuddyLabel("lblEmptyProps", chkWarnProps);
    warnRow->addWidget(chkWarnProps);
    warnRow->addWidget(lblEmptyProps, 1);
    extras->addLayout(warnRow);
    extras->addStretch(1);

    // Strips.
    QVBoxLayout* strips = AddPage(pgcOptions, "tabStrip");
    const FontGroup stripFont = AddFontGroup(strips, "Strip");
    grpFontStrip = stripFont.group;
    lblFontNameStrip = stripFont.nameLabel;
    edtFontNameStrip = stripFont.name;
    lblFontSizeStrip = stripFont.sizeLabel;
    edtFontSizeStrip = stripFont.size;
    cmdFontStrip = stripFont.button;
    grpCorrection = new QGroupBox;
    grpCorrection->setObjectName("grpCorrection");
    auto* correction = new QGridLayout(grpCorrection);
    edtDeviceCorrection = new QLineEdit;
    edtDeviceCorrection->setObjectName("edtDeviceCorrection");
    lblDeviceCorrection = BuddyLabel("lblDeviceCorrection", edtDeviceCorrection);
    edtCorrection = new QLineEdit;
    edtCorrection->setObjectName("edtCorrection");
    lblCorrection = BuddyLabel("lblCorrection", edtCorrection);
    correction->addWidget(lblDeviceCorrection, 0, 0);
    correction->addWidget(edtDeviceCorrection, 0, 1);
    correction->addWidget(lblCorrection, 1, 0);
    correction->addWidget(edtCorrection, 1, 1);
    const TDLengthRow distance = AddLengthRow(correction, 2, "Distance");
    const TDLengthRow lineWidth = AddLengthRow(correction, 3, "LineWidth");
    lblDistance = distance.label;
    edtDistance = distance.edit;
    lblUnitDistance = distance.unit;
    lblLineWidth = lineWidth.label;
    edtLineWidth = lineWidth.edit;
    lblUnitLineWidth = lineWidth.unit;
    strips->addWidget(grpCorrection);
    strips->addStretch(1);

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_OPTION_Title");
    c.Tab(pgcOptions, 0, "IDS_OPTION_tabVorgaben");
    c.Tab(pgcOptions, 1, "IDS_OPTION_tabOrdner");
    c.Tab(pgcOptions, 2, "IDS_MAIN_mnuExtra");
    c.Tab(pgcOptions, 3, "IDS_OPTION_tabStrip");
    // Both groups share the same caption keys, so one loop serves the two pages.
    for (const FontGroup& g : {font, stripFont}) {
        c.Title(g.group, "IDS_OPTION_grpFont");
        c.Text(g.nameLabel, "IDS_OPTION_lblFontName");
        c.Text(g.sizeLabel, "IDS_OPTION_lblFontGroesse");
        c.Text(g.button, "IDS_OPTION_cmdFontAEndern");
    }
    c.Title(grpUnit, "IDS_OPTION_grpMasseinheit");
    c.Text(rdoMillimeter, "IDS_Millimeter");
    c.Text(rdoInch, "IDS_Inch");
    c.Title(grpLanguage, "IDS_OPTION_grpSprache");
    for (int i = 0; i < kOptionLanguages; ++i)
        c.Item(cboLang, i, ("IDS_Sprache" + std::to_string(i)).c_str());
    c.Text(lblEmptyProps, "IDS_OPTION_EmptyProps");
    c.Text(cmdFolder, "IDS_OPTION_cmdOrdnerAEndern");
    c.Title(grpCorrection, "IDS_OPTION_grpCorrection");
    c.Text(lblDeviceCorrection, "IDS_OPTION_lblDeviceCorrectionFactor");
    c.Text(lblCorrection, "IDS_OPTION_lblCorrectionFactor");
    c.Text(lblDistance, "IDS_OPTION_lblDistance");
    c.Text(lblLineWidth, "IDS_OPTION_lblLineWidth");
    {
        // A combo box selects its first entry when it is filled, so the selection is cleared again
        // afterwards. No language then appears chosen until SetData sets one.
        const QSignalBlocker quiet(cboLang);
        UpdateLanguage();
        cboLang->setCurrentIndex(-1);
    }

    connect(cmdFont, &QPushButton::clicked, this,
            [this] { ChangeFont(font_, edtFontName, edtFontSize); });
    connect(cmdFontStrip, &QPushButton::clicked, this,
            [this] { ChangeFont(fontStrip_, edtFontNameStrip, edtFontSizeStrip); });
    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolderClick(); });
    connect(grdPath, &QTableWidget::cellDoubleClicked, this, [this] { cmdFolderClick(); });
    connect(cboLang, &QComboBox::currentIndexChanged, this, [this] { cboLangChange(); });
    // The clicked signal of the radio buttons and the check box comes from the user, not from
    // setChecked, so SetData can set them without running these handlers.
    connect(rdoMillimeter, &QRadioButton::clicked, this, [this] { rdoMillimeterClick(true); });
    connect(rdoInch, &QRadioButton::clicked, this, [this] { rdoMillimeterClick(false); });
    connect(chkWarnProps, &QCheckBox::clicked, this, [this] { Changed(); });
    // textChanged also fires on setText, so SetData enables OK while it fills these edits and has
    // to disable it as its last step.
    for (QLineEdit* edit : {edtDeviceCorrection, edtCorrection, edtDistance, edtLineWidth})
        connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
}

// Reloads the bound captions through the base class, then the table texts set here. Only the
// headers and the first column are rewritten, so the chosen folders survive a language change. The
// constructor calls it too, which is why the table must exist by then.
void TdlgOption::UpdateLanguage() {
    TDModalForm::UpdateLanguage();
    grdPath->setHorizontalHeaderLabels(
        {GetUiTextQ("IDS_OPTION_tabOrdner"), GetUiTextQ("IDS_OPTION_Ort")});
    for (int row = 0; row < kPathRows; ++row)
        grdPath->item(row, 0)->setText(GetUiTextQ(kPathRowKeys[row]));
}

void TdlgOption::Changed() {
    cmdOK->setEnabled(true);
}

void TdlgOption::ShowFont(const TDFontSelection& font, QLineEdit* name, QLineEdit* size) const {
    const LOGFONTA& log = font.LogFont;
    // A face name may fill the whole array without a terminating zero, so its length is bounded by
    // LF_FACESIZE.
    name->setText(QString::fromStdU16String(
        platform::AnsiToWide({log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE)})));
    // A negative lfHeight is a character height in pixels, and the minus sign turns it into a
    // positive point size: -16 at 96 dpi gives 16 * 72 / 96 = 12 points.
    const int points = -platform::MulDiv(log.lfHeight, 72, logicalDpiY());
    size->setText(QString::number(points));
}

// The selection is passed by reference and is the form's own font_ or fontStrip_, so what the
// chooser puts there is what GetData later returns. The two edits only display it.
void TdlgOption::ChangeFont(TDFontSelection& font, QLineEdit* name, QLineEdit* size) {
    // The selection describes a single font, so no attribute is marked as mixed when the chooser
    // opens.
    font.FaceMixed = 0;
    font.StyleMixed = 0;
    font.HeightMixed = 0;
    font.ColorMixed = 0;
    // With no chooser set, or when it reports false, the display and the OK button stay as they
    // are.
    if (!chooseFont || !chooseFont(font))
        return;
    ShowFont(font, name, size);
    Changed();
}

void TdlgOption::cmdFolderClick() {
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.owner = this;
    request.caption = GetUiTextQ("IDS_COMDLG_PATH_MSG");
    const std::optional<QString> folder = RunFileDialog(request);
    if (!folder)
        return;
    // Without a current row the first folder is the one replaced. The table cell is the only place
    // the choice is kept until GetData reads it.
    const int row = grdPath->currentRow() < 0 ? 0 : grdPath->currentRow();
    grdPath->item(row, kPathColumn)->setText(*folder);
    Changed();
}

void TdlgOption::cboLangChange() {
    const int index = cboLang->currentIndex();
    // Languages are numbered in thousands by list position: index 0 is 1000, index 2 is 3000. An
    // empty selection counts as 2000. SetData does the reverse.
    language_ = index < 0 ? 2000 : (index + 1) * 1000;
    Changed();
}

// Formats with the current units_, so the unit and its decimals must be set before the call. The
// unit labels are refreshed along with the values, to keep number and unit in step.
void TdlgOption::ShowLengths(int32_t distance, int32_t lineWidth) {
    SetLengthFieldText(edtDistance, distance, &units_);
    SetLengthFieldText(edtLineWidth, lineWidth, &units_);
    SetLengthUnitLabel(lblUnitDistance, &units_);
    SetLengthUnitLabel(lblUnitLineWidth, &units_);
}

// Converts the two length texts to the newly chosen unit. The lengths themselves stay the same:
// 25.4 entered in millimetres is shown as one inch.
void TdlgOption::rdoMillimeterClick(bool millimetre) {
    int32_t distance = kNoLengthValue;
    int32_t lineWidth = kNoLengthValue;
    // The edits still hold text in the old unit, so they must be read before units_ changes;
    // afterwards 25.4 would be taken as inches.
    const bool distanceRead = ParseLength(&units_, edtDistance, &distance);
    const bool lineWidthRead = ParseLength(&units_, edtLineWidth, &lineWidth);
    // ShowLengths overwrites both edits, so the typed texts are saved for the case that one does
    // not parse.
    const QString distanceText = edtDistance->text();
    const QString lineWidthText = edtLineWidth->text();
    SetLengthUnit(&units_, millimetre ? kUnitMillimetre : kUnitInch);
    // Inches get two more decimals because the unit is about 25 times larger: 0.01 mm is roughly
    // 0.0004 inch.
    SetLengthDecimals(&units_, millimetre ? 2 : 4);
    ShowLengths(distance, lineWidth);
    // A text that does not read as a length stays as typed.
    if (!distanceRead)
        edtDistance->setText(distanceText);
    if (!lineWidthRead)
        edtLineWidth->setText(lineWidthText);
    Changed();
}

// Besides filling the form, this writes defaults into the caller's record where a factor or the
// line width is below 1. GetData then finds usable values there even if the matching edit ends up
// unreadable. A null record changes nothing.
void TdlgOption::SetData(TDDlgOptionData* data) {
    if (!data)
        return;
    font_ =
        TDFontSelection::CreateFromLogFont(data->DefFont, data->DefFontColor, data->DefFontPlotter);
    ShowFont(font_, edtFontName, edtFontSize);

    // The form works on its own copy, so a unit switch reaches the caller only through GetData. It
    // has to be set before ShowLengths formats the lengths below.
    units_ = data->Units;
    (GetLengthUnit(&units_) == kUnitMillimetre ? rdoMillimeter : rdoInch)->setChecked(true);

    language_ = data->Language;
    {
        // With signals on, cboLangChange would replace a language that is not listed by 2000.
        // Blocked, a value such as 1500 shows no selection yet is returned unchanged by GetData.
        const QSignalBlocker quiet(cboLang);
        // Accepts whole thousands from 1000 up to kOptionLanguages * 1000; 3000 then selects index
        // 2.
        const bool listed =
            language_ >= 1000 && language_ <= kOptionLanguages * 1000 && language_ % 1000 == 0;
        cboLang->setCurrentIndex(listed ? language_ / 1000 - 1 : -1);
    }

    grdPath->item(kRowSysTemplates, kPathColumn)->setText(PathText(data->SysTemplateDir));
    grdPath->item(kRowUsrTemplates, kPathColumn)->setText(PathText(data->UsrTemplateDir));
    grdPath->item(kRowWorkDir, kPathColumn)->setText(PathText(data->WorkDir));

    chkWarnProps->setChecked(data->WarnProps != 0);

    fontStrip_ = TDFontSelection::CreateFromLogFont(data->DefFontStrip, data->DefFontStripColor,
                                                    data->DefFontStripPlotter);
    ShowFont(fontStrip_, edtFontNameStrip, edtFontSizeStrip);

    if (data->DeviceCorrection < 1)
        data->DeviceCorrection = kDefaultFactor;
    if (data->Correction < 1)
        data->Correction = kDefaultFactor;
    ShowFactor(edtDeviceCorrection, data->DeviceCorrection);
    ShowFactor(edtCorrection, data->Correction);

    if (data->VectorFontLineWidth < 1)
        data->VectorFontLineWidth = kDefaultLineWidth;
    ShowLengths(data->Distance, data->VectorFontLineWidth);

    // Must stay last, since filling the edits above has already enabled OK through textChanged.
    cmdOK->setEnabled(false);
}

// Collects the values without closing or changing the form. Fonts, unit and language come from
// members; folders, the warning flag and the numbers come straight from the widgets.
void TdlgOption::GetData(TDDlgOptionData* data) const {
    if (!data)
        return;
    data->DefFont = font_.LogFont;
    data->DefFontColor = font_.Color;
    data->DefFontPlotter = font_.PlotterFont;
    data->Units = units_;
    data->WarnProps = chkWarnProps->isChecked();

    data->WorkDir = grdPath->item(kRowWorkDir, kPathColumn)->text().toStdString();
    data->SysTemplateDir = grdPath->item(kRowSysTemplates, kPathColumn)->text().toStdString();
    data->UsrTemplateDir = grdPath->item(kRowUsrTemplates, kPathColumn)->text().toStdString();

    data->Language = language_;

    data->DefFontStrip = fontStrip_.LogFont;
    data->DefFontStripColor = fontStrip_.Color;
    data->DefFontStripPlotter = fontStrip_.PlotterFont;

    int32_t value = 0;
    // Read with the unit now selected, the same one the text is shown in. On failure the record
    // keeps its earlier length, so one bad text does not disturb the other values.
    if (ParseLength(&units_, edtDistance, &value))
        data->Distance = value;
    if (ParseLength(&units_, edtLineWidth, &value))
        data->VectorFontLineWidth = value;
    ReadFactor(edtDeviceCorrection, &data->DeviceCorrection);
    ReadFactor(edtCorrection, &data->Correction);
}
