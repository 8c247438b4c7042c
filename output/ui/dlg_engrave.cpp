/*
 * Lets the user set up an engraving machine, move its tool to measuring points and engrave a job.
 * SetUnitContext has to come before SetJob, which otherwise does nothing, and the first show then
 * loads the settings into driver and fields. The Check methods carry typed values into the job and
 * the driver before the tool moves. Machine actions run between EnterBusy and LeaveBusy; meanwhile
 * the callbacks Progress, Command and Reply let the event queue run, so Stop can set stop_, and
 * the callback that finds it set answers false.
 */
#include "output/ui/dlg_engrave.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "marking/pages/marking.h"
#include "output/engrave_paths.h"
#include "output/engravers/engraver_driver.h"
#include "output/engravers/engraver_kinds.h"
#include "output/ui/dialog_fields.h"
#include "output/ui/output_messages.h"
#include "platform/input/system_beep.h"
#include "platform/text/ascii_case.h"
#include "vector/model/vec_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

using output_ui::ArrowButton;
using output_ui::LengthText;
using output_ui::Named;
using output_ui::RunEvents;
using output_ui::UnitName;

namespace {

// The most characters a length or speed field accepts, set in ShowSettings.
constexpr int kFieldLength = 7;
// In micrometres, so 5 mm: the offset SetJob gives an untouched first point on both axes.
constexpr int32_t kFirstOffset = 5000;
const char* const kPorts[] = {"COM1:", "COM2:", "COM3:", "COM4:"};

} // namespace

TdlgEngraver::TdlgEngraver(QWidget* parent) : QDialog(parent) {
    setObjectName("dlgEngraver");
    BuildControls();
    // A negative kind ends the list, so the kind has to stay signed. Each item carries its kind as
    // data, which lets SetJob and cmbDeviceChange work by kind and not by list position.
    for (int i = 0; GetEngraverByIndex(i) >= 0; ++i) {
        const int8_t kind = GetEngraverByIndex(i);
        cmbDevice->addItem(QString::fromLatin1(GetEngraverName(kind)), int(kind));
    }
    // Adding the first item to an empty combo box selects it; the selection is taken back because
    // the machine is unknown until SetJob.
    cmbDevice->setCurrentIndex(-1);
    tab->setCurrentWidget(tabMeasure);
    TranslateCaptions();
}

TdlgEngraver::~TdlgEngraver() = default;

// The order matters: the tab pages are parents of the groups, the groups must exist before a grid
// can take them, and ConnectControls comes last because its lambdas copy the finished control
// pointers.
void TdlgEngraver::BuildControls() {
    tab = Named(new QTabWidget(this), "tab");
    tabMeasure = Named(new QWidget, "tabMeasure");
    tabStart = Named(new QWidget, "tabStart");
    // The pages are created without a parent; addTab makes the tab widget their owner. Measuring
    // becomes index 0 and output index 1, which TranslateCaptions relies on.
    tab->addTab(tabMeasure, QString());
    tab->addTab(tabStart, QString());
    edtError = Named(new QLineEdit(this), "edtError");
    edtError->setReadOnly(true);
    cmdCancel = Named(new QPushButton(this), "cmdCancel");
    cmdClose = Named(new QPushButton(this), "cmdClose");
    cmdStop = Named(new QPushButton(this), "cmdStop");
    cmdReset = Named(new QPushButton(this), "cmdReset");
    cmdClose->setDefault(true);
    // Close stays disabled until ShowSettings has filled the fields that closing checks, and Stop
    // until EnterBusy starts an action.
    cmdClose->setEnabled(false);
    cmdStop->setEnabled(false);

    BuildMachineGroup();
    BuildSettingsGroup();
    BuildMeasuringPointsGroup();
    auto* measure = new QGridLayout(tabMeasure);
    measure->addWidget(grpEngraver, 0, 0);
    measure->addWidget(grpSettings, 0, 1);
    measure->addWidget(grpMPoints, 1, 0, 1, 2);
    BuildOutputPage();

    output_ui::LayOutDialogFrame(this, {tab}, {cmdClose, cmdCancel, cmdStop, cmdReset}, edtError);

    ConnectControls();
}

// The machine: its kind, port, pitch and mirroring.
void TdlgEngraver::BuildMachineGroup() {
    grpEngraver = Named(new QGroupBox(tabMeasure), "grpEngraver");
    lblDevice = Named(new QLabel(grpEngraver), "lblDevice");
    lblPort = Named(new QLabel(grpEngraver), "lblPort");
    lblPitch = Named(new QLabel(grpEngraver), "lblPitch");
    cmbDevice = Named(new QComboBox(grpEngraver), "cmbDevice");
    // The port list offers the usual names; a device path (a USB serial adapter) may be typed.
    cmbPort = Named(new QComboBox(grpEngraver), "cmbPort");
    // This must come before lineEdit(), which returns null for a combo box that is not editable.
    cmbPort->setEditable(true);
    cmbPort->setInsertPolicy(QComboBox::NoInsert);
    // The last byte of the port array is kept for the terminating zero. This limit counts
    // characters while the array counts bytes, so cmbPortChange cuts the encoded text again.
    cmbPort->lineEdit()->setMaxLength(int(sizeof(TDEngraverSettings::Port)) - 1);
    for (const char* port : kPorts)
        cmbPort->addItem(QString::fromLatin1(port));
    cmbPitch = Named(new QComboBox(grpEngraver), "cmbPitch");
    chkMirrorY = Named(new QCheckBox(grpEngraver), "chkMirrorY");
    auto* machine = new QGridLayout(grpEngraver);
    machine->addWidget(lblDevice, 0, 0);
    machine->addWidget(cmbDevice, 0, 1);
    machine->addWidget(lblPort, 1, 0);
    machine->addWidget(cmbPort, 1, 1);
    machine->addWidget(lblPitch, 2, 0);
    machine->addWidget(cmbPitch, 2, 1);
    machine->addWidget(chkMirrorY, 3, 1);
}

