// The vector-drawing window's output commands: printing, engraving, the label printer and the
// two ways of measuring.

#include "windows/drawings/frm_edit_vector.h"
#include "windows/output/window_print_routines.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "foundation/program/preferences.h"
#include "foundation/units/length_units.h"
#include "output/print/device_blocks.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_measure_direct.h"
#include "output/ui/dlg_print_qp770.h"
#include "platform/process/global_memory.h"
#include "vector/geometry/output_device.h"
#include "vector/model/vec_document.h"
#include "view/ui/vector_view_widget.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_services.h"
#include "windows/drawings/vector_output_dialogs.h"
#include "windows/output/print_choices.h"

#include <memory>

namespace {

// What the print dialog leaves to change for a drawing: the printer, the border and the
// marked-only option; the rest is shown greyed, content and emulation are hidden.
constexpr uint16_t kDrawingPrintDisabled =
    kPrintItemPageRange | kPrintItemContent | kPrintItemTrueTypeEmulation | kPrintItemCopies |
    kPrintItemProperties | kPrintItemLineWidth | kPrintItemDistance | kPrintItemCorrectionFactor;
// Both bits are in the disabled mask as well, so an item hidden here can't be changed either.
constexpr uint16_t kDrawingPrintHidden = kPrintItemContent | kPrintItemTrueTypeEmulation;

// The print queue a device's printer setup names; empty without one.
std::string QueueOf(const TDDevice& device) {
    // The name is read only once ReadDevMode has accepted the block. A missing block and one it
    // rejects both give an empty name.
    devblocks::DeviceMode mode;
    if (!device.GetDevMode() ||
        !devblocks::ReadDevMode(device.GetDevMode(), device.GetDevModeSize(), &mode))
        return {};
    return mode.DeviceName;
}

// The four output options of an engraving or label-printer job from and into the preferences.
template <typename Job> void ReadOutputOptions(Job& job) {
    // Works on any job type that has these four members, here EngraveJob and Qp770Job. Values set
    // before this call are overwritten, so a fixed option has to be set after it.
    job.MarkedOnly = ReadPrefPrintSelectedOnly();
    job.Border = ReadPrefPrintDrawBorder();
    job.Content = ReadPrefPrintDrawContent();
    job.MirrorX = ReadPrefPrintMirrorX();
}

// Both callers get here only after their dialog was accepted, so a cancelled job leaves the
// preferences as they were.
template <typename Job> void WriteOutputOptions(const Job& job) {
    WritePrefPrintSelectedOnly(job.MarkedOnly != 0);
    WritePrefPrintDrawBorder(job.Border != 0);
    WritePrefPrintDrawContent(job.Content != 0);
    WritePrefPrintMirrorX(job.MirrorX != 0);
}

} // namespace

UnitContext TfrmVecEdit::OutputUnits() const {
    // Units() can be null while the dialogs need a context, so millimetres stand in for it.
    return Units() ? *Units() : UnitContext{kUnitMillimetre, 2};
}

TDMeasuredPoints TfrmVecEdit::MeasuredPoints() {
    // The function captures this window, so it must not be kept longer than the window lives. A
    // dialog can call it while still open, so points may already be stored when the user then
    // cancels.
    return [this](TDArray<TDMeasure>* points) { editor_->TakeMeasuredPoints(points); };
}

void TfrmVecEdit::Print() {
    // The main interface is needed as well as the document, because ReadPrintChoices takes it by
    // reference.
    if (!GetDocument() || !GetMainInterface())
        return;
    const TDDevice* device = GetDocument()->GetDevice();
    PrintDialogOptions options;
    {
        // The block ends the hour glass before the dialog opens.
        TDHourGlass busy;
        ReadPrintChoices(options, *GetMainInterface());
        options.documentName = PrintDocumentName(windowTitle());
        options.documentFile = GetFileName();
        options.units = OutputUnits();
        // The two printer blocks belong to this method from here on and are freed at its end.
        device->GetPrinterSetup(&options.devMode, &options.devNames);
        options.disabledItems = kDrawingPrintDisabled;
        options.hiddenItems = kDrawingPrintHidden;
    }
    if (Dialogs().EditPrintOptions(this, Services().Printers(), options)) {
        // The choices are kept whatever the job does, without a save question of their own.
        editor_->RecordDeviceChoices(PrintChoicesOf(options));
        // Runs before printContent is forced below, so the forced value can't get into the stored
        // choices.
        WritePrintChoices(options);
        // The dialog does not offer the contents of a drawing: they are always printed.
        options.printContent = true;
        // A missing model counts as a drawing with nothing selected.
        const TDVecModel* model = GetDocument()->GetModelConst();
        if (PrintDrawsSomething(this, options, model && model->GetSelectedCount() > 0)) {
            // A drawing prints without the strips' corrections: the main window keeps its values.
            TDWindowPrintJob job(PrintJobFromOptions(options, PrintDocumentName(windowTitle())));
            // The request borrows the progress object of job, so job has to stay alive until
            // PrintSucceeded has looked at both.
            PrintRequest request{
                nullptr, GetDocument(), nullptr, &job.Progress(), Services().PrintRoutines(), 0};
            Dialogs().PrintDocument(this, request);
            // A print measures nothing, so it is recorded without points, and only when it
            // succeeded.
            if (PrintSucceeded(request, job))
                editor_->RecordPrint(nullptr);
        }
    }
    // Reached after Cancel, after a job with nothing to draw and after a print. A return added
    // between GetPrinterSetup and here would leak both blocks.
    platform::GlobalFree(options.devMode);
    platform::GlobalFree(options.devNames);
}

