// Drawings and markings, as the main window opens them (the kind found from the file), drawn
// through each engine: the drawing's page in the vector view at 100 % and 2000 %, the marking in
// its editor; both printed on a page at 254 dpi and built into an engraving path. The replay
// gives every input a time budget, so that a drawing that stalls an engine is a finding.

#include "fontconfig_leaks.h"
#include "fuzz_input_file.h"
#include "image_printer.h"
#include "offscreen_editor_form.h"
#include "vector_run.h"

#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/pages/marking.h"
#include "output/engrave_paths.h"
#include "output/print/print_job.h"
#include "platform/surface/drawing_surface.h"
#include "vector/model/vec_document.h"
#include "view/vector_view.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// The engraving machine of the tests: 195 x 193 steps a millimetre, a field of 100 mm.
constexpr EngraveScale kMachine{195, 193, 19500, 19300};

bool GoOn(const EngraveProgress&, void*) {
    return true;
}

void RenderDrawing(const TDVecDocument& drawing) {
    platform::DrawingSurface surface(QSize(640, 480));
    TDVecView view(&surface);
    view.SetModel(drawing.GetModelConst());
    for (const double zoom : {1.0, 20.0}) {
        view.SetZoom(nullptr, zoom);
        view.ScrollToPageOrigin();
        view.Paint();
    }
    test_support::ImagePrinters printers;
    const PrintJob job = test_support::PageJob(printers, true, true);
    PrintDrawing(&job, &drawing);
    EngraveOptions options;
    options.Border = options.Content = 1;
    TDEngravePath path;
    BuildDrawingEngravePath(&drawing, &options, &kMachine, &path, GoOn, nullptr);
}

void RenderMarking(const std::string& file, const DocumentKind& kind) {
    OffscreenEditorForm form{320, 240};
    TDPtlMarkingEditor editor(&form);
    int code = -1;
    if (!editor.LoadMarkingFile(file.c_str(), kind, &code) || !editor.GetMarking())
        return;
    for (const int32_t zoom : {1000, 20000}) {
        editor.SetZoom(zoom, nullptr);
        editor.Paint();
    }
    const TDMarking* marking = editor.GetMarking();
    const int pages = marking->GetPageCount();
    test_support::ImagePrinters printers;
    const PrintJob job = test_support::PageJob(printers, true, true, 0, pages > 1 ? 1 : 0);
    PrintMarkingPages(&job, marking);
    EngraveOptions options;
    options.LastPage = pages > 1 ? 2 : 1;
    options.Border = options.Content = 1;
    TDEngravePath path;
    BuildMarkingEngravePath(marking, &options, &kMachine, &path, GoOn, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnsureQGuiApplication();
    InstallDrawingFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = FuzzInputFile(data, size);
    const DocumentKind kind = DetectDocumentKind(file.c_str());
    for (auto* read : {ReadBinaryDocument, ReadXmlDocument}) {
        int code = -1;
        std::unique_ptr<TDAbstractReadable> document(
            read(TDVecDocument::kClassTag, data, uint32_t(size), &code));
        if (auto* drawing = dynamic_cast<TDVecDocument*>(document.get()))
            RenderDrawing(*drawing);
    }
    RenderMarking(file, kind);
    ForgetDrawingFonts();
    return 0;
}
