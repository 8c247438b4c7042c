/*
 * Asks Qt's QPrinterInfo anew on each call and converts names between UTF-8 strings and QString.
 */
#include "output/printers/system_printer_back_end.h"

#include <QPrinterInfo>

std::string SystemPrinterBackEnd::DefaultName() {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

std::string SystemPrinterBackEnd::PortName(const std::string& name) {
    return QPrinterInfo::printerInfo(QString::fromStdString(name)).location().toStdString();
}
