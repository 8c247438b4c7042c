// The marking window's output: printing, engraving, the label printer, and the calibrations by
// measuring points on a printer and directly on a plotter.

#include "windows/markings/frm_edit_marking.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/message_box.h"
#include "marking/pages/marking.h"
#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_measure_direct.h"
#include "output/ui/dlg_print_qp770.h"
#include "platform/files/last_error.h"
#include "platform/process/global_memory.h"
#include "platform/process/local_time.h"
#include "vector/geometry/output_device.h"
#include "windows/common/font_fit_question.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_services.h"
#include "windows/output/print_choices.h"
#include "windows/output/window_print_routines.h"

namespace {

// The unit context of the machine and measuring dialogs when the editor has none.
const UnitContext kDefaultUnits{kUnitMillimetre, 2};

// The printer a device-mode block names; empty when it names none.
std::string PrinterOf(const TDDevice& device) {
    devblocks::DeviceMode mode;
    // A block that cannot be read is treated like one without a printer name, so callers have a
    // single empty case to handle.
    return devblocks::ReadDevMode(device.GetDevMode(), device.GetDevModeSize(), &mode)
               ? mode.DeviceName
               : std::string();
}

} // namespace

// Uses the editor without testing it, so a caller must have made sure there is one. A false answer
// makes the callers give up the output.
bool TfrmBesEdit::AskFontAdjustment() {
    return AskFontFit(this, *editor_, [this] { UpdateState(); });
}

void TfrmBesEdit::Print() {
    const TDMarking* marking = editor_ ? editor_->GetMarking() : nullptr;
    // A marking without its template or its frame is not printed, and the user is not asked
    // anything.
    if (!marking || !marking->GetTemplate() || !marking->GetFrame())
        return;
    // The fonts are settled before the options dialog opens. Giving up here ends the command
    // before any printer block has been fetched.
    if (!AskFontAdjustment())
        return;
    TDPtlMainInterface* main = GetMainInterface();
    PrintDialogOptions options;
    {
        TDHourGlass hourGlass;
        options.maxPage = uint16_t(marking->GetPageCount());
        // The editor counts pages from 0 and the dialog from 1: with current page 2, both ends of
        // the range start at 3.
        options.fromPage = options.toPage = uint16_t(editor_->GetCurrentPage() + 1);
        options.copies = 1;
        ReadPrintChoices(options, *main);
        options.documentName = PrintDocumentName(windowTitle());
        options.documentFile = GetFileName();
        if (const UnitContext* units = editor_->GetUnitContext())
            options.units = *units;
        // Fetches the device's printer blocks into the options. Without a device the handles keep
        // their initial values.
        if (const TDDevice* device = marking->GetDevice())
            device->GetPrinterSetup(&options.devMode, &options.devNames);
        options.hiddenItems =
            kPrintItemProperties | kPrintItemDistance | kPrintItemCorrectionFactor;
    }
    if (Dialogs().EditPrintOptions(Services().DialogOwner(), Services().Printers(), options))
        PrintWith(options);
    // The blocks are released here whether the user printed or cancelled, and only after PrintWith
    // is done with them. PrintWith must therefore not release them itself.
    platform::GlobalFree(options.devMode);
    platform::GlobalFree(options.devNames);
    UpdateState();
}

// Relies on Print having checked the editor and the marking. It stores the choices, runs the job
// and records the time, in that order, and each early return skips only what follows it.
void TfrmBesEdit::PrintWith(const PrintDialogOptions& options) {
    const TDMarking* marking = editor_->GetMarking();
    // The choices are kept whatever the job does, without a save question of their own.
    editor_->RecordDeviceChoices(PrintChoicesOf(options));
    WritePrintChoices(options);
    WritePrintCorrections(options, *GetMainInterface());
    // This test comes after the choices are stored, so they are kept even when the job would draw
    // nothing.
    if (!PrintDrawsSomething(this, options, marking->CountMarkedElements() > 0))
        return;

    // The job is created before the request and must outlive the print dialog, since the request
    // holds a pointer to its progress object.
    TDWindowPrintJob job(PrintJobFromOptions(options, PrintDocumentName(windowTitle())));
    PrintRequest request{marking, nullptr, nullptr, &job.Progress(), Services().PrintRoutines(), 0};
    Dialogs().PrintDocument(this, request);
    // A job that failed printed nothing for sure: the document keeps its print time and
    // modified flag.
    if (!PrintSucceeded(request, job))
        return;
    editor_->RecordPrintTime(platform::GetLocalTime());
}

