#pragma once

// Direct measuring on a pen plotter: HP-GL goes straight to the port of the plotter's print
// queue, past the spooler, while the user drives the pen to each measuring point of the document,
// jogs it onto the reference mark and lifts or lowers it. The offsets found stay in the
// document's measuring points. Each text opens the port, is written whole and closes it again.

#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/units/length_units.h"
#include "output/measuring/plotter_port.h"
#include "output/ui/dialog_fields.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
struct MeasurePlotter;

namespace printqueue {
class PrintQueueDirectory;
}

// What the editor window hands over and takes back after OK.
struct MeasureDirectJob {
    TDArray<TDMeasure>* MeasuringPoints = nullptr; // edited in place
    std::string Queue;                             // the plotter's print queue
    int8_t PlotterModel = 0;                       // the row of the plotter table, 0 … 3
};

class TdlgMeasureDirect : public QDialog, public output_ui::PointControls {
public:
    // The queues come from the directory given, or from the print system's.
    explicit TdlgMeasureDirect(QWidget* parent = nullptr,
                               printqueue::PrintQueueDirectory* queues = nullptr);
    ~TdlgMeasureDirect() override;

    // The editor shows the measuring point (sender, space, group, stencil).
    std::function<void(TdlgMeasureDirect*, int, int, int)> OnGotoMeasuringPoint;

    // The program's printer choice, which the owner binds (it lives above the output dialogs):
    // given the present queue, it answers true with the queue chosen. Unbound, the printer
    // button stays disabled.
    void SetPrinterChoice(std::function<bool(TdlgMeasureDirect*, std::string&)> choose);

    // The program's help, which the owner binds: called with the form's help context. Unbound,
    // the help button stays disabled.
    static constexpr int kHelpContext = 8001;
    void SetHelp(std::function<void(int)> help);

    void SetUnitContext(const UnitContext& context);
    // Nothing without a unit context.
    void SetData(const MeasureDirectJob& job);
    void GetData(MeasureDirectJob& job) const;

    // The controls, by the names the window's tests and captions use (the measuring point's
    // are those of PointControls).
    QGroupBox *grpSettings, *grpMPoints;
    QLabel *lblPrinter, *lblPort, *lblType, *lblStep;
    QLineEdit *edtPrinter, *edtPort;
    QComboBox *cboType, *cboStep;
    QPushButton *cmdGotoPoint, *cmdClrDiff, *cmdSetForAll;
    QPushButton *cmdHelp, *cmdPrinter, *cmdReset, *cmdOrigin, *cmdNext, *cmdPrev, *cmdOK,
        *cmdCancel;
    QPlainTextEdit* edtHPGL;

private:
    void BuildControls();
    void TranslateCaptions();
    void CheckPrinter();
    const MeasurePlotter& Plotter() const;
    TDMeasure* CurrentPoint() const;
    int PointCount() const;
    void ShowCurrentPoint();
    void RaiseGotoMeasuringPoint();
    bool CheckOffsets();

    // Writes the text to the port; a failure is said. True when it was written.
    bool WriteHpgl(const std::string& text);
    bool Move(int32_t x, int32_t y);

    void cmdGotoPointClick();
    void Jog(QPushButton* button);
    void cmdNextClick(int direction);
    void cmdClrDiffClick();
    void cmdSetForAllClick();
    void cmdOKClick();
    void cmdPrinterClick();

    PlotterPort port_; // the port of the queue shown
    std::unique_ptr<printqueue::PrintQueueDirectory> ownQueues_;
    printqueue::PrintQueueDirectory* queues_;
    std::function<bool(TdlgMeasureDirect*, std::string&)> ChoosePrinter;
    std::function<void(int)> Help;
    MeasureDirectJob job_;
    int index_ = 0;
    UnitContext units_{};
    bool hasUnits_ = false;
};
