#include "output/print/print_job.h"
#include "output/print/print_session.h"

#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip_block.h"
#include "marking/strips/strip_cell.h"
#include "marking/strips/strip_row.h"
#include "marking/text/text_ref.h"
#include "platform/files/last_error.h"
#include "platform/text/ascii_case.h"
#include "platform/types/mul_div.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cerrno>
#include <vector>

using platform::MulDiv64;

namespace {

constexpr int64_t kOneToOne = 1000000; // Correction x DeviceCorrection of no correction
// A queue of this name feeds the strip 20 mm before printing.
constexpr const char* kLeadInQueue = "RHINO 6000";
constexpr int32_t kLeadIn = 20000;

int64_t CorrectionFactor(const PrintJob& job) {
    return int64_t(job.Correction) * job.DeviceCorrection;
}

int32_t Corrected(int32_t length, int64_t factor) {
    return MulDiv64(length, factor, kOneToOne);
}

// What drawing the cells of one block needs.
struct CellWalk {
    PrintContext* Context;
    TDPrintFontCache* Fonts; // null without fonts
    const TDTextRef* Ref;
    const PrintJob* Job;
    int64_t Factor;  // width correction, kOneToOne for none
    int32_t OriginX; // where the block's cells start across
    bool Continuous; // band edges: no top, bottom only between rows, left of the first cell
};

// Draws the block's cells.
void PrintBlockCells(const CellWalk& walk, const TDStripBlock& block) {
    QPainter& painter = *walk.Context->Painter;
    int32_t rowY = 0;
    for (int r = 0; r < block.GetRowCount(); ++r) {
        const TDStripRow* row = block.GetRow(r);
        if (!row)
            continue;
        int32_t cellX = 0;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            const TDStripCell* cell = row->GetCell(c);
            if (!cell)
                continue;
            const int32_t left = walk.OriginX + cellX + cell->GetLeftOffset();
            const int32_t top = rowY + row->GetTopOffset();
            const RECT rect{left, top, left + Corrected(cell->GetWidth(false), walk.Factor),
                            top + row->GetHeight(false)};
            if (!walk.Job->SelectedOnly || cell->IsMarked()) {
                if (walk.Job->DrawContent && cell->GetContent())
                    PrintContent(*walk.Context, walk.Fonts, walk.Ref, *cell->GetContent(), rect);
                if (walk.Job->DrawBorder) {
                    int edges = kPrintEdgesAll;
                    if (walk.Continuous) {
                        edges = kPrintEdgeRight;
                        if (r + 1 < block.GetRowCount())
                            edges |= kPrintEdgeBottom;
                        if (c == 0)
                            edges |= kPrintEdgeLeft;
                    }
                    DrawRectEdges(painter, ScaleRectToDevice(rect, *walk.Context), edges);
                }
            }
            cellX += Corrected(cell->GetWidth(true), walk.Factor);
        }
        rowY += row->GetHeight(true);
    }
}

// The opening every strip routine shares: the job's checks, the printer, a raster device and
// the font cache. Null (with the result in *result) when the routine ends there.
std::unique_ptr<PrintSession> OpenStripSession(const PrintJob* job, const TDStrip* strip,
                                               const PrintSetup& setup, TDPrintFontCache& fonts,
                                               bool* result) {
    platform::SetLastError(0);
    *result = false;
    if (!job || !strip)
        return nullptr;
    ReportEmptyPrint(*job, EmptyOutput::None);
    if (!job->DrawBorder && !job->DrawContent) {
        ReportEmptyPrint(*job, EmptyOutput::NothingChosen);
        *result = true;
        return nullptr;
    }
    PrintJob opened = *job;
    opened.Setup = setup;
    std::unique_ptr<PrintDevice> device = OpenPrinter(opened);
    if (!device)
        return nullptr;
    const int total = strip->CountCells(job->SelectedOnly ? kCellsMarked : kCellsAll);
    if (total < 1) {
        ReportEmptyPrint(*job, WhyNoParts(job->SelectedOnly, strip->CountCells(kCellsAll) > 0));
        *result = true;
        return nullptr;
    }
    auto session = std::make_unique<PrintSession>(*job, std::move(device));
    if (!session->IsSuitable(false))
        return nullptr;
    const TDTextRef* ref = strip->GetTextRef();
    if (ref && ref->HasFonts() && !fonts.Allocate(ref->GetFontCount()))
        return nullptr;
    return session;
}

} // namespace

int32_t ContinuousStripPaperLength(const PrintJob& job, const TDContinuousStrip& strip) {
    // Tenths of a millimetre, as the paper length is kept.
    int32_t tenths = MulDiv64(strip.GetLength(), CorrectionFactor(job), 100000000) + 5;
    if (platform::AsciiEqualNoCase(job.DeviceName, kLeadInQueue))
        tenths += kLeadIn / 100;
    return tenths * 100;
}

