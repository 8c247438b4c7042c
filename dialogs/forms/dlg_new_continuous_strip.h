#pragma once

// The blocks of a continuous strip: strip width, trailing length, number and width of the
// terminals, one to three lines of cells and whether the block is appended or inserted, with
// suggestions from the table of terminal-block series. Each accepted OK hands one block to the
// caller's closure, remembers the values in the preferences and leaves the dialog open for the
// next block; Close (and Escape) end it, as does the create-empty-document button, which the
// caller shows when it starts a new document.

#include "dialogs/conventions/field_checks.h"
#include "dialogs/conventions/modal_form.h"
#include "foundation/tables/mlb2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

struct TDPrefContinuousStrip;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Lengths in micrometres.
struct NewBlockData {
    int32_t StripWidth;     // 750..50000
    int32_t Trailing;       // 0..20000
    uint8_t IgnoreTrailing; // the trailing length is not used
    uint8_t CreateEmpty;    // set by the dialog: the empty-document button was used
    int32_t Terminals;      // 1..50
    int32_t TerminalWidth;  // 1000..200000
    int32_t Lines;          // 1..3
    int32_t CellCount1;     // 1..50
    int32_t CellCount2;     // 0..50, or kNoLengthValue when left empty
    int32_t CellCount3;     // 0..50
    // In: the block index an inserted block goes to (negative: only appending). Out: -1 when
    // appended, else the value passed in.
    int32_t InsertPosition;
    int32_t AddMode;     // in: 0 append, 1 insert
    int32_t SeriesIndex; // in: the row of the series table selected at the start
};

// The block values the dialog remembered last, with the defaults where none are remembered:
// every field but CreateEmpty (0) and InsertPosition (-1).
NewBlockData RememberedBlockData(const TDPrefContinuousStrip& defaults);

// The result of every ending of the block dialog.
constexpr int kNewBlockClosed = 11;

class TdlgNewBlock : public TDModalForm {
public:
    explicit TdlgNewBlock(QWidget* owner);
    ~TdlgNewBlock() override;

    // True keeps the strip width of the open strip: its edit is disabled.
    void SetFixedStripWidth(bool fixed);
    void SetUnitContext(const UnitContext* context) { units_ = context; }
    // Copies the record, loads the series table (a narrow path) and shows the values; a record
    // without a terminal width (nothing remembered) shows the lengths of the series selected.
    void SetData(const NewBlockData* data, const char* tablePath);

    // Called with the dialog and its record for every block and for the empty document.
    std::function<void(TdlgNewBlock* sender, NewBlockData* data)> OnCreateBlock;

    QLabel* lblSeries;
    QComboBox* cboSeries;
    QLabel* lblStripWidth;
    QLineEdit* edtStripWidth;
    QLabel* lblUnitStripWidth;
    QLabel* lblTrailing;
    QLineEdit* edtTrailing;
    QLabel* lblUnitTrailing;
    QCheckBox* chkUseTrailing;
    QLabel* lblTerminals;
    QLineEdit* edtTerminals;
    QLabel* lblTerminalWidth;
    QLineEdit* edtTerminalWidth;
    QLabel* lblUnitTerminalWidth;
    QLabel* lblBlockWidth;
    QLineEdit* edtBlockWidth;
    QLabel* lblUnitBlockWidth;
    QComboBox* cboLines;
    std::array<QLabel*, 3> lblCells;
    std::array<QLineEdit*, 3> edtCells;
    QLabel* lblAddMode;
    QComboBox* cboAddMode;
    QPushButton* cmdCreateEmpty;

protected:
    void cmdOKClick() override;
    void reject() override { done(kNewBlockClosed); }

private:
    void ApplyLines();
    void cboSeriesClick(int index);
    void ShowBlockWidth();
    void cmdCreateEmptyClick();
    void Deliver();

    NewBlockData data_{};
    int32_t insertPosition_ = -1;
    bool fixedStripWidth_ = false;
    const UnitContext* units_ = nullptr;
    std::unique_ptr<TMlb2> table_;
    std::array<TDCheckedField, 7> fields_{};
};
