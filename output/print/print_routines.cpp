#include "output/print/print_job.h"

#include "marking/contents/content.h"
#include "marking/core/marking_enums.h"
#include "marking/text/text_ref.h"
#include "output/content_rect.h"
#include "output/marking_page_walk.h"
#include "output/print/print_contents.h"
#include "output/print/print_context.h"
#include "output/print/printer_engine.h"
#include "platform/last_error.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

// The printer of a job with its painter, engine and context; remembers the first error of the
// printing steps.
class PrintSession {
public:
    PrintSession(const PrintJob& job, std::unique_ptr<PrintDevice> device)
        : job_(job), device_(std::move(device)) {
        QPaintDevice* page = device_->PageDevice();
        engine_ = std::make_unique<TDGraphicEnginePrinter>(&painter_, page->logicalDpiX(),
                                                           page->logicalDpiY(),
                                                           device_->Technology() == kTechPlotter);
        context_.Painter = &painter_;
        context_.EmulateTrueType = job.EmulateTrueType;
        context_.Technology = device_->Technology();
        context_.HorzSize = page->widthMM();
        context_.HorzRes = page->width();
        context_.VertSize = page->heightMM();
        context_.VertRes = page->height();
        context_.VectorFontLineWidth = job.VectorFontLineWidth;
        context_.Engine = engine_.get();
    }

    // A raster printer, or (where plotters are taken) a plotter that draws lines.
    bool IsSuitable(bool plottersToo) const {
        const int technology = device_->Technology();
        return technology == kTechRasterPrinter ||
               (plottersToo && technology == kTechPlotter && device_->HasLineCaps());
    }

    void Remember(int error) {
        if (error_ == 0)
            error_ = error;
    }
    void StartDoc() { Remember(device_->StartDoc(painter_, job_.DocumentName)); }
    void StartPage() { Remember(device_->StartPage(painter_)); }
    void EndPage() { Remember(device_->EndPage(painter_)); }
    void EndDoc() { Remember(device_->EndDoc(painter_)); }
    void AbortDoc() { device_->AbortDoc(painter_); }

    // Reports to the job's callback; true without one.
    bool Progress(int item) {
        if (!job_.Progress)
            return true;
        ++context_.Done;
        return job_.Progress(item, context_.Total, context_.Done, job_.ProgressData);
    }

    // Sets the last error and answers whether the job went through.
    bool Finish() {
        platform::SetLastError(error_);
        return error_ == 0;
    }

    PrintContext& Context() { return context_; }
    TDGraphicEnginePrinter& Engine() { return *engine_; }

private:
    const PrintJob& job_;
    std::unique_ptr<PrintDevice> device_;
    QPainter painter_;
    std::unique_ptr<TDGraphicEnginePrinter> engine_;
    PrintContext context_;
    int error_ = 0;
};

// The job's printer, or null with the last error set.
std::unique_ptr<PrintDevice> OpenPrinter(const PrintJob& job) {
    int error = 0;
    std::unique_ptr<PrintDevice> device =
        job.Devices ? job.Devices->Open(job.DeviceName, job.Setup, &error) : nullptr;
    if (!device)
        platform::SetLastError(error);
    return device;
}

// Draws the content of an element or cell: micrometre rectangle of the element, content inside.
void PrintContent(PrintContext& context, TDPrintFontCache* cache, const TDTextRef* ref,
                  const TDContent& content, const RECT& element) {
    const RECT inner = ContentRect(element, content);
    const RECT device = ScaleRectToDevice(inner, context);
    switch (content.GetType()) {
    case kContentTypeText:
        if (cache)
            PrintTextContent(&context, cache, ref, &content, &device, &inner);
        break;
    case kContentTypeMetafile:
        PrintMetafileContent(context, content, device);
        break;
    case kContentTypeBitmap:
        PrintBitmapContent(context, content, device);
        break;
    default:
        break;
    }
}

} // namespace