bool PrintContinuousStrip(const PrintJob* job, const TDContinuousStrip* strip) {
    platform::SetLastError(0);
    if (!job || !strip)
        return false;
    // The named printer's own paper, made as long as the strip.
    PrintSetup setup;
    int error = 0;
    if (!GetPrinterSetup(*job, &setup, &error)) {
        platform::SetLastError(error);
        return false;
    }
    setup.PaperLength = ContinuousStripPaperLength(*job, *strip);
    setup.Landscape = false;
    setup.Copies = 1; // one copy a call
    setup.FullPage = setup.OwnPaper = true;
    TDPrintFontCache fonts;
    bool result = false;
    std::unique_ptr<PrintSession> session = OpenStripSession(job, strip, setup, fonts, &result);
    if (!session)
        return result;
    const PrintContext& page = session->Page();
    const int64_t factor = CorrectionFactor(*job);
    const int32_t bandLength = ScaleToDeviceX(page, Corrected(strip->GetLength(), factor));
    const int32_t bandHeight = ScaleToDeviceY(page, strip->GetHeight());
    const int lineWidth = std::max(1, ScaleToDeviceY(page, job->VectorFontLineWidth));
    if (bandLength < 1 || bandHeight < 1) {
        ReportEmptyPrint(*job, EmptyOutput::NothingThere);
        return session->Finish();
    }

    // The band is drawn on an image of the printer's resolution, then turned onto the page.
    QImage band(bandLength, bandHeight, QImage::Format_RGB32);
    if (band.isNull()) {
        platform::SetLastError(ENOMEM);
        return false;
    }
    band.fill(Qt::white);
    QPainter bandPainter(&band);
    bandPainter.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    TDGraphicEnginePrinter bandEngine(&bandPainter, session->DpiX(), session->DpiY());
    PrintContext bandContext = page;
    bandContext.Painter = &bandPainter;
    bandContext.Engine = &bandEngine;
    const TDTextRef* ref = strip->GetTextRef();
    const bool hasFonts = ref && ref->HasFonts();
    // Progress is of the strip's blocks, reported once a block.
    session->SetTotal(strip->GetBlockCount());
    bool going = session->Progress(1, 0);
    int32_t blockX = 0;
    for (int b = 0; b < strip->GetBlockCount() && going; ++b) {
        if (const TDStripBlock* block = strip->GetBlock(b)) {
            const CellWalk walk{&bandContext, hasFonts ? &fonts : nullptr, ref, job, factor, blockX,
                                true};
            PrintBlockCells(walk, *block);
            blockX += Corrected(block->GetWidth(true), factor);
        }
        going = session->Progress(b + 1, b + 1);
    }
    bandPainter.end();
    if (!going) // cancelled before anything was sent
        return session->Finish();

    // Where the printer makes no copies (a file), the call's one copy is a page for each of the
    // job's copies.
    PrintDocument* document = session->StartDoc();
    if (!document)
        return session->Finish();
    QPainter& painter = document->Painter();
    for (int copy = 0; copy < session->CopiesToDraw(); ++copy) {
        if (!document->StartPage()) {
            // The page cannot be drawn on: the document is closed and the failure reported.
            document->AbortDoc();
            return session->Finish();
        }
        // Length up the page from the bottom, height across it.
        painter.setTransform(QTransform(0, -1, 1, 0, 0, bandLength));
        painter.drawImage(QPoint(0, ScaleToDeviceX(page, job->Distance)), band);
        painter.resetTransform();
        document->EndPage();
    }
    document->EndDoc();
    return session->Finish();
}

bool PrintLabelStrip(const PrintJob* job, const TDLabelStrip* strip) {
    TDPrintFontCache fonts;
    bool result = false;
    PrintSetup setup = job ? job->Setup : PrintSetup{};
    setup.Copies = 1; // one copy a call
    setup.FullPage = true;
    std::unique_ptr<PrintSession> session = OpenStripSession(job, strip, setup, fonts, &result);
    if (!session)
        return result;
    const TDTextRef* ref = strip->GetTextRef();
    const bool hasFonts = ref && ref->HasFonts();
    // Progress is of the pages, one a block printed, reported once a page.
    std::vector<const TDStripBlock*> blocks; // in print order, each copy after the last
    for (int copy = 0; copy < session->CopiesToDraw(); ++copy)
        for (int b = strip->GetBlockCount() - 1; b >= 0; --b)
            if (const TDStripBlock* block = strip->GetBlock(b);
                block && !(job->SelectedOnly && !block->HasMarkedCell()))
                blocks.push_back(block);
    session->SetTotal(int(blocks.size()));
    PrintDocument* document = session->StartDoc();
    if (!document)
        return session->Finish();
    if (!session->Progress(1, 0)) {
        document->AbortDoc();
        return session->Finish();
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!document->StartPage())
            break;
        const CellWalk walk{&document->Context(),
                            hasFonts ? &fonts : nullptr,
                            ref,
                            job,
                            kOneToOne,
                            job->Distance,
                            false};
        PrintBlockCells(walk, *blocks[i]);
        if (!session->Progress(int(i) + 1, int(i) + 1)) {
            document->AbortDoc();
            return session->Finish();
        }
        if (document->EndPage() != 0)
            break;
    }
    document->EndDoc();
    return session->Finish();
}
