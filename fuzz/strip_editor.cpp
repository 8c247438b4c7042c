// Strip files opened in the strip editor as the strip window opens them (the kind found from the
// file), then painted, hit-tested and walked with the keys on an offscreen surface, the blocks
// of a selection written on their own, and the strip saved in both forms.

#include "fontconfig_leaks.h"
#include "fuzz_input_file.h"

#include "offscreen_editor_form.h"

#include "editors/strips/strip_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/strips/strip.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_strip_editor";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    const std::string& path = FuzzInputFile(data, size);
    const DocumentKind kind = DetectDocumentKind(path.c_str());
    OffscreenEditorForm form{320, 240};
    TDPtlStripEditor editor(&form);
    int code = -1;
    if (!editor.LoadFromFile(path.c_str(), DocumentKind{0, kind.format}, &code)) {
        if (editor.GetStrip())
            __builtin_trap(); // a refused file never gives the editor a strip
        return 0;
    }
    if (code != kDocumentOk)
        __builtin_trap();
    for (const int32_t zoom : {1000, 6000}) {
        editor.SetZoom(zoom, nullptr);
        editor.Paint();
    }
    for (int y = 0; y < 240; y += 37)
        for (int x = 0; x < 320; x += 29)
            (void)editor.HitTest(x, y);
    editor.MouseDown(0, 0x10, 60, 60);
    editor.MouseMove(0, 0x10, 200, 180);
    editor.MouseMove(0, 0x10, 200, 180);
    bool popup = false, done = false;
    TDHitInfo hit;
    editor.MouseUp(0, 0x10, 200, 180, popup, hit, done);
    for (const uint32_t key : {9u, 39u, 40u, 37u, 38u, 35u, 36u}) {
        bool menu = false;
        editor.KeyDown(key, 0, menu);
    }
    editor.Paint();
    const std::string saved = path + ".saved";
    editor.SaveSelectionAsStencil(saved.c_str());
    editor.CombineCells();
    editor.SaveBinary(saved.c_str(), "fuzz");
    editor.SaveXml(saved.c_str(), "fuzz");
    std::remove(saved.c_str());
    return 0;
}
