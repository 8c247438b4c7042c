#pragma once

// The system's print queues as the print dialogs' printers: the names and the default the system
// lists, each queue's location as its port.

#include "output/print/printer_back_end.h"
#include "output/printers/system_printers.h"

class SystemPrinterBackEnd : public PrinterBackEnd {
public:
    PrintDevices& Devices() override { return printers_; }
    std::vector<std::string> Names() override { return SystemPrinters::Names(); }
    std::string DefaultName() override;
    std::string DriverName() override { return "system"; }
    std::string PortName(const std::string& name) override;

private:
    SystemPrinters printers_;
};
