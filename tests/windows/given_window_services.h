#pragma once

// The program's services as a test hands them to its editor windows: the dialog owner, the
// printers, the print routines and the label printer's port the test sets, none at first; the
// help contexts asked for are recorded.

#include "windows/common/window_services.h"

#include <vector>

namespace windows_test {

struct GivenWindowServices final : TDWindowServices {
    QWidget* DialogOwner() override { return owner; }
    PrinterBackEnd* Printers() override { return printers; }
    TDPrintRoutines* PrintRoutines() override { return routines; }
    TDQp770Port* LabelPrinterPort() override { return port; }
    void ShowHelp(int context) override { helpContexts.push_back(context); }

    QWidget* owner = nullptr;
    PrinterBackEnd* printers = nullptr;
    TDPrintRoutines* routines = nullptr;
    TDQp770Port* port = nullptr;
    std::vector<int> helpContexts;
};

} // namespace windows_test
