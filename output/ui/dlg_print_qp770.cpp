/*
 * Gathers the user's choices for the printer and turns them into a plot, direct commands or stored
 * preferences. The caller sets the unit context first, then the job, then shows the dialog; most
 * handlers do nothing until job_ is set. The job is edited in place, so typed and jogged offsets
 * land in it at once, while the preferences are written only on Close. Direct commands go through
 * SendCommands; a plot builds path_ from the job and options_ and then sends it. Because events
 * run during that work, busy_ keeps the dialog open and stop_ carries the Stop button's click to
 * the path builder.
 */
#include "output/ui/dlg_print_qp770.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/dialog_fields.h"
#include "foundation/ui/message_box.h"
#include "output/engrave_paths.h"
#include "output/ui/dialog_fields.h"
#include "output/ui/output_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

using output_ui::ArrowButton;
using output_ui::Named;

namespace {

// Jog distances in micrometres, from 0.01 mm to 100 mm.
constexpr int32_t kSteps[] = {10, 100, 1000, 10000, 100000};
// An index into kSteps, not a distance: entry 2 is 1000 micrometres, so jogging starts at 1 mm.
constexpr int kDefaultStep = 2;
// In micrometres, so a typed offset is checked against a range of -500 mm to 500 mm.
constexpr int32_t kOffsetLimit = 500000;
// Limits the command twice: as characters in the edit field and as bytes when it is sent.
constexpr int kCommandBytes = 256;

// Fills a fixed preference field. At most 259 bytes are copied over a zeroed array, so the text
// always ends with a zero; a text of 300 bytes loses its last 41.
void Copy(char (&target)[260], const std::string& text) {
    std::memset(target, 0, sizeof target);
    std::memcpy(target, text.data(), std::min(text.size(), sizeof target - 1));
}

} // namespace

// The captions come last because TranslateCaptions writes to controls that BuildControls has to
// create first, including entry 0 of the spindle list.
TdlgPrintQp770::TdlgPrintQp770(QWidget* parent) : QDialog(parent) {
    setObjectName("dlgPrintQp770");
    BuildControls();
    tab->setCurrentWidget(tabStart);
    TranslateCaptions();
}

TdlgPrintQp770::~TdlgPrintQp770() = default;

