/*
 * Prints a document into a PDF file through Qt's PDF writer, behind the same interface as other
 * print devices. The device sets up the page when it is constructed, but the file is opened in
 * StartDoc, so a bad path shows up there and not in Open. StartPage then asks for further pages,
 * and EndDoc or AbortDoc settles whether the file is kept.
 */
#include "output/print/print_device.h"

#include "output/print/print_context.h"
#include "output/print/printer_back_end.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>
#include <utility>

namespace {

constexpr int32_t kA4Width = 210000, kA4Length = 297000; // micrometres

class PdfPrintDevice : public PrintDevice {
public:
    PdfPrintDevice(const QString& path, int resolution, const PrintSetup& setup)
        : file_(path), writer_(&file_) {
        writer_.setResolution(resolution);
        // Width and length fall back to A4 separately, each when it is not positive.
        const int32_t width = setup.PaperWidth > 0 ? setup.PaperWidth : kA4Width;
        const int32_t length = setup.PaperLength > 0 ? setup.PaperLength : kA4Length;
        // Qt takes millimetres here, so 210000 becomes 210.0; the exact match keeps a custom size
        // from being replaced by a similar standard one.
        writer_.setPageSize(QPageSize(QSizeF(width / 1000.0, length / 1000.0),
                                      QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer_.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer_.setPageOrientation(setup.Landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    }

    int Technology() const override { return kTechRasterPrinter; }
    QPaintDevice* PageDevice() override { return &writer_; }

    // The file is written beside its place and put there only when the document ends: an
    // existing file stays as it was until then, and a document aborted leaves none.
    // A file that cannot be made answers the system's reason (a missing folder, one the user may
    // not write).
    DocumentStart StartDoc(QPainter& painter, const std::string& name) override {
        writer_.setTitle(QString::fromStdString(name));
        first_ = true;
        // Cleared first so that an older error is not reported as the cause; if the failed open
        // sets none, EIO stands in.
        errno = 0;
        if (!file_.open(QIODevice::WriteOnly))
            return {errno ? errno : EIO};
        if (!painter.begin(&writer_)) {
            file_.cancelWriting();
            return {EIO};
        }
        return {};
    }
    int StartPage(QPainter&) override {
        // Beginning the painter already provides the first page, so a new page here would leave a
        // blank one in front.
        if (first_) {
            first_ = false;
            return 0;
        }
        return writer_.newPage() ? 0 : EIO;
    }
    int EndPage(QPainter&) override { return 0; }
    int EndDoc(QPainter& painter) override {
        // Ending the painter writes the rest of the PDF, so it must come before the commit.
        const bool ended = painter.end();
        return file_.commit() && ended ? 0 : EIO;
    }
    void AbortDoc(QPainter& painter) override {
        // The painter may be inactive, for instance when the document never started.
        if (painter.isActive())
            painter.end();
        file_.cancelWriting();
    }

private:
    // Declared before the writer, which holds a pointer to it: the file is built first and
    // destroyed last.
    QSaveFile file_;
    QPdfWriter writer_;
    bool first_ = true;
};

} // namespace

PdfPrintDevices::PdfPrintDevices(std::string path, int resolution)
    : path_(std::move(path)), resolution_(resolution) {}

std::unique_ptr<PrintDevice> PdfPrintDevices::Open(const std::string&, const PrintSetup& setup,
                                                   int* error) {
    if (error)
        *error = 0;
    return std::make_unique<PdfPrintDevice>(QString::fromStdString(path_), resolution_, setup);
}

bool PdfPrintDevices::GetSetup(const std::string&, PrintSetup* setup, int* error) {
    if (error)
        *error = 0;
    if (setup)
        *setup = PrintSetup{kA4Width, kA4Length, false, 1};
    return true;
}

PdfPrinterBackEnd::PdfPrinterBackEnd(std::string printerName, std::string path, int resolution)
    : name_(std::move(printerName)), path_(std::move(path)), devices_(path_, resolution) {}
