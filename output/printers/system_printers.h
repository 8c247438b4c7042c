#pragma once

// The system's print queues as printers of the print routines, through Qt Print Support. A
// printer is opened only under a name the system lists (compared exactly): an unknown name is
// refused with ENODEV, never turned into a file, and a printer that would not print natively is
// refused too. The dialog's paper, orientation and copy count are set on the printer. A
// document reaches its queue only when it ends: one aborted leaves nothing in the queue.

#include "output/print/print_device.h"
#include "platform/loading/code_file_check.h"

#include <string>
#include <vector>

// The user's own folder of print spool files, <cache>/ptl/spool.
struct PrintSpool {
    std::string Name; // as the user's cache folder names it
    std::string Path; // the folder checked, without links; empty when it cannot be had
    int Error = 0;    // why not: a system error, or EPERM for a folder refused as unsafe
    bool Unsafe = false;
    platform::UnsafeFolder Fault; // when unsafe: the folder at fault (it or one above) and why
};
// The spool folder, its folders made 0700 where missing. The cache folder is reached by its path
// with its links resolved; "ptl" and "spool" below it are taken as named, never through a link;
// and every folder from the root down is checked as the program's libraries are
// (platform/loading/code_file_check.h): a spool that another user could swap or reach into is
// refused.
PrintSpool PrintSpoolFolder();
// Removes the spool files that prints of ended processes left in the spool folder, when it is
// there and passes the same checks; nothing is made and no link followed.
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