// Speeds and tool heights.
void TdlgEngraver::BuildSettingsGroup() {
    grpSettings = Named(new QGroupBox(tabMeasure), "grpSettings");
    auto* settings = new QGridLayout(grpSettings);
    // The label, field and unit are taken as references to pointers, because the row creates the
    // widgets and stores them in the dialog's members.
    auto addRow = [&](int row, QLabel*& label, const char* labelName, QLineEdit*& field,
                      const char* fieldName, QLabel*& unit, const char* unitName) {
        label = Named(new QLabel(grpSettings), labelName);
        field = Named(new QLineEdit(grpSettings), fieldName);
        unit = Named(new QLabel(grpSettings), unitName);
        settings->addWidget(label, row, 0);
        settings->addWidget(field, row, 1);
        settings->addWidget(unit, row, 2);
    };
    addRow(0, lblXYSpeed, "lblXYSpeed", edtXYSpeed, "edtXYSpeed", lblXYSpeedU, "lblXYSpeedU");
    addRow(1, lblZSpeed, "lblZSpeed", edtZSpeed, "edtZSpeed", lblZSpeedU, "lblZSpeedU");
    addRow(2, lblPenUp, "lblPenUp", edtZo, "edtZo", lblZoU, "lblZoU");
    addRow(3, lblPenDown, "lblPenDown", edtZu, "edtZu", lblZuU, "lblZuU");
}

// The measuring points: the step, the position, the corrections and the buttons that move the tool.
void TdlgEngraver::BuildMeasuringPointsGroup() {
    grpMPoints = Named(new QGroupBox(tabMeasure), "grpMPoints");
    lblStep = Named(new QLabel(grpMPoints), "lblStep");
    lblPos = Named(new QLabel(grpMPoints), "lblPos");
    lblDiff = Named(new QLabel(grpMPoints), "lblDiff");
    lblDiffU = Named(new QLabel(grpMPoints), "lblDiffU");
    cmbStep = Named(new QComboBox(grpMPoints), "cmbStep");
    edtXPos = Named(new QLineEdit(grpMPoints), "edtXPos");
    edtYPos = Named(new QLineEdit(grpMPoints), "edtYPos");
    edtXPos->setReadOnly(true);
    edtYPos->setReadOnly(true);
    edtXDiff = Named(new QLineEdit(grpMPoints), "edtXDiff");
    edtYDiff = Named(new QLineEdit(grpMPoints), "edtYDiff");
    edtZPos = Named(new QLineEdit(grpMPoints), "edtZPos");
    cmdXPlus = ArrowButton(grpMPoints, QStyle::SP_ArrowRight, "cmdXPlus");
    cmdXMinus = ArrowButton(grpMPoints, QStyle::SP_ArrowLeft, "cmdXMinus");
    cmdYPlus = ArrowButton(grpMPoints, QStyle::SP_ArrowUp, "cmdYPlus");
    cmdYMinus = ArrowButton(grpMPoints, QStyle::SP_ArrowDown, "cmdYMinus");
    cmdZPlus = ArrowButton(grpMPoints, QStyle::SP_ArrowUp, "cmdZPlus");
    cmdZMinus = ArrowButton(grpMPoints, QStyle::SP_ArrowDown, "cmdZMinus");
    cmdNext = Named(new QPushButton(grpMPoints), "cmdNext");
    cmdPrev = Named(new QPushButton(grpMPoints), "cmdPrev");
    cmdGotoPoint = Named(new QPushButton(grpMPoints), "cmdGotoPoint");
    cmdClrDiff = Named(new QPushButton(grpMPoints), "cmdClrDiff");
    cmdSetForAll = Named(new QPushButton(grpMPoints), "cmdSetForAll");
    // All of these start disabled and are released where their condition is met: the moves in
    // SetMachineReady, next and set-for-all in SetJob, previous in StepPointIndex, and clearing in
    // ShowSettings.
    for (QPushButton* button : {cmdXPlus, cmdXMinus, cmdYPlus, cmdYMinus, cmdZPlus, cmdZMinus,
                                cmdNext, cmdPrev, cmdGotoPoint, cmdClrDiff, cmdSetForAll})
        button->setEnabled(false);
    auto* points = new QGridLayout(grpMPoints);
    points->addWidget(lblStep, 0, 0);
    points->addWidget(cmbStep, 0, 1, 1, 2);
    points->addWidget(lblPos, 1, 0);
    points->addWidget(edtXPos, 1, 1);
    points->addWidget(edtYPos, 1, 2);
    points->addWidget(lblDiff, 2, 0);
    points->addWidget(edtXDiff, 2, 1);
    points->addWidget(edtYDiff, 2, 2);
    points->addWidget(edtZPos, 2, 3);
    points->addWidget(lblDiffU, 2, 4);
    auto* jog = new QHBoxLayout;
    for (QPushButton* button : {cmdXMinus, cmdXPlus, cmdYPlus, cmdYMinus, cmdZPlus, cmdZMinus})
        jog->addWidget(button);
    points->addLayout(jog, 3, 0, 1, 5);
    auto* walk = new QHBoxLayout;
    for (QPushButton* button : {cmdPrev, cmdNext, cmdGotoPoint, cmdClrDiff, cmdSetForAll})
        walk->addWidget(button);
    points->addLayout(walk, 4, 0, 1, 5);
}