bool PrintMarkingPages(const PrintJob* job, const TDMarking* marking) {
    platform::SetLastError(0);
    if (!job || !marking)
        return false;
    if (!job->DrawBorder && !job->DrawContent)
        return true;
    std::unique_ptr<PrintDevice> device = OpenPrinter(*job);
    if (!device)
        return false;
    const int total =
        job->SelectedOnly ? marking->CountMarkedElements() : marking->GetElementCount();
    if (total < 1)
        return true;
    PrintSession session(*job, std::move(device));
    if (!session.IsSuitable(true))
        return false;
    PrintContext& context = session.Context();
    context.Total = total;
    const TDTextRef* ref = marking->GetTextRef();
    TDPrintFontCache fonts;
    const bool hasFonts = ref && ref->HasFonts();
    if (hasFonts && !fonts.Allocate(ref->GetFontCount()))
        return false;
    QPainter& painter = *context.Painter;

    session.StartDoc();
    int reached = job->FirstPage;
    bool cancelled = false;
    for (int p = job->FirstPage; p <= job->LastPage && !cancelled; ++p) {
        reached = p;
        const TDMarkingPage* page = marking->GetPage(p);
        session.StartPage();
        session.Progress(p + 1);
        cancelled =
            page && !ForEachPageElement(*marking, *page, [&](const MarkingElementPlace& at) {
                const TDMarkingElement& element = *at.Element;
                if ((!job->SelectedOnly || element.IsMarked()) && !element.IsOutOfBounds()) {
                    if (job->DrawContent && at.Content)
                        PrintContent(context, hasFonts ? &fonts : nullptr, ref, *at.Content,
                                     at.Rect);
                    if (job->DrawBorder) {
                        const RECT outer = ScaleRectToDevice(at.Rect, context);
                        if (!(at.Stencil->GetFlags() & TDMarkingStencil::kCanResizeElements))
                            DrawRectEdges(painter, outer, kPrintEdgesAll);
                        else if (element.GetType() == kElementTypeNormal)
                            DrawRectEdges(painter, outer, kPrintEdgeRight);
                    }
                }
                if (session.Progress(p + 1))
                    return true;
                session.AbortDoc();
                return false;
            });
        if (!cancelled)
            session.EndPage();
    }
    if (!cancelled)
        session.EndDoc();
    // The last report names the last page printed.
    session.Progress(reached + 1);
    return session.Finish();
}

bool PrintDrawing(const PrintJob* job, const TDVecDocument* drawing) {
    platform::SetLastError(0);
    if (!job || !drawing)
        return false;
    if (!job->DrawBorder && !job->DrawContent)
        return true;
    const TDVecModel* model = drawing->GetModelConst();
    if (!model)
        return false;
    std::unique_ptr<PrintDevice> device = OpenPrinter(*job);
    if (!device)
        return false;
    PrintSession session(*job, std::move(device));
    TDGraphicEnginePrinter& engine = session.Engine();
    engine.SetSkipTextFrames(!job->DrawBorder);
    engine.SetSkipGlyphLines(!job->DrawContent);
    engine.SetWorldOffsetX(drawing->GetMeasureOffsetX());
    engine.SetWorldOffsetY(drawing->GetMeasureOffsetY());
    const int count = model->GetObjectCount();
    session.Context().Total = count;
    if (!session.IsSuitable(true))
        return false;
    session.StartDoc();
    session.StartPage();
    bool cancelled = false;
    for (int i = 0; i < count; ++i) {
        if (!session.Progress(1)) {
            session.AbortDoc();
            cancelled = true;
            break;
        }
        const TDVecObject* object = model->GetObject(i);
        if (object && !(job->SelectedOnly && !object->IsSelected()))
            object->Draw(&engine, false);
    }
    if (!cancelled) {
        session.EndPage();
        session.EndDoc();
    }
    session.Progress(1);
    return session.Finish();
}
