#pragma once

// The port of a pen plotter's print queue, written to directly, past the spooler: the device
// file the queue's device URI names (a serial, parallel or USB printer device), opened for each
// text and closed again, a serial line at its queue's settings. Only a character device is
// written; a name that leads to a regular file, a folder or a pipe is refused without a byte
// written.

#include "platform/devices/serial_port.h"

#include <string>
#include <string_view>

namespace printqueue {
class PrintQueueDirectory;
}

// A plotter's port: its device file and, for a serial one, the line settings of its queue.
struct PlotterPort {
    std::string Device; // empty: no port the plotter can be written on
    bool Serial = false;
    platform::SerialLine Line{.Baud = 0, .DtrOff = false}; // the line's own speed unless given
};

// The port of a device URI: "serial:/dev/ttyS0?baud=9600+bits=7+parity=even+stop=2+flow=soft",
// "parallel:/dev/lp0" or "usb:/dev/usb/lp0" (the scheme in any letter case). A serial URI's
// options (apart by "+" or "&") set the line: baud (a rate), bits (5 to 8), parity (none, even,
// odd), stop (1, 2), flow (none, soft or xonxoff, hard or rtscts); others and values that are no
// numbers are left out. No device for any other URI (a network queue, or a USB URI that names a
// printer model rather than a device).
PlotterPort PlotterPortOfUri(std::string_view uri);
// Its device file alone.
std::string PlotterDeviceOfUri(std::string_view uri);

// The port of the named queue (queue names compare ignoring ASCII case); no device when the
// directory has no such queue or its device is not one the plotter can be written on.
PlotterPort PlotterPortOfQueue(printqueue::PrintQueueDirectory& queues, std::string_view name);

enum class PlotterWriteResult {
    Written,
    NoDevice,           // nothing at the path, or it cannot be opened
    NotCharacterDevice, // not written
    WriteFailed,        // also a serial line that is busy or cannot take its settings
};

struct PlotterWrite {
    PlotterWriteResult Result = PlotterWriteResult::Written;
    int Error = 0; // the errno value of a failure
};

// Opens the device (a serial one with its line settings, given back to the line afterwards),
// writes the whole text, closes it again.
PlotterWrite WritePlotterDevice(const PlotterPort& port, std::string_view text);
