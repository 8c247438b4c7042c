#pragma once

// The vector-text tool window: the text and its layout values for the text tools. The controls
// keep their form names; the main window's drawing tools fill and read them.

#include "mainwin/tools/tool_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TDVecTextWindow : public TDToolWindow {
public:
    explicit TDVecTextWindow(QWidget* parent);

    // The captions from the language table, the caption of the window by the tool (editing
    // existing texts or placing new ones) and the unit shown beside the lengths.
    void UpdateLanguage(bool editing, const QString& unitName);

    QPlainTextEdit* edtVecText;
    QLineEdit* edtVecTextHeight;
    QLineEdit* edtVecTextWidth;
    QComboBox* cmbVecTextAngle;
    QLineEdit* edtVecTextLineSpacing;
    QLineEdit* edtVecTextCharSpacing;
    QLineEdit* edtVecTextIncline;
    QComboBox* cmbVecTextJust;
    QComboBox* cmbVecTextVAlign;
    QComboBox* cmbVecTextResolution;
    QComboBox* cmbVecTextFont;
    QLabel* lblVecTextFont;
    QPushButton* cmdVecTextCancel;
    QPushButton* cmdVecTextApply;
    QPushButton* cmdVecTextConfig;

private:
    QLabel* lblHeight_;
    QLabel* lblWidth_;
    QLabel* lblAngle_;
    QLabel* lblLineSpacing_;
    QLabel* lblCharSpacing_;
    QLabel* lblIncline_;
    QLabel* lblJust_;
    QLabel* lblVAlign_;
    QLabel* lblResolution_;
    QLabel* unitHeight_;
    QLabel* unitLineSpacing_;
    QLabel* unitCharSpacing_;
};
