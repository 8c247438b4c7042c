/*
 * Connects a window's print job with the progress dialog's routines and the output's print
 * functions. A job enters itself in a list while it lives; a routine gets only the progress
 * record, finds the job by that record's address, and prints a copy of its output description
 * completed with printers and callbacks. Start and empty results are written straight into the
 * job, so it must outlive the printing. The list has no lock and relies on use from one thread.
 */
#include "windows/output/window_print_routines.h"

#include "dialogs/forms/dlg_print.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "output/print/device_blocks.h"
#include "platform/files/last_error.h"
#include "platform/process/global_memory.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// The jobs alive, the latest last; all on the user-interface thread.
std::vector<TDWindowPrintJob*>& LiveJobs() {
    static std::vector<TDWindowPrintJob*> jobs;
    return jobs;
}

// The printing's progress callback, answered by the dialog's routine.
bool ReportProgress(int item, int total, int done, void* userData) {
    // The pointer is the address of the record's progress member, set in Prepare. An empty routine
    // is not called and counts as the answer true.
    const PrintProgressRoutine& progress = *static_cast<const PrintProgressRoutine*>(userData);
    return !progress || progress(item, total, done);
}

// A strip of the kind printed by the routine given, or EINVAL for another kind.
template <typename Strip, typename Prepare>
void PrintStripOfKind(const TDStrip& strip, int kind, bool (*print)(const PrintJob*, const Strip*),
                      Prepare&& prepare) {
    // The kind is checked before the cast below, which itself checks nothing at run time.
    if (!strip.IsKind(kind)) {
        platform::SetLastError(EINVAL);
        return;
    }
    PrintJob output;
    if (prepare(output))
        print(&output, static_cast<const Strip*>(&strip));
}

} // namespace

// A print to a file runs once and draws its copies itself; a strip on a printer runs once a copy.
TDWindowPrintJob::TDWindowPrintJob(const PrintJob& output)
    : progress_{output.OutputFile.empty() ? output.Copies : 1,
                output.OutputFile.empty() ? output.Setup.Copies : 1,
                {}},
      output_(output) {
    LiveJobs().push_back(this);
}

TDWindowPrintJob::~TDWindowPrintJob() {
    auto& jobs = LiveJobs();
    jobs.erase(std::remove(jobs.begin(), jobs.end(), this), jobs.end());
}

TDWindowPrintJob* TDWindowPrintJob::Find(const PrintJobProgress& progress) {
    // Compares addresses, not contents: a copy of a job's progress record would not be found.
    for (TDWindowPrintJob* job : LiveJobs())
        if (&job->progress_ == &progress)
            return job;
    return nullptr;
}

PrintJob PrintJobFromOptions(const PrintDialogOptions& options, const std::string& documentName) {
    PrintJob job;
    // A size of zero leaves the printer name and setup at their defaults.
    if (const size_t size = platform::GlobalSize(options.devMode); size > 0) {
        devblocks::DeviceMode mode;
        const void* bytes = platform::GlobalLock(options.devMode);
        if (devblocks::ReadDevMode(bytes, size, &mode)) {
            job.DeviceName = mode.DeviceName;
            job.Setup = mode.Setup;
        }
        platform::GlobalUnlock(options.devMode);
    }
    job.OutputFile = options.outputFile;
    job.DocumentName = documentName;
    // The dialog counts pages from 1, the job from 0: pages 2 to 4 become 1 to 3.
    job.FirstPage = int(options.fromPage) - 1;
    job.LastPage = int(options.toPage) - 1;
    // A count of 0 becomes 1.
    job.Copies = std::max<int>(options.copies, 1);
    job.DrawBorder = options.printFrame;
    job.DrawContent = options.printContent;
    job.SelectedOnly = options.markedOnly;
    job.EmulateTrueType = options.trueTypeEmulation;
    job.Distance = options.distance;
    job.Correction = options.correctionFactor;
    job.VectorFontLineWidth = options.lineWidth;
    return job;
}

std::string PrintDocumentName(const QString& caption) {
    constexpr qsizetype kMaxCharacters = 255;
    QString name = caption.left(kMaxCharacters);
    // The limit counts UTF-16 units. If a character takes units 255 and 256, the cut leaves its
    // first half at the end, and dropping that gives 254 units.
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1); // never half a character
    return name.toStdString();
}

bool TDWindowPrintRoutines::Prepare(PrintJobProgress& job, PrintJob& output) const {
    TDWindowPrintJob* described = TDWindowPrintJob::Find(job);
    // The print routines return nothing, so the last error set here is how a caller can learn why
    // nothing was printed.
    if (!described) {
        platform::SetLastError(EINVAL);
        return false;
    }
    // A print to a file needs no printer.
    if (!devices_ && described->Output().OutputFile.empty()) {
        platform::SetLastError(ENODEV);
        return false;
    }
    // The caller gets a copy, so the job's own description stays without printers and callbacks.
    // The result pointers set below lead back into the live job.
    output = described->Output();
    output.Devices = devices_;
    output.Progress = &ReportProgress;
    output.ProgressData = &job.progress;
    output.StartResult = &described->start_;
    output.Empty = &described->empty_;
    return true;
}

void TDWindowPrintRoutines::PrintMarkingPages(PrintJobProgress& job, const TDMarking& marking) {
    PrintJob output;
    // The leading :: in the call picks the output's free function; without it the name would mean
    // this method.
    if (Prepare(job, output))
        ::PrintMarkingPages(&output, &marking);
}

void TDWindowPrintRoutines::PrintDrawing(PrintJobProgress& job, const TDVecDocument& drawing) {
    PrintJob output;
    if (Prepare(job, output))
        ::PrintDrawing(&output, &drawing);
}

void TDWindowPrintRoutines::PrintContinuousStrip(PrintJobProgress& job, const TDStrip& strip) {
    PrintStripOfKind<TDContinuousStrip>(strip, kDocumentContinuousStrip, ::PrintContinuousStrip,
                                        [&](PrintJob& output) { return Prepare(job, output); });
}

void TDWindowPrintRoutines::PrintLabelStrip(PrintJobProgress& job, const TDStrip& strip) {
    PrintStripOfKind<TDLabelStrip>(strip, kDocumentLabelStrip, ::PrintLabelStrip,
                                   [&](PrintJob& output) { return Prepare(job, output); });
}
