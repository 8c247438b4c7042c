#pragma once

// The output dialogs of the vector-drawing window behind one face, so that its output commands
// can run without a modal loop: each runs its dialog on the job and answers true after OK, with
// the job changed in place. measured is called with the measuring points whenever the dialog
// stores them into the document before a run.

#include "dialogs/conventions/help_service.h"
#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"

#include <functional>
#include <utility>

struct EngraveJob;
struct MeasureDirectJob;
struct MeasureJobData;
struct Qp770Job;
struct UnitContext;
class PrinterBackEnd;
class QWidget;

using TDMeasuredPoints = std::function<void(TDArray<TDMeasure>* points)>;

class TDVectorOutputDialogs {
public:
    // The dialogs themselves, made, run and destroyed by each call, with the help given (none
    // when empty).
    explicit TDVectorOutputDialogs(TDHelp help = {}) : help_(std::move(help)) {}
    virtual ~TDVectorOutputDialogs() = default;

    virtual bool Engrave(QWidget* owner, const UnitContext& units, EngraveJob& job,
                         const TDMeasuredPoints& measured);
    virtual bool PrintLabels(QWidget* owner, const UnitContext& units, Qp770Job& job,
                             const TDMeasuredPoints& measured);
    // The printer blocks in data are the caller's before and after the call: the dialog may put
    // those of another of the printers given there, freeing the ones it was given.
    virtual bool MeasureOnPrinter(QWidget* owner, PrinterBackEnd* printers,
                                  const UnitContext& units, MeasureJobData& data);
    virtual bool MeasureDirect(QWidget* owner, PrinterBackEnd* printers, const UnitContext& units,
                               MeasureDirectJob& job);

private:
    TDHelp help_;
};
