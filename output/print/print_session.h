#pragma once

// What the print routines share: the job's printer with its painter, engine and context, the
// first error of the printing steps, the progress reports; and the drawing of one content.

#include "output/print/print_contents.h"
#include "output/print/print_context.h"
#include "output/print/print_job.h"
#include "output/print/printer_engine.h"

#include <QPainter>

#include <memory>

class PrintSession {
public:
    PrintSession(const PrintJob& job, std::unique_ptr<PrintDevice> device);

    // A raster printer, or (where plotters are taken) a plotter that draws lines.
    bool IsSuitable(bool plottersToo) const;
    // The copies the routine draws: the job's where the printer makes none itself, else one.
    int CopiesToDraw() const;

    void Remember(int error) {
        if (error_ == 0)
            error_ = error;
    }
    int Error() const { return error_; }
    // Each step answers its own result; the first error is remembered.
    int StartDoc() { return Step(device_->StartDoc(painter_, job_.DocumentName)); }
    int StartPage() { return Step(device_->StartPage(painter_)); }
    int EndPage() { return Step(device_->EndPage(painter_)); }
    int EndDoc() { return Step(device_->EndDoc(painter_)); }
    void AbortDoc() { device_->AbortDoc(painter_); }

    // Reports item with done of the context's Total items finished to the job's callback;
    // false when it asks to cancel, true without one.
    bool Progress(int item, int done);
    // The same, only when the whole percentage has moved since the last report (or done is the
    // Total): long runs of small items report about a hundred times.
    bool Advance(int item, int done);
    // Sets the last error and answers whether the job went through.
    bool Finish();

    PrintContext& Context() { return context_; }
    TDGraphicEnginePrinter& Engine() { return *engine_; }
    QPainter& Painter() { return painter_; }

private:
    int Step(int error) {
        Remember(error);
        return error;
    }

    const PrintJob& job_;
    std::unique_ptr<PrintDevice> device_;
    QPainter painter_;
    std::unique_ptr<TDGraphicEnginePrinter> engine_;
    PrintContext context_;
    int error_ = 0;
    int reportedPercent_ = -1;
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
