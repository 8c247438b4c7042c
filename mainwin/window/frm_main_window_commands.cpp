// The commands of the File, Edit and Graphics menus that the editor windows carry out
// themselves: engraving, the label printer, measuring, import, numbering and the drawing's
// element grid and order. Each reaches the active window of a kind it applies to; for any other
// window, or none, it does nothing. The save dialog of stencil files is offered to the windows
// through the main interface.

#include "mainwin/documents/document_commands.h"
#include "mainwin/documents/file_filters.h"
#include "mainwin/window/frm_main.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"

#include <QAction>

namespace {

enum : int { kEngrave, kLabelPrinter, kMeasureOnPrinter, kMeasureDirect, kImport };

// Marking and drawing windows carry out each of these commands.
template <typename Window> void RunOutput(Window& window, int command) {
    switch (command) {
    case kEngrave:
        window.Engrave();
        break;
    case kLabelPrinter:
        window.PrintQp770();
        break;
    case kMeasureOnPrinter:
        window.MeasureOnPrinter();
        break;
    case kMeasureDirect:
        window.MeasureDirect();
        break;
    default:
        window.Import();
        break;
    }
}

} // namespace

void TfrmMain::ConnectWindowCommands() {
    auto on = [this](std::initializer_list<const char*> names, std::function<void()> handler) {
        OnCommands(names, [handler](bool) { handler(); });
    };
    on({"mnuFileEngrave"}, [this] { RouteOutput(kEngrave); });
    on({"mnuFileQP770"}, [this] { RouteOutput(kLabelPrinter); });
    on({"mnuFileMeasurePrinter"}, [this] { RouteOutput(kMeasureOnPrinter); });
    on({"mnuFileMeasurePlotter"}, [this] { RouteOutput(kMeasureDirect); });
    on({"mnuFileImport"}, [this] { RouteOutput(kImport); });
    on({"mnuEditAutoNum", "cmdAutoNum"}, [this] { RouteAutoNumber(); });
    on({"mnuGraphicsMultiTextPH"}, [this] {
        if (auto* drawing = dynamic_cast<TfrmVecEdit*>(ActiveChild()))
            drawing->InsertElements();
    });
    on({"mnuGraphicsTextPHOrder"}, [this] {
        if (auto* drawing = dynamic_cast<TfrmVecEdit*>(ActiveChild()))
            drawing->OrderElements();
    });
}

void TfrmMain::RouteOutput(int command) {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        RunOutput(*marking, command);
    else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        RunOutput(*drawing, command);
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child); strip && command == kImport)
        strip->Import(); // a strip is printed but neither engraved nor measured
}

void TfrmMain::RouteAutoNumber() {
    QWidget* child = ActiveChild();
    if (auto* marking = dynamic_cast<TfrmBesEdit*>(child))
        marking->AutoNumber();
    else if (auto* strip = dynamic_cast<TfrmStripEdit*>(child))
        strip->AutoNumber();
    else if (auto* drawing = dynamic_cast<TfrmVecEdit*>(child))
        drawing->AutoNumber();
}

bool TfrmMain::ChooseStencilFileName(std::string& path) {
    return documents_ && documents_->ExecuteSaveDialog(path, kSaveKindStencil);
}
