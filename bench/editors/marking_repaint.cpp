// Repainting a marking of one-element carriers with a text each in the editor, at zoom 1 and
// zoom 4, against QPainter drawing the same element rectangles and texts (Liberation Sans at the
// same em height, centred) straight into an image of the window's size. QPainter draws only the
// carriers that reach into the image, as a program painting into a clipped window does; the
// counters "all_ms" and "ratio_all" give the same loop drawing every carrier, visible or not.
// The runs are interleaved: each iteration times the three in turn, starting with a different
// one each time; the iteration's time is the editor's, the counters give the means and ratios.
// The second benchmark repaints a marking of 1,000 carriers against one of 500, interleaved the
// same way: its counter "ratio" is how the repaint grows with the carriers.

#include "offscreen_editor_form.h"
#include "qt_gui_app.h"

#include "editors/markings/marking_editor.h"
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

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 25; // 20 lines for 500 carriers, 40 for 1,000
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

// One space of 25 columns of carriers of one 11 x 8 mm element, 12 x 9.5 mm apart.
std::string WriteMarking(int carriers) {
    const int lines = carriers / kColumns;
    auto* frame = new TDMarkingFrame(310000, lines * 9500 + 10000);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(2000, 2000, 306000, lines * 9500 + 6000));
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
    for (int c = 0; c < carriers; ++c) {
        marking.PlaceStencil(&stencil, 0, (c % kColumns) * 12000, (c / kColumns) * 9500);
        TDContent* content = marking.GetContent(0, 0, c, 0);
        content->SetText(Text(c).c_str());
        content->SetHorizontalAlign(2);
        content->SetVerticalAlign(2);
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench_marking_repaint_" + std::to_string(carriers) + ".mrk"))
                                 .string();
    SaveDocumentBinary(path.c_str(), &marking);
    return path;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A marking editor in an offscreen window, the marking loaded and painted once at the zoom.
struct PaintedMarking {
    OffscreenEditorForm form{kWidth, kHeight};
    TDPtlMarkingEditor editor{&form};
    PaintedMarking(int carriers, int32_t zoom) {
        const std::string path = WriteMarking(carriers);
        int code = 0;
        editor.LoadMarkingFile(path.c_str(), DocumentKind{TDMarking::kClassTag, 0}, &code);
        std::remove(path.c_str());
        editor.SetZoom(zoom, nullptr);
        editor.Paint();
    }
    void Paint() {
        editor.Paint();
        benchmark::DoNotOptimize(form.surface.Image().constBits());
    }
};

// QPainter drawing the editor's element rectangles and texts into an image of the window's size.
class QPainterMarking {
public:
    QPainterMarking(const TDPtlMarkingEditor& editor, int carriers, int32_t zoom)
        : image(kWidth, kHeight, QImage::Format_RGB32), font("Liberation Sans") {
        for (int c = 0; c < carriers; ++c) {
            TDMarkingDescriptor element;
            element.Set(0, 0, c, 0);
            const TDRect r =
                editor.GetView().DocToDeviceRect(editor.GetMarking()->GetElementFrameRect(element));
            rects.emplace_back(r.X, r.Y, r.Width, r.Height);
            texts.push_back(QString::fromStdString(Text(c)));
        }
        // The em of a cell of kCellPixels: Liberation Sans has 2048 units an em, 2288 a cell.
        font.setPixelSize(int(std::lround(kCellPixels * zoom / 1000.0 * 2048 / 2288)));
        font.setStyleStrategy(QFont::NoAntialias);
    }
    // Only the carriers that reach into the image, or every one.
    void Paint(bool visibleOnly) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        const QRect window = image.rect();
        for (size_t i = 0; i < rects.size(); ++i) {
            if (visibleOnly && !window.intersects(rects[i]))
                continue;
            painter.drawRect(rects[i]);
            painter.drawText(rects[i], Qt::AlignCenter, texts[i]);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }

private:
    std::vector<QRect> rects;
    std::vector<QString> texts;
    QImage image;
    QFont font;
};

// Times the steps in turn, starting with the next one each iteration; the editor's step (the
// first) gives the iteration's time. Returns each step's total.
template <size_t N>
std::array<double, N> Interleave(benchmark::State& state, const std::function<void()> (&steps)[N]) {
    std::array<double, N> totals{};
    size_t first = 0;
    for (auto _ : state) {
        std::array<double, N> times{};
        for (size_t k = 0; k < N; ++k) {
            const size_t i = (first + k) % N;
            const auto started = std::chrono::steady_clock::now();
            steps[i]();
            times[i] = Seconds(started);
        }
        first = (first + 1) % N;
        state.SetIterationTime(times[0]);
        for (size_t i = 0; i < N; ++i)
            totals[i] += times[i];
    }
    return totals;
}

// Arguments: carriers, zoom.
void BM_RepaintAgainstQPainter(benchmark::State& state) {
    EnsureApplication();
    const int carriers = int(state.range(0));
    const int32_t zoom = int32_t(state.range(1)) * 1000;
    PaintedMarking marking(carriers, zoom);
    QPainterMarking direct(marking.editor, carriers, zoom);
    const std::function<void()> steps[] = {[&] { marking.Paint(); }, [&] { direct.Paint(true); },
                                           [&] { direct.Paint(false); }};
    const auto totals = Interleave(state, steps);
    const double n = double(state.iterations());
    if (n > 0 && totals[1] > 0 && totals[2] > 0) {
        state.counters["editor_ms"] = totals[0] / n * 1e3;
        state.counters["qpainter_ms"] = totals[1] / n * 1e3;
        state.counters["all_ms"] = totals[2] / n * 1e3;
        state.counters["ratio"] = totals[0] / totals[1];
        state.counters["ratio_all"] = totals[0] / totals[2];
    }
}
BENCHMARK(BM_RepaintAgainstQPainter)
    ->ArgNames({"carriers", "zoom"})
    ->Args({500, 1})
    ->Args({500, 4})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// Argument: the zoom. The iteration's time is the larger marking's repaint.
void BM_Repaint1000Against500Carriers(benchmark::State& state) {
    EnsureApplication();
    const int32_t zoom = int32_t(state.range(0)) * 1000;
    PaintedMarking larger(1000, zoom), smaller(500, zoom);
    const std::function<void()> steps[] = {[&] { larger.Paint(); }, [&] { smaller.Paint(); }};
    const auto totals = Interleave(state, steps);
    const double n = double(state.iterations());
    if (n > 0 && totals[1] > 0) {
        state.counters["ms_1000"] = totals[0] / n * 1e3;
        state.counters["ms_500"] = totals[1] / n * 1e3;
        state.counters["ratio"] = totals[0] / totals[1];
    }
}
BENCHMARK(BM_Repaint1000Against500Carriers)
    ->ArgName("zoom")
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

} // namespace
