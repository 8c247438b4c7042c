#pragma once

// The system's print queues as printers of the print routines, through Qt Print Support. A
// printer is opened only under a name the system lists (compared exactly): an unknown name is
// refused with ENODEV, never turned into a file, and a printer that would not print natively is
// refused too. The dialog's paper, orientation and copy count are set on the printer. A
// document reaches its queue only when it ends: one aborted leaves nothing in the queue.

#include "output/print/print_device.h"

#include <string>
#include <vector>

// The user's own folder of print spool files, <cache>/ptl/spool (made 0700 when missing); empty
// when it cannot be had.
std::string PrintSpoolFolder();
// Removes the spool files that prints of ended processes left there.
void RemoveStalePrintSpools();

class SystemPrinters : public PrintDevices {
public:
    std::unique_ptr<PrintDevice> Open(const std::string& name, const PrintSetup& setup,
                                      int* error) override;
    // The printer's default paper in its default orientation, one copy.
    bool GetSetup(const std::string& name, PrintSetup* setup, int* error) override;

    // The names of the print queues there are.
    static std::vector<std::string> Names();
};
