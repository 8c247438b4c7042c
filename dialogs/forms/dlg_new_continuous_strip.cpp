/*
 * Asks for the measures of a terminal strip and hands them to OnCreateBlock, staying open after OK
 * so that several blocks can be added in a row. SetData copies the caller's record, loads the
 * series table and fills the controls; choosing a series then overwrites the lengths from its
 * table row. OK and "create empty" check the fields into data_ through the fields_ table, and
 * Deliver passes data_ on and stores it as the preferences. RememberedBlockData turns those
 * preferences back into a record for the next use.
 */
#include "dialogs/forms/dlg_new_continuous_strip.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/text/number_text.h"
#include "foundation/ui/dialog_fields.h"
#include "platform/code_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace {

// Columns of the series table.
constexpr int kColumnName = 2;
constexpr int kColumnTerminalWidth = 3;
constexpr int kColumnTrailing = 5;
constexpr int kColumnStripWidth = 6;

// Indexes into the field list, in the order OK checks them.
enum : size_t { kCells1, kCells2, kCells3, kTerminals, kStripWidth, kTrailing, kTerminalWidth };

// A table value in millimetres as micrometres, cut towards zero; what does not fit 32 bits
// (or is no number) counts as 0.
int32_t TableLength(TMlb2& table, int column) {
    const double value = std::trunc(table.GetFieldAsNumber(column) * 1000.0);
    // Tested while still a double, because converting a double that is out of range to int32_t is
    // undefined. As an example, 5.2 in the table gives 5200, and 12.3456 gives 12345.
    if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

QLabel* BuddyLabel(const QString& name, QWidget* buddy) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* NamedEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

} // namespace

