#pragma once

// Printers the print dialogs of the window tests offer: two, "Page" (the default) and "Plotter",
// writing into one PDF file.

#include "dialogs/forms/dlg_print.h"
#include "output/print/print_device.h"
#include "output/print/printer_back_end.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace windows_test {

class TwoPrinters : public PrinterBackEnd {
public:
    explicit TwoPrinters(const std::string& path) : devices_(path, 100) {}
    PrintDevices& Devices() override { return devices_; }
    std::vector<std::string> Names() override { return {"Page", "Plotter"}; }
    std::string DefaultName() override { return "Page"; }
    std::string DriverName() override { return "image"; }
    std::string PortName(const std::string& name) override { return "at " + name; }

private:
    PdfPrintDevices devices_;
};

// Once the program's printer choice opens (soon after this call), the printer named is chosen
// and OK pressed.
inline void ChoosePrinterWhenAsked(const std::string& name) {
    QTimer::singleShot(0, [name] {
        auto* select = dynamic_cast<TdlgPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        select->cboPrinter->setCurrentIndex(
            select->cboPrinter->findText(QString::fromStdString(name)));
        select->cmdOK->click();
    });
}

} // namespace windows_test
