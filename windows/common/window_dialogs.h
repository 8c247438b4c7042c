#pragma once

// The dialogs the editor windows open, behind one face so that a window's commands can run
// without a modal loop: each runs its dialog on the record and answers true after OK, with the
// record changed in place. Windows make the standard set with their services' help unless they
// are given another; the dialogs' Help and F1 go to the help the set was made with.

#include "dialogs/conventions/help_service.h"
#include "editors/ui/dlg_paste_data.h"
#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/geometry/rect.h"

#include <functional>
#include <string>
#include <utility>

class PrinterBackEnd;
class TDDevice;
struct AutoNumRequest;
struct DrawingSizeData;
struct QuantityRequest;
struct TDDlgPageNameData;
struct EngraveJob;
struct MeasureDirectJob;
struct MeasureJobData;
struct Qp770Job;
struct ElementGridData;
struct ElementOrderData;
struct ElementPropData;
struct ObjectPlacementData;
struct PrintDialogOptions;
struct PrintRequest;
struct TDDlgQuickInfoData;
struct TDFontSelection;
struct UnitContext;
class QWidget;

// What the machine and measuring dialogs call back into their window: Show highlights the
// measuring point of a space, carrier and group and scrolls it into view; Apply stores the points
// a dialog changed while it runs (the engraving and label-printer dialogs).
struct TDMeasuringPointCallbacks {
    std::function<void(int space, int carrier, int group)> Show;
    std::function<void(TDArray<TDMeasure>* points)> Apply;
};

class TDWindowDialogs {
public:
    // The dialogs themselves, made, run and destroyed by each call, with the help given (none
    // when empty).
    explicit TDWindowDialogs(TDHelp help = {}) : help_(std::move(help)) {}
    virtual ~TDWindowDialogs() = default;

    // The size of a frame or of a stencil, micrometres.
    virtual bool EditFrameSize(QWidget* owner, const UnitContext* units, TDSize& size);
    virtual bool EditStencilSize(QWidget* owner, const UnitContext* units, TDSize& size);
    // A space's rectangle; kNoLengthValue for a value the dialog starts without.
    virtual bool EditSpaceRect(QWidget* owner, const UnitContext* units, TDRect& rect);
    // An element's rectangle, type and orientation.
    virtual bool EditElement(QWidget* owner, const UnitContext* units, ElementPropData& data);
    // A grid of elements to insert.
    virtual bool EditElementGrid(QWidget* owner, const UnitContext* units, ElementGridData& grid);
    // A measuring point's position.
    virtual bool EditMeasuringPoint(QWidget* owner, const UnitContext* units, TDPoint& point);
    // The order the elements are numbered in.
    virtual bool EditElementOrder(QWidget* owner, ElementOrderData& order);
    // The size of a vector drawing, and the placement of one of its objects, in the units of
    // their records.
    virtual bool EditDrawingSize(QWidget* owner, DrawingSizeData& size);
    virtual bool EditObjectPlacement(QWidget* owner, ObjectPlacementData& placement);
    // A page's new name.
    virtual bool EditPageName(QWidget* owner, TDDlgPageNameData& data);
    // A carrier's job-info number, from 1 to the request's maximum.
    virtual bool EditJobInfo(QWidget* owner, QuantityRequest& request);
    // The document properties.
    virtual bool EditQuickInfo(QWidget* owner, TDDlgQuickInfoData& data);
    // The font of a selection.
    virtual bool EditFont(QWidget* owner, TDFontSelection& font);
    // Which of a bitmap and a metafile on the clipboard to paste (formats.Available holds both);
    // true with formats.Chosen set after OK.
    virtual bool ChoosePasteFormat(QWidget* owner, TdlgPasteData::Formats& formats);
    // The settings of a numbering run; its font button, when the request allows it, opens the
    // font dialog on the request's font.
    virtual bool EditNumbering(QWidget* owner, AutoNumRequest& request);
    // The print dialog over the printers given: printer, pages, copies and what is printed.
    virtual bool EditPrintOptions(QWidget* owner, PrinterBackEnd* printers,
                                  PrintDialogOptions& options);
    // Prints the request's document through the print-progress dialog with the request's print
    // routines, leaving the error code in the request; without routines nothing is printed and
    // the code says the printing is not supported.
    virtual void PrintDocument(QWidget* owner, PrintRequest& request);
    // The engraving and label-printer dialogs over their jobs, changed in place.
    virtual bool RunEngraver(QWidget* owner, const UnitContext& units, EngraveJob& job,
                             const TDMeasuringPointCallbacks& points);
    virtual bool RunLabelPrinter(QWidget* owner, const UnitContext& units, Qp770Job& job,
                                 const TDMeasuringPointCallbacks& points);
    // Measuring on one of the printers given: the job's printer-setup blocks become the
    // dialog's, and whatever the dialog ends with (those or the blocks of another printer) are
    // handed back in the job in every case, the caller's to free.
    virtual bool MeasureOnPrinter(QWidget* owner, PrinterBackEnd* printers,
                                  const UnitContext& units, MeasureJobData& job,
                                  const TDMeasuringPointCallbacks& points);
    // Measuring directly on a plotter; the printer choice is over the printers given.
    virtual bool MeasureDirect(QWidget* owner, PrinterBackEnd* printers, const UnitContext& units,
                               MeasureDirectJob& job, const TDMeasuringPointCallbacks& points);

private:
    TDHelp help_;
};

// The named print queue with its own setup as the device's printer; a queue the printers do not
// list (or no printers) leaves the device as it was.
void StorePrinterQueue(TDDevice& device, PrinterBackEnd* printers, const std::string& queue);
