#pragma once

// Calibration of the placement on a printer: a small mark is printed at a measuring point's
// corrected position, the user measures where it landed, corrects the offsets in steps or by
// typing and goes on to the next point; OK leaves the offsets in the document's list. The
// printer is the one of the document's printer-setup blocks, found in the back end; without it
// the offsets can still be edited, and another printer can be chosen.

#include "dialogs/conventions/modal_form.h"
#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/units/length_units.h"
#include "output/ui/dialog_fields.h"
#include "platform/process/global_memory.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class PrinterBackEnd;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

struct MeasureJobData {
    TDArray<TDMeasure>* points = nullptr; // changed in place
    platform::HGLOBAL devMode = nullptr;
    platform::HGLOBAL devNames = nullptr;
};

class TdlgMeasure : public TDModalForm, public output_ui::PointControls {
public:
    static constexpr int32_t kOffsetLimit = 500000;
    static constexpr int32_t kMarkArm = 1000;
    static constexpr const char* kDocumentName = "VELK MARQWELL (Measurement)";

    // The printers of the dialog and of its printer choice; null: there is no printer.
    TdlgMeasure(QWidget* owner, PrinterBackEnd* backEnd);

    // Before SetData.
    void SetUnitContext(const UnitContext* units);
    // The handles become the dialog's; GetData hands them (or those of a newly chosen printer)
    // back.
    void SetData(const MeasureJobData& data);
    void GetData(MeasureJobData* data) const;

    // The editor shows the point (sender, space, stencil, group); called when set.
    std::function<void(TdlgMeasure*, int, int, int)> OnGotoPoint;

    QGroupBox *grpSettings, *grpMPoints;
    QLabel *lblPrinter, *lblPort, *lblStep;
    QLineEdit *edtPrinter, *edtPort;
    QComboBox* cboStep;
    QRadioButton *rdoPoint, *rdoCross;
    QPushButton *cmdGotoPoint, *cmdClrDiff, *cmdSetForAll, *cmdPrinter, *cmdAround, *cmdOrigin;
    QPushButton *cmdNext, *cmdPrev;

protected:
    void cmdOKClick() override;

private:
    void OpenPrinter();
    TDMeasure* CurrentPoint() const;
    int PointCount() const;
    void ShowCurrentPoint();
    void RaiseGotoPoint();
    bool ReadOffsets();
    // Prints one page with a mark at each position (micrometres); false without a printer or
    // when a step of the document failed, which the user is told.
    bool PrintMarks(const std::vector<std::pair<int32_t, int32_t>>& positions);
    void Jog(QPushButton* button);
    void Step(int direction);
    void cmdAroundClick();
    void cmdPrinterClick();

    PrinterBackEnd* backEnd_;
    MeasureJobData data_;
    std::string printer_; // empty: no printer
    int index_ = 0;
    UnitContext units_{kUnitMillimetre, 2};
};