bool TfrmVecEdit::Engrave() {
    if (!GetDocument())
        return false;
    const TDDevice* device = GetDocument()->GetDevice();
    // The array is owned here, while job holds a bare pointer to it. It must outlive both the
    // dialog and RecordPrint.
    const std::unique_ptr<TDArray<TDMeasure>> points(GetDocument()->GetMeasureData());
    EngraveJob job;
    {
        TDHourGlass busy;
        job.Drawing = GetDocument();
        job.HiddenOptions = 0;
        job.FirstPage = job.LastPage = 0;
        ReadOutputOptions(job);
        // The flag tells the dialog whether the device had engraver settings to put into
        // job.Settings.
        job.SettingsValid = device->GetEngraverSettings(&job.Settings) ? 1 : 0;
        // The ID travels unsigned and is cast back to int8_t when recorded, so -1 becomes 255 in
        // the job and -1 again in the device.
        job.MachineKind = uint8_t(device->DeviceID);
        job.MeasuringPoints = points.get();
    }
    if (!outputDialogs_->Engrave(this, OutputUnits(), job, MeasuredPoints()))
        return false;
    WriteOutputOptions(job);
    // The settings and the machine are written to the device that RecordPrint passes in, since the
    // pointer read above is const. Points and device values go in with the same call.
    editor_->RecordPrint(points.get(), [&job](TDDevice& drawingDevice) {
        drawingDevice.SetEngraverSettings(&job.Settings);
        drawingDevice.DeviceID = int8_t(job.MachineKind);
    });
    return true;
}

bool TfrmVecEdit::PrintQp770() {
    TDQp770Port* port = Services().LabelPrinterPort();
    // Without a label printer port there is nothing to print on, so the dialog isn't opened.
    if (!GetDocument() || !port)
        return false;
    const TDDevice* device = GetDocument()->GetDevice();
    const std::unique_ptr<TDArray<TDMeasure>> points(GetDocument()->GetMeasureData());
    Qp770Job job;
    job.Drawing = GetDocument();
    job.MeasuringPoints = points.get();
    job.PageCount = 1;
    job.FirstPage = job.LastPage = 0;
    job.Reserved = 1;
    ReadOutputOptions(job);
    // Must follow ReadOutputOptions, which has just filled Border from the preferences.
    job.Border = 0;
    job.Port = port;
    job.DeviceKind = uint8_t(device->DeviceID);
    if (!outputDialogs_->PrintLabels(this, OutputUnits(), job, MeasuredPoints()))
        return false;
    WriteOutputOptions(job);
    editor_->RecordPrint(points.get(), [&job](TDDevice& drawingDevice) {
        // Unlike an engraving, a label job has no settings block to keep, so the device kind is
        // all that changes in the device.
        drawingDevice.DeviceID = int8_t(job.DeviceKind);
    });
    return true;
}

bool TfrmVecEdit::MeasureOnPrinter() {
    if (!GetDocument())
        return false;
    const TDDevice* device = GetDocument()->GetDevice();
    const std::unique_ptr<TDArray<TDMeasure>> points(GetDocument()->GetMeasureData());
    MeasureJobData data;
    data.points = points.get();
    // The dialog may free these blocks and put others in data, so no copy of the two handles may
    // be used after the call.
    device->GetPrinterSetup(&data.devMode, &data.devNames);
    const bool ok =
        outputDialogs_->MeasureOnPrinter(this, Services().Printers(), OutputUnits(), data);
    if (ok) {
        TDHourGlass busy;
        // The points and the printer's setup are one edit.
        editor_->Edit([&](TDVecDocument& drawing) {
            editor_->TakeMeasuredPoints(points.get());
            drawing.GetDevice()->SetPrinterSetup(data.devMode, data.devNames);
            return true;
        });
    }
    // Freed after OK and Cancel alike. By now data holds the blocks the dialog left there, which
    // need not be the ones read above.
    platform::GlobalFree(data.devMode);
    platform::GlobalFree(data.devNames);
    return ok;
}

bool TfrmVecEdit::MeasureDirect() {
    if (!GetDocument())
        return false;
    const TDDevice* device = GetDocument()->GetDevice();
    const std::unique_ptr<TDArray<TDMeasure>> points(GetDocument()->GetMeasureData());
    MeasureDirectJob job;
    job.MeasuringPoints = points.get();
    job.Queue = QueueOf(*device);
    job.PlotterModel = device->DeviceID;
    // Kept so that a change of printer can be told from an unchanged choice after the dialog has
    // altered job.
    const std::string queue = job.Queue;
    if (!outputDialogs_->MeasureDirect(this, Services().Printers(), OutputUnits(), job))
        return false;
    TDHourGlass busy;
    // The points and the plotter's queue and model are one edit.
    editor_->Edit([&](TDVecDocument& drawing) {
        editor_->TakeMeasuredPoints(points.get());
        TDDevice& stored = *drawing.GetDevice();
        // With the same queue the stored printer setup isn't touched, so its other settings stay
        // as they are.
        if (job.Queue != queue)
            StorePrinterQueue(stored, Services().Printers(), job.Queue);
        stored.DeviceID = job.PlotterModel;
        return true;
    });
    return true;
}
