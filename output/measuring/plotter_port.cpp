/*
 * Resolves a print queue's device URI to a device path with its line settings, and writes a text
 * straight to that device. PlotterPortOfQueue finds the queue and hands its URI to
 * PlotterPortOfUri, and both report failure through an empty Device rather than an error code.
 * WritePlotterDevice then takes the port down one of two paths, a SerialPort or a plain write-only
 * descriptor. Each call opens and closes its own device, so nothing stays open between texts, and
 * the result carries the first failure with its errno value.
 */
#include "output/measuring/plotter_port.h"

#include "platform/devices/character_device.h"
#include "platform/text/ascii_case.h"
#include "printqueue/print_queues.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A device that accepts nothing for this long is given up.
constexpr int kWriteStallMs = 10000;

platform::SerialParity ParityOf(std::string_view value) {
    if (platform::AsciiEqualNoCase(value, "even"))
        return platform::SerialParity::Even;
    if (platform::AsciiEqualNoCase(value, "odd"))
        return platform::SerialParity::Odd;
    // "none" and an unknown word both end here, so an unknown parity replaces an earlier one in
    // the URI instead of being passed over. FlowOf does the same.
    return platform::SerialParity::None;
}

platform::SerialFlow FlowOf(std::string_view value) {
    if (platform::AsciiEqualNoCase(value, "soft") || platform::AsciiEqualNoCase(value, "xonxoff"))
        return platform::SerialFlow::Software;
    if (platform::AsciiEqualNoCase(value, "hard") || platform::AsciiEqualNoCase(value, "rtscts"))
        return platform::SerialFlow::Hardware;
    return platform::SerialFlow::None;
}

} // namespace

PlotterPort PlotterPortOfUri(std::string_view uri) {
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::string_view scheme = uri.substr(0, colon);
    const bool serial = platform::AsciiEqualNoCase(scheme, "serial");
    if (!serial && !platform::AsciiEqualNoCase(scheme, "parallel") &&
        !platform::AsciiEqualNoCase(scheme, "usb"))
        return {};
    std::string_view path = uri.substr(colon + 1);
    const size_t query = path.find('?');
    std::string_view options =
        query == std::string_view::npos ? std::string_view() : path.substr(query + 1);
    // Without a '?' query is npos, and substr then keeps the whole path.
    path = path.substr(0, query);
    // "usb://maker/model" names a printer, not a device file.
    if (path.size() < 2 || path[0] != '/' || path[1] == '/' ||
        path.find('\0') != std::string_view::npos)
        return {};
    PlotterPort port;
    port.Device = std::string(path);
    port.Serial = serial;
    // Takes one option a pass. For "baud=9600+bits=7" the separator is at 9, which leaves
    // "bits=7"; the next pass finds none and empties options, which ends the loop. An option given
    // twice keeps its last value, and other schemes skip the loop altogether.
    while (serial && !options.empty()) {
        const size_t end = options.find_first_of("+&");
        const std::string_view option = options.substr(0, end);
        options = end == std::string_view::npos ? std::string_view() : options.substr(end + 1);
        const size_t equals = option.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = option.substr(0, equals), value = option.substr(equals + 1);
        int number = 0;
        const auto [last, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // The digits must fill the whole value: "9600" counts, while "9600x" and an empty value do
        // not and leave the setting as it was.
        const bool isNumber = error == std::errc() && last == value.data() + value.size();
        if (platform::AsciiEqualNoCase(name, "baud") && isNumber)
            port.Line.Baud = number;
        else if (platform::AsciiEqualNoCase(name, "bits") && isNumber)
            port.Line.DataBits = number;
        else if (platform::AsciiEqualNoCase(name, "stop") && isNumber)
            port.Line.StopBits = number;
        else if (platform::AsciiEqualNoCase(name, "parity"))
            port.Line.Parity = ParityOf(value);
        else if (platform::AsciiEqualNoCase(name, "flow"))
            port.Line.Flow = FlowOf(value);
    }
    return port;
}

std::string PlotterDeviceOfUri(std::string_view uri) {
    return PlotterPortOfUri(uri).Device;
}

PlotterPort PlotterPortOfQueue(printqueue::PrintQueueDirectory& queues, std::string_view name) {
    // The first queue whose name matches decides, even when its URI yields no device.
    for (const printqueue::PrintQueue& queue : queues.queues())
        if (platform::AsciiEqualNoCase(queue.name, name))
            return PlotterPortOfUri(queue.deviceUri);
    return {};
}

namespace {

// A serial plotter: its line set up, the text written, the line's settings given back.
PlotterWrite WriteSerialPlotter(const PlotterPort& port, std::string_view text) {
    platform::SerialPort line;
    // Results that get a fixed code here do not depend on errno; only NoDevice passes on what the
    // failed open left in it.
    switch (line.Open(port.Device, port.Line)) {
    case platform::SerialOpenResult::Opened:
        break;
    case platform::SerialOpenResult::NoDevice:
        return {PlotterWriteResult::NoDevice, errno};
    case platform::SerialOpenResult::NotCharacterDevice:
        return {PlotterWriteResult::NotCharacterDevice, ENODEV};
    case platform::SerialOpenResult::Busy:
        return {PlotterWriteResult::WriteFailed, EBUSY};
    case platform::SerialOpenResult::NotConfigured:
        return {PlotterWriteResult::WriteFailed, EINVAL};
    }
    PlotterWrite result;
    // errno is taken before Close, which may overwrite it.
    if (!line.Write(text.data(), text.size()))
        result = {PlotterWriteResult::WriteFailed, errno};
    // A failed Close turns a good write into a failure, but never replaces the error of a write
    // that had already failed.
    if (!line.Close() && result.Result == PlotterWriteResult::Written)
        result = {PlotterWriteResult::WriteFailed, errno};
    return result;
}

} // namespace

PlotterWrite WritePlotterDevice(const PlotterPort& port, std::string_view text) {
    if (port.Serial)
        return WriteSerialPlotter(port, text);
    int fd = -1;
    switch (platform::OpenCharacterDevice(port.Device, O_WRONLY, fd)) {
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
    // The descriptor is closed after a failed write as well. Its own error counts only when the
    // write succeeded, so the first cause is the one reported.
    if (::close(fd) != 0 && result.Result == PlotterWriteResult::Written)
        result = {PlotterWriteResult::WriteFailed, errno};
    return result;
}
