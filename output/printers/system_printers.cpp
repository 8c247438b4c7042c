#include "output/printers/system_printers.h"

#include "output/print/print_context.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>

namespace {

bool IsListed(const std::string& name) {
    const std::vector<std::string> names = SystemPrinters::Names();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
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
    }

    // A printer that would write a file instead of printing is not taken.
    bool IsNative() const {
        return printer_.isValid() && printer_.outputFormat() == QPrinter::NativeFormat &&
               printer_.outputFileName().isEmpty();
    }

    int Technology() const override { return kTechRasterPrinter; }
    QPaintDevice* PageDevice() override { return &printer_; }
    int StartDoc(QPainter& painter, const std::string& name) override {
        printer_.setDocName(QString::fromStdString(name));
        first_ = true;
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
        return ended && printer_.printerState() != QPrinter::Error ? 0 : EIO;
    }
    void AbortDoc(QPainter& painter) override {
        printer_.abort();
        if (painter.isActive())
            painter.end();
    }

private:
    QPrinter printer_;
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
