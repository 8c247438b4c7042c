#pragma once

// What the print routines share: the job's printer, its started document with painter, engine
// and context, the first error of the printing steps, the progress reports; and the drawing of
// one content.

#include "output/print/print_contents.h"
#include "output/print/print_context.h"
#include "output/print/print_job.h"
#include "output/print/printer_engine.h"

#include <QPainter>

#include <memory>

class PrintDocument;

// A job's printer before and while its document runs. The page's size is known at once; the
// painter and the engine are reached only through the document StartDoc answers, which a printer
// whose document did not start never gives: nothing can be drawn there.
class PrintSession {
public:
    PrintSession(const PrintJob& job, std::unique_ptr<PrintDevice> device);
    ~PrintSession();

    // A raster printer, or (where plotters are taken) a plotter that draws lines.
    bool IsSuitable(bool plottersToo) const;
    // The copies the routine draws: the job's where the printer makes none itself, else one.
    int CopiesToDraw() const;
    // The page's kind and size and the job's switches, without painter or engine.
    const PrintContext& Page() const { return page_; }
    int DpiX() const;
    int DpiY() const;
    // The items of the job that Progress counts.
    void SetTotal(int total) { total_ = total; }

    void Remember(int error) {
        if (error_ == 0)
            error_ = error;
    }
    int Error() const { return error_; }
    // Begins the document: null when it did not start, its error remembered and its answer
    // handed to the job's StartResult.
    [[nodiscard]] PrintDocument* StartDoc();

    // Reports item with done of the Total items finished to the job's callback; false when it
    // asks to cancel, true without one.
    bool Progress(int item, int done);
    // The same, only when the whole percentage has moved since the last report (or done is the
    // Total): long runs of small items report about a hundred times.
    bool Advance(int item, int done);
    // Sets the last error and answers whether the job went through.
    bool Finish();

private:
    friend class PrintDocument;
    int Step(int error) {
        Remember(error);
        return error;
    }

    const PrintJob& job_;
    std::unique_ptr<PrintDevice> device_;
    QPainter painter_;
    PrintContext page_;
    std::unique_ptr<PrintDocument> document_;
    int total_ = 0;
    int error_ = 0;
    int reportedPercent_ = -1;
};

// The started document of a session: its pages, drawn through the painter and the job's engine.
// Each step answers its own result; the first error is remembered by the session.
class PrintDocument {
public:
    explicit PrintDocument(PrintSession& session);

    // Whether the page can be drawn on: it started, with the painter active on it (else EIO).
    [[nodiscard]] bool StartPage();
    int EndPage() { return session_.Step(session_.device_->EndPage(session_.painter_)); }
    int EndDoc() { return session_.Step(session_.device_->EndDoc(session_.painter_)); }
    void AbortDoc() { session_.device_->AbortDoc(session_.painter_); }

    PrintContext& Context() { return context_; }
    TDGraphicEnginePrinter& Engine() { return engine_; }
    QPainter& Painter() { return session_.painter_; }

private:
    PrintSession& session_;
    TDGraphicEnginePrinter engine_;
    PrintContext context_;
};

// The job's printer (its output file when it names one), or null with the last error set.
std::unique_ptr<PrintDevice> OpenPrinter(const PrintJob& job);
// The own settings of the job's printer; for an output file the job's paper, A4 when it names
// none. False with *error set when there is no such printer.
bool GetPrinterSetup(const PrintJob& job, PrintSetup* setup, int* error);

// Draws the content of an element or cell inside the element's micrometre rectangle; texts only
// with a font cache.
void PrintContent(PrintContext& context, TDPrintFontCache* cache, const TDTextRef* ref,
                  const TDContent& content, const RECT& element);
