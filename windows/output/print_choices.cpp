/*
 * Carries the print dialog's options between the preferences, the main window and a document's
 * device, and reports a job's result. The options are filled before the dialog; after it they go
 * back to their two sources and, as a reusable function, to devices. The check for something to
 * draw belongs before the job; the outcome is judged after it from the request's error code and
 * the job's start record. Devices get no marked-only flag and no corrections here.
 */
#include "windows/output/print_choices.h"

#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/ui/message_box.h"
#include "output/print/print_device.h"
#include "platform/files/last_error.h"
#include "platform/process/global_memory.h"
#include "platform/text/code_page.h"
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
    // Comparing first spares the main window a setter call for a value already in force; options
    // still equal to its values call none of the three.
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
    // A private device holds the choices, so the returned function does not depend on the options
    // or their memory blocks. The shared pointer keeps that device alive for every copy of the
    // function.
    auto chosen = std::make_shared<TDDevice>();
    StorePrintChoices(*chosen, options);
    return [chosen](TDDevice& device) {
        platform::HGLOBAL devMode = nullptr;
        platform::HGLOBAL devNames = nullptr;
        // The getter hands out blocks that belong to this call: they are freed below once the
        // target has its setup, on each run of the function.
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
    const char* why = nullptr;
    // Border and content are tested first. With both flags off and nothing marked, the user reads
    // the NothingToDraw text, not the one about marking.
    if (!options.printFrame && !options.printContent)
        why = "IDS_PRINT_NothingToDraw";
    else if (options.markedOnly && !anythingMarked)
        why = "IDS_PRINT_NothingMarked";
    if (!why)
        return true;
    ShowUiMessageOwner(owner, why, MB_OK | MB_ICONINFORMATION);
    return false;
}

namespace {

// The folder that made the spool unsafe, and what makes it safe.
std::u16string UnsafeFolderText(const platform::UnsafeFolder& unsafe) {
    const char* key = "IDS_PRINT_SpoolFolderWritable";
    if (unsafe.Fault == platform::FolderFault::kLink)
        key = "IDS_PRINT_SpoolFolderLink";
    else if (unsafe.Fault == platform::FolderFault::kOwner)
        key = "IDS_PRINT_SpoolFolderOwner";
    return GetUiTextChecked(key, platform::Utf8ToWide(unsafe.Path));
}

// Where the job's document was to go and why it did not start.
void ShowNotStarted(const PrintJob& output, const DocumentStart& start) {
    // The output file decides first, then the spool folder; otherwise only the printer's name is
    // left to tell. A job to a file therefore names its file even when a folder is recorded too.
    std::u16string head;
    if (!output.OutputFile.empty())
        head =
            GetUiTextChecked("IDS_PRINT_FileNotStarted", platform::Utf8ToWide(output.OutputFile));
    else if (!start.Folder.empty())
        head =
            GetUiTextChecked("IDS_PRINT_SpoolNotStarted", platform::Utf8ToWide(output.DeviceName),
                             platform::Utf8ToWide(start.Folder));
    else
        head =
            GetUiTextChecked("IDS_PRINT_QueueNotStarted", platform::Utf8ToWide(output.DeviceName));
    const std::u16string cause =
        start.FolderUnsafe() ? UnsafeFolderText(start.Unsafe) : FormatSystemError(start.Error);
    ShowMessageBox(GetMessageBoxOwner(), head + u"\n\n" + cause, GetMessageBoxCaption(),
                   MB_OK | MB_ICONERROR);
}

} // namespace

bool PrintSucceeded(const PrintRequest& request, const TDWindowPrintJob& job) {
    // Cancelled comes before the error code, so a code left by a cancelled job brings up no
    // message.
    if (request.cancelled)
        return false;
    if (request.errorCode == 0)
        return true;
    // A failed start is handled before the single codes, because its record knows the folder and
    // cause, which the bare code does not.
    if (!job.Start().Started()) {
        ShowNotStarted(job.Output(), job.Start());
        return false;
    }
    if (request.errorCode == kPrintPaperRefused) {
        ShowUiMessage("IDS_PRINT_PaperRefused", MB_OK | MB_ICONWARNING);
        return false;
    }
    // ShowLastErrorMessage takes no code, so the job's code is put back as the last error, which
    // calls in between may have overwritten.
    platform::SetLastError(request.errorCode);
    ShowLastErrorMessage(MB_OK | MB_ICONERROR);
    return false;
}
