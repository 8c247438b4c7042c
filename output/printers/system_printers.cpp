#include "output/printers/system_printers.h"

#include "output/print/print_context.h"
#include "output/printers/print_submission.h"

#include "platform/files/safe_file_writer.h"
#include "platform/files/user_folders.h"
#include "platform/loading/code_file_check.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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
    ~SystemPrinter() override { DropSpool(); }

    // The pages are spooled into a private file in the user's own spool folder (the name keeps
    // the printer's own engine, with the queue's paper and margins, from turning into a PDF
    // writer), which goes to the queue as one job when the document ends. The file stays locked
    // while the job lasts: what a killed print leaves is removed at the next start.
    DocumentStart StartDoc(QPainter& painter, const std::string& name) override {
        printer_.setDocName(QString::fromStdString(name));
        first_ = true;
        DropSpool();
        const PrintSpool folder = PrintSpoolFolder();
        if (folder.Path.empty())
            return {folder.Error, folder.Name, folder.Fault};
        spoolFd_ = platform::CreateSaveTemporary(folder.Path + "/print", &spool_);
        if (spoolFd_ < 0)
            return {errno ? errno : EIO, folder.Name};
        printer_.setOutputFileName(QString::fromStdString(spool_));
        if (!painter.begin(&printer_)) {
            DropSpool();
            return {EIO};
        }
        return {};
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
        if (!ended || printer_.printerState() == QPrinter::Error) {
            DropSpool();
            return EIO;
        }
        PrintSubmission job;
        job.queue = printer_.printerName().toStdString();
        job.title = printer_.docName().toStdString();
        job.media = printer_.pageLayout().pageSize().key().toStdString();
        job.copies = printer_.copyCount();
        job.landscape = printer_.pageLayout().orientation() == QPageLayout::Landscape;
        const int submitted = SubmitPrintFile(job, spool_);
        DropSpool();
        return submitted;
    }
    // Nothing of the document has reached the queue: the spooled pages are dropped.
    void AbortDoc(QPainter& painter) override {
        printer_.abort();
        if (painter.isActive())
            painter.end();
        DropSpool();
    }

private:
    void DropSpool() {
        if (!spool_.empty())
            ::unlink(spool_.c_str());
        spool_.clear();
        if (spoolFd_ >= 0)
            ::close(spoolFd_);
        spoolFd_ = -1;
    }

    QPrinter printer_;
    std::string spool_; // the spool file of the document under way, removed when it ends
    int spoolFd_ = -1;  // holds the spool file's lock
    bool first_ = true;
};

// The walk to the spool folder; making its folders where asked.
PrintSpool WalkToSpool(bool make) {
    PrintSpool spool;
    std::string cache = platform::UserCacheFolder();
    while (cache.size() > 1 && cache.back() == '/')
        cache.pop_back();
    if (cache.empty()) {
        spool.Error = ENOENT;
        return spool;
    }
    spool.Name = cache + "/ptl/spool";
    using Rule = platform::FolderWalk::Rule;
    errno = 0;
    platform::FolderWalk walk;
    // A cache folder that is not there yet is made by the walk, in a folder that passed it.
    platform::CodeFileCheck check =
        make ? walk.ResolvedOrMade(cache) : walk.Resolved(cache, Rule::kAbove);
    if (check == platform::CodeFileCheck::kOk)
        check = walk.Down("ptl", Rule::kAbove, make);
    if (check == platform::CodeFileCheck::kOk)
        check = walk.Down("spool", Rule::kOwn, make);
    struct stat info {};
    spool.Fault = walk.Unsafe();
    // Only this user's own folder takes this user's spool files.
    if (check == platform::CodeFileCheck::kOk &&
        (::fstat(walk.Descriptor(), &info) != 0 || info.st_uid != ::geteuid())) {
        check = platform::CodeFileCheck::kUnsafe;
        spool.Fault = {walk.Path(), platform::FolderFault::kOwner};
    }
    if (check == platform::CodeFileCheck::kOk) {
        spool.Path = walk.Path();
    } else if (check == platform::CodeFileCheck::kUnsafe) {
        spool.Unsafe = true;
        spool.Error = EPERM;
    } else {
        spool.Error = errno ? errno : ENOENT;
    }
    return spool;
}

} // namespace

PrintSpool PrintSpoolFolder() {
    return WalkToSpool(true);
}

void RemoveStalePrintSpools() {
    const PrintSpool spool = WalkToSpool(false);
    if (!spool.Path.empty())
        platform::RemoveStaleSaveTemporaries(spool.Path);
}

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
