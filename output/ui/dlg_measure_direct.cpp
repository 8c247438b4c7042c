/*
 * Resolves the job's print queue to a port and turns button clicks into plotter commands for it.
 * SetData fills the dialog from a copy of the job and needs SetUnitContext first; GetData hands
 * that copy back. The handlers that move to, step between, copy or confirm points first run
 * CheckOffsets, so the current point holds what was typed before it is used. Moves pass through
 * Move, which builds the command, and WriteHpgl, which sends it and reports failures. The shared
 * state is job_, index_ and port_, and CheckPrinter must run again whenever the queue changes.
 */
#include "output/ui/dlg_measure_direct.h"

#include "foundation/program/language_table.h"
#include "foundation/ui/dialog_fields.h"
#include "foundation/ui/message_box.h"
#include "output/measuring/plotter_hpgl.h"
#include "output/measuring/plotter_port.h"
#include "output/ui/dialog_fields.h"
#include "platform/devices/character_device.h"
#include "platform/files/last_error.h"
#include "printqueue/print_system_queues.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using output_ui::ArrowButton;
using output_ui::Named;

namespace {

// In the same length unit as the points' offsets. Each value is stored as item data in cboStep, so
// Jog reads the number back and not the displayed text.
constexpr int32_t kSteps[] = {10, 100, 1000, 10000, 100000};
// An index into kSteps, not a length: 2 selects 1000.
constexpr int kDefaultStep = 2;
constexpr int32_t kOffsetLimit = 500000;

} // namespace

// A directory passed in stays owned by the caller and must outlive the dialog. Without one the
// dialog creates its own in ownQueues_, so queues_ is set before CheckPrinter dereferences it.
TdlgMeasureDirect::TdlgMeasureDirect(QWidget* parent, printqueue::PrintQueueDirectory* queues)
    : QDialog(parent), queues_(queues) {
    if (!queues_) {
        ownQueues_ = std::make_unique<printqueue::PrintSystemQueues>();
        queues_ = ownQueues_.get();
    }
    setObjectName("dlgMeasureDirect");
    BuildControls();
    TranslateCaptions();
}

// Defaulted here and not in the header, which only forward-declares PrintQueueDirectory:
// destroying the unique_ptr needs the complete type.
TdlgMeasureDirect::~TdlgMeasureDirect() = default;

