#pragma once

// The font dialog over the system's scalable fonts. It edits a font selection in place: the face
// (at most 31 characters of code page 1252), the style as weight and italic, the size as a
// negative pixel height at the screen's resolution, the colour, the width factor as a whole
// percentage and the plotter-font flag. A part the selection marks as mixed opens empty and stays
// mixed unless the user chooses it. A face the system lacks shows as the face that stands in for
// it, a cell height as the size its text is drawn at; both stay as the record had them unless the
// user changes them. The sample group shows a text in the face, style and size chosen.

#include "dialogs/conventions/modal_form.h"
#include "foundation/persistence/font_selection.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// True when the user confirmed; the selection is changed only then.
bool ChooseFontDialog(QWidget* owner, TDFontSelection* selection);

class TdlgFont : public TDModalForm {
public:
    TdlgFont(QWidget* owner, TDFontSelection* selection);

    QLabel* lblFace;
    QComboBox* cboFace;
    QLabel* lblStyle;
    QComboBox* cboStyle;
    QLabel* lblSize;
    QComboBox* cboSize;
    QGroupBox* grpEffects;
    QLabel* lblColor;
    QComboBox* cboColor;
    QLabel* lblWidth;
    QLineEdit* edtWidth;
    QCheckBox* chkPlotter;
    QLabel* lblScript;
    QComboBox* cboScript;
    QGroupBox* grpSample;
    QLabel* lblSample;

protected:
    void cmdOKClick() override;

private:
    int FaceIndex(const LOGFONTA& font);
    void FillStyles();
    void FillScripts(uint8_t charset);
    // The sample in the face, style and size shown; the system's font for a part not chosen.
    void ShowSample();

    TDFontSelection* selection_;
    TDFontSelection result_;
    // The face and the size as the dialog opened with them.
    int initialFace_ = -1;
    QString initialSize_;
    // The face the record's text is drawn in (found once for its name), empty without one.
    QString drawnFamily_;
    QString drawnStyle_;
};
