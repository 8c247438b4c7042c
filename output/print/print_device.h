#pragma once

// What the print routines need of a printer: its kind and physical page, and a document of pages
// painted through a QPainter. The printers themselves come from a PrintDevices source: the
// system's print queues (output/printers), PDF files, or an image standing in for a printer.
// Every step answers 0 or an errno code.

#include "platform/loading/code_file_check.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class QPaintDevice;
class QPainter;

// The settings the print dialog chose for the job.
struct PrintSetup {
    // Paper in micrometres; 0 keeps the printer's own size.
    int32_t PaperWidth = 0;
    int32_t PaperLength = 0;
    bool Landscape = false;
    int Copies = 1;
    // The page is drawn on whole, from the paper's own corner, not within the margins the
    // printer's driver keeps (strips).
    bool FullPage = false;
    // The paper is made for the document (a continuous strip's, as long as the strip): a printer
    // that cannot take it refuses the job (kPrintPaperRefused) rather than cut it.
    bool OwnPaper = false;
};

// The error of a job whose printer cannot take the paper it needs.
constexpr int kPrintPaperRefused = EMSGSIZE;

// What the start of a document answers: whether it started, else the system error why not and,
// where a folder of the printer's own could not be had (the folder its pages are spooled in), that
// folder. Nothing may be drawn on a document that did not start.
struct [[nodiscard]] DocumentStart {
    DocumentStart() = default;
    DocumentStart(int error, std::string folder = {}, platform::UnsafeFolder unsafe = {})
        : Error(error), Folder(std::move(folder)), Unsafe(std::move(unsafe)) {}

    int Error = 0;
    std::string Folder;
    // Refused: the folder, or one above it (named here), is a link or may be changed by another
    // user.
    platform::UnsafeFolder Unsafe;
    bool FolderUnsafe() const { return Unsafe.Fault != platform::FolderFault::kNone; }

    bool Started() const { return Error == 0; }
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // One of the kTech* kinds of print_context.h.
    virtual int Technology() const = 0;
    // Whether a plotter can draw lines; raster devices answer false.
    virtual bool HasLineCaps() const { return false; }
    // Whether the printer makes the setup's copies itself; where it does not (a PDF file), the
    // routines draw each copy.
    virtual bool MakesCopies() const { return false; }
    // The page (resolution, pixels, millimetres); valid before the document starts.
    virtual QPaintDevice* PageDevice() = 0;
    // Begins the document; once it started, the painter is active on its first page (or becomes
    // so when that page starts).
    virtual DocumentStart StartDoc(QPainter& painter, const std::string& name) = 0;
    // The first page is the one the document starts on; later calls begin a new page.
    virtual int StartPage(QPainter& painter) = 0;
    virtual int EndPage(QPainter& painter) = 0;
    virtual int EndDoc(QPainter& painter) = 0;
    // Ends the document unfinished: nothing of it is printed or kept.
    virtual void AbortDoc(QPainter& painter) = 0;
};

class PrintDevices {
public:
    virtual ~PrintDevices() = default;
    // The printer named, set up for the job; null with *error set when it cannot be had.
    virtual std::unique_ptr<PrintDevice> Open(const std::string& name, const PrintSetup& setup,
                                              int* error) = 0;
    // The named printer's own settings; false with *error set for a printer that is not there.
    virtual bool GetSetup(const std::string& name, PrintSetup* setup, int* error) = 0;
};

// Pages of one PDF file, written to the path given whatever printer the job names. The file takes
// its place when the document ends: a document aborted leaves no file, and a file that was there
// stays as it was.
class PdfPrintDevices : public PrintDevices {
public:
    PdfPrintDevices(std::string path, int resolution);
    std::unique_ptr<PrintDevice> Open(const std::string& name, const PrintSetup& setup,
                                      int* error) override;
    // A4 portrait, one copy.
    bool GetSetup(const std::string& name, PrintSetup* setup, int* error) override;

private:
    std::string path_;
    int resolution_;
};
