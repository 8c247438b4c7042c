// Clipboard blocks as another program may have put them there, under the bitmap, metafile or
// text format (the first byte chooses): pasted into every cell of a strip in the strip editor,
// painted on an offscreen surface, and a single pasted cell copied back.

#include "fontconfig_leaks.h"

#include "offscreen_editor_form.h"

#include "editors/strips/strip_editor.h"
#include "marking/contents/content.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/strip.h"
#include "platform/process/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<TDStrip> TwoCellStrip() {
    TDContinuousStrip* strip = TDContinuousStrip::New(8000);
    auto* block = TDStripBlock::New(strip, 0);
    auto* row = TDStripRow::New(strip, 8000);
    for (int c = 0; c < 2; ++c)
        row->AddCell(TDStripCell::New(strip, 10000));
    block->AddRow(row);
    strip->InsertBlock(block, -1);
    return std::unique_ptr<TDStrip>(strip);
}

// The block under the format's type, as the clipboard of another program holds it: a bitmap as
// a BMP file around the bytes.
QMimeData* BlockOf(uint8_t kind, // 0 bitmap, 1 metafile, 2 text
                   const uint8_t* data, size_t size) {
    auto* mime = new QMimeData;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    switch (kind) {
    case 0:
        mime->setData(platform::ClipboardFormatMimeType(platform::CF_DIB),
                      QByteArray("BM") + QByteArray(12, '\0') + bytes);
        break;
    case 1:
        mime->setData(platform::kEnhMetafileMimeType, bytes);
        break;
    default:
        mime->setText(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                         bytes.size() / 2));
        break;
    }
    return mime;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_clipboard_pictures";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    if (size < 1)
        return 0;
    QGuiApplication::clipboard()->setMimeData(BlockOf(data[0] % 3, data + 1, size - 1));
    OffscreenEditorForm form{160, 120};
    TDPtlStripEditor editor(&form);
    editor.SetDocument(TwoCellStrip(), nullptr);
    editor.SelectAll(TDPtlStripEditor::kMark);
    const uint8_t kind = data[0] % 3;
    const bool pasted = kind == 0   ? editor.PasteBitmap()
                        : kind == 1 ? editor.PasteMetafile()
                                    : editor.PasteText();
    TDStripIndices first;
    first.InitCell(0, 0, 0);
    const uint8_t type = editor.GetStrip()->GetCell(first)->GetContent()->GetType();
    if (kind < 2 && pasted != (type == (kind == 0 ? 3 : 2)))
        __builtin_trap(); // a picture is in the cells exactly when the paste says so
    if (!pasted && editor.IsModified())
        __builtin_trap(); // a refused block changes nothing
    editor.Paint();
    editor.SetZoom(4000, nullptr);
    editor.Paint();
    editor.SelectAll(TDPtlStripEditor::kUnmark);
    editor.SetCellMarked(first, TDPtlStripEditor::kMark);
    editor.Copy();
    QGuiApplication::clipboard()->clear();
    return 0;
}
