#pragma once

// The port of a pen plotter's print queue, written to directly, past the spooler: the device
// file the queue's device URI names (a serial, parallel or USB printer device), opened for each
// text and closed again. Only a character device is written; a name that leads to a regular
// file, a folder or a pipe is refused without a byte written.

#include <string>
#include <string_view>

namespace printqueue {
class PrintQueueDirectory;
}

// The device file of a device URI: "serial:/dev/ttyS0?baud=9600", "parallel:/dev/lp0" or
// "usb:/dev/usb/lp0" (the scheme in any letter case, the options after "?" dropped); empty for
// any other URI (a network queue, or a USB URI that names a printer model rather than a device).
std::string PlotterDeviceOfUri(std::string_view uri);

// The device file of the named queue (queue names compare ignoring ASCII case); empty when the
// directory has no such queue or its device is not one the plotter can be written on.
std::string PlotterDeviceOfQueue(printqueue::PrintQueueDirectory& queues, std::string_view name);

enum class PlotterWriteResult {
    Written,
    NoDevice,           // nothing at the path, or it cannot be opened
    NotCharacterDevice, // not written
    WriteFailed,
};

struct PlotterWrite {
    PlotterWriteResult Result = PlotterWriteResult::Written;
    int Error = 0; // the errno value of a failure
};

// Opens the device, writes the whole text, closes it again.
PlotterWrite WritePlotterDevice(const std::string& device, std::string_view text);
