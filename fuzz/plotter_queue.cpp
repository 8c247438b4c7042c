// The print system's queue configuration as direct measuring reads it: every queue's device URI
// turned into the plotter device it names, which is a path within the URI or nothing.

#include "output/measuring/plotter_port.h"
#include "printqueue/print_queues.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const printqueue::PrintQueue& queue : printqueue::parsePrintersConf(text)) {
        const std::string device = PlotterDeviceOfUri(queue.deviceUri);
        if (device.empty())
            continue;
        if (device[0] != '/' || device.find('\0') != std::string::npos ||
            queue.deviceUri.find(device) == std::string::npos)
            __builtin_trap();
    }
    // The text as one URI.
    const std::string device = PlotterDeviceOfUri(text);
    if (!device.empty() && (device[0] != '/' || text.find(device) == std::string_view::npos))
        __builtin_trap();
    return 0;
}
