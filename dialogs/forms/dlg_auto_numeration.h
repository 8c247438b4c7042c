#pragma once

// The automatic-numbering dialog: the user edits the settings of a numbering run and sees the
// first values in a live preview; OK writes them into the caller's request and remembers them in
// the preferences ("Dialogs\AutoNum"). The settings shown each time the form opens are the
// remembered ones, not the request's. Invalid settings are never reported: the preview stays
// empty and OK disabled until the fields form a valid set.

#include "dialogs/conventions/modal_form.h"
#include "dialogs/numbering/auto_num.h"
#include "foundation/persistence/font_selection.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

// What an editor window hands the dialog; it lives in the window while the dialog runs.
struct AutoNumRequest {
    uint8_t AllowAppendPage; // else the result's AppendPage is off and its box disabled
    uint8_t ShowOptions;     // the options page is shown
    uint8_t AllowFont;       // the font button is enabled
    TDFontSelection FontSelection;
    AutoNumSettings Settings; // written on OK
};

class TdlgAutoNum : public TDModalForm {
public:
    explicit TdlgAutoNum(QWidget* owner);

    // Keeps the pointer; the caller keeps the request alive until the dialog is destroyed.
    void SetData(AutoNumRequest* request);

    // The font dialog the font button opens on the request's font (true when confirmed).
    std::function<bool(TDFontSelection& font)> chooseFont;

    // The preview shows at most this many values, then "[...]".
    static constexpr int kPreviewValues = 79;

    QTabWidget* pgcMain;
    QWidget* tabDefinition;
    QWidget* tabOptions;
    QGroupBox* grpCounter;
    QLabel* lblFrom;
    QLineEdit* edtFrom;
    QLabel* lblTo;
    QLineEdit* edtTo;
    QLabel* lblStep;
    QLineEdit* edtStep;
    QLabel* lblCountTyp;
    QComboBox* cboCountTyp;
    QLabel* lblPrefix;
    QLineEdit* edtPrefix;
    QLabel* lblSuffix;
    QLineEdit* edtSuffix;
    QLabel* lblEntry;
    QLineEdit* edtEntry;
    QLabel* lblCount;
    QLineEdit* edtCount;
    QCheckBox* chkZero;
    QLabel* lblPreview;
    QPlainTextEdit* objMemo;
    QCheckBox* chkNewPage;
    QPushButton* cmdFont;
    QRadioButton* rdoReplace;
    QRadioButton* rdoAppend;
    QPushButton* cmdDefault;

protected:
    void showEvent(QShowEvent* event) override;
    void cmdOKClick() override;

private:
    void ShowSettings();
    void UpdatePreview();
    void LoadRemembered();
    void StoreRemembered() const;
    void ClearPreview();
    // The type the run takes, shown in the list without counting as the user's choice.
    void ShowRunType(uint8_t type);

    void edtFromChange();
    void edtToChange();
    void edtPrefixChange();
    void edtSuffixChange();
    void cboCountTypChange();
    void cmdDefaultClick();
    void cmdFontClick();

    AutoNumRequest* request_ = nullptr;
    AutoNumSettings settings_;
    // The counter type the user chose (or the remembered one); the bounds never change it.
    uint8_t chosenType_ = kAutoNumDecimal;
    bool filling_ = false;    // the controls are being filled: no preview
    bool previewing_ = false; // the preview sets the type list itself
};
