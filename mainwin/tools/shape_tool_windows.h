#pragma once

// The option windows of the shape tools: curves (B-spline and poly-curve, drawing and changing),
// rotation about the active point, the rounded rectangle, and the line information (display
// only). The controls keep their form names; the main window's drawing tools fill and read them.

#include "mainwin/tools/tool_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Which curve form the curve window shows.
enum : int {
    kCurveDrawBSpline = 1,
    kCurveChangeBSpline = 2,
    kCurveDrawPolyCurve = 3,
    kCurveChangePolyCurve = 4,
};

class TDCurveWindow : public TDToolWindow {
public:
    explicit TDCurveWindow(QWidget* parent);
    // The captions, and the layout of the form: the copy box only when changing a curve, the
    // order only for B-splines.
    void ShowForm(int form);
    int GetForm() const { return form_; }
    void UpdateLanguage() { ShowForm(form_); }

    QCheckBox* chkCurveShowPolygon;
    QCheckBox* chkCurveShowControls;
    QLineEdit* edtCurveOrder;
    QLineEdit* edtCurveRes;
    QCheckBox* chkCurveCopy;
    QPushButton* cmdCurveApply;
    QPushButton* cmdCurveCancel;

private:
    QLabel* lblOrder_;
    QLabel* lblResolution_;
    int form_ = kCurveDrawBSpline;
};

class TDRotateWindow : public TDToolWindow {
public:
    explicit TDRotateWindow(QWidget* parent);
    void UpdateLanguage();

    QRadioButton* rdoRotateActiveAngle;
    QRadioButton* rdoRotate2Points;
    QRadioButton* rdoRotate3Points;
    QLineEdit* edtRotateActiveAngle;
    QCheckBox* chkRotateCopy;
    QCheckBox* chkRotateSelect;
    QLabel* lblRotatePivotX;
    QLabel* lblRotatePivotY;
    QPushButton* cmdRotateApply;
    QPushButton* cmdRotateCancel;
    QPushButton* cmdRotateInfo;

private:
    QLabel* lblAngle_;
    QLabel* lblPivot_;
};

class TDRoundRectWindow : public TDToolWindow {
public:
    explicit TDRoundRectWindow(QWidget* parent);
    void UpdateLanguage();

    QCheckBox* chkRoundRectShowPolygon;
    QCheckBox* chkRoundRectShowControls;
    QLineEdit* edtRoundRectRadius;
    QLineEdit* edtRoundRectRes;
    QCheckBox* chkRoundRectCopy;
    QLabel* lblRoundRectWidth;
    QLabel* lblRoundRectHeight;
    QPushButton* cmdRoundRectApply;
    QPushButton* cmdRoundRectCancel;
    QPushButton* cmdRoundRectInfo;

private:
    QLabel* lblRadius_;
    QLabel* lblResolution_;
    QLabel* lblSize_;
};

class TDLineInfoWindow : public TDToolWindow {
public:
    explicit TDLineInfoWindow(QWidget* parent);
    void UpdateLanguage();

    QLabel* lblLineInfoX;
    QLabel* lblLineInfoY;
    QLineEdit* edtLineInfoLen;
    QLineEdit* edtLineInfoAngle;

private:
    QLabel* lblStart_;
    QLabel* lblLength_;
    QLabel* lblAngle_;
};
