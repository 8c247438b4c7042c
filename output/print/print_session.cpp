#include "output/print/print_session.h"

#include "marking/contents/content.h"
#include "marking/core/marking_enums.h"
#include "output/content_rect.h"
#include "platform/last_error.h"
#include "platform/mul_div.h"

#include <QPaintDevice>

#include <algorithm>
#include <cerrno>

PrintSession::PrintSession(const PrintJob& job, std::unique_ptr<PrintDevice> device)
    : job_(job), device_(std::move(device)) {
    QPaintDevice* page = device_->PageDevice();
    engine_ = std::make_unique<TDGraphicEnginePrinter>(
        &painter_, page->logicalDpiX(), page->logicalDpiY(), device_->Technology() == kTechPlotter);
    context_.Painter = &painter_;
    context_.EmulateTrueType = job.EmulateTrueType;
    context_.Technology = device_->Technology();
    // The physical size from the resolution: whole millimetres would distort short pages.
    context_.HorzRes = page->width();
    context_.VertRes = page->height();
    context_.HorzSize = platform::MulDiv64(page->width(), 25400, page->logicalDpiX());
    context_.VertSize = platform::MulDiv64(page->height(), 25400, page->logicalDpiY());
    context_.VectorFontLineWidth = job.VectorFontLineWidth;
    context_.Engine = engine_.get();
}

bool PrintSession::IsSuitable(bool plottersToo) const {
    const int technology = device_->Technology();
    return technology == kTechRasterPrinter ||
           (plottersToo && technology == kTechPlotter && device_->HasLineCaps());
}

int PrintSession::CopiesToDraw() const {
    return device_->MakesCopies() ? 1 : std::max(1, job_.Copies);
}

bool PrintSession::Progress(int item, int done) {
    context_.Done = done;
    reportedPercent_ = context_.Total > 0 ? platform::MulDiv(done, 100, context_.Total) : 0;
    return !job_.Progress || job_.Progress(item, context_.Total, done, job_.ProgressData);
}

bool PrintSession::Advance(int item, int done) {
    const int percent = context_.Total > 0 ? platform::MulDiv(done, 100, context_.Total) : 0;
    if (percent == reportedPercent_ && done != context_.Total)
        return true;
    return Progress(item, done);
}

bool PrintSession::Finish() {
    platform::SetLastError(error_);
    return error_ == 0;
}

namespace {

// The resolution of the pages of a print to a file.
constexpr int kFileResolution = 600;

} // namespace

std::unique_ptr<PrintDevice> OpenPrinter(const PrintJob& job) {
    int error = ENODEV;
    std::unique_ptr<PrintDevice> device;
    if (!job.OutputFile.empty())
        device = PdfPrintDevices(job.OutputFile, kFileResolution)
                     .Open(job.DeviceName, job.Setup, &error);
    else if (job.Devices)
        device = job.Devices->Open(job.DeviceName, job.Setup, &error);
    if (!device)
        platform::SetLastError(error);
    return device;
}

bool GetPrinterSetup(const PrintJob& job, PrintSetup* setup, int* error) {
    if (job.OutputFile.empty()) {
        *error = ENODEV;
        return job.Devices && job.Devices->GetSetup(job.DeviceName, setup, error);
    }
    if (!PdfPrintDevices(job.OutputFile, kFileResolution).GetSetup(job.DeviceName, setup, error))
        return false;
    if (job.Setup.PaperWidth > 0 && job.Setup.PaperLength > 0) {
        setup->PaperWidth = job.Setup.PaperWidth;
        setup->PaperLength = job.Setup.PaperLength;
    }
    return true;
}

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
