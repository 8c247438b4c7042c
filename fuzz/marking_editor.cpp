// Marking files opened in the marking editor as the main window opens them (the kind found from
// the file), then painted on an offscreen surface (pictures through the decoders, texts through
// the fonts), fitted and saved in both forms.

#include "fontconfig_leaks.h"
#include "fuzz_input_file.h"

#include "offscreen_editor_form.h"

#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/contents/content.h"
#include "marking/pages/marking.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_marking_editor";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    const std::string& path = FuzzInputFile(data, size);
    const DocumentKind kind = DetectDocumentKind(path.c_str());
    OffscreenEditorForm form{320, 240};
    TDPtlMarkingEditor editor(&form);
    int code = -1;
    if (!editor.LoadMarkingFile(path.c_str(), kind, &code)) {
        if (editor.GetMarking())
            __builtin_trap(); // a refused file never replaces the document
        return 0;
    }
    if (code != kDocumentOk)
        __builtin_trap();
    for (const int32_t zoom : {1000, 6000}) {
        editor.SetZoom(zoom, nullptr);
        editor.Paint();
    }
    // Fitting the fonts writes the contents: one action, as the editor's own commands do.
    editor.Edit([&](TDMarking& marking) {
        for (int page = 0; page < marking.GetPageCount() && page < 2; ++page)
            for (int s = 0; s < marking.GetSpaceCount() && s < 4; ++s)
                for (int c = 0; c < marking.GetStencilCount(s) && c < 4; ++c)
                    for (int e = 0; e < marking.GetStencilElementCount(s, c) && e < 8; ++e) {
                        TDMarkingDescriptor at;
                        at.Set(page, s, c, e);
                        if (TDContent* content = marking.GetContent(page, s, c, e))
                            editor.AdjustContentFont(marking.GetElementFrameRect(at), content);
                    }
    });
    const std::string saved = path + ".saved";
    editor.SaveBinary(saved.c_str(), "fuzz");
    editor.SaveXml(saved.c_str(), "fuzz");
    editor.SaveInkjetMarking(saved.c_str(), "fuzz");
    std::remove(saved.c_str());
    return 0;
}
