#pragma once

// The engraving dialog: on its measuring page the user picks the machine, its port and spindle
// pitch, sets speeds and tool heights, drives the machine to each measuring point of the document
// and jogs it until the tool sits on the reference mark; on its output page the user chooses the
// options and starts the run, which builds the engraving path and hands it to the machine's
// driver, showing progress, each command and the machine's replies, with a stop button. Waiting
// for the machine lets the event queue run, so Stop can be pressed.

#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/units/length_units.h"
#include "output/engrave_path.h"
#include "vector/geometry/output_device.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace output_ui {
struct OptionBoxes;
}
class TDEngraverDriver;
class TDMarking;
class TDVecDocument;
struct EngraverReply;

// What the editor window hands over; the dialog edits it in place.
struct EngraveJob {
    const TDMarking* Marking = nullptr;
    const TDVecDocument* Drawing = nullptr; // exactly one of the two is set
    uint16_t HiddenOptions = 0;             // 1 hides Border, 2 Content, 4 MirrorX
    uint16_t FirstPage = 1, LastPage = 1;
    uint8_t MarkedOnly = 0;
    uint8_t SettingsValid = 0; // the settings below hold values already
    uint8_t MachineKind = 0;
    TDEngraverSettings Settings{};
    TDArray<TDMeasure>* MeasuringPoints = nullptr; // not owned
    uint8_t MirrorX = 0, Border = 0, Content = 0;
};

constexpr uint16_t kEngraveHideBorder = 1;
constexpr uint16_t kEngraveHideContent = 2;
constexpr uint16_t kEngraveHideMirrorX = 4;

class TdlgEngraver : public QDialog {
public:
    explicit TdlgEngraver(QWidget* parent = nullptr);
    ~TdlgEngraver() override;

    // The editor shows the measuring point (sender, space, group, stencil).
    std::function<void(TdlgEngraver*, int, int, int)> OnGotoMeasuringPoint;
    // The editor stores the measuring points into the document before a run.
    std::function<void(TdlgEngraver*, TDArray<TDMeasure>*)> OnApplyMeasuringPoints;

    void SetUnitContext(const UnitContext& context);
    // Nothing without a unit context or a job.
    void SetJob(EngraveJob* job);
    TDEngraverDriver* Driver() const { return driver_.get(); }

    // The controls, by the names the window's tests and captions use.
    QTabWidget* tab;
    QWidget *tabMeasure, *tabStart;
    QLineEdit* edtError;
    QPushButton *cmdCancel, *cmdClose, *cmdStop, *cmdReset;
    QGroupBox *grpEngraver, *grpSettings, *grpMPoints, *grpOptions;
    QLabel *lblDevice, *lblPort, *lblPitch;
    QComboBox *cmbDevice, *cmbPort, *cmbPitch;
    QCheckBox* chkMirrorY;
    QLabel *lblXYSpeed, *lblZSpeed, *lblPenUp, *lblPenDown;
    QLineEdit *edtXYSpeed, *edtZSpeed, *edtZo, *edtZu;
    QLabel *lblXYSpeedU, *lblZSpeedU, *lblZoU, *lblZuU;
    QLabel *lblStep, *lblPos, *lblDiff, *lblDiffU;
    QComboBox* cmbStep;
    QLineEdit *edtXPos, *edtYPos, *edtXDiff, *edtYDiff, *edtZPos;
    QPushButton *cmdXPlus, *cmdXMinus, *cmdYPlus, *cmdYMinus, *cmdZPlus, *cmdZMinus;
    QPushButton *cmdNext, *cmdPrev, *cmdGotoPoint, *cmdClrDiff, *cmdSetForAll;
    QCheckBox *chkBorder, *chkContent, *chkMarkedOnly, *chkMirrorX;
    QLabel* pnlProgressMsg;
    QPushButton* cmdStart;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void BuildMachineGroup();
    void BuildSettingsGroup();
    void BuildMeasuringPointsGroup();
    void BuildOutputPage();
    void ConnectControls();
    void TranslateCaptions();
    void ShowSettings();
    void ApplySettingsToDriver();
    void ShowCurrentPoint();
    void RaiseGotoMeasuringPoint();
    TDMeasure* CurrentPoint() const;
    int PointCount() const;
    void SetNavigation();
    void ShowLength(QLineEdit* field, int32_t micrometres);
    void MarkChanged(QLineEdit* field);

    // The checks: each stores an accepted value, or beeps, says so, focuses the field and
    // answers false.
    bool ParseField(QLineEdit* field, int32_t minimum, int32_t maximum, int32_t* value);
    bool CheckOffsetX();
    bool CheckOffsetY();
    bool CheckZeroHeight();
    bool CheckSettings();
    bool CheckAll();

    // The controls the busy state disables, besides those that need a machine made ready.
    std::vector<QWidget*> BusyControls() const;
    // The jog buttons, Go to point and Start: enabled only while the last Reset of this machine
    // on this port succeeded.
    std::vector<QWidget*> MachineControls() const;
    void SetMachineReady(bool ready);
    void EnterBusy(bool run);
    void LeaveBusy();
    bool GoToCurrentPoint();
    // After a machine action failed: says why when its line failed or the machine did not
    // answer.
    void ReportPortFailure();
    void WriteMachinePreferences();

    void cmdGotoPointClick();
    void Jog(QPushButton* button);
    void cmdNextClick(int direction);
    void cmdClrDiffClick();
    void cmdSetForAllClick();
    void cmdResetClick();
    void cmdStopClick();
    void cmbPortChange();
    void cmbDeviceChange(int index);
    output_ui::OptionBoxes OptionBoxes() const;
    void OptionClick();
    void cmdCloseClick();
    void cmdStartClick();

    static bool Progress(const EngraveProgress& progress, void* userData);
    static bool Command(const char* command, void* userData);
    static bool Reply(const EngraverReply& reply, void* userData);
    void ShowReply(const EngraverReply& reply);

    EngraveJob* job_ = nullptr;
    int index_ = 0;
    UnitContext units_{};
    bool hasUnits_ = false;
    EngraveOptions options_{};
    TDEngravePath path_;
    std::unique_ptr<TDEngraverDriver> driver_;
    bool stop_ = false;
    bool busy_ = false;
    bool machineReady_ = false;
    bool shown_ = false;
    bool remembered_[3] = {};
};
