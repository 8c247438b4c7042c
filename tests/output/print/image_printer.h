#pragma once

// A printer standing in for a print queue: every page an image at a set resolution, the steps
// of the document recorded, any step made to fail.

#include "output/print/print_context.h"
#include "output/print/print_device.h"
#include "output/print/print_job.h"
#include "print_test_support.h"

#include <QPainter>

#include <cerrno>
#include <string>
#include <vector>

namespace test_support {

// A job for the printer "page" of the printers given, of the 0-based pages first to last.
inline PrintJob PageJob(PrintDevices& devices, bool border, bool content, int first = 0,
                        int last = 0) {
    PrintJob job;
    job.Devices = &devices;
    job.DeviceName = "page";
    job.FirstPage = first;
    job.LastPage = last;
    job.DrawBorder = border;
    job.DrawContent = content;
    return job;
}

struct ImagePrinterLog {
    std::vector<std::string> steps; // "open", "start-doc", "start-page", ...
    std::vector<QImage> pages;      // each page as it was ended (or aborted)
    PrintSetup setup;               // the setup the printer was opened with
};

class ImagePrinter : public PrintDevice {
public:
    ImagePrinter(ImagePrinterLog& log, int width, int height, int dpi, int technology,
                 bool lineCaps, std::string failing)
        : log_(log), page_(PrinterPage(width, height, dpi)), technology_(technology),
          lineCaps_(lineCaps), failing_(std::move(failing)) {}

    int Technology() const override { return technology_; }
    bool HasLineCaps() const override { return lineCaps_; }
    QPaintDevice* PageDevice() override { return &page_; }
    DocumentStart StartDoc(QPainter&, const std::string&) override { return {Step("start-doc")}; }
    // A page that fails to start cannot be drawn on.
    int StartPage(QPainter& painter) override {
        page_.fill(Qt::white);
        const int error = Step("start-page");
        if (error == 0)
            painter.begin(&page_);
        return error;
    }
    int EndPage(QPainter& painter) override {
        if (painter.isActive())
            painter.end();
        log_.pages.push_back(page_);
        return Step("end-page");
    }
    int EndDoc(QPainter&) override { return Step("end-doc"); }
    void AbortDoc(QPainter& painter) override {
        if (painter.isActive())
            painter.end();
        Step("abort-doc");
    }

private:
    int Step(const char* name) {
        log_.steps.push_back(name);
        return failing_ == name ? EIO : 0;
    }

    ImagePrinterLog& log_;
    QImage page_;
    int technology_;
    bool lineCaps_;
    std::string failing_;
};

// Printers by name: "page" is a raster printer of 1000 x 1000 pixels at 254 dpi (100 x 100 mm,
// 100 micrometres a pixel) unless the setup gives a paper; any other name is not there.
class ImagePrinters : public PrintDevices {
public:
    std::unique_ptr<PrintDevice> Open(const std::string& name, const PrintSetup& setup,
                                      int* error) override {
        log.steps.push_back("open");
        log.setup = setup;
        if (name != "page") {
            *error = ENODEV;
            return nullptr;
        }
        *error = 0;
        // A paper of its own size: 100 micrometres a pixel.
        const int w = setup.PaperWidth > 0 ? setup.PaperWidth / 100 : width;
        const int h = setup.PaperLength > 0 ? setup.PaperLength / 100 : height;
        return std::make_unique<ImagePrinter>(log, w, h, 254, technology, lineCaps, failing);
    }
    bool GetSetup(const std::string& name, PrintSetup* setup, int* error) override {
        *error = name == "page" ? 0 : ENODEV;
        if (setup)
            *setup = PrintSetup{100000, 100000, false, 1};
        return name == "page";
    }

    ImagePrinterLog log;
    int width = 1000, height = 1000;
    int technology = kTechRasterPrinter;
    bool lineCaps = false;
    std::string failing; // the step that fails
};

} // namespace test_support
