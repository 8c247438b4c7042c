// Printing a marking of 100 pages, 50 texts a page with their element borders, to a PDF file,
// against QPainter drawing the same texts in the same font and the same rectangle edges into a
// PDF file of the same pages directly; the ratio of the two is the cost of walking the document,
// laying the texts out and converting lengths on top of the drawing itself.

#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "output/print/print_job.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kPages = 100;
constexpr int kTextsPerPage = 50;
constexpr int kResolution = 600;

void EnsureApplication() {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_print_marking";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

std::u16string Text(int page, int i) {
    char text[64];
    std::snprintf(text, sizeof text, "Terminal X%03d-%02d", page, i);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// One space of 190 x 277 mm at (10, 10) mm; 50 stencils of one 36 x 9 mm element in 5 columns
// of 10 rows, 38 x 27 mm apart; every page its own texts, DejaVu Sans 3 mm.
std::unique_ptr<TDMarking> Marking() {
    auto* frame = new TDMarkingFrame(210000, 297000);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(10000, 10000, 190000, 277000));
    frame->AddSpace(space);
    auto marking = std::make_unique<TDMarking>(frame);
    for (int p = 0; p < kPages; ++p)
        marking->InsertPage(p);
    TDMarkingStencil stencil;
    stencil.SetWidth(36000);
    stencil.SetHeight(9000);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, 36000, 9000));
    stencil.AddElement(element);
    for (int i = 0; i < kTextsPerPage; ++i)
        marking->PlaceStencil(&stencil, 0, (i % 5) * 38000, (i / 5) * 27000);
    for (int p = 0; p < kPages; ++p)
        for (int i = 0; i < kTextsPerPage; ++i) {
            TDContent* content = marking->GetContent(p, 0, i, 0);
            content->SetText(Text(p, i).c_str());
            content->SetHorizontalAlign(2);
            content->SetVerticalAlign(2);
        }
    for (int f = 0; f < marking->GetTextRef()->GetFontCount(); ++f) {
        TDVirtualFont* font = marking->GetTextRef()->GetFont(f);
        font->SetFaceName("DejaVu Sans");
        font->Height = 3000;
        font->Width = 0;
    }
    return marking;
}

void BM_PrintMarkingToPdf(benchmark::State& state) {
    EnsureApplication();
    const auto marking = Marking();
    QTemporaryDir dir;
    PdfPrintDevices pdf(dir.filePath("marking.pdf").toStdString(), kResolution);
    PrintJob job;
    job.Devices = &pdf;
    job.FirstPage = 0;
    job.LastPage = kPages - 1;
    job.DrawBorder = true;
    job.DrawContent = true;
    job.Setup.PaperWidth = 210000;
    job.Setup.PaperLength = 297000;
    for (auto _ : state) {
        if (!PrintMarkingPages(&job, marking.get())) {
            state.SkipWithError("printing failed");
            return;
        }
    }
}
BENCHMARK(BM_PrintMarkingToPdf)->Unit(benchmark::kMillisecond);

void BM_QPainterDirectToPdf(benchmark::State& state) {
    EnsureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("direct.pdf");
    const double pixels = kResolution / 25.4; // a millimetre
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont font("DejaVu Sans");
        font.setPixelSize(int(3 * pixels * 0.82));
        painter.setFont(font);
        for (int p = 0; p < kPages; ++p) {
            if (p > 0)
                writer.newPage();
            for (int i = 0; i < kTextsPerPage; ++i) {
                const QRect cell(int((10 + (i % 5) * 38) * pixels),
                                 int((10 + (i / 5) * 27) * pixels), int(36 * pixels),
                                 int(9 * pixels));
                const std::u16string text = Text(p, i);
                painter.save();
                painter.setClipRect(cell);
                painter.drawText(cell, Qt::AlignCenter,
                                 QString::fromUtf16(text.data(), qsizetype(text.size())));
                painter.restore();
                painter.drawLine(cell.topLeft(), cell.topRight());
                painter.drawLine(cell.topRight(), cell.bottomRight());
                painter.drawLine(cell.bottomRight(), cell.bottomLeft());
                painter.drawLine(cell.bottomLeft(), cell.topLeft());
            }
        }
        painter.end();
    }
}
BENCHMARK(BM_QPainterDirectToPdf)->Unit(benchmark::kMillisecond);

} // namespace