// The output page: the options, the progress and the start button.
void TdlgEngraver::BuildOutputPage() {
    // This local struct only carries the pointers out of MakeOptionsGroup; the check boxes belong
    // to their group, so the members stay valid after the struct is gone.
    output_ui::OptionBoxes boxes{};
    grpOptions = output_ui::MakeOptionsGroup(tabStart, boxes);
    chkBorder = boxes.border;
    chkContent = boxes.content;
    chkMarkedOnly = boxes.markedOnly;
    chkMirrorX = boxes.mirrorX;
    pnlProgressMsg = Named(new QLabel(tabStart), "pnlProgressMsg");
    cmdStart = Named(new QPushButton(tabStart), "cmdStart");
    // Start is one of the MachineControls and is enabled when a reset of the machine has
    // succeeded.
    cmdStart->setEnabled(false);
    auto* start = new QVBoxLayout(tabStart);
    start->addWidget(grpOptions);
    start->addWidget(pnlProgressMsg);
    start->addWidget(cmdStart);
}

void TdlgEngraver::ConnectControls() {
    for (QLineEdit* field : {edtXYSpeed, edtZSpeed, edtZo, edtZu, edtXDiff, edtYDiff, edtZPos})
        connect(field, &QLineEdit::textEdited, this, [this, field] { MarkChanged(field); });
    connect(cmdGotoPoint, &QPushButton::clicked, this, [this] { cmdGotoPointClick(); });
    for (QPushButton* button : {cmdXPlus, cmdXMinus, cmdYPlus, cmdYMinus, cmdZPlus, cmdZMinus})
        connect(button, &QPushButton::clicked, this, [this, button] { Jog(button); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNextClick(1); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdNextClick(-1); });
    connect(cmdClrDiff, &QPushButton::clicked, this, [this] { cmdClrDiffClick(); });
    connect(cmdSetForAll, &QPushButton::clicked, this, [this] { cmdSetForAllClick(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdResetClick(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStopClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStartClick(); });
    // This signal also comes when code changes the text, which is why ShowSettings blocks it while
    // it fills the box.
    connect(cmbPort, &QComboBox::currentTextChanged, this, [this] { cmbPortChange(); });
    // activated comes only from a choice of the user, so the setCurrentIndex in SetJob does not
    // run cmbDeviceChange and replace the driver just created.
    connect(cmbDevice, &QComboBox::activated, this, [this](int index) { cmbDeviceChange(index); });
    // clicked is not emitted by setChecked. With toggled, loading the first box in ShowJobOptions
    // would run OptionClick and write the three boxes not yet loaded over the job's options.
    for (QCheckBox* box : {chkBorder, chkContent, chkMarkedOnly, chkMirrorX})
        connect(box, &QCheckBox::clicked, this, [this] { OptionClick(); });
}

void TdlgEngraver::TranslateCaptions() {
    setWindowTitle(GetUiTextQ("IDS_MEASURE_Engrave"));
    tab->setTabText(0, GetUiTextQ("IDS_MEASURE_Title"));
    tab->setTabText(1, GetUiTextQ("IDS_MEASURE_OutPut"));
    output_ui::SetCaptions({
        {grpOptions, "IDS_COMDLG_PRINT_GRP"},
        {chkBorder, "IDS_COMDLG_PRINT_CHKRAHMEN"},
        {chkContent, "IDS_COMDLG_PRINT_CHKINHALT"},
        {chkMarkedOnly, "IDS_COMDLG_PRINT_CHKMARKIERT"},
        {chkMirrorX, "IDS_ENGRAVE_chkMirror"},
        {cmdStart, "IDS_Start"},
        {grpSettings, "IDS_MEASURE_grpEinstellung"},
        {lblXYSpeed, "IDS_MEASURE_lblXYSpeed"},
        {lblZSpeed, "IDS_MEASURE_lblZSpeed"},
        {lblPenUp, "IDS_MEASURE_lblPenUp"},
        {lblPenDown, "IDS_MEASURE_lblPenDown"},
        {grpEngraver, "IDS_ENGRAVE_Engraver"},
        {chkMirrorY, "IDS_ENGRAVE_chkSwapY"},
        {lblPort, "IDS_MEASURE_lblPort"},
        {grpMPoints, "IDS_MEASURE_grpMesspunkte"},
        {lblStep, "IDS_MEASURE_lblSchritweitte"},
        {lblPos, "IDS_MEASURE_lblPosition"},
        {lblDiff, "IDS_MEASURE_lblOffset"},
        {cmdNext, "IDS_MEASURE_cmdVor"},
        {cmdPrev, "IDS_MEASURE_cmdZurueck"},
        {cmdGotoPoint, "IDS_MEASURE_cmdMesspunktAnfahren"},
        {cmdClrDiff, "IDS_MEASURE_cmdOffsetLoeschen"},
        {cmdSetForAll, "IDS_MEASURE_cmdSetForAll"},
        {cmdClose, "IDS_Schliessen"},
        {cmdCancel, "IDS_Abbrechen"},
        {cmdStop, "IDS_Stop"},
        {cmdReset, "IDS_Reset"},
        {lblDevice, "IDS_ENGRAVE_Device"},
        {lblPitch, "IDS_ENGRAVE_Pitch"},
    });
}

void TdlgEngraver::SetUnitContext(const UnitContext& context) {
    units_ = context;
    hasUnits_ = true;
}

// Without a job or a list the count is 0, so the range test in CurrentPoint is enough to keep it
// from reaching into a missing list.
int TdlgEngraver::PointCount() const {
    return job_ && job_->MeasuringPoints ? job_->MeasuringPoints->GetCount() : 0;
}

// The result points into the job's list, so a write through it changes the job itself. Null stands
// for no job, no list or an index out of range, and callers treat it as having no point.
TDMeasure* TdlgEngraver::CurrentPoint() const {
    return index_ >= 0 && index_ < PointCount() ? job_->MeasuringPoints->GetItem(index_) : nullptr;
}

// The job is kept by pointer and edited in place, so it has to stay alive while the dialog works
// on it. Without units or a job the call changes nothing, and the dialog then stays empty when
// shown.
void TdlgEngraver::SetJob(EngraveJob* job) {
    if (!hasUnits_ || !job)
        return;
    job_ = job;
    index_ = 0;
    // Only a point that was never measured and has no offset gets the starting offset. A measured
    // point with offset 0 keeps it, as that is a result.
    if (TDMeasure* point = CurrentPoint();
        point && !point->Measured && point->OffsetX == 0 && point->OffsetY == 0)
        point->OffsetX = point->OffsetY = kFirstOffset;
    // An unknown kind is replaced before the driver is created and the device list searched, so
    // both work with the kind that is stored in the job.
    if (!HasEngraverName(int8_t(job_->MachineKind)))
        job_->MachineKind = uint8_t(kEngraverCpm3020);
    driver_.reset(CreateEngraverDriver(int8_t(job_->MachineKind)));
    cmbDevice->setCurrentIndex(cmbDevice->findData(int(job_->MachineKind)));
    // A single point has no neighbour to step to and no others to copy to. Previous stays disabled
    // because the walk starts at the first point.
    if (PointCount() > 1) {
        cmdNext->setEnabled(true);
        cmdSetForAll->setEnabled(true);
    }
    // Hiding takes a box out of view only: its state is still loaded from the job and taken back
    // together with the others.
    chkBorder->setVisible(!(job_->HiddenOptions & kEngraveHideBorder));
    chkContent->setVisible(!(job_->HiddenOptions & kEngraveHideContent));
    chkMirrorX->setVisible(!(job_->HiddenOptions & kEngraveHideMirrorX));
}

void TdlgEngraver::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The settings are loaded once, so showing the dialog again does not overwrite entries. The
    // flag is set only when job and driver exist, so a show before SetJob does not use up that one
    // load.
    if (!shown_ && job_ && driver_) {
        shown_ = true;
        ShowSettings();
    }
}

// Cancel, the Escape key and closing the window all end up here, so this one test covers them.
void TdlgEngraver::reject() {
    // While the machine works the dialog stays: Stop ends the work first.
    if (!busy_)
        QDialog::reject();
}

void TdlgEngraver::ApplySettingsToDriver() {
    const TDEngraverSettings& s = job_->Settings;
    driver_->SetPortName(s.Port);
    driver_->SetSpeedXY(s.SpeedXY);
    driver_->SetSpeedZ(s.SpeedZ);
    driver_->SetUpZ(s.UpZ);
    driver_->SetDownZ(s.DownZ);
    driver_->SetZeroZ(s.ZeroZ);
    driver_->SetPitch(s.Pitch);
    driver_->SetMirrorY(s.MirrorY != 0);
}

// Called on the first show and after each change of device. Settings are settled in the job first,
// then given to the driver, and then shown, so the job's copy is the one the other two follow.
void TdlgEngraver::ShowSettings() {
    // Set on every call, because a change of device brings a new driver. The callbacks are static
    // and get the dialog back through the last argument.
    driver_->SetCallbacks(&TdlgEngraver::Command, &TdlgEngraver::Reply, this);
    TDEngraverSettings& s = job_->Settings;
    // A job without valid settings takes those stored for this model, or failing that the driver's
    // own values. SettingsValid then makes the job's copy win the next time.
    if (!job_->SettingsValid) {
        TDPrefDeviceSettings stored{};
        if (ReadPrefDeviceSettings(driver_->GetModelName(), stored)) {
            std::memcpy(s.Port, stored.Port, sizeof s.Port);
            // The copy takes the whole array, terminated or not, so the last byte is forced to
            // zero.
            s.Port[sizeof s.Port - 1] = 0;
            s.SpeedXY = stored.SpeedXY;
            s.SpeedZ = stored.SpeedZ;
            s.UpZ = stored.UpZ;
            s.DownZ = stored.DownZ;
            s.ZeroZ = stored.ZeroZ;
            s.Pitch = stored.Pitch;
            s.MirrorY = stored.MirrorY;
        } else {
            // strncat appends at the first zero, so the array has to be cleared first; the bound
            // leaves room for the zero it adds. A null port name leaves the port empty.
            std::memset(s.Port, 0, sizeof s.Port);
            if (const char* port = driver_->GetPortName())
                std::strncat(s.Port, port, sizeof s.Port - 1);
            s.SpeedXY = driver_->GetSpeedXY();
            s.SpeedZ = driver_->GetSpeedZ();
            s.UpZ = driver_->GetUpZ();
            s.DownZ = driver_->GetDownZ();
            s.ZeroZ = driver_->GetZeroZ();
            s.Pitch = driver_->GetPitch();
            s.MirrorY = driver_->GetMirrorY() ? 1 : 0;
        }
        job_->SettingsValid = 1;
    }
    ApplySettingsToDriver();
    output_ui::ShowJobOptions(*job_, OptionBoxes(), options_);

    const QString unit = UnitName(units_);
    cmbStep->clear();
    // A step size of 0 ends the list. The position in the box is the index Jog passes back to
    // GetStepSize, so the entries must not be sorted or skipped.
    for (int i = 0; driver_->GetStepSize(i) != 0; ++i)
        cmbStep->addItem(
            QStringLiteral("%1 %2").arg(LengthText(units_, driver_->GetStepSize(i)), unit));
    cmbStep->setCurrentIndex(cmbStep->count() > 0 ? 0 : -1);
    chkMirrorY->setChecked(driver_->GetMirrorY());
    cmbPitch->clear();
    for (int i = 0; GetPitchByIndex(driver_.get(), i) > 0; ++i) {
        const int32_t pitch = GetPitchByIndex(driver_.get(), i);
        cmbPitch->addItem(QStringLiteral("%1 %2").arg(LengthText(units_, pitch), unit), pitch);
    }
    // A pitch that is not in the list gives -1 and leaves the box without a selection;
    // CheckSettings then keeps the pitch the job has.
    cmbPitch->setCurrentIndex(cmbPitch->findData(driver_->GetPitch()));
    for (QLineEdit* field : {edtXYSpeed, edtZSpeed, edtZo, edtZu, edtXDiff, edtYDiff, edtZPos})
        field->setMaxLength(kFieldLength);

    int port = -1;
    // Upper and lower case count as equal, so a stored "com2:" selects "COM2:". If nothing
    // matches, port stays -1 and the name is shown as typed text below.
    for (int i = 0; i < cmbPort->count(); ++i)
        if (platform::AsciiEqualNoCase(cmbPort->itemText(i).toStdString(), s.Port))
            port = i;
    {
        // Without the blocker the change of text would run cmbPortChange, which rewrites the
        // stored port and marks the machine as not ready, although the user changed nothing.
        const QSignalBlocker quiet(cmbPort);
        cmbPort->setCurrentIndex(port);
        if (port < 0)
            cmbPort->setEditText(QString::fromLocal8Bit(s.Port));
    }

    ShowLength(edtXYSpeed, s.SpeedXY);
    ShowLength(edtZSpeed, s.SpeedZ);
    ShowLength(edtZo, s.UpZ);
    ShowLength(edtZu, s.DownZ);
    ShowLength(edtZPos, s.ZeroZ);
    ShowCurrentPoint();
    RaiseGotoMeasuringPoint();
    lblDiffU->setText(unit);
    lblZoU->setText(unit);
    lblZuU->setText(unit);
    // Speeds are held as micrometres per second and go through the same length formatting, so only
    // the unit label differs.
    lblXYSpeedU->setText(unit + QStringLiteral("/s"));
    lblZSpeedU->setText(unit + QStringLiteral("/s"));
    cmdClrDiff->setEnabled(true);
    cmdClose->setEnabled(true);
    stop_ = false;
}

void TdlgEngraver::ShowLength(QLineEdit* field, int32_t micrometres) {
    output_ui::ShowLengthField(field, units_, micrometres);
}

void TdlgEngraver::MarkChanged(QLineEdit* field) {
    output_ui::MarkFieldChanged(field);
}

void TdlgEngraver::ShowCurrentPoint() {
    const TDMeasure* point = CurrentPoint();
    if (!point)
        return;
    ShowLength(edtXDiff, point->OffsetX);
    ShowLength(edtYDiff, point->OffsetY);
    ShowLength(edtXPos, point->NominalX);
    ShowLength(edtYPos, point->NominalY);
}

// Tells the owner of the dialog which point is current by its space, group and stencil index;
// without a point or a handler nothing happens.
void TdlgEngraver::RaiseGotoMeasuringPoint() {
    if (const TDMeasure* point = CurrentPoint(); point && OnGotoMeasuringPoint)
        OnGotoMeasuringPoint(this, point->SpaceIndex, point->GroupIndex, point->StencilIndex);
}

bool TdlgEngraver::ParseField(QLineEdit* field, int32_t minimum, int32_t maximum, int32_t* value) {
    return output_ui::CheckLengthField(this, units_, field, minimum, maximum, value);
}

bool TdlgEngraver::CheckOffsetX() {
    TDMeasure* point = CurrentPoint();
    if (!point)
        return true;
    // The travel times 1000 gives the limit in the field's micrometres: a travel of 300 allows
    // offsets from -300000 to 300000.
    const int32_t travel = driver_->GetTravelX() * 1000;
    return ParseField(edtXDiff, -travel, travel, &point->OffsetX);
}

bool TdlgEngraver::CheckOffsetY() {
    TDMeasure* point = CurrentPoint();
    if (!point)
        return true;
    const int32_t travel = driver_->GetTravelY() * 1000;
    return ParseField(edtYDiff, -travel, travel, &point->OffsetY);
}

// Heights below 0 are refused, and INT32_MAX leaves the upper side open. An accepted height goes
// to the job and the driver together, so the two do not drift apart.
bool TdlgEngraver::CheckZeroHeight() {
    if (!ParseField(edtZPos, 0, INT32_MAX, &job_->Settings.ZeroZ))
        return false;
    driver_->SetZeroZ(job_->Settings.ZeroZ);
    return true;
}

bool TdlgEngraver::CheckSettings() {
    TDEngraverSettings& s = job_->Settings;
    // Each row ties a field to its place in the job and to the driver's setter, so an accepted
    // value reaches both in one step. Rows before a refused one have already been stored.
    const struct {
        QLineEdit* field;
        int32_t* value;
        void (TDEngraverDriver::*set)(int32_t);
    } fields[] = {
        {edtXYSpeed, &s.SpeedXY, &TDEngraverDriver::SetSpeedXY},
        {edtZSpeed, &s.SpeedZ, &TDEngraverDriver::SetSpeedZ},
        {edtZo, &s.UpZ, &TDEngraverDriver::SetUpZ},
        {edtZu, &s.DownZ, &TDEngraverDriver::SetDownZ},
    };
    for (const auto& f : fields) {
        if (!ParseField(f.field, 1, INT32_MAX, f.value)) {
            // Start is on the output page, so the refused field may be on a page out of view. The
            // measuring page is brought forward first and the field focused again, now that it can
            // be seen.
            tab->setCurrentWidget(tabMeasure);
            f.field->setFocus();
            return false;
        }
        (driver_.get()->*f.set)(*f.value);
    }
    // Without a selection currentData is an invalid variant, toInt gives 0, and the pitch in use
    // is kept.
    if (const int32_t pitch = cmbPitch->currentData().toInt(); pitch > 0) {
        s.Pitch = pitch;
        driver_->SetPitch(pitch);
    }
    s.MirrorY = chkMirrorY->isChecked() ? 1 : 0;
    driver_->SetMirrorY(s.MirrorY != 0);
    return true;
}

bool TdlgEngraver::CheckAll() {
    // The chain ends at the first refusal, so the user gets one message at a time, with the focus
    // on the field concerned.
    return CheckSettings() && CheckOffsetX() && CheckOffsetY() && CheckZeroHeight();
}

// These make the machine move, so they need a successful reset as well as an idle dialog.
// BusyControls need only the idle dialog.
std::vector<QWidget*> TdlgEngraver::MachineControls() const {
    return {cmdXPlus, cmdXMinus, cmdYPlus, cmdYMinus, cmdZPlus, cmdZMinus, cmdGotoPoint, cmdStart};
}

std::vector<QWidget*> TdlgEngraver::BusyControls() const {
    return {cmdClrDiff,    cmdReset,   cmdCancel, cmdClose, chkBorder, chkContent,
            chkMarkedOnly, chkMirrorX, cmbDevice, cmbPort,  cmbPitch,  chkMirrorY};
}

// Must be paired with LeaveBusy on every path. Calling it twice in a row would remember the
// buttons as disabled, and they would stay so afterwards.
void TdlgEngraver::EnterBusy(bool run) {
    busy_ = true;
    output_ui::EnableForWork(BusyControls(), cmdStop, true);
    for (QWidget* control : MachineControls())
        control->setEnabled(false);
    // Whether these three are enabled depends on the number of points and the current index, so
    // their state is saved here and put back by LeaveBusy, not simply switched on.
    QPushButton* remembered[] = {cmdNext, cmdPrev, cmdSetForAll};
    for (int i = 0; i < 3; ++i) {
        remembered_[i] = remembered[i]->isEnabled();
        remembered[i]->setEnabled(false);
    }
    // Engraving locks the measuring page; a tool move or a reset locks the output page.
    tab->setTabEnabled(tab->indexOf(run ? tabMeasure : tabStart), false);
}

void TdlgEngraver::LeaveBusy() {
    output_ui::EnableForWork(BusyControls(), cmdStop, false);
    // The machine controls follow machineReady_ and are not just enabled, so after a failed reset
    // the moves and Start stay disabled.
    SetMachineReady(machineReady_);
    QPushButton* remembered[] = {cmdNext, cmdPrev, cmdSetForAll};
    for (int i = 0; i < 3; ++i)
        remembered[i]->setEnabled(remembered_[i]);
    tab->setTabEnabled(tab->indexOf(tabMeasure), true);
    tab->setTabEnabled(tab->indexOf(tabStart), true);
    busy_ = false;
}

void TdlgEngraver::SetMachineReady(bool ready) {
    machineReady_ = ready;
    for (QWidget* control : MachineControls())
        control->setEnabled(ready);
}

// The target is the nominal position plus the offset: a nominal X of 20000 with an offset of -500
// moves to 19500. Without a point the tool goes to 0, 0. The height is the zero height in both
// cases.
bool TdlgEngraver::GoToCurrentPoint() {
    TDMeasure* point = CurrentPoint();
    const TDEngraverSettings& s = job_->Settings;
    const int32_t x = point ? point->NominalX + point->OffsetX : 0;
    const int32_t y = point ? point->NominalY + point->OffsetY : 0;
    if (!driver_->MoveTo(x, s.SpeedXY, y, s.SpeedXY, s.ZeroZ, s.SpeedZ))
        return false;
    // The point counts as measured only after the driver reports the move as done.
    if (point)
        point->Measured = true;
    return true;
}

void TdlgEngraver::cmdGotoPointClick() {
    if (!CheckAll())
        return;
    EnterBusy(false);
    if (!GoToCurrentPoint())
        ReportPortFailure();
    LeaveBusy();
}

void TdlgEngraver::Jog(QPushButton* button) {
    const int step = cmbStep->currentIndex();
    // The typed values are stored before the step is added. Otherwise ShowCurrentPoint below would
    // overwrite an entry not yet taken over, and the step would start from the old offset.
    if (step < 0 || !CheckAll())
        return;
    EnterBusy(false);
    const int32_t size = driver_->GetStepSize(step);
    TDMeasure* point = CurrentPoint();
    // Each X and Y branch also asks for a point, so without one those buttons change nothing,
    // while the Z buttons still work because the zero height belongs to the job. With an offset of
    // 5000 and a step of 100, X+ gives 5100.
    if (point && button == cmdXPlus)
        point->OffsetX += size;
    else if (point && button == cmdXMinus)
        point->OffsetX -= size;
    else if (point && button == cmdYPlus)
        point->OffsetY -= size;
    else if (point && button == cmdYMinus)
        point->OffsetY += size;
    else if (button == cmdZPlus)
        job_->Settings.ZeroZ += size;
    else if (button == cmdZMinus)
        job_->Settings.ZeroZ -= size;
    driver_->SetZeroZ(job_->Settings.ZeroZ);
    // The fields are refreshed before the move, so they show the new target while the machine is
    // working and also when the move fails.
    ShowCurrentPoint();
    ShowLength(edtZPos, job_->Settings.ZeroZ);
    if (!GoToCurrentPoint())
        ReportPortFailure();
    LeaveBusy();
}

void TdlgEngraver::cmdNextClick(int direction) {
    // The offsets must be stored while index_ still names the old point; after the step the same
    // fields belong to the next one.
    if (!CheckOffsetX() || !CheckOffsetY())
        return;
    if (!output_ui::StepPointIndex(index_, direction, PointCount(), cmdPrev, cmdNext))
        return;
    ShowCurrentPoint();
    RaiseGotoMeasuringPoint();
}

void TdlgEngraver::cmdClrDiffClick() {
    // Only the numbers change: the tool stays where it is until the next move.
    if (TDMeasure* point = CurrentPoint()) {
        point->OffsetX = point->OffsetY = 0;
        ShowCurrentPoint();
    }
}

void TdlgEngraver::cmdSetForAllClick() {
    if (!CheckOffsetX() || !CheckOffsetY())
        return;
    const TDMeasure* current = CurrentPoint();
    if (!current)
        return;
    // The offsets are passed by value, so it does no harm that the loop also writes to the point
    // they were read from.
    output_ui::SetOffsetsForAll(*job_->MeasuringPoints, current->OffsetX, current->OffsetY);
}

namespace {

// The message of a machine action that failed on its line: a line that hung up (which may have
// taken its device with it), why the open failed, or a machine that did not answer; null when
// the machine's replies were shown or the user stopped.
const char* PortFailureKey(const TDEngraverDriver& driver) {
    const TDIselComPort& port = driver.GetPort();
    // The hang-up is asked first, so it wins over whatever the last open reported.
    if (port.LineHungUp())
        return "IDS_ENGRAVE_PortHungUp";
    // Opened leaves the switch for the test of the reply below; the other results name their own
    // message.
    switch (port.LastOpenResult()) {
    case platform::SerialOpenResult::Opened:
        break;
    case platform::SerialOpenResult::NoDevice:
        return "IDS_ENGRAVE_PortMissing";
    case platform::SerialOpenResult::NotCharacterDevice:
        return "IDS_ENGRAVE_PortNotSerial";
    case platform::SerialOpenResult::Busy:
        return "IDS_ENGRAVE_PortBusy";
    case platform::SerialOpenResult::NotConfigured:
        return "IDS_ENGRAVE_PortNotConfigured";
    }
    return driver.LastSendResult() == EngraverSendResult::NoAnswer ? "IDS_ENGRAVE_NoAnswer"
                                                                   : nullptr;
}

} // namespace

void TdlgEngraver::ReportPortFailure() {
    // No key means the user stopped or has already seen the machine's reply, so a second message
    // is left out.
    const char* key = PortFailureKey(*driver_);
    if (!key)
        return;
    const char* port = driver_->GetPortName();
    const QString name = QString::fromLocal8Bit(port ? port : "");
    // The status line says it too, rather than the last reply's "OK".
    edtError->setText(GetUiTextCheckedQ(key, name));
    ShowUiMessageOwner(this, key, MB_OK | MB_ICONERROR, name);
}

// The one place where the machine becomes ready. A new port or device takes that state away again,
// so the user has to reset before moving or engraving.
void TdlgEngraver::cmdResetClick() {
    EnterBusy(false);
    // Only the flag is set here: LeaveBusy reads it to enable the machine controls, so it has to
    // be settled before that call.
    machineReady_ = driver_->Initialize();
    if (!machineReady_)
        ReportPortFailure();
    LeaveBusy();
}

// Runs from within the event handling of a callback while the machine action is still on the
// stack. It therefore only leaves a request; the action ends itself and calls LeaveBusy.
void TdlgEngraver::cmdStopClick() {
    edtError->setText(GetUiTextQ("IDS_OK"));
    stop_ = true;
}

void TdlgEngraver::cmbPortChange() {
    if (!job_ || !driver_)
        return;
    // Runs at each change of the text, also for a half-typed path, so the job and the driver
    // always follow what the box shows.
    const QByteArray port = cmbPort->currentText().trimmed().toLocal8Bit();
    TDEngraverSettings& s = job_->Settings;
    std::memset(s.Port, 0, sizeof s.Port);
    // At most one byte less than the array is copied over the cleared bytes, so the name stays
    // terminated even when it is cut.
    std::memcpy(s.Port, port.constData(), std::min(size_t(port.size()), sizeof s.Port - 1));
    driver_->SetPortName(s.Port);
    // The machine on another port has not been reset.
    SetMachineReady(false);
}

void TdlgEngraver::WriteMachinePreferences() {
    const TDEngraverSettings& s = job_->Settings;
    TDPrefDeviceSettings stored{};
    std::memcpy(stored.Port, s.Port, sizeof stored.Port);
    stored.SpeedXY = s.SpeedXY;
    stored.SpeedZ = s.SpeedZ;
    stored.UpZ = s.UpZ;
    stored.DownZ = s.DownZ;
    stored.ZeroZ = s.ZeroZ;
    stored.MirrorY = s.MirrorY ? 1 : 0;
    stored.Pitch = s.Pitch;
    // Stored under the model name, so each model keeps its own port, speeds and heights;
    // ShowSettings reads them back by the same name.
    WritePrefDeviceSettings(driver_->GetModelName(), stored);
}

void TdlgEngraver::cmbDeviceChange(int index) {
    if (!job_ || !driver_ || index < 0)
        return;
    // The old machine's settings have to be saved while driver_ still names the old model; after
    // the reset below they would be stored under the new one.
    WriteMachinePreferences();
    job_->MachineKind = uint8_t(cmbDevice->itemData(index).toInt());
    driver_.reset(CreateEngraverDriver(int8_t(job_->MachineKind)));
    SetMachineReady(false);
    // Marks the job's settings as belonging to no machine, so ShowSettings loads those of the new
    // model instead of giving it the old speeds and heights.
    job_->SettingsValid = 0;
    ShowSettings();
}

output_ui::OptionBoxes TdlgEngraver::OptionBoxes() const {
    return {chkBorder, chkContent, chkMarkedOnly, chkMirrorX};
}

// Each click updates the job and options_ together, so cmdStartClick can build from options_
// without reading the boxes again.
void TdlgEngraver::OptionClick() {
    if (job_)
        output_ui::TakeJobOptions(*job_, OptionBoxes(), options_);
}

void TdlgEngraver::cmdCloseClick() {
    // A refused field keeps the dialog open and nothing is written to the preferences.
    if (!job_ || !driver_ || !CheckAll())
        return;
    WriteMachinePreferences();
    accept();
}

void TdlgEngraver::cmdStartClick() {
    if (!job_ || !driver_ || !CheckSettings())
        return;
    // The owner gets the measuring points before the path is built.
    if (OnApplyMeasuringPoints)
        OnApplyMeasuringPoints(this, job_->MeasuringPoints);
    ApplySettingsToDriver();
    EnterBusy(true);
    // The path is a member that is used again on each start, so what an earlier run left is
    // removed first.
    path_.SetCount(0);
    EngraveScale scale;
    // Travel and step count are given for each axis, which together fix how many steps a length
    // takes: a travel of 300 with 60000 steps makes 200 steps per unit of travel.
    scale.LengthX = driver_->GetTravelX();
    scale.LengthY = driver_->GetTravelY();
    scale.StepsX = driver_->GetTravelXSteps();
    scale.StepsY = driver_->GetTravelYSteps();
    EngraveBuildReport report;
    // A drawing takes precedence over a marking. The report goes only to the marking build, so for
    // a drawing it keeps its initial values.
    const bool built = job_->Drawing ? BuildDrawingEngravePath(job_->Drawing, &options_, &scale,
                                                               &path_, &Progress, this)
                                     : BuildMarkingEngravePath(job_->Marking, &options_, &scale,
                                                               &path_, &Progress, this, &report);
    // Text that does not fit its element is not engraved: the user decides whether to go on.
    const bool goOn =
        !built || !report.TextCut ||
        ShowUiMessageOwner(this, "IDS_ENGRAVE_TextCut", MB_OKCANCEL | MB_ICONWARNING) == IDOK;
    // An empty path is explained to the user and not sent to the machine.
    if (built && goOn && path_.GetCount() == 0)
        ShowNothingToMachine(this, options_, job_->Marking, job_->Drawing);
    else if (built && goOn && !driver_->Engrave(path_))
        ReportPortFailure();
    LeaveBusy();
}

bool TdlgEngraver::Progress(const EngraveProgress& progress, void* userData) {
    auto* self = static_cast<TdlgEngraver*>(userData);
    return output_ui::ShowBuildProgress(self->pnlProgressMsg, self->stop_, progress);
}

// Called by the driver with a command; false tells it that the user has stopped. The command is
// displayed only if no stop is pending, and the request is used up here so that it does not end
// the next action.
bool TdlgEngraver::Command(const char* command, void* userData) {
    auto* self = static_cast<TdlgEngraver*>(userData);
    RunEvents();
    if (self->stop_) {
        self->pnlProgressMsg->clear();
        self->stop_ = false;
        return false;
    }
    self->pnlProgressMsg->setText(QString::fromLatin1(command));
    return true;
}

bool TdlgEngraver::Reply(const EngraverReply& reply, void* userData) {
    auto* self = static_cast<TdlgEngraver*>(userData);
    RunEvents();
    // Stop wins over the reply: the line is cleared and the reply is not shown.
    if (self->stop_) {
        self->edtError->clear();
        self->stop_ = false;
        return false;
    }
    self->ShowReply(reply);
    return true;
}

// Code 0 shows OK. Other codes beep and clear the line, and all of them but 18 also bring up a
// message with the machine's character.
void TdlgEngraver::ShowReply(const EngraverReply& reply) {
    if (reply.Code == 0) {
        edtError->setText(GetUiTextQ("IDS_OK"));
        return;
    }
    platform::MessageBeep(0);
    if (reply.Code != 18) {
        // The second element terminates the text, so the single character can be passed on as a
        // string.
        const char character[2] = {char(reply.Character), 0};
        ShowUiMessageOwner(this, "IDS_ENGRAVE_MachineMsg", MB_OK | MB_ICONERROR,
                           QString::fromLatin1(character));
        // A stop request pending when the message closes is dropped, so it cannot end a later
        // action.
        stop_ = false;
    }
    edtError->clear();
}
