// Repainting a marking of 500 one-element carriers with a text each in the editor, at zoom 1 and
// zoom 4, against QPainter drawing the same element rectangles and texts (Liberation Sans at the
// same em height, centred) straight into an image of the window's size. The runs are paired:
// each iteration times both, in alternating order; the iteration's time is the editor's, the
// counters give both means and their ratio.

#include "offscreen_editor_form.h"
#include "qt_gui_app.h"

#include "editors/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/persistence/font_selection.h"
#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 25, kLines = 20; // 500 carriers
constexpr int kWidth = 1200, kHeight = 900;
constexpr int kCellPixels = 16; // the text's cell height at zoom 1

void EnsureApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureQGuiApplication();
}

std::string Text(int carrier) {
    char text[16];
    std::snprintf(text, sizeof text, "T%d", carrier + 1);
    return text;
}

// One space of 25 x 20 carriers of one 11 x 8 mm element, 12 x 9.5 mm apart.
std::string WriteMarking() {
    auto* frame = new TDMarkingFrame(310000, 200000);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(2000, 2000, 306000, 196000));
    frame->AddSpace(space);
    TDMarking marking(frame);
    TDFontSelection selection;
    selection.LogFont.lfHeight = kCellPixels;
    std::strcpy(selection.LogFont.lfFaceName, "Liberation Sans");
    marking.SetDefaultTextAttributes(selection);
    marking.InsertPage(0);
    TDMarkingStencil stencil;
    stencil.SetWidth(11000);
    stencil.SetHeight(8000);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, 11000, 8000));
    stencil.AddElement(element);
    for (int c = 0; c < kColumns * kLines; ++c) {
        marking.PlaceStencil(&stencil, 0, (c % kColumns) * 12000, (c / kColumns) * 9500);
        TDContent* content = marking.GetContent(0, 0, c, 0);
        content->SetText(Text(c).c_str());
        content->SetHorizontalAlign(2);
        content->SetVerticalAlign(2);
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_marking_repaint.mrk").string();
    SaveDocumentBinary(path.c_str(), &marking);
    return path;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_RepaintAgainstQPainter(benchmark::State& state) {
    EnsureApplication();
    const int32_t zoom = int32_t(state.range(0)) * 1000;
    OffscreenEditorForm form(kWidth, kHeight);
    TDPtlMarkingEditor editor(&form);
    const std::string path = WriteMarking();
    int code = 0;
    editor.LoadMarkingFile(path.c_str(), DocumentKind{TDMarking::kClassTag, 0}, &code);
    std::remove(path.c_str());
    editor.SetZoom(zoom, nullptr);
    editor.Paint();

    // The same rectangles and texts for QPainter, in the window's pixels.
    std::vector<QRect> rects;
    std::vector<QString> texts;
    for (int c = 0; c < kColumns * kLines; ++c) {
        TDMarkingDescriptor element;
        element.Set(0, 0, c, 0);
        const TDRect r =
            editor.GetView().DocToDeviceRect(editor.GetMarking()->GetElementFrameRect(element));
        rects.emplace_back(r.X, r.Y, r.Width, r.Height);
        texts.push_back(QString::fromStdString(Text(c)));
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QFont font("Liberation Sans");
    // The em of a cell of kCellPixels: Liberation Sans has 2048 units an em, 2288 a cell.
    font.setPixelSize(int(std::lround(kCellPixels * zoom / 1000.0 * 2048 / 2288)));
    font.setStyleStrategy(QFont::NoAntialias);
    auto paintDirect = [&] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        for (size_t i = 0; i < rects.size(); ++i) {
            painter.drawRect(rects[i]);
            painter.drawText(rects[i], Qt::AlignCenter, texts[i]);
        }
    };

    double editorTime = 0, directTime = 0;
    bool editorFirst = true;
    for (auto _ : state) {
        double times[2] = {};
        for (int i = 0; i < 2; ++i) {
            const auto started = std::chrono::steady_clock::now();
            if ((i == 0) == editorFirst) {
                editor.Paint();
                benchmark::DoNotOptimize(form.surface.Image().constBits());
                times[0] = Seconds(started);
            } else {
                paintDirect();
                benchmark::DoNotOptimize(image.constBits());
                times[1] = Seconds(started);
            }
        }
        editorFirst = !editorFirst;
        state.SetIterationTime(times[0]);
        editorTime += times[0];
        directTime += times[1];
    }
    const double n = double(state.iterations());
    if (n > 0 && directTime > 0) {
        state.counters["editor_ms"] = editorTime / n * 1e3;
        state.counters["qpainter_ms"] = directTime / n * 1e3;
        state.counters["ratio"] = editorTime / directTime;
    }
}
BENCHMARK(BM_RepaintAgainstQPainter)
    ->ArgName("zoom")
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

} // namespace
