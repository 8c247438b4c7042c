#pragma once

// The program's services as a test hands them to its editor windows: the dialog owner, the
// printers, the print routines and the label printer's port the test sets, none at first.

#include "windows/window_services.h"

namespace windows_test {

struct GivenWindowServices final : TDWindowServices {
    QWidget* DialogOwner() override { return owner; }
    PrinterBackEnd* Printers() override { return printers; }
    TDPrintRoutines* PrintRoutines() override { return routines; }
    TDQp770Port* LabelPrinterPort() override { return port; }

    QWidget* owner = nullptr;
    PrinterBackEnd* printers = nullptr;
    TDPrintRoutines* routines = nullptr;
    TDQp770Port* port = nullptr;
};

} // namespace windows_test