TdlgNewBlock::TdlgNewBlock(QWidget* owner) : TDModalForm(owner, "dlgNewBlock", -1) {
    auto* grid = new QGridLayout;
    Body()->addLayout(grid);
    int row = 0;

    cboSeries = new QComboBox;
    cboSeries->setObjectName("cboSeries");
    lblSeries = BuddyLabel("lblSeries", cboSeries);
    grid->addWidget(lblSeries, row, 0);
    grid->addWidget(cboSeries, row++, 1, 1, 2);

    const TDLengthRow stripWidth = AddLengthRow(grid, row++, "StripWidth");
    lblStripWidth = stripWidth.label;
    edtStripWidth = stripWidth.edit;
    lblUnitStripWidth = stripWidth.unit;
    const TDLengthRow trailing = AddLengthRow(grid, row++, "Trailing");
    lblTrailing = trailing.label;
    edtTrailing = trailing.edit;
    lblUnitTrailing = trailing.unit;
    chkUseTrailing = new QCheckBox;
    chkUseTrailing->setObjectName("chkUseTrailing");
    grid->addWidget(chkUseTrailing, row++, 1, 1, 2);

    edtTerminals = NamedEdit("edtTerminals");
    lblTerminals = BuddyLabel("lblTerminals", edtTerminals);
    grid->addWidget(lblTerminals, row, 0);
    grid->addWidget(edtTerminals, row++, 1);
    const TDLengthRow terminalWidth = AddLengthRow(grid, row++, "TerminalWidth");
    lblTerminalWidth = terminalWidth.label;
    edtTerminalWidth = terminalWidth.edit;
    lblUnitTerminalWidth = terminalWidth.unit;
    const TDLengthRow blockWidth = AddLengthRow(grid, row++, "BlockWidth");
    lblBlockWidth = blockWidth.label;
    edtBlockWidth = blockWidth.edit;
    lblUnitBlockWidth = blockWidth.unit;
    // The block width is worked out by ShowBlockWidth and never entered, so it has no entry in
    // fields_.
    edtBlockWidth->setReadOnly(true);
    edtBlockWidth->setEnabled(false);

    cboLines = new QComboBox;
    cboLines->setObjectName("cboLines");
    grid->addWidget(cboLines, row++, 1, 1, 2);
    for (size_t i = 0; i < edtCells.size(); ++i) {
        const QString n = QString::number(i + 1);
        edtCells[i] = NamedEdit("edtCells" + n);
        lblCells[i] = BuddyLabel("lblCells" + n, edtCells[i]);
        grid->addWidget(lblCells[i], row, 0);
        grid->addWidget(edtCells[i], row++, 1);
    }

    cboAddMode = new QComboBox;
    cboAddMode->setObjectName("cboAddMode");
    lblAddMode = BuddyLabel("lblAddMode", cboAddMode);
    grid->addWidget(lblAddMode, row, 0);
    grid->addWidget(cboAddMode, row++, 1, 1, 2);

    cmdCreateEmpty = new QPushButton(this);
    cmdCreateEmpty->setObjectName("cmdCreateEmpty");
    // Push buttons in a dialog are auto-default in Qt, so without this Enter could press this
    // button instead of OK.
    cmdCreateEmpty->setAutoDefault(false);
    cmdCreateEmpty->hide();
    ButtonRow()->insertWidget(1, cmdCreateEmpty);

    // Ties each edit to its member of data_ and its limits, lengths in micrometres: the strip
    // width goes from 750 to 50000, that is 0.75 to 50 mm. The order has to match the index enum
    // above, since "create empty" picks the strip width by kStripWidth. The entries hold addresses
    // inside data_, so data_ may be assigned to but the dialog must not be copied or moved.
    fields_ = {{
        {{edtCells[0], lblCells[0], &data_.CellCount1, 1, 50, false}, FieldKind::Count},
        {{edtCells[1], lblCells[1], &data_.CellCount2, 0, 50, true}, FieldKind::Count},
        {{edtCells[2], lblCells[2], &data_.CellCount3, 0, 50, false}, FieldKind::Count},
        {{edtTerminals, lblTerminals, &data_.Terminals, 1, 50, false}, FieldKind::Count},
        {{edtStripWidth, lblStripWidth, &data_.StripWidth, 750, 50000, false}, FieldKind::Length},
        {{edtTrailing, lblTrailing, &data_.Trailing, 0, 20000, false}, FieldKind::Length},
        {{edtTerminalWidth, lblTerminalWidth, &data_.TerminalWidth, 1000, 200000, false},
         FieldKind::Length},
    }};

    TDCaptionBinder& c = Captions();
    c.WindowTitle(this, "IDS_DLG_STRIP_Title");
    c.Text(lblSeries, "IDS_DLG_STRIP_lblSeries");
    c.Text(lblStripWidth, "IDS_DLG_STRIP_lblStripWidth");
    c.Text(lblTrailing, "IDS_DLG_STRIP_lblTrailing");
    c.Text(lblTerminals, "IDS_DLG_STRIP_lblTerminals");
    c.Text(lblTerminalWidth, "IDS_DLG_STRIP_lblTerminalWidth");
    c.Text(lblBlockWidth, "IDS_DLG_STRIP_lblBlockWidth");
    c.Text(lblCells[0], "IDS_DLG_STRIP_Cells1");
    c.Text(lblCells[1], "IDS_DLG_STRIP_Cells2");
    c.Text(lblCells[2], "IDS_DLG_STRIP_Cells3");
    c.Text(lblAddMode, "IDS_DLG_STRIP_AddMode");
    c.Text(chkUseTrailing, "IDS_DLG_STRIP_chkUseTrailing");
    c.Text(cmdOK, "IDS_UEbernehmen");
    c.Text(cmdCancel, "IDS_Schliessen");
    c.Text(cmdCreateEmpty, "IDS_DLG_STRIP_CreateEmptyDoc");
    UpdateLanguage();

    // Close ends the dialog with the same result as every other ending.
    cmdCancel->disconnect(this);
    // Connected after the disconnect above, which would otherwise remove this connection as well.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(kNewBlockClosed); });
    connect(cmdCreateEmpty, &QPushButton::clicked, this, [this] { cmdCreateEmptyClick(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so selecting the
    // remembered series in SetData does not overwrite the remembered lengths.
    connect(cboSeries, &QComboBox::activated, this, [this](int index) { cboSeriesClick(index); });
    connect(cboLines, &QComboBox::currentIndexChanged, this, [this] { ApplyLines(); });
    connect(cboAddMode, &QComboBox::currentIndexChanged, this, [this] { ApplyLines(); });
    // The terminal count feeds two things: the block width and the cell count of the last visible
    // line.
    connect(edtTerminals, &QLineEdit::textChanged, this, [this] {
        ShowBlockWidth();
        ApplyLines();
    });
    connect(edtTerminalWidth, &QLineEdit::textChanged, this, [this] { ShowBlockWidth(); });
}

TdlgNewBlock::~TdlgNewBlock() = default;

// May be called before or after SetData, which applies the kept flag again. A disabled edit also
// keeps cboSeriesClick from changing the width.
void TdlgNewBlock::SetFixedStripWidth(bool fixed) {
    fixedStripWidth_ = fixed;
    edtStripWidth->setEnabled(!fixed);
}

void TdlgNewBlock::SetData(const NewBlockData* data, const char* tablePath) {
    if (!data)
        return;
    data_ = *data;
    // Kept apart from data_, because OK writes -1 there when appending; switching back to
    // inserting later still finds the position.
    insertPosition_ = data_.InsertPosition;

    table_ = std::make_unique<TMlb2>();
    cboSeries->clear();
    if (tablePath && table_->LoadFromFile(tablePath) && table_->First()) {
        // First has succeeded, so there is at least one row. A missing name still adds an empty
        // item: item i must stay row i + 1 for cboSeriesClick.
        do {
            const char* name = table_->GetField(kColumnName);
            cboSeries->addItem(QString::fromStdU16String(platform::AnsiToWide(name ? name : "")));
        } while (table_->Next());
    }
    // A remembered index beyond the loaded table, or a table that did not load, leaves no series
    // selected.
    cboSeries->setCurrentIndex(
        data_.SeriesIndex >= 0 && data_.SeriesIndex < cboSeries->count() ? data_.SeriesIndex : -1);

    edtStripWidth->setEnabled(!fixedStripWidth_);
    chkUseTrailing->setChecked(!data_.IgnoreTrailing);

    for (QLabel* unit :
         {lblUnitStripWidth, lblUnitTrailing, lblUnitTerminalWidth, lblUnitBlockWidth})
        SetLengthUnitLabel(unit, units_);
    {
        // Adding the first item to an empty combo box makes it current. Without the blocker that
        // would run ApplyLines for one line and overwrite the remembered first cell count, even if
        // two or three lines are remembered. The other two blockers likewise hold ApplyLines back
        // until everything is filled in.
        const QSignalBlocker quietLines(cboLines);
        const QSignalBlocker quietMode(cboAddMode);
        const QSignalBlocker quietTerminals(edtTerminals);
        for (const TDCheckedField& checked : fields_) {
            if (checked.kind == FieldKind::Count)
                SetIntFieldText(checked.field.control, *checked.field.target);
            else
                SetLengthFieldText(checked.field.control, *checked.field.target, units_);
        }
        // Nothing remembered yet (no terminal is 0 wide): the series shown gives its lengths, as
        // choosing it does; remembered values stay as they were.
        if (data_.TerminalWidth == 0 && cboSeries->currentIndex() >= 0)
            cboSeriesClick(cboSeries->currentIndex());
        ShowBlockWidth();

        cboLines->clear();
        for (const char* key :
             {"IDS_DLG_STRIP_1Line", "IDS_DLG_STRIP_2Line", "IDS_DLG_STRIP_3Line"})
            cboLines->addItem(GetUiTextQ(key));
        // Brought into 1 to 3 before it becomes an index: 0 gives one line, 7 gives three.
        data_.Lines = data_.Lines > 3 ? 3 : data_.Lines < 1 ? 1 : data_.Lines;
        cboLines->setCurrentIndex(data_.Lines - 1);

        cboAddMode->clear();
        cboAddMode->addItem(GetUiTextQ("IDS_DLG_STRIP_Append"));
        cboAddMode->addItem(GetUiTextQ("IDS_DLG_STRIP_Insert"));
        // A negative position means there is nowhere to insert, so appending is selected and the
        // choice is locked, whatever mode was remembered.
        const bool canInsert = insertPosition_ >= 0;
        cboAddMode->setCurrentIndex(canInsert && data_.AddMode == 1 ? 1 : 0);
        cboAddMode->setEnabled(canInsert);
    }
    // Called by hand because the signals that would trigger it were blocked above.
    ApplyLines();
}

// Shows as many cell edits as there are lines and sets the last of them to the terminal count.
// With two lines and 12 terminals, the second edit becomes 12 and the first keeps its text.
void TdlgNewBlock::ApplyLines() {
    const int lines = cboLines->currentIndex() + 1;
    // The combo box has no current item until SetData fills it, which would make the index below
    // -1.
    if (lines < 1)
        return;
    lblCells[1]->setVisible(lines >= 2);
    edtCells[1]->setVisible(lines >= 2);
    lblCells[2]->setVisible(lines == 3);
    edtCells[2]->setVisible(lines == 3);
    edtCells[lines - 1]->setText(edtTerminals->text());
}

void TdlgNewBlock::cboSeriesClick(int index) {
    // Table rows count from 1, combo box items from 0. With no item selected, index -1 asks for
    // row 0.
    if (!table_ || !table_->GoToRow(index + 1))
        return;
    SetLengthFieldText(edtTerminalWidth, TableLength(*table_, kColumnTerminalWidth), units_);
    SetLengthFieldText(edtTrailing, TableLength(*table_, kColumnTrailing), units_);
    if (edtStripWidth->isEnabled())
        SetLengthFieldText(edtStripWidth, TableLength(*table_, kColumnStripWidth), units_);
}

// Runs at each keystroke, so the texts may be half typed: what cannot be read counts as 0. 10
// terminals of 5200 micrometres show 52000, that is 52 mm.
void TdlgNewBlock::ShowBlockWidth() {
    int32_t terminals = 0;
    const std::u16string count = edtTerminals->text().toStdU16String();
    if (!StrToIntW(count.c_str(), &terminals))
        terminals = 0;
    int32_t width = 0;
    const std::u16string length = edtTerminalWidth->text().toStdU16String();
    if (!ParseLengthW(units_, length.c_str(), &width))
        width = 0;
    // Multiplied in 64 bits because the limits of fields_ are not checked yet: 100000 terminals of
    // 200000 micrometres would overflow 32 bits.
    const int64_t block = int64_t(terminals) * width;
    // A product beyond 32 bits has no length to show.
    const bool fits =
        block > std::numeric_limits<int32_t>::min() && block <= std::numeric_limits<int32_t>::max();
    SetLengthFieldText(edtBlockWidth, fits ? int32_t(block) : kNoLengthValue, units_);
}

NewBlockData RememberedBlockData(const TDPrefContinuousStrip& defaults) {
    TDPrefContinuousStrip prefs = defaults;
    // Reads into the copy, so the caller's defaults stay unchanged.
    ReadPrefContinuousStrip(prefs);
    NewBlockData data{};
    data.StripWidth = prefs.nStripWidth;
    data.Trailing = prefs.nTrailing;
    data.IgnoreTrailing = prefs.bIgnoreTrailing ? 1 : 0;
    data.Terminals = prefs.nTerminals;
    data.TerminalWidth = prefs.nTerminalWidth;
    data.Lines = prefs.nLines;
    data.CellCount1 = prefs.nCellCount1;
    data.CellCount2 = prefs.nCellCount2;
    data.CellCount3 = prefs.nCellCount3;
    data.AddMode = prefs.nAddMode;
    data.SeriesIndex = prefs.sSeries;
    // No position is remembered, so SetData offers appending only unless the caller fills one in.
    data.InsertPosition = -1;
    return data;
}

void TdlgNewBlock::Deliver() {
    if (!OnCreateBlock)
        return;
    // The callback gets the address of data_, so changes it makes there are what the preferences
    // below store.
    OnCreateBlock(this, &data_);
    TDPrefContinuousStrip stored{};
    stored.nStripWidth = data_.StripWidth;
    stored.nTrailing = data_.Trailing;
    stored.bIgnoreTrailing = data_.IgnoreTrailing != 0;
    stored.nTerminals = data_.Terminals;
    stored.nTerminalWidth = data_.TerminalWidth;
    stored.nLines = data_.Lines;
    stored.nCellCount1 = data_.CellCount1;
    stored.nCellCount2 = data_.CellCount2;
    stored.nCellCount3 = data_.CellCount3;
    // The mode and series come from the combo boxes, because data_ still holds the values SetData
    // was given for them.
    stored.nAddMode = cboAddMode->currentIndex();
    stored.sSeries = cboSeries->currentIndex();
    WritePrefContinuousStrip(stored);
}

void TdlgNewBlock::cmdOKClick() {
    // The result is reset because OK does not end this dialog; it only delivers a block.
    setResult(kModalNone);
    if (!ValidateFieldsInOrder(this, fields_, units_))
        return;
    data_.IgnoreTrailing = !chkUseTrailing->isChecked();
    data_.Lines = cboLines->currentIndex() + 1;
    // The insert mode reaches the receiver through the position alone: -1 appends, any other value
    // is the place kept by SetData.
    data_.InsertPosition = cboAddMode->currentIndex() == 1 ? insertPosition_ : -1;
    data_.CreateEmpty = 0;
    if (!OnCreateBlock)
        return;
    Deliver();
    // Ready for the next block: typing replaces the terminal count at once.
    edtTerminals->setFocus(Qt::OtherFocusReason);
    edtTerminals->selectAll();
}

void TdlgNewBlock::cmdCreateEmptyClick() {
    // An empty strip needs only its width, so just that one entry is checked. The other members of
    // data_ keep what SetData or the last OK left in them.
    if (!ValidateFieldsInOrder(this, std::span(fields_).subspan(kStripWidth, 1), units_) ||
        !OnCreateBlock)
        return;
    data_.CreateEmpty = 1;
    Deliver();
    // Unlike OK, this ends the dialog after delivering.
    done(kNewBlockClosed);
}
