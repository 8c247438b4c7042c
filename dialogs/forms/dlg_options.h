#pragma once

// The program-wide options: the default fonts of markings and of strips, the unit of length,
// the language, the three working folders, the warning about empty properties and the strip
// output values. The dialog works on a plain record: SetData shows it (and puts the defaults of
// the two factors and the line width into it when they are unset), GetData writes the dialog's
// values into a record, which the caller compares with what it gave. It writes no preferences
// and shows no messages; OK stays disabled until something changes.

#include "dialogs/conventions/modal_form.h"
#include "foundation/persistence/font_selection.h"
#include "foundation/units/length_units.h"

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;

// Folder paths are narrow file-system text.
struct TDDlgOptionData {
    LOGFONTA DefFont;
    COLORREF DefFontColor;
    uint8_t DefFontPlotter;
    UnitContext Units;
    std::string WorkDir;
    std::string SysTemplateDir;
    std::string UsrTemplateDir;
    int32_t Language; // 1000, 2000, ... 17000
    uint8_t WarnProps;
    LOGFONTA DefFontStrip;
    COLORREF DefFontStripColor;
    uint8_t DefFontStripPlotter;
    int32_t Distance;            // micrometres
    int32_t DeviceCorrection;    // per mille
    int32_t Correction;          // per mille
    int32_t VectorFontLineWidth; // micrometres
};

constexpr int kOptionLanguages = 17;

class TdlgOption : public TDModalForm {
public:
    explicit TdlgOption(QWidget* owner);

    // Shows the record; unset factors (below 1) and line width become their defaults in it.
    void SetData(TDDlgOptionData* data);
    void GetData(TDDlgOptionData* data) const;

    // The font dialog the two font buttons open (true when confirmed).
    std::function<bool(TDFontSelection& font)> chooseFont;

    QTabWidget* pgcOptions;
    // Defaults page.
    QGroupBox* grpFont;
    QLabel* lblFontName;
    QLineEdit* edtFontName;
    QLabel* lblFontSize;
    QLineEdit* edtFontSize;
    QPushButton* cmdFont;
    QGroupBox* grpUnit;
    QRadioButton* rdoMillimeter;
    QRadioButton* rdoInch;
    QGroupBox* grpLanguage;
    QComboBox* cboLang;
    // Folders page: rows system templates, user templates, work folder; column 1 the path.
    QTableWidget* grdPath;
    QPushButton* cmdFolder;
    // Extras page.
    QLabel* lblEmptyProps;
    QCheckBox* chkWarnProps;
    // Strips page.
    QGroupBox* grpFontStrip;
    QLabel* lblFontNameStrip;
    QLineEdit* edtFontNameStrip;
    QLabel* lblFontSizeStrip;
    QLineEdit* edtFontSizeStrip;
    QPushButton* cmdFontStrip;
    QGroupBox* grpCorrection;
    QLabel* lblDeviceCorrection;
    QLineEdit* edtDeviceCorrection;
    QLabel* lblCorrection;
    QLineEdit* edtCorrection;
    QLabel* lblDistance;
    QLineEdit* edtDistance;
    QLabel* lblUnitDistance;
    QLabel* lblLineWidth;
    QLineEdit* edtLineWidth;
    QLabel* lblUnitLineWidth;

private:
    void UpdateLanguage();
    void ShowFont(const TDFontSelection& font, QLineEdit* name, QLineEdit* size) const;
    void ChangeFont(TDFontSelection& font, QLineEdit* name, QLineEdit* size);
    void cmdFolderClick();
    void cboLangChange();
    void rdoMillimeterClick(bool millimetre);
    void ShowLengths(int32_t distance, int32_t lineWidth);
    void Changed();

    TDFontSelection font_;
    TDFontSelection fontStrip_;
    UnitContext units_{kUnitMillimetre, 2};
    int32_t language_ = 2000;
};
