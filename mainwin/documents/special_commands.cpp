/*
 * Runs the new-document commands that need more than an empty window. Input comes from a dialog,
 * the label printer or the companion module, and a command leaves early when that input is missing
 * or cancelled; windows are made and presented through the document commands. The continuous strip
 * differs in that its window is made from inside the running dialog, by the callback of the first
 * create. The assistant ends in one of the other paths, opening a template or starting the
 * continuous strip dialog with its own measures.
 */
#include "mainwin/documents/special_commands.h"

#include "dialogs/conventions/hour_glass.h"
#include "dialogs/forms/dlg_automatic_recognition.h"
#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "dialogs/forms/dlg_new_label_strip.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/system/file_system.h"
#include "foundation/ui/file_error_message.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/refused_modules_message.h"
#include "foundation/units/length_units.h"
#include "mainwin/documents/companion_module.h"
#include "mainwin/documents/document_commands.h"
#include "mainwin/documents/document_dialogs.h"
#include "mainwin/documents/document_host.h"
#include "mainwin/documents/document_windows.h"
#include "marking/strips/strip_params.h"
#include "output/labelprinter/qp770_port.h"
#include "platform/files/program_folder.h"
#include "platform/text/code_page.h"
#include "view/ui/graphic_edit.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/strips/strip_window_dialogs.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Device queries of the label printer.
constexpr unsigned kQueryFixtures = 4;
constexpr unsigned kQueryFirmware = 6;
constexpr size_t kReplySize = 256;

// The replies the development mode takes in place of the printer's.
const char kDevelopmentFirmware[] = "1.12 A3";
const char kDevelopmentFixtures[] = "24 0 260 384";

// Copies a text into a fixed field, cut to fit with its terminator.
template <size_t N> void CopyField(char (&field)[N], const std::string& text) {
    // Clearing the whole field first supplies the terminator, since at most N - 1 bytes are
    // copied: a 300-byte text in a 256-byte field keeps 255 bytes and a final zero.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

void ShowMissingTable(const std::string& path) {
    ShowUiMessage("IDS_DocExistiertNicht", MB_OK | MB_ICONINFORMATION, platform::Utf8ToWide(path));
}

// Asks the printer; a failed query leaves its reply empty.
void QueryPrinter(TDQp770Port& port, unsigned code, char (&reply)[kReplySize]) {
    std::array<char, kReplySize> buffer{};
    unsigned query = code;
    // strnlen bounds the scan in case the reply fills the buffer without a terminator; CopyField
    // then keeps at most 255 bytes.
    if (port.GetInfo(&query, buffer.data()) > 0)
        CopyField(reply, std::string(buffer.data(), strnlen(buffer.data(), kReplySize)));
}

} // namespace

NewBlockData RememberedNewBlockData() {
    return RememberedBlockData(TDPrefContinuousStrip{});
}

void TDSpecialDocumentCommands::NewContinuousStrip() {
    NewContinuousStripDocument(RememberedNewBlockData());
}

void TDSpecialDocumentCommands::NewContinuousStripDocument(const NewBlockData& data) {
    TDDocumentCommands& documents = documents_;
    // The table depends on the interface language, and the check comes before the dialog is built,
    // so a missing file gives only a message.
    const std::string table =
        documents.Main()->GetDataDir() + "/010_" + GetLanguageCode(GetLanguageId()) + ".dat";
    if (!FileExistsA(table.c_str())) {
        ShowMissingTable(table);
        return;
    }
    TdlgNewBlock dialog(documents.Owner());
    dialog.cmdCreateEmpty->show();
    dialog.SetUnitContext(documents.Host()->Units());
    // The first create makes the window and fixes the strip width; every later one adds a block
    // to that window while it lives. One closure serves both, so the dialog's callback is never
    // replaced while it runs.
    auto target = std::make_shared<QPointer<TfrmStripEdit>>();
    // Kept apart from target because a QPointer turns null when its window is destroyed. Without
    // this flag a closed window would look like no window yet, and the next create would make a
    // second one. The shared pointers let every copy of the closure see the same state.
    auto made = std::make_shared<bool>(false);
    dialog.OnCreateBlock = [&documents, target, made](TdlgNewBlock* sender, NewBlockData* block) {
        if (*made) {
            // Null once the strip window is gone; further creates then do nothing.
            if (TfrmStripEdit* window = target->data()) {
                window->GetEditor()->AddBlock(StripBlockRecordOf(*block));
                window->UpdateState();
            }
            return;
        }
        *made = true;
        TfrmStripEdit* window = documents.CreateStripWindow();
        *target = window;
        window->SetUnitContext(documents.Host()->Units());
        documents.Present(window, NewDocumentName());
        window->NewContinuousStrip(StripBlockRecordOf(*block));
        window->GetSurface()->setFocus();
        sender->cmdCreateEmpty->hide();
        sender->SetFixedStripWidth(true);
    };
    dialog.SetData(&data, table.c_str());
    documents.Dialogs().Run(dialog);
}

