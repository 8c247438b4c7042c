#include "windows/output/print_choices.h"

#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/message_box.h"
#include "output/print/print_device.h"
#include "output/ui/output_messages.h"
#include "platform/process/global_memory.h"
#include "vector/geometry/output_device.h"
#include "windows/output/window_print_routines.h"

#include <memory>

void ReadPrintChoices(PrintDialogOptions& options, TDPtlMainInterface& main) {
    options.printFrame = ReadPrefPrintDrawBorder();
    options.printContent = ReadPrefPrintDrawContent();
    options.markedOnly = ReadPrefPrintSelectedOnly();
    options.trueTypeEmulation = ReadPrefPrintEmulateTrueType();
    options.lineWidth = main.GetVectorFontLineWidth();
    options.distance = main.GetDistance();
    options.correctionFactor = main.GetCorrection();
}

void WritePrintChoices(const PrintDialogOptions& options) {
    WritePrefPrintDrawBorder(options.printFrame);
    WritePrefPrintDrawContent(options.printContent);
    WritePrefPrintSelectedOnly(options.markedOnly);
    WritePrefPrintEmulateTrueType(options.trueTypeEmulation);
}

void WritePrintCorrections(const PrintDialogOptions& options, TDPtlMainInterface& main) {
    if (options.distance != main.GetDistance())
        main.SetDistance(options.distance);
    if (options.correctionFactor != main.GetCorrection())
        main.SetCorrection(options.correctionFactor);
    if (options.lineWidth != main.GetVectorFontLineWidth())
        main.SetVectorFontLineWidth(options.lineWidth);
}

void StorePrintChoices(TDDevice& device, const PrintDialogOptions& options) {
    device.SetPrinterSetup(options.devMode, options.devNames);
    device.DrawBorder = options.printFrame;
    device.DrawContent = options.printContent;
    device.EmulateTrueType = options.trueTypeEmulation;
}

std::function<void(TDDevice&)> PrintChoicesOf(const PrintDialogOptions& options) {
    auto chosen = std::make_shared<TDDevice>();
    StorePrintChoices(*chosen, options);
    return [chosen](TDDevice& device) {
        platform::HGLOBAL devMode = nullptr;
        platform::HGLOBAL devNames = nullptr;
        chosen->GetPrinterSetup(&devMode, &devNames);
        device.SetPrinterSetup(devMode, devNames);
        platform::GlobalFree(devMode);
        platform::GlobalFree(devNames);
        device.DrawBorder = chosen->DrawBorder;
        device.DrawContent = chosen->DrawContent;
        device.EmulateTrueType = chosen->EmulateTrueType;
    };
}

bool PrintDrawsSomething(QWidget* owner, const PrintDialogOptions& options, bool anythingMarked) {
    const EmptyOutput why = WhyOutputEmpty(options.printFrame, options.printContent,
                                           options.markedOnly, anythingMarked);
    // Whether the document holds anything to print is for the print to find.
    return why == EmptyOutput::NothingThere || !ShowEmptyOutput(owner, OutputKind::Print, why);
}

bool PrintSucceeded(const PrintRequest& request, const TDWindowPrintJob& job) {
    if (request.cancelled)
        return false;
    if (request.errorCode == 0)
        return !ShowEmptyOutput(GetMessageBoxOwner(), OutputKind::Print, job.Empty());
    if (!job.Start().Started()) {
        ShowPrintNotStarted(GetMessageBoxOwner(), job.Output().DeviceName, job.Output().OutputFile,
                            job.Start());
        return false;
    }
    if (request.errorCode == kPrintPaperRefused) {
        ShowUiMessage("IDS_PRINT_PaperRefused", MB_OK | MB_ICONWARNING);
        return false;
    }
    ShowPrintFailed(GetMessageBoxOwner(), request.errorCode);
    return false;
}
