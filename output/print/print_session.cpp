/*
 * Carries a job from its printer to its result. OpenPrinter picks the PDF file or the named
 * printer, the session takes the page's size from it, and StartDoc makes the PrintDocument whose
 * engine and context work on the session's painter. Page steps pass their error codes to the
 * session, which keeps the first until Finish publishes it. PrintContent needs no session: it
 * draws one content through whatever context it is given.
 */
#include "output/print/print_session.h"

#include "marking/contents/content.h"
#include "marking/core/marking_enums.h"
#include "output/content_rect.h"
#include "platform/files/last_error.h"
#include "platform/types/mul_div.h"

#include <QPaintDevice>

#include <algorithm>
#include <cerrno>

// The device must not be null, and the job is kept by reference, so it has to outlive the session.
PrintSession::PrintSession(const PrintJob& job, std::unique_ptr<PrintDevice> device)
    : job_(job), device_(std::move(device)) {
    QPaintDevice* page = device_->PageDevice();
    page_.EmulateTrueType = job.EmulateTrueType;
    page_.Technology = device_->Technology();
    // The physical size from the resolution: whole millimetres would distort short pages.
    page_.HorzRes = page->width();
    page_.VertRes = page->height();
    // An inch is 25400 micrometres: 6000 pixels at 600 dpi give 254000.
    page_.HorzSize = platform::MulDiv64(page->width(), 25400, page->logicalDpiX());
    page_.VertSize = platform::MulDiv64(page->height(), 25400, page->logicalDpiY());
    page_.VectorFontLineWidth = job.VectorFontLineWidth;
}

// The document (declared after the painter) goes first.
PrintSession::~PrintSession() = default;

int PrintSession::DpiX() const {
    return device_->PageDevice()->logicalDpiX();
}

int PrintSession::DpiY() const {
    return device_->PageDevice()->logicalDpiY();
}

PrintDocument* PrintSession::StartDoc() {
    const DocumentStart start = device_->StartDoc(painter_, job_.DocumentName);
    if (job_.StartResult)
        *job_.StartResult = start;
    if (!start.Started()) {
        // Nothing was begun that would need an end: the device drops what it made.
        Remember(start.Error);
        return nullptr;
    }
    document_ = std::make_unique<PrintDocument>(*this);
    return document_.get();
}

// The context is a copy of the session's page, so painter and engine stay null in Page(). It
// points at this object's own engine, so the document has to stay where it was built.
PrintDocument::PrintDocument(PrintSession& session)
    : session_(session), engine_(&session.painter_, session.DpiX(), session.DpiY(),
                                 session.page_.Technology == kTechPlotter),
      context_(session.page_) {
    context_.Painter = &session.painter_;
    context_.Engine = &engine_;
}

bool PrintDocument::StartPage() {
    int error = session_.device_->StartPage(session_.painter_);
    if (error == 0 && !session_.painter_.isActive())
        error = EIO; // a page without its painter cannot be drawn on
    // Step remembers only the job's first error but returns this one, so a page can start well
    // after an earlier failure.
    return session_.Step(error) == 0;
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
    // Stored even without a callback, as Advance measures against it; a total of 0 counts as 0
    // percent.
    reportedPercent_ = total_ > 0 ? platform::MulDiv(done, 100, total_) : 0;
    return !job_.Progress || job_.Progress(item, total_, done, job_.ProgressData);
}

bool PrintSession::Advance(int item, int done) {
    const int percent = total_ > 0 ? platform::MulDiv(done, 100, total_) : 0;
    // With a total of 1000, 10 and 11 done both come to 1 percent, so the second goes unreported
    // and counts as no cancel.
    if (percent == reportedPercent_ && done != total_)
        return true;
    return Progress(item, done);
}

bool PrintSession::Finish() {
    // Written even when 0, which clears any last error that other calls left during drawing.
    platform::SetLastError(error_);
    return error_ == 0;
}

namespace {

// The resolution of the pages of a print to a file.
constexpr int kFileResolution = 600;

} // namespace

std::unique_ptr<PrintDevice> OpenPrinter(const PrintJob& job) {
    // Stays the answer when the job has neither an output file nor Devices.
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
    // Both sides must be given: a width alone leaves the file's A4. Orientation and copies are not
    // taken over.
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
        // Texts get both rectangles, in pixels and in micrometres; without a cache they are left
        // out and no error is raised.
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
