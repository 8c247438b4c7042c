#include "mainwin/window/program_services.h"

#include "editors/core/shared_editor_resources.h"
#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/modules/module_library.h"
#include "foundation/ui/shared_gdi_resources.h"
#include "view/clipboard_formats.h"

#include <utility>

namespace {

const BuiltInModuleTable kNoBuiltInModules = {0, nullptr};

// The cursor the stencil editors show beside the arrow.
constexpr int kZoomCursorResource = 200;
// The marking editor's cursors of the zoom, text-edit and place modes.
constexpr int kTextCursorResource = 202;
constexpr int kPlaceCursorResource = 203;

} // namespace

TDProgramServices::TDProgramServices(QWidget* window, std::function<void()> openManual)
    : window_(window), openManual_(std::move(openManual)) {}

TDProgramServices::~TDProgramServices() {
    while (!withdrawals_.empty()) {
        const std::function<void()> withdraw = std::move(withdrawals_.back());
        withdrawals_.pop_back();
        withdraw();
    }
}

bool TDProgramServices::InstallSharedResources() {
    RegisterBuiltInModules(&kNoBuiltInModules);
    withdrawals_.push_back(ClearBuiltInModules);
    // The program's clipboard formats are registered before any editor uses them.
    RegisterEditorClipboardFormats();
    if (!AcquireSharedGdiResources(kZoomCursorResource, nullptr))
        return false;
    withdrawals_.push_back(ReleaseSharedGdiResources);
    return true;
}

void TDProgramServices::InstallEditorServices(LabelPrinterPortSource labelPrinterPort) {
    // The stencil and strip editors work with their kinds' resources, held for the window's
    // life.
    StencilEditorResources().Acquire();
    withdrawals_.push_back([] { StencilEditorResources().Release(); });
    StripEditorResources().Acquire();
    withdrawals_.push_back([] { StripEditorResources().Release(); });
    TDPtlMarkingEditor::LoadModeCursors(kZoomCursorResource, kTextCursorResource,
                                        kPlaceCursorResource);
    // The editor windows offer the system's print queues, print over them and reach the label
    // printer through the port the main window loads on first use.
    printing_ = true;
    labelPrinterPort_ = std::move(labelPrinterPort);
}

void TDProgramServices::InstallDocumentReading(TDDataMainInterface* main) {
    readingDefaults_ = main;
}

PrinterBackEnd* TDProgramServices::Printers() {
    return printing_ ? &printers_ : nullptr;
}

TDPrintRoutines* TDProgramServices::PrintRoutines() {
    return printing_ ? &printRoutines_ : nullptr;
}

void TDProgramServices::ShowHelp(int) {
    openManual_();
}

TDQp770Port* TDProgramServices::LabelPrinterPort() {
    return labelPrinterPort_ ? labelPrinterPort_() : nullptr;
}
