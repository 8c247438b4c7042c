#pragma once

// The print system's queues as the USB link library and the plotter driver library find their
// printer-class devices: the queues of the CUPS configuration with their device URIs and models.

#include <string>
#include <string_view>
#include <vector>

namespace printqueue {

// A queue of the print system.
struct PrintQueue {
    std::string name;
    std::string deviceUri; // "usb://Maker/Model?serial=123", "parallel:/dev/lp0", ...
    std::string makeModel;
};

class PrintQueueDirectory {
public:
    virtual ~PrintQueueDirectory() = default;
    // The configured queues in their configured order; none when the print system has none or its
    // configuration cannot be read.
    virtual std::vector<PrintQueue> queues() = 0;
};

// The queues of a CUPS printers.conf file.
class CupsQueueDirectory final : public PrintQueueDirectory {
public:
    explicit CupsQueueDirectory(std::string path = "/etc/cups/printers.conf")
        : path_(std::move(path)) {}
    std::vector<PrintQueue> queues() override;

private:
    std::string path_;
};

std::vector<PrintQueue> parsePrintersConf(std::string_view text);

// The serial number a USB device URI names, percent-decoded; empty when it names none.
std::string usbUriSerial(std::string_view uri);

} // namespace printqueue
