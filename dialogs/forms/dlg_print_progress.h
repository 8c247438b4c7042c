#pragma once

// The print-progress dialog runs one print job while it shows its progress and a Cancel button:
// the job starts once the dialog is on the screen, the printing routine reports each item
// through the progress routine the dialog installs in the job, and Cancel makes the next report
// answer false, which stops the routine (the routine then aborts its document, which prints
// nothing). The dialog closes when the routine returns and leaves the thread's last error, and
// whether the job was cancelled, in the request.
//
// The quantity dialog asks for one whole number from 1 to a maximum.

#include "dialogs/conventions/modal_form.h"

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class TDMarking;
class TDStrip;
class TDVecDocument;

// (item number, total, done) -> go on.
using PrintProgressRoutine = std::function<bool(int item, int total, int done)>;

// What the dialog uses of a print job: its copies and the progress routine it installs.
struct PrintJobProgress {
    int32_t copies;        // the job's copies
    int32_t devModeCopies; // the copies of the job's printer setup
    PrintProgressRoutine progress;
};

// The printing routines of the output devices, run with the job.
class TDPrintRoutines {
public:
    virtual ~TDPrintRoutines() = default;
    virtual void PrintMarkingPages(PrintJobProgress& job, const TDMarking& marking) = 0;
    virtual void PrintDrawing(PrintJobProgress& job, const TDVecDocument& drawing) = 0;
    virtual void PrintContinuousStrip(PrintJobProgress& job, const TDStrip& strip) = 0;
    virtual void PrintLabelStrip(PrintJobProgress& job, const TDStrip& strip) = 0;
};

struct PrintRequest {
    const TDMarking* marking; // the first of the three that is set is printed
    const TDVecDocument* drawing;
    const TDStrip* strip;
    PrintJobProgress* printJob;
    TDPrintRoutines* routines;
    int32_t errorCode;      // out: the thread's last error after printing, 0 when all went well
    bool cancelled = false; // out: Cancel stopped the job, which printed nothing
};

class TdlgAbortPrint : public TDModalForm {
public:
    explicit TdlgAbortPrint(QWidget* owner);
    // Keeps the request and installs the progress routine into its print job.
    void SetJob(PrintRequest* request);

    void reject() override; // Escape and closing cancel the job, as the Cancel button does

    QLabel* lblMsg;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Progress(int item, int total, int done);
    void RunJob();

    PrintRequest* request_ = nullptr;
    bool cancelled_ = false; // Cancel was pressed
    bool stopped_ = false;   // a report answered the routine to stop
    bool started_ = false;
};

struct QuantityRequest {
    int32_t maximum;
    int32_t value; // in and out; -1 while the edit holds no number
};

class TdlgPrintJobInfo : public TDModalForm {
public:
    explicit TdlgPrintJobInfo(QWidget* owner);
    // Keeps the record (changed while the user types) and shows its value.
    void SetData(QuantityRequest* request);

    QLabel* lblQuantity;
    QLineEdit* edtQuant;

private:
    void edtQuantChange();

    QuantityRequest* request_ = nullptr;
};