// Hands the points over to the caller, who owns the list. A missing list and an empty one both
// lead to the message and a null result, so callers need to test only the pointer.
std::unique_ptr<TDArray<TDMeasure>> TfrmBesEdit::TakeMeasuringPoints() {
    std::unique_ptr<TDArray<TDMeasure>> points = editor_->GetMeasuringPoints();
    if (points && points->GetCount() > 0)
        return points;
    ShowUiMessage("IDS_DOCU_KeineMesspunkte", MB_OK | MB_ICONINFORMATION);
    return nullptr;
}

// Builds the callbacks through which an open dialog reaches the editor. They capture the window,
// so they must not be used after it is gone.
TDMeasuringPointCallbacks TfrmBesEdit::MeasuringPointCallbacks(bool apply) {
    TDMeasuringPointCallbacks callbacks;
    callbacks.Show = [this](int space, int carrier, int group) {
        editor_->ShowMeasuringPoint(space, carrier, group);
    };
    // Apply is set only for the engraver and the label printer, whose dialogs can store points
    // while still open. The two measuring dialogs get none, and their points are stored only once
    // the dialog is accepted.
    if (apply)
        callbacks.Apply = [this](TDArray<TDMeasure>* points) {
            if (points)
                editor_->SetMeasuringPoints(*points);
        };
    return callbacks;
}

// Returns a reference to the editor's own units or to the constant above, not a copy, so it should
// be used at once and not kept. The editor must exist.
const UnitContext& TfrmBesEdit::DialogUnits() const {
    const UnitContext* units = editor_->GetUnitContext();
    return units ? *units : kDefaultUnits;
}

// The common frame of the four outputs below: it checks the marking, asks about fonts if wanted,
// fetches the points, runs the given step and resets the active point. If a check fails or the
// user gives up, the step does not run.
void TfrmBesEdit::RunWithMeasuringPoints(
    bool askFonts, const std::function<void(const TDMarking&, TDArray<TDMeasure>&)>& run) {
    const TDMarking* marking = editor_ ? editor_->GetMarking() : nullptr;
    // The marking is tested first because the font question uses the editor without a check of its
    // own.
    if (!marking || (askFonts && !AskFontAdjustment()))
        return;
    const std::unique_ptr<TDArray<TDMeasure>> points = TakeMeasuringPoints();
    if (!points)
        return;
    // The list is owned by this method and ends with it. The step may lend its address to a dialog
    // but must not keep it.
    run(*marking, *points);
    // Takes back the active measuring point, which a dialog may have changed through Show. This
    // happens after a cancelled dialog too.
    editor_->SetActiveMeasuringPoint(-1, -1, -1);
}

void TfrmBesEdit::StoreMachineOutput(const std::function<void(TDDevice&)>& storeDevice,
                                     const TDArray<TDMeasure>& points, bool border, bool content,
                                     bool selectedOnly, bool mirrorX) {
    // The machine's choices and the points are the user's edit, one step; the time of the
    // output is the program's record.
    editor_->Edit([&](TDMarking& marking) {
        // A marking without a device still gets its points; only the machine's choices are left
        // out.
        if (TDDevice* device = marking.GetDevice())
            storeDevice(*device);
        editor_->SetMeasuringPoints(points);
    });
    // These four choices go to the preferences, not into the document, and serve as starting
    // values for the next engraving. They lie outside the edit above and so are not part of its
    // step.
    WritePrefPrintDrawBorder(border);
    WritePrefPrintDrawContent(content);
    WritePrefPrintSelectedOnly(selectedOnly);
    WritePrefPrintMirrorX(mirrorX);
    editor_->RecordPrintTime(platform::GetLocalTime());
}

void TfrmBesEdit::Engrave() {
    RunWithMeasuringPoints(true, [this](const TDMarking& marking, TDArray<TDMeasure>& points) {
        const TDDevice* device = marking.GetDevice();
        EngraveJob job;
        {
            TDHourGlass hourGlass;
            job.Marking = &marking;
            // The range starts as the current page alone, counted from 1.
            job.FirstPage = job.LastPage = uint16_t(editor_->GetCurrentPage() + 1);
            job.MarkedOnly = ReadPrefPrintSelectedOnly();
            // False both when there is no device and when the device supplies no settings, so the
            // dialog can tell whether the settings field was filled.
            job.SettingsValid = device && device->GetEngraverSettings(&job.Settings);
            job.MachineKind = device ? uint8_t(device->DeviceID) : 0;
            job.MeasuringPoints = &points;
            job.MirrorX = ReadPrefPrintMirrorX();
            job.Border = ReadPrefPrintDrawBorder();
            job.Content = ReadPrefPrintDrawContent();
        }
        // A cancelled dialog skips the storing below, but points already passed through Apply have
        // reached the editor by then.
        if (Dialogs().RunEngraver(this, DialogUnits(), job, MeasuringPointCallbacks(true))) {
            // The job is captured by reference, so the values stored are those the dialog left in
            // it. The parameter is the writable device from the edit, not the constant one read
            // above.
            const auto storeDevice = [&](TDDevice& device) {
                device.SetEngraverSettings(&job.Settings);
                // The cast reverses the one made when the job was filled: an identifier of -1
                // travels as 255 and comes back as -1.
                device.DeviceID = int8_t(job.MachineKind);
            };
            StoreMachineOutput(storeDevice, points, job.Border, job.Content, job.MarkedOnly,
                               job.MirrorX);
        }
    });
    // Runs even when the output was cancelled, since the font question may already have changed
    // the document.
    UpdateState();
}

