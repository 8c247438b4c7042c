#pragma once

// Every dialog and form of the program, each made as its command makes it, for the tests that
// look at all of them at once in both languages (the marked letters, the texts that fit).
//
// A new dialog or form is one row of ProgramForms: its name and how to make it, unshown. A dialog
// that cannot be made from outside because a function makes and runs it (the folder choice) or
// that a plug-in shows goes into the table of modal runs in dialog_texts/dialog_texts_test.cpp.

#include "dialogs/forms/dlg_about.h"
#include "dialogs/forms/dlg_auto_numeration.h"
#include "dialogs/forms/dlg_automatic_recognition.h"
#include "dialogs/forms/dlg_char_map.h"
#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_element_properties.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "dialogs/forms/dlg_file_search.h"
#include "dialogs/forms/dlg_font.h"
#include "dialogs/forms/dlg_free_format.h"
#include "dialogs/forms/dlg_import.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "dialogs/forms/dlg_new_label_strip.h"
#include "dialogs/forms/dlg_options.h"
#include "dialogs/forms/dlg_part_sizes.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "dialogs/forms/dlg_rename_page.h"
#include "dialogs/side/dlg_edit_properties.h"
#include "dialogs/side/fra_label_properties.h"
#include "dialogs/side/fra_marking_properties.h"
#include "dialogs/side/fra_strip_properties.h"
#include "editors/ui/dlg_duplicate_block.h"
#include "editors/ui/dlg_paste_data.h"
#include "foundation/persistence/font_selection.h"
#include "mainwin/start_page/frm_start.h"
#include "mainwin/tools/shape_tool_windows.h"
#include "mainwin/tools/vec_text_window.h"
#include "output/print/printer_back_end.h"
#include "output/ui/dlg_engrave.h"
#include "output/ui/dlg_measure_direct.h"
#include "output/ui/dlg_print_qp770.h"
#include "printqueue/print_queues.h"
#include "temp_folder.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace program_forms {

// One printer, for the print dialogs.
class OnePrinter : public PrinterBackEnd {
public:
    PrintDevices& Devices() override { return devices_; }
    std::vector<std::string> Names() override { return {"Page"}; }
    std::string DefaultName() override { return "Page"; }
    std::string DriverName() override { return "pdf"; }
    std::string PortName(const std::string&) override { return "file"; }

private:
    PdfPrintDevices devices_{"/dev/null", 100};
};

// No print queue, for the output dialogs.
class NoQueues : public printqueue::PrintQueueDirectory {
public:
    std::vector<printqueue::PrintQueue> queues() override { return {}; }
};

// What the forms are made over; it outlives them.
struct FormContext {
    FormContext() { print.maxPage = 3; }

    OnePrinter printer;
    NoQueues queues;
    TDFontSelection font;
    PrintDialogOptions print;
    TempFolder startPages;
};

struct ProgramForm {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

template <typename T> std::function<std::unique_ptr<QWidget>()> Owned() {
    return [] { return std::make_unique<T>(nullptr); };
}

// The forms in the language loaded when each is made.
inline std::vector<ProgramForm> ProgramForms(FormContext& c) {
    return {
        {"about", Owned<TdlgAboutBox>()},
        {"numbering", Owned<TdlgAutoNum>()},
        {"automatic recognition", Owned<TdlgAutomaticRecognition>()},
        {"character map", [] { return std::make_unique<TdlgCharMap>(nullptr, nullptr); }},
        {"drawing size", Owned<TdlgDrawingProps>()},
        {"placement", Owned<TdlgMoveScaleObject>()},
        {"element order", Owned<TdlgElemOrder>()},
        {"element", Owned<TdlgElemProp>()},
        {"document properties", Owned<TdlgQuickInfo>()},
        {"file search", Owned<TdlgFileSearch>()},
        {"font", [&c] { return std::make_unique<TdlgFont>(nullptr, &c.font); }},
        {"free format", Owned<TdlgFreeFormat>()},
        {"import", Owned<TdlgImport>()},
        {"import progress", Owned<TdlgImportProgress>()},
        {"insert elements", Owned<TdlgInsertElements>()},
        {"printer calibration",
         [&c] { return std::make_unique<TdlgMeasure>(nullptr, &c.printer); }},
        {"new block", Owned<TdlgNewBlock>()},
        {"new label strip", Owned<TdlgNewLableStrip>()},
        {"options", Owned<TdlgOption>()},
        {"stencil", Owned<TdlgStencilProp>()},
        {"frame", Owned<TdlgFrameProp>()},
        {"space", Owned<TdlgSpaceProp>()},
        {"measuring point", Owned<TdlgMeasurePoint>()},
        {"print",
         [&c] { return std::make_unique<TdlgPrint>(nullptr, &c.printer, &c.print, "Page", 1); }},
        {"printer choice",
         [&c] { return std::make_unique<TdlgPrint>(nullptr, &c.printer, nullptr, "Page", 1); }},
        {"print progress", Owned<TdlgAbortPrint>()},
        {"print quantity", Owned<TdlgPrintJobInfo>()},
        {"page name", Owned<TdlgPageName>()},
        {"properties", Owned<TdlgEditProperties>()},
        {"strip properties", Owned<TfraStripProperties>()},
        {"marking properties", Owned<TfraMarkingProperties>()},
        {"label properties", Owned<TfraLabelProperties>()},
        {"duplicate block", Owned<TdlgDuplicateBlock>()},
        {"paste format", Owned<TdlgPasteData>()},
        {"engraving", Owned<TdlgEngraver>()},
        {"direct measuring",
         [&c] { return std::make_unique<TdlgMeasureDirect>(nullptr, &c.queues); }},
        {"label printer", Owned<TdlgPrintQp770>()},
        {"curve", Owned<TDCurveWindow>()},
        {"rotation", Owned<TDRotateWindow>()},
        {"rounded rectangle", Owned<TDRoundRectWindow>()},
        {"line", Owned<TDLineInfoWindow>()},
        {"text", Owned<TDVecTextWindow>()},
        {"start page",
         [&c] {
             return std::make_unique<TfrmStart>(nullptr, [&c] { return c.startPages.path(); });
         }},
    };
}

} // namespace program_forms
