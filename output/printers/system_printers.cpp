#include "output/printers/system_printers.h"

#include "output/print/print_context.h"
#include "output/printers/print_submission.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

namespace {

bool IsListed(const std::string& name) {
    const std::vector<std::string> names = SystemPrinters::Names();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the queue takes a paper of the size given: one of its own sizes, or a custom size
// within its limits where it takes custom sizes.
bool TakesPaper(const QPrinterInfo& info, const PrintSetup& setup) {
    const QSizeF wanted(setup.PaperWidth / 1000.0, setup.PaperLength / 1000.0);
    constexpr double kSlack = 0.5; // millimetres: sizes are kept in points
    auto fits = [&](const QSizeF& low, const QSizeF& high) {
        return wanted.width() >= low.width() - kSlack && wanted.height() >= low.height() - kSlack &&
               wanted.width() <= high.width() + kSlack && wanted.height() <= high.height() + kSlack;
    };
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF own = size.size(QPageSize::Millimeter);
        if (fits(own, own) || fits(own.transposed(), own.transposed()))
            return true;
    }
    return info.supportsCustomPageSizes() &&
           fits(info.minimumPhysicalPageSize().size(QPageSize::Millimeter),
                info.maximumPhysicalPageSize().size(QPageSize::Millimeter));
}

class SystemPrinter : public PrintDevice {
public:
    SystemPrinter(const QPrinterInfo& info, const PrintSetup& setup)
        : printer_(info, QPrinter::HighResolution) {
        if (setup.PaperWidth > 0 && setup.PaperLength > 0)
            printer_.setPageSize(
                QPageSize(QSizeF(setup.PaperWidth / 1000.0, setup.PaperLength / 1000.0),
                          QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        printer_.setPageOrientation(setup.Landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
        printer_.setCopyCount(std::max(1, setup.Copies));
        // The whole page, without the margins the queue's driver would keep.
        printer_.setFullPage(setup.FullPage);
    }

    // A printer that would write a file instead of printing is not taken.
    bool IsNative() const {
        return printer_.isValid() && printer_.outputFormat() == QPrinter::NativeFormat &&
               printer_.outputFileName().isEmpty();
    }

    int Technology() const override { return kTechRasterPrinter; }
    bool MakesCopies() const override { return true; }
    QPaintDevice* PageDevice() override { return &printer_; }
    // The pages are spooled into a private file of the user's (the name keeps the printer's own
    // engine, with the queue's paper and margins, from turning into a PDF writer), which goes to
    // the queue as one job when the document ends.
    int StartDoc(QPainter& painter, const std::string& name) override {
        printer_.setDocName(QString::fromStdString(name));
        first_ = true;
        spool_.setFileTemplate(QDir::tempPath() + "/ptl-print-XXXXXX.spool");
        if (!spool_.open())
            return EIO;
        printer_.setOutputFileName(spool_.fileName());
        return painter.begin(&printer_) ? 0 : EIO;
    }
    int StartPage(QPainter&) override {
        if (first_) {
            first_ = false;
            return 0;
        }
        return printer_.newPage() ? 0 : EIO;
    }
    int EndPage(QPainter&) override { return printer_.printerState() == QPrinter::Error ? EIO : 0; }
    int EndDoc(QPainter& painter) override {
        const bool ended = painter.end();
        if (!ended || printer_.printerState() == QPrinter::Error)
            return EIO;
        PrintSubmission job;
        job.queue = printer_.printerName().toStdString();
        job.title = printer_.docName().toStdString();
        job.media = printer_.pageLayout().pageSize().key().toStdString();
        job.copies = printer_.copyCount();
        job.landscape = printer_.pageLayout().orientation() == QPageLayout::Landscape;
        return SubmitPrintFile(job, spool_.fileName().toStdString());
    }
    // Nothing of the document has reached the queue: the spooled pages are dropped.
    void AbortDoc(QPainter& painter) override {
        printer_.abort();
        if (painter.isActive())
            painter.end();
        spool_.remove();
    }

private:
    QPrinter printer_;
    QTemporaryFile spool_; // removed with the printer
    bool first_ = true;
};

} // namespace

std::vector<std::string> SystemPrinters::Names() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

std::unique_ptr<PrintDevice> SystemPrinters::Open(const std::string& name, const PrintSetup& setup,
                                                  int* error) {
    if (error)
        *error = ENODEV;
    if (!IsListed(name))
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull())
        return nullptr;
    if (setup.OwnPaper && !TakesPaper(info, setup)) {
        if (error)
            *error = kPrintPaperRefused;
        return nullptr;
    }
    auto printer = std::make_unique<SystemPrinter>(info, setup);
    if (!printer->IsNative())
        return nullptr;
    if (error)
        *error = 0;
    return printer;
}

bool SystemPrinters::GetSetup(const std::string& name, PrintSetup* setup, int* error) {
    if (error)
        *error = ENODEV;
    if (!IsListed(name))
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull())
        return false;
    const QSizeF size = info.defaultPageSize().size(QPageSize::Millimeter);
    if (setup)
        *setup = PrintSetup{int32_t(size.width() * 1000 + 0.5), int32_t(size.height() * 1000 + 0.5),
                            false, 1};
    if (error)
        *error = 0;
    return true;
}
