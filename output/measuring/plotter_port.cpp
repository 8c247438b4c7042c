#include "output/measuring/plotter_port.h"

#include "platform/ascii_case.h"
#include "platform/character_device.h"
#include "printqueue/print_queues.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A device that accepts nothing for this long is given up.
constexpr int kWriteStallMs = 10000;

} // namespace

std::string PlotterDeviceOfUri(std::string_view uri) {
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::string_view scheme = uri.substr(0, colon);
    if (!platform::AsciiEqualNoCase(scheme, "serial") &&
        !platform::AsciiEqualNoCase(scheme, "parallel") &&
        !platform::AsciiEqualNoCase(scheme, "usb"))
        return {};
    std::string_view path = uri.substr(colon + 1);
    path = path.substr(0, path.find('?'));
    // "usb://maker/model" names a printer, not a device file.
    if (path.size() < 2 || path[0] != '/' || path[1] == '/' ||
        path.find('\0') != std::string_view::npos)
        return {};
    return std::string(path);
}

std::string PlotterDeviceOfQueue(printqueue::PrintQueueDirectory& queues, std::string_view name) {
    for (const printqueue::PrintQueue& queue : queues.queues())
        if (platform::AsciiEqualNoCase(queue.name, name))
            return PlotterDeviceOfUri(queue.deviceUri);
    return {};
}

PlotterWrite WritePlotterDevice(const std::string& device, std::string_view text) {
    int fd = -1;
    switch (platform::OpenCharacterDevice(device, O_WRONLY, fd)) {
    case platform::DeviceOpenResult::Opened:
        break;
    case platform::DeviceOpenResult::NoDevice:
        return {PlotterWriteResult::NoDevice, errno};
    case platform::DeviceOpenResult::NotCharacterDevice:
        return {PlotterWriteResult::NotCharacterDevice, ENODEV};
    }
    PlotterWrite result;
    if (!platform::WriteAllBytes(fd, text.data(), text.size(), kWriteStallMs))
        result = {PlotterWriteResult::WriteFailed, errno};
    if (::close(fd) != 0 && result.Result == PlotterWriteResult::Written)
        result = {PlotterWriteResult::WriteFailed, errno};
    return result;
}