// Creates the controls, lays them out and connects them, once per dialog. Qt's parents own the
// widgets, so the members are plain pointers that are not deleted here. The lists of travel speeds
// and steps stay empty: SetJob and showEvent fill them.
void TdlgPrintQp770::BuildControls() {
    tab = Named(new QTabWidget(this), "tab");
    // Both pages are created without a parent; addTab gives them to the tab widget, which owns
    // them from then on.
    tabStart = Named(new QWidget, "tabStart");
    tabTest = Named(new QWidget, "tabTest");
    tab->addTab(tabStart, QString());
    tab->addTab(tabTest, QString());
    edtError = Named(new QLineEdit(this), "edtError");
    edtError->setReadOnly(true);
    cmdClose = Named(new QPushButton(this), "cmdClose");
    cmdStop = Named(new QPushButton(this), "cmdStop");
    cmdReset = Named(new QPushButton(this), "cmdReset");
    cmdOrigin = Named(new QPushButton(this), "cmdOrigin");
    cmdCancel = Named(new QPushButton(this), "cmdCancel");
    cmdCancel->setVisible(false);
    cmdClose->setDefault(true);
    // Close stays disabled until showEvent finds a job, since closing stores the job's offsets.
    cmdClose->setEnabled(false);
    cmdStop->setEnabled(false);

    // The output page.
    output_ui::OptionBoxes boxes{};
    // The group's maker hands its check boxes back through the struct; they are copied into the
    // members so that the connections and BusyControls can use them.
    grpOptions = output_ui::MakeOptionsGroup(tabStart, boxes);
    chkBorder = boxes.border;
    chkContent = boxes.content;
    chkMarkedOnly = boxes.markedOnly;
    chkMirrorX = boxes.mirrorX;
    pnlProgressMsg = Named(new QLabel(tabStart), "pnlProgressMsg");
    cmdStart = Named(new QPushButton(tabStart), "cmdStart");
    auto* start = new QVBoxLayout(tabStart);
    start->addWidget(grpOptions);
    start->addWidget(pnlProgressMsg);
    start->addWidget(cmdStart);
    // What the printer was sent and answered, below the pages: Reset and the direct commands are
    // used from the settings page, the plot from the output page.
    edtMsg = Named(new QPlainTextEdit(this), "edtMsg");
    edtMsg->setReadOnly(true);

    // The settings page: the printer's spindle speed and its speeds of travel. Entry 0 of the
    // spindle speeds sends none, so the printer keeps its own.
    grpEngraver = Named(new QGroupBox(tabTest), "grpEngraver");
    lblPitchSpeed = Named(new QLabel(grpEngraver), "lblPitchSpeed");
    lblXYSpeedU = Named(new QLabel(grpEngraver), "lblXYSpeedU");
    lblZSpeed = Named(new QLabel(grpEngraver), "lblZSpeed");
    lblXYSpeed = Named(new QLabel(grpEngraver), "lblXYSpeed");
    cboPitch = Named(new QComboBox(grpEngraver), "cboPitch");
    cboZSpeed = Named(new QComboBox(grpEngraver), "cboZSpeed");
    cboXYSpeed = Named(new QComboBox(grpEngraver), "cboXYSpeed");
    for (int i = 0; i < kQp770PitchCount; ++i)
        cboPitch->addItem(QString::fromLatin1(Qp770PitchText(i)));
    auto* engraver = new QGridLayout(grpEngraver);
    engraver->addWidget(lblPitchSpeed, 0, 0);
    engraver->addWidget(cboPitch, 0, 1);
    engraver->addWidget(lblXYSpeedU, 0, 2);
    engraver->addWidget(lblZSpeed, 1, 0);
    engraver->addWidget(cboZSpeed, 1, 1);
    engraver->addWidget(lblXYSpeed, 2, 0);
    engraver->addWidget(cboXYSpeed, 2, 1);

    // The measuring points.
    grpMPoints = Named(new QGroupBox(tabTest), "grpMPoints");
    lblStep = Named(new QLabel(grpMPoints), "lblStep");
    cboStep = Named(new QComboBox(grpMPoints), "cboStep");
    cmdGotoPoint = Named(new QPushButton(grpMPoints), "cmdGotoPoint");
    cmdNext = Named(new QPushButton(grpMPoints), "cmdNext");
    cmdPrev = Named(new QPushButton(grpMPoints), "cmdPrev");
    cmdNext->setEnabled(false);
    cmdPrev->setEnabled(false);
    auto* points = new QGridLayout(grpMPoints);
    points->addWidget(lblStep, 0, 0);
    points->addWidget(cboStep, 0, 1, 1, 3);
    // Creates the position and offset fields and the jog and pen buttons of the PointControls
    // base. It has to run before the connections below, which use those buttons. The grid's row 0
    // holds the step list, and the walking buttons follow in row 4.
    output_ui::MakePointControls(grpMPoints, points, 1, *this);
    auto* walk = new QHBoxLayout;
    for (QPushButton* button : {cmdPrev, cmdNext, cmdGotoPoint})
        walk->addWidget(button);
    points->addLayout(walk, 4, 0, 1, 5);

    // Commands of the user's own.
    grpCommand = Named(new QGroupBox(tabTest), "grpCommand");
    edtCommand = Named(new QLineEdit(grpCommand), "edtCommand");
    edtCommand->setMaxLength(kCommandBytes);
    edtCommand->setText(QStringLiteral("IN;PA0,0;SP1;VS1;"));
    cmdSend = Named(new QPushButton(grpCommand), "cmdSend");
    auto* command = new QHBoxLayout(grpCommand);
    command->addWidget(edtCommand);
    command->addWidget(cmdSend);
    auto* test = new QGridLayout(tabTest);
    test->addWidget(grpEngraver, 0, 0);
    test->addWidget(grpMPoints, 1, 0);
    test->addWidget(grpCommand, 2, 0);

    output_ui::LayOutDialogFrame(this, {tab, edtMsg},
                                 {cmdClose, cmdCancel, cmdStop, cmdReset, cmdOrigin}, edtError);

    connect(cmdGotoPoint, &QPushButton::clicked, this, [this] { cmdGotoPointClick(); });
    // The four jog buttons share one handler, which tells them apart by the captured pointer.
    for (QPushButton* button : {cmdXPlus, cmdXMinus, cmdYPlus, cmdYMinus})
        connect(button, &QPushButton::clicked, this, [this, button] { Jog(button); });
    connect(cmdPenUp, &QPushButton::clicked, this, [this] { SendCommands(kQp770PenUp); });
    connect(cmdPenDown, &QPushButton::clicked, this, [this] { SendCommands(kQp770PenDown); });
    // Next and previous are one handler with the direction as its argument: 1 forwards, -1
    // backwards.
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNextClick(1); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdNextClick(-1); });
    connect(cmdOrigin, &QPushButton::clicked, this, [this] { cmdOriginClick(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSendClick(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStartClick(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdResetClick(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStopClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });
    // Connected to clicked and not to toggled, so only the user's clicks arrive here; checking a
    // box from code does not call OptionClick.
    for (QCheckBox* box : {chkBorder, chkContent, chkMarkedOnly, chkMirrorX})
        connect(box, &QCheckBox::clicked, this, [this] { OptionClick(); });
}

// Pairs each control with the key of its text. The controls must exist by now, those made by
// MakePointControls included.
void TdlgPrintQp770::TranslateCaptions() {
    setWindowTitle(GetUiTextQ("IDS_QP770_Title"));
    tab->setTabText(0, GetUiTextQ("IDS_QP770_OutPut"));
    tab->setTabText(1, GetUiTextQ("IDS_QP770_Setting"));
    output_ui::SetCaptions({
        {grpOptions, "IDS_COMDLG_PRINT_GRP"},
        {chkBorder, "IDS_COMDLG_PRINT_CHKRAHMEN"},
        {chkContent, "IDS_COMDLG_PRINT_CHKINHALT"},
        {chkMarkedOnly, "IDS_COMDLG_PRINT_CHKMARKIERT"},
        {chkMirrorX, "IDS_ENGRAVE_chkMirror"},
        {cmdStart, "IDS_Start"},
        {cmdClose, "IDS_Schliessen"},
        {cmdCancel, "IDS_Abbrechen"},
        {cmdStop, "IDS_Stop"},
        {cmdReset, "IDS_Reset"},
        {cmdOrigin, "IDS_MEASURE_cmdAbsoluteNullpunkt"},
        {grpEngraver, "IDS_QP770_grpPrinter"},
        {lblPitchSpeed, "IDS_QP770_lblSpindle"},
        {lblXYSpeedU, "IDS_QP770_SpindleUnit"},
        {lblZSpeed, "IDS_MEASURE_lblZSpeed"},
        {lblXYSpeed, "IDS_MEASURE_lblXYSpeed"},
        {grpMPoints, "IDS_MEASURE_grpMesspunkte"},
        {lblStep, "IDS_MEASURE_lblSchritweitte"},
        {lblPos, "IDS_MEASURE_lblPosition"},
        {lblDiff, "IDS_MEASURE_lblOffset"},
        {cmdGotoPoint, "IDS_MEASURE_cmdMesspunktAnfahren"},
        {cmdNext, "IDS_MEASURE_cmdVor"},
        {cmdPrev, "IDS_MEASURE_cmdZurueck"},
        {grpCommand, "IDS_QP770_grpCommand"},
        {cmdSend, "IDS_QP770_cmdSend"},
    });
    // Only the shown text of entry 0 is replaced. Storing and restoring the spindle speed go by
    // Qp770PitchText, so the translated words never reach the preferences and a change of language
    // does no harm.
    cboPitch->setItemText(0, GetUiTextQ("IDS_QP770_SpindleOwn"));
}

// Has to come before SetJob, which ignores a job as long as hasUnits_ is false, because the
// offsets and positions cannot be shown without units.
void TdlgPrintQp770::SetUnitContext(const UnitContext& context) {
    units_ = context;
    hasUnits_ = true;
}

// Zero without a job as well as without a list of points, so callers need not test for either.
int TdlgPrintQp770::PointCount() const {
    return job_ && job_->MeasuringPoints ? job_->MeasuringPoints->GetCount() : 0;
}

// Null when there is no point to show. index_ is 0 even for an empty list, so callers test this
// result and not the index. The point belongs to the job's list, and a change made through the
// pointer changes that list.
TDMeasure* TdlgPrintQp770::CurrentPoint() const {
    return index_ >= 0 && index_ < PointCount() ? job_->MeasuringPoints->GetItem(index_) : nullptr;
}

// Takes over the job, fills the speed lists and restores the choices of the last Close. A call
// that is turned away leaves the previous job in place. Defaults are selected first, so a stored
// value that matches no entry leaves the default standing.
void TdlgPrintQp770::SetJob(Qp770Job* job) {
    if (!hasUnits_ || !job || !job->Port)
        return;
    job_ = job;
    job_->DeviceKind = kQp770DeviceKind;
    // The lists are emptied first so that a second job does not add every speed again.
    cboZSpeed->clear();
    for (int i = 0; i < kQp770ZSpeedCount; ++i)
        cboZSpeed->addItem(QString::fromLatin1(Qp770ZSpeedText(i)));
    cboXYSpeed->clear();
    for (int i = 0; i < kQp770XYSpeedCount; ++i)
        cboXYSpeed->addItem(QString::fromLatin1(Qp770XYSpeedText(i)));
    cboPitch->setCurrentIndex(0);
    cboZSpeed->setCurrentIndex(kQp770ZSpeedDefault);
    cboXYSpeed->setCurrentIndex(kQp770XYSpeedDefault);

    TDPrefQp770 stored{};
    if (ReadPrefQp770(stored)) {
        // The length is bounded by the array, so a stored field without a closing zero is not read
        // past its end.
        const auto value = [](const char(&text)[260]) {
            return std::string(text, strnlen(text, sizeof text));
        };
        // Counting down makes the lowest index win if several entries match, since the last
        // selection stands. Entry 0 is left out because it is already selected.
        for (int i = kQp770PitchCount - 1; i > 0; --i)
            if (Qp770PitchText(i) == value(stored.Pitch))
                cboPitch->setCurrentIndex(i);
        // Travel speeds are matched by their value and not by the text shown in the list, just as
        // cmdCloseClick stores them.
        for (int i = kQp770ZSpeedCount - 1; i >= 0; --i)
            if (Qp770ZSpeedValue(i) == value(stored.ZSpeed))
                cboZSpeed->setCurrentIndex(i);
        for (int i = kQp770XYSpeedCount - 1; i >= 0; --i)
            if (Qp770XYSpeedValue(i) == value(stored.XYSpeed))
                cboXYSpeed->setCurrentIndex(i);
        // The stored offsets replace whatever the job brought along; without stored preferences
        // both start at zero.
        job_->OffsetX = stored.xOffset;
        job_->OffsetY = stored.yOffset;
    } else {
        job_->OffsetX = job_->OffsetY = 0;
    }
    index_ = 0;
    if (PointCount() == 0)
        return;
    cmdNext->setEnabled(PointCount() > 1);
    ShowCurrentPoint();
}

// Prepares what depends on the job and the units each time the dialog is shown. Without a job it
// stops early, and Close stays disabled.
void TdlgPrintQp770::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!job_)
        return;
    output_ui::ShowJobOptions(*job_, OptionBoxes(), options_);
    cmdClose->setEnabled(true);
    stop_ = false;
    // The editor is told of the current point here, when the dialog appears, and not already in
    // SetJob.
    RaiseGotoMeasuringPoint();
    for (QLabel* label : {lblXPosU, lblYPosU, lblXDiffU, lblYDiffU})
        SetLengthUnitLabel(label, &units_);
    // Rebuilt at each showing, so the list does not grow and its texts follow the units. The
    // distance in micrometres travels as item data, which lets Jog read it without parsing the
    // text. The selection returns to 1 mm each time.
    cboStep->clear();
    for (int32_t step : kSteps)
        cboStep->addItem(output_ui::StepText(units_, step), step);
    cboStep->setCurrentIndex(kDefaultStep);
}

// Escape and the window's close button end here too. Events run while a path is built or plotted,
// so without this test the dialog could close while cmdStartClick is still working with it.
void TdlgPrintQp770::reject() {
    // While the printer works the dialog stays.
    if (!busy_)
        QDialog::reject();
}

void TdlgPrintQp770::ShowLength(QLineEdit* field, int32_t micrometres) {
    output_ui::ShowLengthField(field, units_, micrometres);
}

// Writes the job's offsets and the point's nominal position over the fields. Text typed but not
// yet taken by CheckOffsets is lost, so the handlers check first and show afterwards.
void TdlgPrintQp770::ShowCurrentPoint() {
    const TDMeasure* point = CurrentPoint();
    if (!point)
        return;
    ShowLength(edtXDiff, job_->OffsetX);
    ShowLength(edtYDiff, job_->OffsetY);
    ShowLength(edtXPos, point->NominalX);
    ShowLength(edtYPos, point->NominalY);
}

// Does nothing without a current point or when no handler is set.
void TdlgPrintQp770::RaiseGotoMeasuringPoint() {
    if (const TDMeasure* point = CurrentPoint(); point && OnGotoMeasuringPoint)
        OnGotoMeasuringPoint(this, point->SpaceIndex, point->GroupIndex, point->StencilIndex);
}

// With three points, index 0 allows only next, index 1 both and index 2 only previous. An empty
// list allows neither.
void TdlgPrintQp770::SetNavigation() {
    cmdPrev->setEnabled(index_ > 0 && PointCount() > 0);
    cmdNext->setEnabled(index_ + 1 < PointCount());
}

bool TdlgPrintQp770::CheckOffset(QLineEdit* field, int32_t* value) {
    return output_ui::CheckLengthField(this, units_, field, -kOffsetLimit, kOffsetLimit, value);
}

// Stops at the first refused field, so the user gets one message at a time. An X already accepted
// stays in the job even when Y is then refused.
bool TdlgPrintQp770::CheckOffsets() {
    return CheckOffset(edtXDiff, &job_->OffsetX) && CheckOffset(edtYDiff, &job_->OffsetY);
}

bool TdlgPrintQp770::CheckShownOffsets() {
    // The offsets are shown, and so typed, only with a measuring point.
    return !CurrentPoint() || CheckOffsets();
}

// Needs a job. A list without a selection reports -1, which becomes entry 0.
Qp770PlotSettings TdlgPrintQp770::PlotSettings() const {
    Qp770PlotSettings s;
    s.PitchIndex = std::max(cboPitch->currentIndex(), 0);
    s.ZSpeedIndex = std::max(cboZSpeed->currentIndex(), 0);
    s.XYSpeedIndex = std::max(cboXYSpeed->currentIndex(), 0);
    s.OffsetX = job_->OffsetX;
    s.OffsetY = job_->OffsetY;
    return s;
}

std::vector<QWidget*> TdlgPrintQp770::BusyControls() const {
    return {cmdReset,  cmdCancel,  cmdClose,      cmdOrigin,    cboPitch,  cboZSpeed,
            cboStep,   edtXDiff,   edtYDiff,      cmdXPlus,     cmdXMinus, cmdYPlus,
            cmdYMinus, cmdPenUp,   cmdPenDown,    cmdGotoPoint, cmdSend,   cmdStart,
            chkBorder, chkContent, chkMarkedOnly, chkMirrorX,   cmdNext,   cmdPrev};
}

// Must be paired with LeaveBusy. The same list of controls is used both times, so what is disabled
// here is enabled again there.
void TdlgPrintQp770::EnterBusy() {
    busy_ = true;
    output_ui::EnableForWork(BusyControls(), cmdStop, true);
}

void TdlgPrintQp770::LeaveBusy() {
    output_ui::EnableForWork(BusyControls(), cmdStop, false);
    // Next and previous only where there is a point to go to.
    SetNavigation();
    busy_ = false;
}

// Latin-1 maps each byte to one character, so no answer of the printer can fail to convert.
void TdlgPrintQp770::AppendMessage(const std::string& text) {
    edtMsg->appendPlainText(QString::fromLatin1(text));
}

// Only for results other than Sent. The message box appears for each of them; a failed write also
// leaves its text in the progress label.
void TdlgPrintQp770::ReportSendFailure(Qp770SendResult result) {
    if (result == Qp770SendResult::WriteFailed)
        pnlProgressMsg->setText(GetUiTextQ("IDS_QP770_WriteBufferError"));
    ShowUiMessageOwner(this, "IDS_QP770_SendFailed", MB_OK | MB_ICONERROR);
}

// The common way for all direct commands. The port's lines go to the message field as they arrive,
// and a failure has already been reported when this returns false. Without a job it returns false
// silently.
bool TdlgPrintQp770::SendCommands(const std::string& text) {
    if (!job_)
        return false;
    const Qp770SendResult result = SendQp770Commands(
        *job_->Port, text, [this](const std::string& line) { AppendMessage(line); });
    if (result == Qp770SendResult::Sent)
        return true;
    ReportSendFailure(result);
    return false;
}

bool TdlgPrintQp770::MoveHead(int32_t x, int32_t y) {
    return SendCommands(Qp770MoveCommand(x, y));
}

// Drives to the nominal position plus the common offset: a nominal X of 20000 with an offset of
// 500 goes to 20500. The point counts as measured only if the command was sent.
void TdlgPrintQp770::cmdGotoPointClick() {
    TDMeasure* point = CurrentPoint();
    if (!point || !CheckOffsets())
        return;
    if (MoveHead(point->NominalX + job_->OffsetX, point->NominalY + job_->OffsetY))
        point->Measured = true;
}

// Changes the common offset by one step and moves the head there. Typed offsets are taken first,
// so the step adds to what the user sees: 2000 with a step of 1000 becomes 3000 for X plus, but
// 1000 for Y plus.
void TdlgPrintQp770::Jog(QPushButton* button) {
    const TDMeasure* point = CurrentPoint();
    if (!point || !CheckOffsets() || cboStep->currentIndex() < 0)
        return;
    const int32_t step = cboStep->currentData().toInt();
    if (button == cmdXPlus)
        job_->OffsetX += step;
    else if (button == cmdXMinus)
        job_->OffsetX -= step;
    else if (button == cmdYPlus) // the device's y runs the other way
        job_->OffsetY -= step;
    else if (button == cmdYMinus)
        job_->OffsetY += step;
    ShowCurrentPoint();
    MoveHead(point->NominalX + job_->OffsetX, point->NominalY + job_->OffsetY);
}

// The offsets are taken before the point changes, because ShowCurrentPoint overwrites the fields.
// Being common to all points, they carry over to the next one.
void TdlgPrintQp770::cmdNextClick(int direction) {
    if (!CurrentPoint() || !CheckOffsets())
        return;
    if (!output_ui::StepPointIndex(index_, direction, PointCount(), cmdPrev, cmdNext))
        return;
    ShowCurrentPoint();
    RaiseGotoMeasuringPoint();
}

// Goes to the printer's zero shifted by the offset: offsets of 500 and -200 move the head to (500,
// -200).
void TdlgPrintQp770::cmdOriginClick() {
    if (job_ && CheckShownOffsets())
        MoveHead(job_->OffsetX, job_->OffsetY);
}

// Latin-1 needs one byte per character, so the byte limit agrees with the field's character limit.
void TdlgPrintQp770::cmdSendClick() {
    QByteArray text = edtCommand->text().toLatin1();
    text.truncate(kCommandBytes);
    SendCommands(text.toStdString());
}

// All four members are check box pointers, so the compiler would not notice a changed order; it
// has to follow the struct.
output_ui::OptionBoxes TdlgPrintQp770::OptionBoxes() const {
    return {chkBorder, chkContent, chkMarkedOnly, chkMirrorX};
}

// Passes all four boxes, whichever was clicked, to update the job and options_ together.
void TdlgPrintQp770::OptionClick() {
    if (job_)
        output_ui::TakeJobOptions(*job_, OptionBoxes(), options_);
}

// Runs a whole plot: take the offsets, let the editor store the points, build the path, send it.
// Every way past EnterBusy reaches LeaveBusy, or the controls would stay disabled.
void TdlgPrintQp770::cmdStartClick() {
    if (!job_ || !CheckShownOffsets())
        return;
    // The handler receives null when the job has no list of points.
    if (OnApplyMeasuringPoints)
        OnApplyMeasuringPoints(this, job_->MeasuringPoints);
    EnterBusy();
    // path_ outlives a plot, so the previous one's content has to go first.
    path_.SetCount(0);
    // A drawing takes precedence over a marking. With neither, the result is false, and a false
    // result ends the run without a message or a plot.
    const bool built =
        job_->Drawing
            ? BuildDrawingEngravePath(job_->Drawing, &options_, &kQp770Area, &path_, &Progress,
                                      this)
            : job_->Marking && BuildMarkingEngravePath(job_->Marking, &options_, &kQp770Area,
                                                       &path_, &Progress, this, nullptr);
    if (built && path_.GetCount() == 0) {
        ShowNothingToMachine(this, options_, job_->Marking, job_->Drawing);
    } else if (built) {
        const Qp770SendResult result =
            PlotQp770Path(*job_->Port, path_, PlotSettings(), [this](const std::string& line) {
                pnlProgressMsg->setText(QString::fromLatin1(line));
                AppendMessage(line);
                // The plot runs to its end: a stop pressed now is consumed.
                output_ui::RunEvents();
                // Cleared after the events have run, not before; otherwise a click handled by
                // RunEvents would remain set and reach the next path build.
                stop_ = false;
            });
        if (result != Qp770SendResult::Sent)
            ReportSendFailure(result);
    }
    LeaveBusy();
}

// Static because the builder takes a plain function with a user pointer; cmdStartClick passes the
// dialog as that pointer. The helper also gets stop_, which is how a click on Stop reaches the
// build.
bool TdlgPrintQp770::Progress(const EngraveProgress& progress, void* userData) {
    auto* self = static_cast<TdlgPrintQp770*>(userData);
    return output_ui::ShowBuildProgress(self->pnlProgressMsg, self->stop_, progress);
}

// Empties the message field and lists the printer's answers, one line each. An item without an
// answer keeps its caption and shows the error text in place of the value.
void TdlgPrintQp770::cmdResetClick() {
    if (!job_)
        return;
    EnterBusy();
    edtMsg->clear();
    const Qp770DeviceInfo info = QueryQp770Device(*job_->Port);
    const QString error = GetUiTextQ("IDS_QP770_InfoError");
    const auto line = [&](const char* key, bool answered, const std::string& text) {
        edtMsg->appendPlainText(GetUiTextQ(key) + (answered ? QString::fromLatin1(text) : error));
    };
    line("IDS_QP770_InfoDll", info.HasVersion, info.Version);
    edtMsg->appendPlainText(QString());
    // The keys are in the order of info.Info. The array takes its size from kCodes, so a larger
    // count needs more keys here, or the new entries would be null.
    const char* const labels[Qp770DeviceInfo::kCodes] = {"IDS_QP770_Info4", "IDS_QP770_Info5",
                                                         "IDS_QP770_Info6", "IDS_QP770_Info7",
                                                         "IDS_QP770_Info8"};
    for (int i = 0; i < Qp770DeviceInfo::kCodes; ++i)
        line(labels[i], info.HasInfo[i], info.Info[i]);
    LeaveBusy();
}

// Only sets the flag; the work itself ends, if at all, when the builder next calls Progress.
void TdlgPrintQp770::cmdStopClick() {
    edtError->setText(GetUiTextQ("IDS_OK"));
    stop_ = true;
}

// Stores the offsets and speeds for the next SetJob and accepts the dialog. An offset that is
// refused keeps it open. Leaving through reject stores no preferences, though the job keeps its
// changed offsets.
void TdlgPrintQp770::cmdCloseClick() {
    if (!job_ || !CheckShownOffsets())
        return;
    TDPrefQp770 stored{};
    stored.xOffset = job_->OffsetX;
    stored.yOffset = job_->OffsetY;
    Copy(stored.Pitch, Qp770PitchText(std::max(cboPitch->currentIndex(), 0)));
    Copy(stored.ZSpeed, Qp770ZSpeedValue(cboZSpeed->currentIndex()));
    Copy(stored.XYSpeed, Qp770XYSpeedValue(cboXYSpeed->currentIndex()));
    WritePrefQp770(stored);
    accept();
}
