#pragma once

// The print routines the print-progress dialog runs, over the output's printing of markings,
// drawings and strips. A window describes its job in a TDWindowPrintJob: the copies and the
// progress routine the dialog uses, and the output job (printer, paper, pages, what is drawn)
// the routines print. While the job lives, the routines find its output job from the progress
// record the dialog hands them; a record of no live job prints nothing and leaves EINVAL. The job
// keeps how its document started, for the message of one that did not, and why a job that
// printed nothing had nothing to print.
//
// The program makes one TDWindowPrintRoutines and hands it to its windows with their services
// (window_services.h).

#include "dialogs/forms/dlg_print_progress.h"
#include "output/print/print_job.h"

#include <string>

class QString;
struct PrintDialogOptions;

class TDWindowPrintJob {
public:
    explicit TDWindowPrintJob(const PrintJob& output);
    ~TDWindowPrintJob();
    TDWindowPrintJob(const TDWindowPrintJob&) = delete;
    TDWindowPrintJob& operator=(const TDWindowPrintJob&) = delete;

    PrintJobProgress& Progress() { return progress_; }
    const PrintJob& Output() const { return output_; }
    // How the job's last document started (started, unless a start failed).
    const DocumentStart& Start() const { return start_; }
    // Why the job's last print had nothing to print (None when it printed).
    EmptyOutput Empty() const { return empty_; }

    // The live job whose progress record this is, or null.
    static TDWindowPrintJob* Find(const PrintJobProgress& progress);

private:
    friend class TDWindowPrintRoutines;

    PrintJobProgress progress_;
    PrintJob output_;
    DocumentStart start_;
    EmptyOutput empty_ = EmptyOutput::None;
};

// The output job of the print dialog's choice: the printer and paper of its device mode, pages
// fromPage to toPage (0-based in the job), copies, the four flags and the line width, distance
// and correction, the output file of a print to a file, and the document's name in the print
// queue. A device mode that cannot be read names no printer, which the printing then refuses
// (unless it prints to a file).
PrintJob PrintJobFromOptions(const PrintDialogOptions& options, const std::string& documentName);
// A window caption as the document's name in the print queue: at most 255 characters, UTF-8.
std::string PrintDocumentName(const QString& caption);

class TDWindowPrintRoutines : public TDPrintRoutines {
public:
    // No printers: a print to a file is all they print (else ENODEV).
    TDWindowPrintRoutines() = default;
    // The printers given, which the caller keeps alive.
    explicit TDWindowPrintRoutines(PrintDevices& devices) : devices_(&devices) {}

    void PrintMarkingPages(PrintJobProgress& job, const TDMarking& marking) override;
    void PrintDrawing(PrintJobProgress& job, const TDVecDocument& drawing) override;
    // A strip that is not of the routine's kind prints nothing and leaves EINVAL.
    void PrintContinuousStrip(PrintJobProgress& job, const TDStrip& strip) override;
    void PrintLabelStrip(PrintJobProgress& job, const TDStrip& strip) override;

private:
    // The output job to print, with the printers, copies and progress of the dialog's record;
    // false with the last error set when there is none.
    bool Prepare(PrintJobProgress& job, PrintJob& output) const;

    PrintDevices* devices_ = nullptr;
};