void TDSpecialDocumentCommands::NewLabelStripDocument() {
    TDDocumentCommands& documents = documents_;
    TdlgNewLableStrip dialog(documents.Owner());
    dialog.SetUnitContext(documents.Host()->Units());
    TDPrefLabelStrip prefs{};
    ReadPrefLabelStrip(prefs);
    // Positional initialisation: the preferences must stand in the field order of LabelStripData,
    // as a swap of two offsets would go unnoticed. The same holds for writing them back below.
    LabelStripData data{prefs.nRowTopOffset,   prefs.nRowMiddleOffset,  prefs.nRowBottomOffset,
                        prefs.nCellLeftOffset, prefs.nCellMiddleOffset, prefs.nCellRightOffset,
                        prefs.nCellsPerRow,    prefs.nRowsPerBlock,     prefs.nCellWidth,
                        prefs.nRowHeight};
    dialog.SetData(&data);
    // Cancelling leaves before any window is made or preference written.
    if (documents.Dialogs().Run(dialog) != kModalOk)
        return;
    TfrmStripEdit* window = documents.CreateStripWindow();
    // Overwrites the starting values with those entered; they are stored as preferences before the
    // layout is built, so the next dialog starts from them.
    dialog.GetData(&data);
    WritePrefLabelStrip({data.RowTopOffset, data.RowMiddleOffset, data.RowBottomOffset,
                         data.CellLeftOffset, data.CellMiddleOffset, data.CellRightOffset,
                         data.CellsPerRow, data.RowsPerBlock, data.CellWidth, data.RowHeight});
    TDLabelStripParams layout;
    layout.RowTopOffset = data.RowTopOffset;
    layout.RowMiddleOffset = data.RowMiddleOffset;
    layout.RowBottomOffset = data.RowBottomOffset;
    layout.CellLeftOffset = data.CellLeftOffset;
    layout.CellMiddleOffset = data.CellMiddleOffset;
    layout.CellRightOffset = data.CellRightOffset;
    layout.CellsPerRow = data.CellsPerRow;
    layout.RowsPerBlock = data.RowsPerBlock;
    layout.CellWidth = data.CellWidth;
    layout.RowHeight = data.RowHeight;
    window->NewLabelStrip(layout);
    window->SetUnitContext(documents.Host()->Units());
    documents.Present(window, NewDocumentName());
    window->GetSurface()->setFocus();
}

void TDSpecialDocumentCommands::NewInkjetMarking() {
    TDDocumentCommands& documents = documents_;
    TfrmBesEdit* window = documents.CreateMarkingWindow();
    documents.Present(window, NewDocumentName());
    window->NewInkjetDocument();
    documents.SetUpMarkingWindow(window);
}

void TDSpecialDocumentCommands::GenerateInkjet() {
    auto* window = dynamic_cast<TfrmBesEdit*>(documents_.ActiveWindow());
    if (!window || !window->GetEditor())
        return;
    // The window's own file name seeds the dialog, and path holds the chosen one afterwards.
    std::string path = window->GetFileName();
    if (!documents_.ExecuteSaveDialog(path, kSaveKindInkjet))
        return;
    std::string name = FileNameOnly(path);
    // Drops the extension with its dot: "plate.lqix" has 10 characters and ".lqix" 5, so erasing
    // from 5 leaves "plate". Without an extension the erase starts at the end and removes nothing.
    name.erase(name.size() - FileExtensionOf(name).size());
    bool written = false;
    {
        // The inner scope ends the busy state before an error message can appear.
        TDHourGlass busy;
        written = window->GetEditor()->SaveInkjetMarking(path.c_str(), name.c_str());
    }
    if (written)
        documents_.Host()->RefreshExplorer();
    else
        ShowFileSaveErrorMessage(path, MB_OK | MB_ICONWARNING);
}