void TfrmBesEdit::PrintQp770() {
    RunWithMeasuringPoints(true, [this](const TDMarking& marking, TDArray<TDMeasure>& points) {
        const TDDevice* device = marking.GetDevice();
        Qp770Job job;
        {
            TDHourGlass hourGlass;
            job.Marking = &marking;
            job.MeasuringPoints = &points;
            job.PageCount = uint16_t(marking.GetPageCount());
            job.FirstPage = job.LastPage = uint16_t(editor_->GetCurrentPage() + 1);
            job.Reserved = 1;
            job.MarkedOnly = ReadPrefPrintSelectedOnly();
            job.Border = false; // the label printer draws no borders unless its dialog asks
            job.Content = ReadPrefPrintDrawContent();
            job.MirrorX = ReadPrefPrintMirrorX();
            job.Port = Services().LabelPrinterPort();
            job.DeviceKind = device ? uint8_t(device->DeviceID) : 0;
        }
        // The return leaves only this step. The active point is still reset and the state
        // refreshed afterwards.
        if (!job.Port)
            return; // without the printer's link library there is no output
        if (Dialogs().RunLabelPrinter(this, DialogUnits(), job, MeasuringPointCallbacks(true))) {
            // Unlike the engraver, this output has no settings block to store, only the kind of
            // device.
            const auto storeDevice = [&](TDDevice& device) {
                device.DeviceID = int8_t(job.DeviceKind);
            };
            StoreMachineOutput(storeDevice, points, job.Border, job.Content, job.MarkedOnly,
                               job.MirrorX);
        }
    });
    UpdateState();
}

void TfrmBesEdit::MeasureOnPrinter() {
    // With false, the font question is left out and the command goes straight to the measuring
    // points.
    RunWithMeasuringPoints(false, [this](const TDMarking& marking, TDArray<TDMeasure>& points) {
        const TDDevice* device = marking.GetDevice();
        MeasureJobData job;
        job.points = &points;
        if (device)
            device->GetPrinterSetup(&job.devMode, &job.devNames);
        // The dialog works on the list through the job's pointer, so after acceptance the same
        // list holds what must be stored.
        if (Dialogs().MeasureOnPrinter(this, Services().Printers(), DialogUnits(), job,
                                       MeasuringPointCallbacks(false))) {
            TDHourGlass hourGlass;
            editor_->Edit([&](TDMarking& edited) {
                editor_->SetMeasuringPoints(points);
                // The printer setup is replaced only if there is a device to take it and the
                // dialog left a device-mode block; the points are stored in either case.
                if (edited.GetDevice() && job.devMode)
                    edited.GetDevice()->SetPrinterSetup(job.devMode, job.devNames);
            });
            UpdateState();
        }
        // The blocks the dialog handed back are copies: the device keeps its own.
        platform::GlobalFree(job.devMode);
        platform::GlobalFree(job.devNames);
    });
}

void TfrmBesEdit::MeasureDirect() {
    RunWithMeasuringPoints(false, [this](const TDMarking& marking, TDArray<TDMeasure>& points) {
        const TDDevice* device = marking.GetDevice();
        MeasureDirectJob job;
        job.MeasuringPoints = &points;
        // Without a device the dialog starts with an empty queue name and plotter model 0.
        job.Queue = device ? PrinterOf(*device) : std::string();
        job.PlotterModel = device ? device->DeviceID : 0;
        // The name is remembered before the dialog can change it, for the comparison further down.
        const std::string queue = job.Queue;
        if (Dialogs().MeasureDirect(this, Services().Printers(), DialogUnits(), job,
                                    MeasuringPointCallbacks(false))) {
            TDHourGlass hourGlass;
            // Points, queue and plotter model are changed within one edit, so they form a single
            // step.
            editor_->Edit([&](TDMarking& edited) {
                editor_->SetMeasuringPoints(points);
                if (TDDevice* stored = edited.GetDevice()) {
                    // The queue is stored only when another one was chosen. If the name is the
                    // same as before, the device's printer setup is left alone.
                    if (job.Queue != queue)
                        StorePrinterQueue(*stored, Services().Printers(), job.Queue);
                    stored->DeviceID = job.PlotterModel;
                }
            });
            UpdateState();
        }
    });
}
