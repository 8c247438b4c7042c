/*
 * Prints marking pages and vector drawings. Both routines check the job, open the printer, hand it
 * to a PrintSession, start the document, draw copy by copy while reporting progress, then end or
 * abort it. A page step that fails does not stop the loops: the session keeps the first error, and
 * Finish turns it into the result. Painter, engine and context come from the started document, so
 * their setup waits for StartDoc.
 */
#include "output/print/print_job.h"
#include "output/print/print_session.h"

#include "marking/contents/content.h"
#include "marking/core/marking_enums.h"
#include "marking/text/text_ref.h"
#include "output/content_rect.h"
#include "output/marking_page_walk.h"
#include "output/print/print_contents.h"
#include "output/print/print_context.h"
#include "output/print/printer_engine.h"
#include "platform/files/last_error.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

bool PrintMarkingPages(const PrintJob* job, const TDMarking* marking) {
    // Cleared first because some refusals below, such as null arguments or an unsuitable device,
    // answer false without setting an error.
    platform::SetLastError(0);
    if (!job || !marking)
        return false;
    ReportEmptyPrint(*job, EmptyOutput::None);
    if (!job->DrawBorder && !job->DrawContent) {
        ReportEmptyPrint(*job, EmptyOutput::NothingChosen);
        return true;
    }
    // A marking is placed by its page's own origin, on every queue: a sheet of labels is printed
    // on its labels, not moved in by the margins the queue's driver would keep.
    PrintJob opened = *job;
    opened.Setup.FullPage = true;
    std::unique_ptr<PrintDevice> device = OpenPrinter(opened);
    if (!device)
        return false;
    const int total =
        job->SelectedOnly ? marking->CountMarkedElements() : marking->GetElementCount();
    if (total < 1) {
        ReportEmptyPrint(*job, WhyNoParts(job->SelectedOnly, marking->GetElementCount() > 0));
        return true;
    }
    PrintSession session(*job, std::move(device));
    if (!session.IsSuitable(true))
        return false;
    // Progress is of the job's pages, reported once a page.
    const int pages = std::max(0, job->LastPage - job->FirstPage + 1);
    const int copies = session.CopiesToDraw();
    // The range includes both ends: FirstPage 2 and LastPage 4 are three pages, so two copies set
    // a total of 6.
    session.SetTotal(pages * copies);
    const TDTextRef* ref = marking->GetTextRef();
    TDPrintFontCache fonts;
    const bool hasFonts = ref && ref->HasFonts();
    // Done before StartDoc, so that a failed allocation leaves no document to abort.
    if (hasFonts && !fonts.Allocate(ref->GetFontCount()))
        return false;
    PrintDocument* document = session.StartDoc();
    if (!document)
        return session.Finish();
    PrintContext& context = document->Context();
    QPainter& painter = document->Painter();
    // Every border is drawn with one pen, a device's own one-pixel black line, set for each border
    // whatever the contents drawn before it left behind.
    QPen borderPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    borderPen.setCosmetic(true);
    bool cancelled = !session.Progress(job->FirstPage + 1, 0);
    int done = 0;
    for (int copy = 0; copy < copies && !cancelled; ++copy) {
        for (int p = job->FirstPage; p <= job->LastPage && !cancelled; ++p) {
            // A null page is still started and ended, so it comes out blank and later pages keep
            // their places.
            const TDMarkingPage* page = marking->GetPage(p);
            // A page that did not start is left blank; its error stays the job's.
            if (document->StartPage() && page)
                ForEachPageElement(*marking, *page, [&](const MarkingElementPlace& at) {
                    const TDMarkingElement& element = *at.Element;
                    if ((!job->SelectedOnly || element.IsMarked()) && !element.IsOutOfBounds()) {
                        if (job->DrawContent && at.Content)
                            PrintContent(context, hasFonts ? &fonts : nullptr, ref, *at.Content,
                                         at.Rect);
                        if (job->DrawBorder) {
                            const RECT outer = ScaleRectToDevice(at.Rect, context);
                            painter.setPen(borderPen);
                            // With kCanResizeElements set, normal elements get just a right edge
                            // and other types no border.
                            if (!(at.Stencil->GetFlags() & TDMarkingStencil::kCanResizeElements))
                                DrawRectEdges(painter, outer, kPrintEdgesAll);
                            else if (element.GetType() == kElementTypeNormal)
                                DrawRectEdges(painter, outer, kPrintEdgeRight);
                        }
                    }
                    return true;
                });
            // Asked before EndPage, so a cancel leaves the page open for AbortDoc. The item starts
            // again with each copy while done runs on: two copies of pages 0 to 2 finish with item
            // 3, done 6.
            cancelled = !session.Progress(p + 1, ++done);
            if (!cancelled)
                document->EndPage();
        }
    }
    if (cancelled)
        document->AbortDoc();
    else
        document->EndDoc();
    // A cancel records no error, so the answer is still true if every step before it succeeded.
    return session.Finish();
}

// Puts the whole drawing on one page a copy; the job's page range plays no part.
bool PrintDrawing(const PrintJob* job, const TDVecDocument* drawing) {
    platform::SetLastError(0);
    if (!job || !drawing)
        return false;
    ReportEmptyPrint(*job, EmptyOutput::None);
    if (!job->DrawBorder && !job->DrawContent) {
        ReportEmptyPrint(*job, EmptyOutput::NothingChosen);
        return true;
    }
    const TDVecModel* model = drawing->GetModelConst();
    if (!model)
        return false;
    std::unique_ptr<PrintDevice> device = OpenPrinter(*job);
    if (!device)
        return false;
    PrintSession session(*job, std::move(device));
    const int count = model->GetObjectCount();
    if (!session.IsSuitable(true))
        return false;
    const int copies = session.CopiesToDraw();
    session.SetTotal(count * copies);
    PrintDocument* document = session.StartDoc();
    if (!document)
        return session.Finish();
    TDGraphicEnginePrinter& engine = document->Engine();
    // The objects draw themselves through the engine, so the job's switches go there, inverted: a
    // job without borders skips text frames, one without content skips glyph lines.
    engine.SetSkipTextFrames(!job->DrawBorder);
    engine.SetSkipGlyphLines(!job->DrawContent);
    engine.SetWorldOffsetX(drawing->GetMeasureOffsetX());
    engine.SetWorldOffsetY(drawing->GetMeasureOffsetY());
    bool cancelled = !session.Progress(1, 0);
    for (int copy = 0; copy < copies && !cancelled; ++copy) {
        // The previous copy's page is ended only now, and the last one after the loop, so a cancel
        // at a copy's final object still finds its page open.
        if (copy > 0)
            document->EndPage();
        // A page that did not start is left blank; its error stays the job's.
        const bool drawn = document->StartPage();
        for (int i = 0; i < count && !cancelled; ++i) {
            const TDVecObject* object = model->GetObject(i);
            if (drawn && object && !(job->SelectedOnly && !object->IsSelected()))
                object->Draw(&engine, false);
            // Skipped objects count too, which lets done reach the total. With 50 objects and two
            // copies, the second copy's first object is 1 * 50 + 0 + 1 = 51 of 100.
            cancelled = !session.Advance(1, copy * count + i + 1);
        }
    }
    if (cancelled) {
        document->AbortDoc();
    } else {
        document->EndPage();
        document->EndDoc();
    }
    return session.Finish();
}
