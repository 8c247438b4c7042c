/*
 * Finds plotters, talks to them and builds the plotter list. File-transfer plotters are reached
 * through one session at a time, opened on demand for the selected device and reused by queries,
 * controls and file sends; job text gathers in a temporary file that goes out when the job is
 * finished. Printer-class plotters are instead addressed for each query by vendor, product and
 * instance name. Refresh fills the list from the first kind and then from the configured queues,
 * asking devices for what the tables leave open.
 */
#include "penwork/ports/usb_plotters.h"

#include "platform/text/ascii_case.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace penwork {

namespace {

constexpr size_t kMaxDevicesExamined = 255;
constexpr uint32_t kToolInfoKey = 6;
constexpr uint32_t kFirmwareKey = 1;
constexpr uint32_t kGetSerialKey = 9;
// An answer is read into the buffer of the first read: a longer announced length fails unread.
constexpr size_t kPrinterClassReadSize = 64;

// Copies text into the caller's buffer, at most size - 1 bytes and zero-terminated; the length.
int CopyAnswer(std::string_view text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return 0;
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

std::string_view CutAtFirstReturn(std::string_view text) {
    size_t cr = text.find('\r');
    return cr == std::string_view::npos ? text : text.substr(0, cr);
}

} // namespace

usblink::PrinterClassOptions PlotterPrinterClassOptions() {
    usblink::PrinterClassOptions options;
    options.maxReply = kPrinterClassReadSize;
    options.emptyReplyFails = false;
    return options;
}

usblink::RequestProtocolOptions PlotterRequestOptions() {
    usblink::RequestProtocolOptions options;
    options.interfaceRule = usblink::InterfaceRule::VendorClass;
    return options;
}

bool PrinterClassSink::Send(const char* data, size_t size) {
    for (const usblink::UsbDeviceInfo& info : transport_.Enumerate()) {
        if (info.descriptor.vendorId != address_.vendorId ||
            info.descriptor.productId != address_.productId)
            continue;
        // The instance name can be read only from an opened device, so each one with the right ids
        // is opened in turn until the name fits.
        usblink::UsbError error = usblink::UsbError::None;
        std::unique_ptr<usblink::UsbDevice> device = transport_.Open(info, error);
        if (!device ||
            !platform::AsciiEqualNoCase(usblink::DeviceInstanceName(*device), address_.instance))
            continue;
        auto link = usblink::PrinterClassLink::Attach(*device, PlotterPrinterClassOptions(), error);
        // The first device that fits settles the result; a failed attach or write does not move on
        // to another.
        return link && link->WriteRaw({reinterpret_cast<const uint8_t*>(data), size});
    }
    return false;
}

std::vector<usblink::UsbDeviceInfo> UsbPlotters::RequestDevices() {
    std::vector<usblink::UsbDeviceInfo> found;
    if (!transport_)
        return found;
    std::vector<usblink::UsbDeviceInfo> all = transport_->Enumerate();
    // The limit counts the devices looked at, not those that match.
    for (size_t i = 0; i < all.size() && i < kMaxDevicesExamined; ++i)
        if (all[i].descriptor.vendorId == usblink::kRequestDeviceVendorId &&
            all[i].descriptor.productId == usblink::kRequestDeviceProductId)
            found.push_back(all[i]);
    return found;
}

void UsbPlotters::SelectDevice(int number) {
    if (number == selected_)
        return;
    // Comes before the new number is stored, because closing also finishes a pending job, and that
    // job must go to the device selected until now.
    CloseDevice();
    selected_ = number;
}

// Returns at once when a session exists. Otherwise the devices are enumerated afresh, and
// selected_ is a position among the matching ones, so plugging or unplugging a plotter can change
// which device a number means.
int UsbPlotters::OpenSession() {
    if (connection_)
        return 0;
    std::vector<usblink::UsbDeviceInfo> devices = RequestDevices();
    if (selected_ < 0 || static_cast<size_t>(selected_) >= devices.size())
        return -4;
    usblink::UsbError error = usblink::UsbError::None;
    device_ = transport_->Open(devices[static_cast<size_t>(selected_)], error);
    if (!device_)
        return -4;
    connection_ = usblink::RequestConnection::Open(*device_, PlotterRequestOptions());
    if (!connection_) {
        // Dropping the device keeps the two members in step: no device is left open without a
        // connection.
        device_.reset();
        return -4;
    }
    return 0;
}

void UsbPlotters::CloseDevice() {
    FinishJob();
    // The connection was opened on *device_, so it goes first.
    connection_.reset();
    device_.reset();
}

// The first write of a job creates the file and later ones append to it; nothing reaches the
// plotter before FinishJob.
int UsbPlotters::WriteJob(std::string_view text) {
    if (!jobFile_.IsOpen()) {
        // A job file kept after a failed transfer goes when the next job starts.
        jobFile_.Remove();
        if (!jobFile_.Create())
            return -2;
    }
    return jobFile_.Write(text) ? 0 : -2;
}

int UsbPlotters::FinishJob() {
    if (!jobFile_.IsOpen())
        return 0;
    // The file is closed before it is sent by path, and a close that fails counts as a failed job.
    // From here the job no longer counts as open, so another FinishJob returns 0 without sending.
    bool written = jobFile_.Close();
    if (OpenSession() != 0)
        return -4;
    clock_.SleepMs(100);
    // On failure the file is kept on disk, and the next WriteJob that starts a job deletes it.
    if (!written || !SendFile(jobFile_.Path(), false))
        return -4;
    jobFile_.Remove();
    return 0;
}

int UsbPlotters::AbortJob() {
    // The file goes first so that no later close of the device can send the aborted job. Without a
    // reachable plotter that is all there is to do, hence 0.
    jobFile_.Remove();
    if (OpenSession() != 0)
        return 0;
    connection_->Command(" ", usblink::RequestKind::Command);
    connection_.reset();
    device_.reset();
    return 0;
}

int UsbPlotters::SendControl(std::string_view text) {
    if (OpenSession() != 0)
        return -4;
    return connection_->Command(text, usblink::RequestKind::Control) ? 0 : -4;
}

// Returns the length stored, which may be 0 for an empty answer, or -4 on failure. The buffer is
// emptied beforehand, so a failed query leaves an empty string and not old text.
int UsbPlotters::Query(std::string_view text, char* buffer, size_t size) {
    if (buffer && size > 0)
        buffer[0] = 0;
    std::string reply;
    if (OpenSession() != 0 || !connection_->Query(text, reply))
        return -4;
    return CopyAnswer(CutAtFirstReturn(reply), buffer, size);
}

bool UsbPlotters::SendFile(const std::string& path, bool firmware) {
    return OpenSession() == 0 && connection_->SendFile(path, firmware);
}

// An entry with no table row, index -1, leaves the ids at their defaults and carries only the
// instance name.
usblink::PrinterClassAddress UsbPlotters::AddressOf(const PlotterListEntry& entry) const {
    usblink::PrinterClassAddress address;
    if (entry.deviceTableIndex >= 0 &&
        static_cast<size_t>(entry.deviceTableIndex) < tables_.devices.size()) {
        address.vendorId = tables_.devices[static_cast<size_t>(entry.deviceTableIndex)].vendorId;
        address.productId = tables_.devices[static_cast<size_t>(entry.deviceTableIndex)].productId;
    }
    address.instance = entry.instanceName;
    return address;
}

bool UsbPlotters::QueryPrinterClass(const PlotterListEntry& entry, uint32_t key,
                                    std::string_view argument, std::string& answer) {
    return transport_ &&
           usblink::SendPrinterClassQuery(*transport_, AddressOf(entry), key, argument, answer,
                                          PlotterPrinterClassOptions());
}

// Maps the query characters of the file-transfer protocol to printer-class keys, for example '6'
// to 1 and 'A' to 6. '9' is answered here with "0" without asking the device or checking
// listIndex; an unknown character gives -1, a bad index or failed query -4.
int UsbPlotters::QueryPrinterClassChannel(int listIndex, char query, char* buffer, size_t size) {
    uint32_t key = 0;
    switch (query) {
    case '4':
        key = 8;
        break;
    case '5':
        key = 0;
        break;
    case '6':
        key = 1;
        break;
    case '7':
        key = 2;
        break;
    case '8':
        key = 3;
        break;
    case 'A':
        key = 6;
        break;
    case 'B':
        key = 7;
        break;
    case '9':
        return CopyAnswer("0", buffer, size);
    default:
        return -1;
    }
    if (buffer && size > 0)
        buffer[0] = 0;
    if (listIndex < 0 || static_cast<size_t>(listIndex) >= list_.size())
        return -4;
    std::string answer;
    if (!QueryPrinterClass(list_[static_cast<size_t>(listIndex)], key, {}, answer))
        return -4;
    // Cuts at the last carriage return, where Query cuts at the first: "ab\rcd\r" gives "ab\rcd"
    // here but "ab" there.
    size_t cr = answer.rfind('\r');
    if (cr != std::string::npos)
        answer.resize(cr);
    return CopyAnswer(answer, buffer, size);
}

void UsbPlotters::AddFileTransferPlotters() {
    // Marks where this pass begins, so the search for repeats below looks only at entries added by
    // it.
    const size_t first = list_.size();
    std::vector<usblink::UsbDeviceInfo> devices = RequestDevices();
    for (size_t number = 0; number < devices.size() && list_.size() < kMaxPlotterListEntries;
         ++number) {
        SelectDevice(static_cast<int>(number));
        if (OpenSession() != 0)
            continue;
        PlotterListEntry e;
        e.portKind = 2;
        e.usbDeviceNumber = static_cast<int16_t>(number);
        char answer[301];
        if (Query("5", answer, sizeof answer) < 0)
            continue;
        e.name = answer;
        bool updateMode = false;
        // The loop runs through the whole table, so when several rows carry the same name the last
        // one wins. A name with no row leaves kind and maker bits at 0, which has them filled in
        // below.
        for (const ModelRow& model : tables_.models) {
            if (!platform::AsciiEqualNoCase(model.name, e.name))
                continue;
            e.makerBits = model.makerBits;
            e.kind = model.kind;
            updateMode = model.updateMode;
        }
        // A plotter in update mode is listed on its name alone; the firmware and tool questions
        // are not put to it.
        if (updateMode) {
            e.kind = kUpdateModeKind;
            e.name += " update mode";
        } else {
            if (Query("6", answer, sizeof answer) < 0)
                continue;
            // Kind 0 from the table means that the firmware answer decides; a plotter whose answer
            // names no kind is left out.
            if (e.kind == 0) {
                int kind = KindOfFirmwareAnswer(answer, tables_.words);
                if (kind < 0)
                    continue;
                e.kind = static_cast<int16_t>(kind);
            }
            if (e.makerBits == 0)
                e.makerBits = 1;
            int got = Query("A", answer, sizeof answer);
            // Only an answer starting with 'G' gives tool key 2; an empty answer or a failed query
            // gives 1, so it does not drop the plotter.
            e.toolKey = got > 0 && answer[0] == 'G' ? 2 : 1;
            if (e.kind == 2)
                e.name += " A4";
            else if (e.kind == 1)
                e.name += " A3";
        }
        // Plotters that agree in kind, tool key and maker bits are listed once, under the number
        // of the first; the name is not compared.
        bool repeated = std::any_of(
            list_.begin() + static_cast<std::ptrdiff_t>(first), list_.end(), [&](const auto& o) {
                return o.kind == e.kind && o.toolKey == e.toolKey && o.makerBits == e.makerBits;
            });
        if (!repeated)
            list_.push_back(std::move(e));
    }
    CloseDevice();
}

void UsbPlotters::AddConfiguredPrinters() {
    if (!queues_)
        return;
    int usbPorts = 0;
    for (const printqueue::PrintQueue& q : queues_->queues()) {
        if (list_.size() >= kMaxPlotterListEntries)
            break;
        std::string_view model = q.makeModel;
        // Only the part after the first backslash is compared: "abc\def" is looked up as "def". A
        // model without one is compared whole.
        size_t slash = model.find('\\');
        if (slash != std::string_view::npos)
            model = model.substr(slash + 1);
        int row = -1;
        for (size_t i = 0; i < tables_.devices.size() && row < 0; ++i)
            if (!model.empty() && platform::AsciiEqualNoCase(tables_.devices[i].hardwareId, model))
                row = static_cast<int>(i);
        if (row < 0)
            continue;
        const DeviceTableRow& r = tables_.devices[static_cast<size_t>(row)];
        PlotterListEntry e;
        e.name = q.name.substr(0, 127);
        e.kind = r.kind < 0 ? 0 : r.kind;
        e.toolKey = r.toolKey;
        e.makerBits = r.makerBit;
        e.deviceTableIndex = static_cast<int16_t>(row);
        if (platform::AsciiStartsWithNoCase(q.deviceUri, "usb:")) {
            e.portKind = 3;
            // The number counts matching USB queues in queue order and rises even if the queue is
            // dropped further down, so the listed names can have gaps, such as USB001 and then
            // USB003.
            char port[16];
            std::snprintf(port, sizeof port, "USB%03d", ++usbPorts);
            e.port = port;
        } else if (platform::AsciiStartsWithNoCase(q.deviceUri, "parallel:")) {
            e.portKind = 1;
            std::string_view uri = q.deviceUri;
            // Finds the last character that is not a digit, so the trailing number follows it:
            // "parallel:/dev/lp1" gives 1 and the port "LPT2:". Without trailing digits the number
            // is 0 and the port "LPT1:".
            size_t digit = uri.find_last_not_of("0123456789");
            int number =
                digit + 1 < uri.size() ? std::atoi(std::string(uri.substr(digit + 1)).c_str()) : 0;
            e.port = "LPT" + std::to_string(number + 1) + ":";
            list_.push_back(std::move(e));
            continue;
        } else {
            e.port = q.deviceUri.substr(0, 127);
            // Parallel and other queues are listed from the table alone, without asking the
            // device; a row with kind -1 therefore appears as kind 0.
            list_.push_back(std::move(e));
            continue;
        }
        e.instanceName = printqueue::usbUriSerial(q.deviceUri).substr(0, 127);
        e.instancePrefix = e.instanceName;
        // Without a serial in the URI there is no instance name to find the device by, so the
        // queue is skipped.
        if (e.instanceName.empty())
            continue;
        std::string answer;
        // This query doubles as a presence test: a USB plotter that does not answer is not listed,
        // even when the table already gives its tool key.
        if (!QueryPrinterClass(e, kToolInfoKey, {}, answer))
            continue;
        if (r.toolKey == 0)
            e.toolKey = !answer.empty() && answer[0] == 'P'   ? 1
                        : !answer.empty() && answer[0] == 'G' ? 2
                                                              : 0;
        if (r.kind < 0) {
            if (!QueryPrinterClass(e, kFirmwareKey, {}, answer))
                continue;
            int kind = KindOfFirmwareAnswer(answer, tables_.words);
            if (kind < 0)
                continue;
            e.kind = static_cast<int16_t>(kind);
        }
        // The serial number is optional: a failed query or a rejected answer leaves it empty, and
        // the plotter is still listed. At most 19 characters are kept.
        if (QueryPrinterClass(e, kGetSerialKey, {}, answer)) {
            std::string serial(CutAtFirstReturn(answer).substr(0, 19));
            if (IsValidSerialNumber(serial))
                e.serialNumber = serial;
        }
        list_.push_back(std::move(e));
    }
}

int UsbPlotters::Refresh() {
    list_.clear();
    // The file-transfer pass selects each device in turn, so the caller's selection is saved here
    // and restored after it. A job still being gathered is finished along the way, when its device
    // is closed.
    int selected = selected_;
    AddFileTransferPlotters();
    SelectDevice(selected);
    // Runs second, so file-transfer plotters come first in the list and have first claim on its
    // limited places.
    AddConfiguredPrinters();
    return static_cast<int>(list_.size());
}

} // namespace penwork
