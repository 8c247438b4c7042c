#pragma once

// The printers the print dialogs offer: the names there are, the default one, the driver and port
// names the device-names block records, and the PrintDevices the print routines open them
// through. The system's queues are in output/printers; here, one PDF printer.

#include "output/print/print_device.h"

#include <string>
#include <vector>

class PrinterBackEnd {
public:
    virtual ~PrinterBackEnd() = default;

    virtual PrintDevices& Devices() = 0;
    virtual std::vector<std::string> Names() = 0;
    // The default printer; empty when there is none.
    virtual std::string DefaultName() = 0;
    virtual std::string DriverName() = 0;
    // Where the named printer is (its port or location); may be empty.
    virtual std::string PortName(const std::string& name) = 0;
};

// One printer of the name given, the default, writing every job to one PDF file.
class PdfPrinterBackEnd : public PrinterBackEnd {
public:
    PdfPrinterBackEnd(std::string printerName, std::string path, int resolution);

    PrintDevices& Devices() override { return devices_; }
    std::vector<std::string> Names() override { return {name_}; }
    std::string DefaultName() override { return name_; }
    std::string DriverName() override { return "pdf"; }
    std::string PortName(const std::string&) override { return path_; }

private:
    std::string name_;
    std::string path_;
    PdfPrintDevices devices_;
};
