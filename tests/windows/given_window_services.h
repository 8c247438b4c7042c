#pragma once

// The program's services as a test hands them to its editor windows: the print routines and
// the label printer's port the test sets, none at first.

#include "windows/window_services.h"

namespace windows_test {

struct GivenWindowServices final : TDWindowServices {
    TDPrintRoutines* PrintRoutines() override { return routines; }
    TDQp770Port* LabelPrinterPort() override { return port; }

    TDPrintRoutines* routines = nullptr;
    TDQp770Port* port = nullptr;
};

} // namespace windows_test