void TDSpecialDocumentCommands::NewFromAutomaticRecognition() {
    TDDocumentCommands& documents = documents_;
    TDDocumentHost* host = documents.Host();
    // Zeroed, so a query that fails leaves an empty reply for the dialog rather than stray bytes.
    TDDlgAutoRecognitionData data{};
    // In development mode the replies are fixed texts and no port is touched, so the dialog can
    // run without a printer.
    if (host->IsDevelopmentMode()) {
        CopyField(data.FirmwareReply, kDevelopmentFirmware);
        CopyField(data.FixtureReply, kDevelopmentFixtures);
    } else {
        TDQp770Port* port = host->LabelPrinterPort();
        if (!port)
            return;
        port->Abort();
        QueryPrinter(*port, kQueryFixtures, data.FixtureReply);
        QueryPrinter(*port, kQueryFirmware, data.FirmwareReply);
    }
    TdlgAutomaticRecognition dialog(documents.Owner());
    CopyField(data.LibraryRoot, host->SystemLibraryRoot());
    const std::string table = documents.Main()->GetDataDir() + "/020.dat";
    if (!FileExistsA(table.c_str())) {
        ShowMissingTable(table);
        return;
    }
    CopyField(data.TablePath, table);
    dialog.SetData(&data);
    if (documents.Dialogs().Run(dialog) != kModalOk)
        return;
    TfrmBesEdit* window = documents.NewFromTemplate(data.TemplatePath);
    if (!window)
        return;
    // Stencil files that do not exist are passed over silently, so the marking opens with those
    // that were found.
    for (const auto& stencil : data.StencilPaths)
        if (FileExistsA(stencil))
            window->AddStencilFromFile(stencil);
}

void TDSpecialDocumentCommands::NewFromAssistant() {
    TDDocumentCommands& documents = documents_;
    if (auto* drawing = dynamic_cast<TfrmVecEdit*>(documents.ActiveWindow()))
        drawing->GetEditor()->RestoreSelectedTool();
    // Optional, so that reset can release the module before another dialog or document opens, not
    // only at the end of the function.
    std::optional<TDCompanionModule> module;
    {
        TDHourGlass busy;
        module.emplace(platform::ProgramLibraryFolder() + "/" + kCompanionModuleName);
    }
    if (!module->IsOpen()) {
        // A refused module and one that merely failed to open both fall back to the template
        // command; only a refusal is reported first.
        if (module->IsRefused())
            ShowRefusedModulesMessage({platform::ProgramFolder() + "/" + kCompanionModuleName});
        module.reset();
        documents.NewFromTemplateCommand();
        return;
    }
    const TDCompanionAnswer answer = module->Run(documents.Owner(), GetLanguageId());
    module.reset(); // the module's texts were copied
    switch (answer.kind) {
    case TDCompanionAnswer::Kind::Nothing:
        return;
    case TDCompanionAnswer::Kind::Template:
        documents.OpenDocument(platform::ProgramDataFolder() + "/templates/" + answer.templateName);
        return;
    case TDCompanionAnswer::Kind::Strip: {
        // The assistant supplies three lengths; the other block fields keep the remembered values.
        NewBlockData data = RememberedNewBlockData();
        // The answer's lengths are read as millimetres, whatever unit the user works in, so the
        // host's unit context is not used here.
        const UnitContext millimetres{kUnitMillimetre, 2};
        ParseLengthA(&millimetres, answer.stripWidth.c_str(), &data.StripWidth);
        ParseLengthA(&millimetres, answer.terminalWidth.c_str(), &data.TerminalWidth);
        ParseLengthA(&millimetres, answer.trailing.c_str(), &data.Trailing);
        // Goes through the same dialog as the plain command, so the assistant's values are only
        // its starting point.
        NewContinuousStripDocument(data);
        return;
    }
    }
}
