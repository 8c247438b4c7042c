#pragma once

// What the output dialogs share: lengths shown and read in the unit context (a field a user
// typed into turns blue until it passes its check), captions from the language table, named
// controls and arrow buttons, and letting the event queue run while a device works.

#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/units/length_units.h"
#include "output/engrave_path.h"

#include <QCheckBox>
#include <QString>
#include <QStyle>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace output_ui {

QString LengthText(const UnitContext& units, int32_t micrometres);
QString UnitName(const UnitContext& units);
// A step of a step list: the length, two blanks, the unit name.
QString StepText(const UnitContext& units, int32_t micrometres);

// Shows the length in the window text colour.
void ShowLengthField(QLineEdit* field, const UnitContext& units, int32_t micrometres);
// Turns the field's text blue: typed, not yet checked.
void MarkFieldChanged(QLineEdit* field);
// Reads the field; a length within the limits is stored and shown again, anything else beeps,
// shows "IDS_DlgNumFeldWertFalsch" owned by the dialog, focuses the field and answers false.
bool CheckLengthField(QWidget* dialog, const UnitContext& units, QLineEdit* field, int32_t minimum,
                      int32_t maximum, int32_t* value);

struct Caption {
    QWidget* control;
    const char* key;
};
// Labels, group boxes and buttons get the text of their key.
void SetCaptions(std::initializer_list<Caption> captions);

template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}
QPushButton* ArrowButton(QWidget* parent, QStyle::StandardPixmap arrow, const char* name);

// The frame of an output dialog: the body's widgets one below the other at the left, the
// buttons one below the other at the right beside all of them with the room below the buttons
// left free, and the message line across the bottom.
void LayOutDialogFrame(QWidget* dialog, std::initializer_list<QWidget*> body,
                       std::initializer_list<QPushButton*> buttons, QWidget* messages);

// The measuring-point controls of the label-printer and plotter dialogs: the nominal position
// and the offset, each with its unit labels, and the jog and pen buttons, named and laid out in
// three rows of the grid from the row given. Typing into an offset turns it blue.
struct PointControls {
    QLabel *lblPos, *lblDiff;
    QLineEdit *edtXPos, *edtYPos, *edtXDiff, *edtYDiff;
    QLabel *lblXPosU, *lblYPosU, *lblXDiffU, *lblYDiffU;
    QPushButton *cmdXPlus, *cmdXMinus, *cmdYPlus, *cmdYMinus, *cmdPenUp, *cmdPenDown;
};
void MakePointControls(QGroupBox* group, QGridLayout* grid, int firstRow, PointControls& c);
// Shows the point's offsets and nominal position in the window text colour; nothing for no
// point.
void ShowPoint(const PointControls& c, const UnitContext& units, const TDMeasure* point);
// Reads both offsets into the point, each within -limit..limit (CheckLengthField); false at the
// first refused one, true for no point.
bool ReadPointOffsets(QWidget* dialog, const PointControls& c, const UnitContext& units,
                      TDMeasure* point, int32_t limit);
// A jog button's step: X+ adds it to OffsetX and X- subtracts it; Y+ subtracts it from OffsetY
// and Y- adds it (the page's Y runs downward).
void JogOffsets(const PointControls& c, const QPushButton* button, int32_t step, TDMeasure& point);

// Every point of the list gets the offsets and is marked measured.
void SetOffsetsForAll(TDArray<TDMeasure>& points, int32_t offsetX, int32_t offsetY);
// Moves the index of the current point by the direction when it stays within the count, and
// enables previous and next as far as there are points before and after it; false when the
// index stays.
bool StepPointIndex(int& index, int direction, int count, QPushButton* prev, QPushButton* next);

// Lets the event queue run, so that Stop can be pressed while a device works.
void RunEvents();
// While a device works only Stop is enabled among the controls and Stop; after, the controls
// are and Stop is not.
void EnableForWork(const std::vector<QWidget*>& controls, QPushButton* stop, bool working);

// The progress of a path build: lets the event queue run; a stop request is consumed and ends
// the build (false), otherwise "IDS_ENGRAVE_Progress" shows where the build is.
bool ShowBuildProgress(QLabel* panel, bool& stop, const EngraveProgress& progress);

// The output options of a job (its Border, Content, MarkedOnly and MirrorX bytes), shown in the
// four check boxes of the output page, and the check boxes taken back into the job.
struct OptionBoxes {
    QCheckBox *border, *content, *markedOnly, *mirrorX;
};
// The group "grpOptions" on the page with the four boxes, named and laid out.
QGroupBox* MakeOptionsGroup(QWidget* page, OptionBoxes& boxes);
template <typename Job>
void ShowJobOptions(const Job& job, const OptionBoxes& boxes, EngraveOptions& options) {
    options.FirstPage = job.FirstPage;
    options.LastPage = job.LastPage;
    options.Border = job.Border;
    options.Content = job.Content;
    options.MarkedOnly = job.MarkedOnly;
    options.MirrorX = job.MirrorX;
    boxes.border->setChecked(job.Border != 0);
    boxes.content->setChecked(job.Content != 0);
    boxes.markedOnly->setChecked(job.MarkedOnly != 0);
    boxes.mirrorX->setChecked(job.MirrorX != 0);
}
template <typename Job>
void TakeJobOptions(Job& job, const OptionBoxes& boxes, EngraveOptions& options) {
    job.Border = options.Border = boxes.border->isChecked() ? 1 : 0;
    job.Content = options.Content = boxes.content->isChecked() ? 1 : 0;
    job.MarkedOnly = options.MarkedOnly = boxes.markedOnly->isChecked() ? 1 : 0;
    job.MirrorX = options.MirrorX = boxes.mirrorX->isChecked() ? 1 : 0;
}

} // namespace output_ui
