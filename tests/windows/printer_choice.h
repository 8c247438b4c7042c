#pragma once

// The print dialog's choice as the windows' print tests make it: the printer named (its own
// paper), the pages given and the borders printed, as new printer-setup blocks in the options.

#include "dialogs/forms/dlg_print.h"
#include "output/print/device_blocks.h"
#include "platform/global_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace windows_test {

inline void ChoosePrinter(PrintDialogOptions& options, const std::string& printer,
                          const std::string& driver, int from, int to) {
    std::vector<uint8_t> mode, names;
    ASSERT_TRUE(devblocks::BuildDevMode({printer, PrintSetup{}}, &mode));
    ASSERT_TRUE(devblocks::BuildDevNames({driver, printer, "", true}, &names));
    platform::GlobalFree(options.devMode);
    platform::GlobalFree(options.devNames);
    options.devMode = platform::GlobalAllocCopy(mode.data(), mode.size());
    options.devNames = platform::GlobalAllocCopy(names.data(), names.size());
    options.fromPage = uint16_t(from);
    options.toPage = uint16_t(to);
    options.printFrame = true;
}

} // namespace windows_test