void TdlgMeasureDirect::BuildControls() {
    grpSettings = Named(new QGroupBox(this), "grpSettings");
    lblPrinter = Named(new QLabel(grpSettings), "lblPrinter");
    lblPort = Named(new QLabel(grpSettings), "lblPort");
    lblType = Named(new QLabel(grpSettings), "lblType");
    lblStep = Named(new QLabel(grpSettings), "lblStep");
    edtPrinter = Named(new QLineEdit(grpSettings), "edtPrinter");
    edtPort = Named(new QLineEdit(grpSettings), "edtPort");
    edtPrinter->setReadOnly(true);
    edtPort->setReadOnly(true);
    cboType = Named(new QComboBox(grpSettings), "cboType");
    cboStep = Named(new QComboBox(grpSettings), "cboStep");
    auto* settings = new QGridLayout(grpSettings);
    settings->addWidget(lblPrinter, 0, 0);
    settings->addWidget(edtPrinter, 0, 1);
    settings->addWidget(lblPort, 1, 0);
    settings->addWidget(edtPort, 1, 1);
    settings->addWidget(lblType, 2, 0);
    settings->addWidget(cboType, 2, 1);
    settings->addWidget(lblStep, 3, 0);
    settings->addWidget(cboStep, 3, 1);

    grpMPoints = Named(new QGroupBox(this), "grpMPoints");
    cmdGotoPoint = Named(new QPushButton(grpMPoints), "cmdGotoPoint");
    cmdClrDiff = Named(new QPushButton(grpMPoints), "cmdClrDiff");
    cmdSetForAll = Named(new QPushButton(grpMPoints), "cmdSetForAll");
    auto* points = new QGridLayout(grpMPoints);
    // Creates the point controls inherited from PointControls, so it has to run before the
    // connections below use cmdPenUp or the jog buttons.
    output_ui::MakePointControls(grpMPoints, points, 0, *this);
    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {cmdGotoPoint, cmdClrDiff, cmdSetForAll})
        actions->addWidget(button);
    points->addLayout(actions, 3, 0, 1, 5);

    cmdHelp = Named(new QPushButton(this), "cmdHelp");
    cmdHelp->setEnabled(false);
    cmdPrinter = Named(new QPushButton(this), "cmdPrinter");
    cmdPrinter->setEnabled(false);
    cmdReset = Named(new QPushButton(this), "cmdReset");
    cmdOrigin = Named(new QPushButton(this), "cmdOrigin");
    cmdNext = Named(new QPushButton(this), "cmdNext");
    cmdPrev = Named(new QPushButton(this), "cmdPrev");
    cmdOK = Named(new QPushButton(this), "cmdOK");
    cmdCancel = Named(new QPushButton(this), "cmdCancel");
    cmdOK->setDefault(true);
    // These wait for SetData: navigation and copying need more than one point, and cmdGotoPoint
    // needs a usable port.
    for (QPushButton* button : {cmdNext, cmdPrev, cmdGotoPoint, cmdSetForAll})
        button->setEnabled(false);
    edtHPGL = Named(new QPlainTextEdit(this), "edtHPGL");
    edtHPGL->setReadOnly(true);
    edtHPGL->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One block is kept, so the field shows the latest text sent and not a growing log.
    edtHPGL->setMaximumBlockCount(1);

    output_ui::LayOutDialogFrame(
        this, {grpSettings, grpMPoints},
        {cmdPrinter, cmdReset, cmdOrigin, cmdNext, cmdPrev, cmdOK, cmdCancel, cmdHelp}, edtHPGL);

    connect(cmdPrinter, &QPushButton::clicked, this, [this] { cmdPrinterClick(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (Help)
            Help(kHelpContext);
    });
    connect(cmdReset, &QPushButton::clicked, this, [this] { WriteHpgl(Plotter().Initialisation); });
    connect(cmdOrigin, &QPushButton::clicked, this, [this] { Move(0, 0); });
    connect(cmdPenUp, &QPushButton::clicked, this, [this] { WriteHpgl(kPlotterPenUp); });
    connect(cmdPenDown, &QPushButton::clicked, this, [this] { WriteHpgl(kPlotterPenDown); });
    // The activated signal fires only on a user's choice. SetData's clear and addItem change the
    // current index too, and with currentIndexChanged they would overwrite the job's PlotterModel
    // before it is selected.
    connect(cboType, &QComboBox::activated, this,
            [this](int index) { job_.PlotterModel = int8_t(index); });
    connect(cmdGotoPoint, &QPushButton::clicked, this, [this] { cmdGotoPointClick(); });
    for (QPushButton* button : {cmdXPlus, cmdXMinus, cmdYPlus, cmdYMinus})
        connect(button, &QPushButton::clicked, this, [this, button] { Jog(button); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNextClick(1); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdNextClick(-1); });
    connect(cmdClrDiff, &QPushButton::clicked, this, [this] { cmdClrDiffClick(); });
    connect(cmdSetForAll, &QPushButton::clicked, this, [this] { cmdSetForAllClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TdlgMeasureDirect::TranslateCaptions() {
    setWindowTitle(GetUiTextQ("IDS_MEASURE_Title"));
    output_ui::SetCaptions({
        {grpSettings, "IDS_MEASURE_grpEinstellung"},
        {lblPrinter, "IDS_MEASURE_lblDrucker"},
        {lblPort, "IDS_MEASURE_lblPort"},
        {lblType, "IDS_COMDLG_PRINT_Type"},
        {lblStep, "IDS_MEASURE_lblSchritweitte"},
        {grpMPoints, "IDS_MEASURE_grpMesspunkte"},
        {lblPos, "IDS_MEASURE_lblPosition"},
        {lblDiff, "IDS_MEASURE_lblOffset"},
        {cmdGotoPoint, "IDS_MEASURE_cmdMesspunktAnfahren"},
        {cmdClrDiff, "IDS_MEASURE_cmdOffsetLoeschen"},
        {cmdSetForAll, "IDS_MEASURE_cmdSetForAll"},
        {cmdPrinter, "IDS_MEASURE_cmdPrinter"},
        {cmdHelp, "IDS_Hilfe"},
        {cmdReset, "IDS_Reset"},
        {cmdOrigin, "IDS_MEASURE_cmdAbsoluteNullpunkt"},
        {cmdNext, "IDS_MEASURE_cmdVor"},
        {cmdPrev, "IDS_MEASURE_cmdZurueck"},
        {cmdOK, "IDS_OK"},
        {cmdCancel, "IDS_Abbrechen"},
    });
}

void TdlgMeasureDirect::SetUnitContext(const UnitContext& context) {
    units_ = context;
    hasUnits_ = true;
}

int TdlgMeasureDirect::PointCount() const {
    return job_.MeasuringPoints ? job_.MeasuringPoints->GetCount() : 0;
}

// Null when there is no list, when the list is empty (index_ 0 is not below a count of 0) or when
// index_ is out of range. Callers that dereference the result test it first.
TDMeasure* TdlgMeasureDirect::CurrentPoint() const {
    return index_ >= 0 && index_ < PointCount() ? job_.MeasuringPoints->GetItem(index_) : nullptr;
}

// Looked up on each call, so a type picked in cboType applies from the next command on.
const MeasurePlotter& TdlgMeasureDirect::Plotter() const {
    return GetMeasurePlotter(job_.PlotterModel);
}

// The copy shares the MeasuringPoints pointer with the caller, so offsets change in the caller's
// list at once, while the queue and plotter model reach the caller only through GetData.
void TdlgMeasureDirect::SetData(const MeasureDirectJob& job) {
    if (!hasUnits_)
        return;
    job_ = job;
    index_ = 0;
    // Reads job_.Queue, so it must follow the assignment of job_.
    CheckPrinter();
    cboStep->clear();
    for (int32_t step : kSteps)
        cboStep->addItem(output_ui::StepText(units_, step), step);
    cboStep->setCurrentIndex(kDefaultStep);
    cboType->clear();
    for (int i = 0; i < kMeasurePlotterCount; ++i)
        cboType->addItem(QString::fromLatin1(GetMeasurePlotter(i).Name));
    // A model outside the table falls back to row 0, as -1 does, so the selection and later
    // Plotter() calls get a valid row.
    if (job_.PlotterModel < 1 || job_.PlotterModel >= kMeasurePlotterCount)
        job_.PlotterModel = 0;
    cboType->setCurrentIndex(job_.PlotterModel);
    if (PointCount() == 0)
        return;
    ShowCurrentPoint();
    RaiseGotoMeasuringPoint();
    // cmdPrev is not enabled here, because the first point has none before it.
    if (PointCount() > 1) {
        cmdNext->setEnabled(true);
        cmdSetForAll->setEnabled(true);
    }
    for (QLabel* label : {lblXPosU, lblYPosU, lblXDiffU, lblYDiffU})
        SetLengthUnitLabel(label, &units_);
}

void TdlgMeasureDirect::GetData(MeasureDirectJob& job) const {
    job = job_;
}

void TdlgMeasureDirect::SetPrinterChoice(
    std::function<bool(TdlgMeasureDirect*, std::string&)> choose) {
    ChoosePrinter = std::move(choose);
    // Tests the member, since the parameter has been moved from.
    cmdPrinter->setEnabled(bool(ChoosePrinter));
}

void TdlgMeasureDirect::SetHelp(std::function<void(int)> help) {
    Help = std::move(help);
    cmdHelp->setEnabled(bool(Help));
}

void TdlgMeasureDirect::cmdPrinterClick() {
    // The callback works on a copy, so a cancelled choice leaves the job's queue as it was.
    std::string queue = job_.Queue;
    if (!ChoosePrinter || !ChoosePrinter(this, queue))
        return;
    job_.Queue = queue;
    CheckPrinter();
}

// Disables the machine buttons first and enables them only at the end, so each early return leaves
// them off. The jog buttons are not among them: without a port, Jog still changes and shows the
// offsets, and WriteHpgl returns false before sending.
void TdlgMeasureDirect::CheckPrinter() {
    edtPrinter->clear();
    edtPort->clear();
    QPushButton* machine[] = {cmdReset, cmdOrigin, cmdGotoPoint, cmdPenUp, cmdPenDown};
    for (QPushButton* button : machine)
        button->setEnabled(false);
    port_ = PlotterPortOfQueue(*queues_, job_.Queue);
    if (port_.Device.empty())
        return;
    edtPrinter->setText(QString::fromStdString(job_.Queue));
    edtPort->setText(QString::fromStdString(port_.Device));
    // Only a device can drive the machine: a queue that writes into a file cannot.
    if (!platform::IsCharacterDevice(port_.Device))
        return;
    for (QPushButton* button : machine)
        button->setEnabled(true);
}

void TdlgMeasureDirect::ShowCurrentPoint() {
    output_ui::ShowPoint(*this, units_, CurrentPoint());
}

void TdlgMeasureDirect::RaiseGotoMeasuringPoint() {
    if (const TDMeasure* point = CurrentPoint(); point && OnGotoMeasuringPoint)
        OnGotoMeasuringPoint(this, point->SpaceIndex, point->GroupIndex, point->StencilIndex);
}

// Callers use the point's OffsetX and OffsetY straight after a true result, so the typed values
// must be in the point by then. On false they stop without moving, stepping or closing.
bool TdlgMeasureDirect::CheckOffsets() {
    return output_ui::ReadPointOffsets(this, *this, units_, CurrentPoint(), kOffsetLimit);
}

bool TdlgMeasureDirect::WriteHpgl(const std::string& text) {
    // No port was found for the queue, so this fails without a message; a jog would otherwise
    // raise one at each click.
    if (port_.Device.empty())
        return false;
    const PlotterWrite write = WritePlotterDevice(port_, text);
    switch (write.Result) {
    case PlotterWriteResult::Written:
        // Only text that was written is shown; after a failure the field keeps the previous
        // command.
        edtHPGL->setPlainText(QString::fromLatin1(text));
        return true;
    case PlotterWriteResult::NotCharacterDevice:
        ShowUiMessageOwner(this, "IDS_MEASURE_PortNotDevice", MB_OK | MB_ICONERROR,
                           edtPort->text());
        return false;
    // Both cases leave the switch to share the message below, which is built from the system's
    // error code.
    case PlotterWriteResult::NoDevice:
    case PlotterWriteResult::WriteFailed:
        break;
    }
    const std::string reason = platform::SystemErrorText(write.Error);
    ShowMessageBox(this, QString::fromLocal8Bit(reason).toStdU16String(), GetMessageBoxCaption(),
                   MB_OK | MB_ICONERROR);
    return false;
}

// Takes absolute plotter positions, not distances. A clamped move still counts as written and
// returns true; the warning comes only after a successful write, so a failure brings up a single
// message.
bool TdlgMeasureDirect::Move(int32_t x, int32_t y) {
    bool clamped = false;
    const std::string command = PlotterMoveCommand(Plotter(), x, y, &clamped);
    const bool written = WriteHpgl(command);
    if (written && clamped)
        ShowUiMessageOwner(this, "IDS_MEASURE_PositionClamped", MB_OK | MB_ICONWARNING);
    return written;
}

void TdlgMeasureDirect::cmdGotoPointClick() {
    TDMeasure* point = CurrentPoint();
    if (!point || !CheckOffsets())
        return;
    // The target is nominal plus offset: 20000 with an offset of 150 goes to 20150. Measured is
    // set only if the command was written.
    if (Move(point->NominalX + point->OffsetX, point->NominalY + point->OffsetY))
        point->Measured = true;
}

void TdlgMeasureDirect::Jog(QPushButton* button) {
    TDMeasure* point = CurrentPoint();
    // With no step selected, currentData would convert to 0, so nothing is done.
    if (!point || !CheckOffsets() || cboStep->currentIndex() < 0)
        return;
    output_ui::JogOffsets(*this, button, cboStep->currentData().toInt(), *point);
    // Shown before the move, so the fields match the stored offsets even while a message from Move
    // is open. Unlike cmdGotoPointClick, a jog leaves Measured alone.
    ShowCurrentPoint();
    Move(point->NominalX + point->OffsetX, point->NominalY + point->OffsetY);
}

void TdlgMeasureDirect::cmdNextClick(int direction) {
    // Must come before the index changes: ShowCurrentPoint refills the fields, and offsets typed
    // for the old point would be lost.
    if (!CheckOffsets())
        return;
    if (!output_ui::StepPointIndex(index_, direction, PointCount(), cmdPrev, cmdNext))
        return;
    ShowCurrentPoint();
    RaiseGotoMeasuringPoint();
}

// Skips CheckOffsets, since whatever the fields hold is about to be replaced. The pen stays where
// it is until the next move.
void TdlgMeasureDirect::cmdClrDiffClick() {
    if (TDMeasure* point = CurrentPoint()) {
        point->OffsetX = point->OffsetY = 0;
        ShowCurrentPoint();
    }
}

void TdlgMeasureDirect::cmdSetForAllClick() {
    const TDMeasure* current = CurrentPoint();
    // The check brings offsets just typed into the current point, so those are the ones copied to
    // the others.
    if (!current || !CheckOffsets())
        return;
    output_ui::SetOffsetsForAll(*job_.MeasuringPoints, current->OffsetX, current->OffsetY);
}

// Offsets typed for the last point shown are taken over here; if they are refused, the dialog
// stays open. Cancel goes to reject without this check.
void TdlgMeasureDirect::cmdOKClick() {
    if (CheckOffsets())
        accept();
}
