#pragma once

// The label-printer output dialog: on its output page the user chooses the options and starts
// the plot, which builds the engraving path of the marking or drawing on the printer's area and
// sends it through the printer's port as one job; on its settings page the user chooses the
// spindle speed and the speeds of travel, drives the head to the document's measuring points
// with direct commands, adjusts one common offset and sends commands of their own. Reset queries
// the printer and shows its identity. What was sent and answered is shown below the pages,
// whichever page is open. Path building lets the event queue run, so Stop can be pressed.

#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/units/length_units.h"
#include "output/engrave_path.h"
#include "output/labelprinter/qp770_output.h"
#include "output/ui/dialog_fields.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDMarking;
class TDQp770Port;
class TDVecDocument;

// The device kind the documents printed here are set to.
constexpr uint8_t kQp770DeviceKind = 14;

// What the editor window hands over; the dialog edits it in place.
struct Qp770Job {
    const TDMarking* Marking = nullptr;
    const TDVecDocument* Drawing = nullptr;
    TDArray<TDMeasure>* MeasuringPoints = nullptr; // not owned
    uint16_t PageCount = 1;
    uint16_t FirstPage = 1, LastPage = 1; // 1-based (0 for drawings)
    uint16_t Reserved = 1;
    uint8_t MarkedOnly = 0, Border = 0, Content = 0, MirrorX = 0;
    TDQp770Port* Port = nullptr; // the main window's
    uint8_t DeviceKind = 0;
    int32_t OffsetX = 0, OffsetY = 0; // micrometres, common to all measuring points
};

class TdlgPrintQp770 : public QDialog, public output_ui::PointControls {
public:
    explicit TdlgPrintQp770(QWidget* parent = nullptr);
    ~TdlgPrintQp770() override;

    // The editor shows the measuring point (sender, space, group, stencil).
    std::function<void(TdlgPrintQp770*, int, int, int)> OnGotoMeasuringPoint;
    // The editor stores the measuring points into the document before a plot.
    std::function<void(TdlgPrintQp770*, TDArray<TDMeasure>*)> OnApplyMeasuringPoints;

    void SetUnitContext(const UnitContext& context);
    // Nothing without a unit context, a job or its port.
    void SetJob(Qp770Job* job);

    // The controls, by the names the window's tests and captions use (the measuring point's
    // are those of PointControls).
    QTabWidget* tab;
    QWidget *tabStart, *tabTest;
    QLineEdit* edtError;
    QPushButton *cmdClose, *cmdStop, *cmdReset, *cmdOrigin, *cmdCancel;
    QGroupBox *grpOptions, *grpEngraver, *grpMPoints, *grpCommand;
    QCheckBox *chkBorder, *chkContent, *chkMarkedOnly, *chkMirrorX;
    QPlainTextEdit* edtMsg;
    QLabel* pnlProgressMsg;
    QPushButton* cmdStart;
    // The spindle speed's list with its label and its unit label (lblXYSpeedU), the two
    // speeds of travel with theirs.
    QLabel *lblPitchSpeed, *lblXYSpeedU, *lblZSpeed, *lblXYSpeed;
    QComboBox *cboPitch, *cboZSpeed, *cboXYSpeed;
    QLabel* lblStep;
    QComboBox* cboStep;
    QPushButton *cmdGotoPoint, *cmdNext, *cmdPrev;
    QLineEdit* edtCommand;
    QPushButton* cmdSend;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void TranslateCaptions();
    TDMeasure* CurrentPoint() const;
    int PointCount() const;
    void ShowCurrentPoint();
    void RaiseGotoMeasuringPoint();
    void SetNavigation();
    void ShowLength(QLineEdit* field, int32_t micrometres);
    void MarkChanged(QLineEdit* field);
    // Each stores an accepted offset, or beeps, says so, focuses the field and answers false.
    bool CheckOffset(QLineEdit* field, int32_t* value);
    bool CheckOffsets();
    // CheckOffsets when the offset fields show a point's offsets.
    bool CheckShownOffsets();
    Qp770PlotSettings PlotSettings() const;

    std::vector<QWidget*> BusyControls() const;
    void EnterBusy();
    void LeaveBusy();

    // Direct commands; a failure is said. True when they were sent.
    bool SendCommands(const std::string& text);
    bool MoveHead(int32_t x, int32_t y);
    void AppendMessage(const std::string& text);
    void ReportSendFailure(Qp770SendResult result);

    void cmdGotoPointClick();
    void Jog(QPushButton* button);
    void cmdNextClick(int direction);
    void cmdOriginClick();
    void cmdSendClick();
    output_ui::OptionBoxes OptionBoxes() const;
    void OptionClick();
    void cmdStartClick();
    void cmdResetClick();
    void cmdStopClick();
    void cmdCloseClick();

    static bool Progress(const EngraveProgress& progress, void* userData);

    Qp770Job* job_ = nullptr;
    int index_ = 0;
    UnitContext units_{};
    bool hasUnits_ = false;
    EngraveOptions options_{};
    TDEngravePath path_;
    bool stop_ = false;
    bool busy_ = false;
};
