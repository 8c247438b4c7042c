/*
 * Runs the library's operations against a list of found devices, one of which is active.
 * ScanDevices rebuilds the list, and operations that need a device scan first when none is active.
 * Job text gathers in one temporary file through WriteBuffer and leaves through SendPendingJob, as
 * an unlocked copy if the device has an unlock value. At most one request-protocol connection is
 * held at a time, so a device has to be selected before it is opened. Close and SendFirmware drop
 * the active device, which makes the next such operation scan again.
 */
#include "penlink/penlink_library.h"

#include "penlink/device_queries.h"
#include "penlink/model_table.h"
#include "penlink/usblink/firmware_image.h"
#include "penlink/usblink/printer_class_link.h"
#include "platform/text/ascii_case.h"
#include "platform/text/hex_digit.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace penlink {

namespace {

// Limits positions in the whole bus list, not matching devices. CountRequestDevices and
// OpenRequestDevice share it, so an index counted by one is within reach of the other.
constexpr std::size_t kMaxRequestPositions = 255;
constexpr std::uint32_t kFirmwareSettleMs = 5000;
constexpr std::uint32_t kJobSettleMs = 100;
constexpr std::uint8_t kFirmwareUpdateCommand[] = {0x1B, '.', 'D', 'L'};

constexpr usblink::FirmwareKind kFirmwareKinds[] = {
    {"PROG", 65536, 65536, 983040},   {"BOOT", 16384, 16384, 49152},
    {"CONF", 16384, 16384, 16384},    {"BSAP", 16384, 81920, 1032192},
    {"PALL", 16384, 131072, 1048576},
};
constexpr usblink::FirmwareKind kOtherFirmware{"", 65536, 65536, 983040};
constexpr std::size_t kFirmwareCapacity = 1048576;

bool IsRequestDevice(const usblink::UsbDeviceInfo& info) {
    return info.descriptor.vendorId == usblink::kRequestDeviceVendorId &&
           info.descriptor.productId == usblink::kRequestDeviceProductId;
}

// The query text of an information code, or null.
const char* QueryTextFor(unsigned code) {
    // Codes 10 and 11 turn into the letters 'A' and 'B'. Codes 90 and 91 keep both digits: a
    // request device receives the full text, whereas the printer-class route looks at the '9'
    // alone.
    switch (code) {
    case 4:
        return "4";
    case 5:
        return "5";
    case 6:
        return "6";
    case 7:
        return "7";
    case 8:
        return "8";
    case 10:
        return "A";
    case 11:
        return "B";
    case 90:
        return "90";
    case 91:
        return "91";
    default:
        return nullptr;
    }
}

// The device code after a manufacturer prefix: at most 8 hexadecimal digits after optional blanks.
bool ParseDeviceCode(std::string_view text, std::uint32_t& code) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    code = 0;
    int digits = 0;
    // Stops at the first character that is not a hexadecimal digit, so " 1A2F-7" gives 0x1A2F.
    // Eight digits fill the 32 bits exactly, which rules out overflow; no digit at all is a
    // failure.
    for (; at < text.size() && digits < 8; ++at, ++digits) {
        const char c = text[at];
        const int value = platform::HexDigitValue(c);
        if (value < 0)
            break;
        code = code * 16 + static_cast<std::uint32_t>(value);
    }
    return digits > 0;
}

// Value 513 gives ";MU513;", a job of its own without the IN that AddUnlockPrefix puts in front.
std::string UnlockJob(std::uint16_t value) {
    return ";MU" + std::to_string(value) + ";";
}

} // namespace

void AppendMessage(char* messages, std::size_t size, std::string_view message) {
    if (messages == nullptr || size == 0)
        return;
    std::size_t length = strnlen(messages, size);
    if (length == size) { // no terminator within the buffer: its last byte becomes one
        length = size - 1;
        messages[length] = '\0';
    }
    // Drops the oldest lines until the message fits with its terminator. With size 20, a buffer
    // holding "one\ntwo\n" and a message of 14 characters, 8 + 14 is too much; once "one\n" is
    // gone, 4 + 14 = 18 fits.
    while (length > 0 && length + message.size() >= size) {
        const char* breakAt = std::strpbrk(messages, "\r\n");
        // No line break is left to cut at, so the old text is dropped whole and the message starts
        // at the beginning of the buffer.
        if (breakAt == nullptr) {
            length = 0;
            break;
        }
        const std::size_t removed = static_cast<std::size_t>(breakAt - messages) + 1;
        // The extra byte carries the terminator along, which the next strpbrk needs.
        std::memmove(messages, messages + removed, length - removed + 1);
        length -= removed;
    }
    const std::size_t room = size - 1 - length;
    // A message longer than the whole buffer is cut to size − 1 characters.
    const std::size_t copied = std::min(message.size(), room);
    std::memcpy(messages + length, message.data(), copied);
    messages[length + copied] = '\0';
}

PenlinkLibrary::PenlinkLibrary(Environment environment) : env_(std::move(environment)) {}

PenlinkLibrary::~PenlinkLibrary() {
    job_.Discard();
    CloseRequestDevice();
}

std::string PenlinkLibrary::Folder() const {
    return env_.temporaryFolder.empty() ? TemporaryFolder() : env_.temporaryFolder;
}

void PenlinkLibrary::Activate(int index) {
    active_ = index;
    // Kept apart from the entry, so it outlives the active device: Close and SendFirmware reset
    // active_ alone. Code that branches on transport_ therefore still has to check ActiveEntry for
    // null.
    transport_ = devices_[static_cast<std::size_t>(index)].Transport;
}

// The pointer leads into devices_ and holds only until the next scan, so callers do any scanning
// before they fetch it.
const PenlinkDevice* PenlinkLibrary::ActiveEntry() const {
    if (active_ < 0 || static_cast<std::size_t>(active_) >= devices_.size())
        return nullptr;
    return &devices_[static_cast<std::size_t>(active_)];
}

void PenlinkLibrary::ScanWhenNoneActive() {
    if (active_ >= 0)
        return;
    // With nothing found active_ stays negative, and the next operation that needs a device scans
    // again.
    if (ScanDevices() > 0)
        Activate(0);
}

// ---- the request-protocol devices

int PenlinkLibrary::CountRequestDevices() {
    int count = 0;
    const std::vector<usblink::UsbDeviceInfo> list = env_.transport.Enumerate();
    for (std::size_t i = 0; i < list.size() && i < kMaxRequestPositions; ++i)
        if (IsRequestDevice(list[i]))
            ++count;
    return count;
}

void PenlinkLibrary::SelectRequestDevice(int index) {
    // Choosing the device that is already open keeps its connection; any other choice closes it,
    // so the open connection never belongs to a device that is not selected.
    if (index != openRequestIndex_)
        CloseRequestDevice();
    selectedRequestDevice_ = index;
}

int PenlinkLibrary::OpenRequestDevice() {
    // Lets consecutive operations on the same device share one connection instead of enumerating
    // the bus again.
    if (connection_ != nullptr && openRequestIndex_ == selectedRequestDevice_)
        return 0;
    CloseRequestDevice();
    const std::vector<usblink::UsbDeviceInfo> list = env_.transport.Enumerate();
    int matching = 0;
    for (std::size_t i = 0; i < list.size() && i < kMaxRequestPositions; ++i) {
        if (!IsRequestDevice(list[i]))
            continue;
        // The index counts request devices only. If the bus lists another device, a request
        // device, another device and a request device, index 1 means the fourth: the counter is
        // compared before it goes up, 0 at the second and 1 at the fourth.
        if (matching++ != selectedRequestDevice_)
            continue;
        usblink::UsbError error = usblink::UsbError::None;
        requestDevice_ = env_.transport.Open(list[i], error);
        if (requestDevice_ == nullptr)
            return -4;
        connection_ = usblink::RequestConnection::Open(*requestDevice_);
        if (connection_ == nullptr) {
            // The device is released along with the failed connection, so the two pointers are
            // either both set or both null after this method.
            requestDevice_.reset();
            return -4;
        }
        openRequestIndex_ = selectedRequestDevice_;
        return 0;
    }
    return -4;
}

void PenlinkLibrary::CloseRequestDevice() {
    // The connection was opened on the device object, so it has to go first.
    connection_.reset();
    requestDevice_.reset();
    openRequestIndex_ = -1;
}

bool PenlinkLibrary::QueryRequestDevice(std::string_view text, std::string& reply) {
    reply.clear();
    // Does not open anything itself: the caller must have selected and opened the device. A failed
    // query leaves the reply empty.
    if (connection_ == nullptr)
        return false;
    if (!connection_->Query(text, reply)) {
        reply.clear();
        return false;
    }
    reply = reply.substr(0, reply.find('\r'));
    return true;
}

int PenlinkLibrary::QueryRequestDeviceInto(std::string_view text, char* buffer) {
    const PenlinkDevice* device = ActiveEntry();
    if (device == nullptr)
        return -4;
    SelectRequestDevice(device->ServolinkIndex);
    if (OpenRequestDevice() != 0)
        return -4;
    std::string reply;
    if (!QueryRequestDevice(text, reply)) {
        buffer[0] = '\0';
        return -4;
    }
    return CopyQueryReply(text, reply, buffer, true);
}

bool PenlinkLibrary::SendRequestFile(const std::string& path, bool firmware) {
    const PenlinkDevice* device = ActiveEntry();
    if (device == nullptr)
        return false;
    SelectRequestDevice(device->ServolinkIndex);
    // The connection is used only after a successful open, which guarantees that it is set.
    return OpenRequestDevice() == 0 && connection_->SendFile(path, firmware);
}

// Asks the device for its code, computes the unlock value and sends it back as a small job. The
// value is returned only if that job was sent; kNoUnlock is negative, and the sending paths test
// the sign to tell the two apart.
std::int32_t PenlinkLibrary::RequestDeviceUnlock() {
    std::string answer;
    if (!QueryRequestDevice("U", answer))
        return kNoUnlock;
    const char* prefix = RequestDeviceManufacturerPrefix();
    // The answer needs at least ten characters. "LP00001008" passes: the digits after "LP" give
    // code 0x1008, the value is 3 and the job reads ";MU3;".
    if (answer.size() <= 9 || !answer.starts_with(prefix))
        return kNoUnlock;
    std::uint32_t code = 0;
    if (!ParseDeviceCode(std::string_view(answer).substr(std::strlen(prefix)), code))
        return kNoUnlock;
    const std::uint16_t value = UnlockTransform(code);
    JobFile unlock;
    if (!unlock.Create(Folder()))
        return kNoUnlock;
    // The connection sends files by path, so the text goes through a temporary file, which must be
    // closed before it is read back by name.
    const bool written = unlock.Write(UnlockJob(value)) && unlock.Close();
    const bool sent =
        written && connection_ != nullptr && connection_->SendFile(unlock.Path(), false);
    unlock.Remove();
    return sent ? value : kNoUnlock;
}

// ---- the printer-class devices

bool PenlinkLibrary::QueryPrinterClass(const PenlinkDevice& device, std::uint32_t key,
                                       std::string& reply) {
    return usblink::SendPrinterClassQuery(env_.transport, PrinterClassAddressOf(device), key, {},
                                          reply);
}

// The printer-class counterpart of RequestDeviceUnlock: the code comes from command key 11, the
// prefix from the model row, and the job goes out through the raw sink from memory, without a
// temporary file.
std::int32_t PenlinkLibrary::PrinterClassUnlock(const PenlinkDevice& device, const char* prefix) {
    std::string answer;
    if (!QueryPrinterClass(device, 11, answer) || !answer.starts_with(prefix))
        return kNoUnlock;
    std::uint32_t code = 0;
    if (!ParseDeviceCode(std::string_view(answer).substr(std::strlen(prefix)), code))
        return kNoUnlock;
    const std::uint16_t value = UnlockTransform(code);
    const std::string job = UnlockJob(value);
    const bool sent = env_.rawSink.SendDocument(
        device, "MU", std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size()));
    return sent ? value : kNoUnlock;
}

// ---- the scan

int PenlinkLibrary::ScanDevices() {
    ++scans_;
    // Ends the life of pointers obtained from ActiveEntry. The active index is not adjusted here,
    // so callers set it afterwards; the order of the three steps decides which device gets index 0
    // and is activated by default.
    devices_.clear();
    ScanRequestDevices();
    ScanPrinterClassDevices();
    ScanOtherQueues();
    return static_cast<int>(devices_.size());
}

void PenlinkLibrary::ScanRequestDevices() {
    const int count = CountRequestDevices();
    const std::size_t first = devices_.size();
    for (int i = 0; i < count && devices_.size() < kMaxDevices; ++i) {
        SelectRequestDevice(i);
        if (OpenRequestDevice() != 0)
            continue;
        PenlinkDevice entry;
        entry.ServolinkIndex = static_cast<std::int16_t>(i);
        entry.Transport = kTransportRequest;
        // Goes out before the type is asked, so a device that is dropped further down has received
        // its unlock job too.
        entry.UnlockValue = RequestDeviceUnlock();
        SetField(entry.PortName, requestDevice_->Info().LocationText());
        SetField(entry.InstancePrefix, requestDevice_->Info().LocationText());
        SetField(entry.Instance, usblink::DeviceInstanceName(*requestDevice_));

        std::string type;
        if (!QueryRequestDevice("5", type))
            continue;
        const TypeClass kind = ClassifyTypeName(type);
        if (!kind.served)
            continue;
        entry.FamilyCode = kind.familyCode;
        entry.FormatCode = kind.formatCode;
        std::string name = type;
        // A device in update mode is not asked for its firmware version; it keeps format 99 and is
        // named after its type, for example "UPDATER update mode".
        if (kind.updateMode) {
            name += " update mode";
        } else {
            std::string firmware;
            if (!QueryRequestDevice("6", firmware))
                continue;
            const FirmwareMarkers markers = ReadFirmwareMarkers(firmware, true);
            // The type answer takes precedence and the firmware words only fill gaps.
            // "LABELPRINTER" with firmware "2.04A4" becomes format 2, family 1, named
            // "LABELPRINTER A4"; without a format word the device is left out.
            if (entry.FormatCode == 0) {
                if (markers.formatCode == 0)
                    continue;
                entry.FormatCode = markers.formatCode;
            }
            if (entry.FamilyCode == 0)
                entry.FamilyCode = markers.familyCode != 0 ? markers.familyCode : 1;
        }
        std::string tool;
        // An unanswered query counts as type 1, just like an answer that does not begin with 'G'.
        entry.TypeCode = QueryRequestDevice("A", tool) && tool.starts_with('G') ? 2 : 1;
        if (!kind.updateMode)
            name = DisplayName(type, entry.FamilyCode, entry.FormatCode);
        SetField(entry.Name, name);

        bool duplicate = false;
        // Devices that agree in format, type and family appear once, and the first one found
        // stays. The comparison starts at the entries this method added.
        for (std::size_t j = first; j < devices_.size(); ++j) {
            const PenlinkDevice& other = devices_[j];
            if (other.FormatCode == entry.FormatCode && other.TypeCode == entry.TypeCode &&
                other.FamilyCode == entry.FamilyCode)
                duplicate = true;
        }
        if (!duplicate)
            devices_.push_back(entry);
    }
    // The loop leaves the last device connected; later operations select and open the one they
    // need.
    CloseRequestDevice();
}

void PenlinkLibrary::ScanPrinterClassDevices() {
    const std::vector<PrintQueue> queues = env_.queues.queues();
    const auto rows = ModelRows();
    for (const usblink::UsbDeviceInfo& info : env_.transport.Enumerate()) {
        if (devices_.size() >= kMaxDevices)
            break;
        const int row = FindModelRow(info.descriptor.vendorId, info.descriptor.productId);
        if (row < 0)
            continue;
        usblink::UsbError error = usblink::UsbError::None;
        std::string instance;
        {
            // The handle is needed for the instance name only and is released at the end of this
            // block, before the unlock and the queries below reach the device through the same
            // transport by its address.
            std::unique_ptr<usblink::UsbDevice> handle = env_.transport.Open(info, error);
            if (handle == nullptr)
                continue;
            instance = usblink::DeviceInstanceName(*handle);
        }
        const ModelRow& model = rows[static_cast<std::size_t>(row)];
        PenlinkDevice entry;
        entry.FormatCode = model.formatCode;
        entry.TypeCode = model.typeCode;
        entry.FamilyCode = model.familyCode;
        entry.ModelRow = static_cast<std::int16_t>(row);
        entry.Transport = kTransportPrinterClass;
        SetField(entry.Name, model.hardwareId);
        // Name and port for a device without a matching queue: the place "1-2.3" gives "USB1-2.3".
        // A match below replaces both.
        SetField(entry.PortName, "USB" + info.LocationText());
        for (const PrintQueue& queue : queues) {
            // A queue belongs to this device when the serial number in its URI equals the instance
            // name, ignoring case. The first such queue wins, and a URI without a serial number is
            // passed over.
            const std::string serial = usbUriSerial(queue.deviceUri);
            if (serial.empty() || !platform::AsciiEqualNoCase(serial, instance))
                continue;
            SetField(entry.Name, queue.name);
            SetField(entry.PortName, queue.deviceUri);
            break;
        }
        SetField(entry.InstancePrefix, info.LocationText());
        SetField(entry.Instance, instance);
        // Comes after the name, port and instance are filled in, because the entry itself is
        // handed to the address lookup and the raw sink.
        entry.UnlockValue = model.manufacturerPrefix[0] != '\0'
                                ? PrinterClassUnlock(entry, model.manufacturerPrefix)
                                : kNoUnlock;
        std::string tool;
        // A device that does not answer this query is left out, even if its row already fixes the
        // type.
        if (!QueryPrinterClass(entry, 6, tool))
            continue;
        // Codes from the model row stand and answers replace only zeros. For a row with 0 and 0, a
        // tool answer starting with 'P' and firmware "3.1A3" give type 1 and format 1; the family
        // always comes from the row.
        if (entry.TypeCode == 0)
            entry.TypeCode = tool.starts_with('P') ? 1 : tool.starts_with('G') ? 2 : 0;
        if (entry.FormatCode == 0) {
            std::string firmware;
            if (!QueryPrinterClass(entry, 1, firmware))
                continue;
            const FirmwareMarkers markers = ReadFirmwareMarkers(firmware, false);
            if (markers.formatCode == 0)
                continue;
            entry.FormatCode = markers.formatCode;
        }
        devices_.push_back(entry);
    }
}

void PenlinkLibrary::ScanOtherQueues() {
    const auto rows = ModelRows();
    for (const PrintQueue& queue : env_.queues.queues()) {
        if (devices_.size() >= kMaxDevices)
            break;
        if (platform::AsciiStartsWithNoCase(queue.deviceUri, "usb:"))
            continue; // found on the bus
        // These queues are not asked anything: the codes rest on the make and model text alone,
        // and the unlock value stays at kNoUnlock.
        const int row = FindModelRowByHardwareId(queue.makeModel);
        if (row < 0)
            continue;
        const ModelRow& model = rows[static_cast<std::size_t>(row)];
        PenlinkDevice entry;
        SetField(entry.Name, queue.name);
        SetField(entry.PortName, queue.deviceUri);
        entry.FormatCode = model.formatCode;
        entry.TypeCode = model.typeCode;
        entry.FamilyCode = model.familyCode;
        entry.ModelRow = static_cast<std::int16_t>(row);
        entry.Transport = platform::AsciiStartsWithNoCase(queue.deviceUri, "parallel:")
                              ? kTransportParallel
                              : kTransportOther;
        devices_.push_back(entry);
    }
}

// ---- the print-data path

int PenlinkLibrary::SendDocumentFile(const std::string& path, const PenlinkDevice& device) {
    switch (device.Transport) {
    case kTransportRequest:
        return SendRequestFile(path, false) ? 0 : -4;
    case kTransportPrinterClass:
        return RawPrintFile(path, device, env_.rawSink);
    default:
        return -4; // a port this library cannot drive: nothing is sent
    }
}

int PenlinkLibrary::SendPendingJob() {
    if (!job_.IsOpen())
        return 0;
    const PenlinkDevice* device = ActiveEntry();
    // Closing first completes the file for reading by name and ends the gathering, so the next
    // WriteBuffer starts a new job.
    const bool closed = job_.Close();
    if (device == nullptr || !closed) {
        job_.Remove();
        // A missing device takes precedence over a failed close when both apply.
        return device == nullptr ? -4 : -2;
    }
    int result = 0;
    // A negative value means no unlock, and the job goes out as written. Otherwise a copy with the
    // prefix is sent in its place and deleted right after.
    if (device->UnlockValue < 0) {
        if (device->Transport == kTransportRequest)
            env_.clock.SleepMs(kJobSettleMs);
        result = SendDocumentFile(job_.Path(), *device);
    } else {
        JobFile prefixed;
        result = MakeUnlockedCopy(job_.Path(), Folder(),
                                  static_cast<std::uint16_t>(device->UnlockValue), prefixed);
        if (result == 0)
            result = SendDocumentFile(prefixed.Path(), *device);
        prefixed.Remove();
    }
    // Deleted whether or not the sending worked, so a failed job is not repeated with the next
    // one.
    job_.Remove();
    return result;
}

// ---- the exported operations

int PenlinkLibrary::GetNumberOfDevices() {
    const int count = ScanDevices();
    // This call always rescans and makes the first device active, which undoes an earlier
    // SetActiveDevice.
    if (count > 0)
        Activate(0);
    else
        active_ = -1; // the list no longer holds the device that was active
    return count;
}

int PenlinkLibrary::SetActiveDevice(const int* index) {
    ScanWhenNoneActive();
    // Checked after the possible scan, so the index refers to the current list. A rejected index
    // leaves the active device as it was after that scan.
    if (index == nullptr || *index < 0 || static_cast<std::size_t>(*index) >= devices_.size())
        return -1;
    Activate(*index);
    return 0;
}

int PenlinkLibrary::Open() {
    ScanWhenNoneActive();
    // Only request devices keep a connection between calls; for the other transports there is
    // nothing to open.
    if (transport_ != kTransportRequest)
        return 0;
    const PenlinkDevice* device = ActiveEntry();
    if (device == nullptr)
        return -4;
    SelectRequestDevice(device->ServolinkIndex);
    return OpenRequestDevice();
}

int PenlinkLibrary::Close() {
    if (transport_ == kTransportRequest) {
        // Text still waiting in the job file is sent before the connection is closed.
        if (ActiveEntry() != nullptr)
            SendPendingJob();
        CloseRequestDevice();
    }
    active_ = -1;
    return 0;
}

int PenlinkLibrary::Abort() {
    ScanWhenNoneActive();
    // An aborted job is dropped, never sent later.
    job_.Discard();
    const PenlinkDevice* device = ActiveEntry();
    if (transport_ == kTransportRequest) {
        if (device == nullptr)
            return -4;
        SelectRequestDevice(device->ServolinkIndex);
        const int opened = OpenRequestDevice();
        if (opened != 0)
            return opened;
        connection_->Command(" ");
        // Closed after the command, so the next operation starts on a fresh connection.
        CloseRequestDevice();
        return 0;
    }
    if (transport_ == kTransportPrinterClass) {
        std::string reply;
        return device != nullptr && QueryPrinterClass(*device, usblink::kPrinterClassReset, reply)
                   ? 0
                   : -4;
    }
    return 0;
}

int PenlinkLibrary::DllVersion(char* buffer) {
    if (buffer == nullptr)
        return -1;
    // Copies the terminator as well, so the buffer must hold sizeof kVersionText bytes; the
    // returned length leaves it out.
    std::memcpy(buffer, kVersionText, sizeof kVersionText);
    return static_cast<int>(sizeof kVersionText - 1);
}

int PenlinkLibrary::WriteBuffer(const char* const* text) {
    if (text == nullptr || *text == nullptr)
        return -1;
    // Successive calls add to the same file: "IN;" followed by "PU0,0;" makes the single job
    // "IN;PU0,0;". A new file is begun only after the previous job was sent or dropped.
    if (!job_.IsOpen() && !job_.Create(Folder()))
        return -2;
    return job_.Write(*text) ? 0 : -2;
}

int PenlinkLibrary::SendBuffer() {
    if (!job_.IsOpen())
        return 0;
    ScanWhenNoneActive();
    // For a request device without an unlock value the connection is tried before the job is
    // touched, so the caller gets the code of the failed open and the text does not linger into
    // the next job.
    if (ActiveEntry() != nullptr && ActiveEntry()->Transport == kTransportRequest &&
        ActiveEntry()->UnlockValue < 0) {
        SelectRequestDevice(ActiveEntry()->ServolinkIndex);
        const int opened = OpenRequestDevice();
        if (opened != 0) {
            job_.Discard();
            return opened;
        }
    }
    return SendPendingJob();
}

int PenlinkLibrary::SendFile(const char** path) {
    if (path == nullptr || *path == nullptr)
        return -1;
    ScanWhenNoneActive();
    const PenlinkDevice* device = ActiveEntry();
    if (device == nullptr)
        return -4;
    std::string file = *path;
    if (device->UnlockValue >= 0) {
        JobFile copy;
        if (MakeUnlockedCopy(file, Folder(), static_cast<std::uint16_t>(device->UnlockValue),
                             copy) != 0)
            return -2;
        // The caller gets the copy's name; it stays on disk, and its text stays valid for the life
        // of the library whatever later jobs do.
        handedNames_.push_back(copy.Path());
        *path = handedNames_.back().c_str();
        file = handedNames_.back();
    }
    // Text buffered earlier goes to the device ahead of this file, in the order of the caller's
    // calls; if it fails, the file is not sent. The entry stays valid because SendPendingJob does
    // not scan.
    if (device->Transport == kTransportRequest) {
        const int pending = SendPendingJob();
        if (pending != 0)
            return pending;
    }
    return SendDocumentFile(file, *device);
}

int PenlinkLibrary::SendFirmware(const char* const* imagePath, char* messages, int size) {
    if (imagePath == nullptr || *imagePath == nullptr)
        return -2;
    ScanWhenNoneActive();
    const PenlinkDevice* device = ActiveEntry();
    // A device already in update mode skips the abort and the five-second pause. In the other case
    // Abort also discards a pending job.
    if (device == nullptr || device->FormatCode != kFormatUpdateMode) {
        Abort();
        env_.clock.SleepMs(kFirmwareSettleMs);
        // Abort may have scanned and rebuilt the list, so the entry is fetched again.
        device = ActiveEntry();
    }
    // A size of zero or less becomes 0, which AppendMessage takes as no buffer.
    const std::size_t messageSize = size > 0 ? static_cast<std::size_t>(size) : 0;
    int result = 0;
    // The middle branch sends the pending job inside its own condition: a failure leaves its code
    // in result and skips the upload, while 0 falls through to the last branch.
    if (device == nullptr) {
        result = -4;
    } else if (device->Transport == kTransportRequest && job_.IsOpen() &&
               (result = SendPendingJob()) != 0) {
        // the pending job's failure is the result
    } else {
        std::FILE* image = std::fopen(*imagePath, "rb");
        JobFile upload;
        std::FILE* out = nullptr;
        if (image != nullptr && upload.Create(Folder())) {
            // The stream writes through its own descriptor of the fresh file.
            const int fd = ::dup(upload.Descriptor());
            // Once fdopen succeeds the stream owns the duplicate and fclose closes it; only after
            // a failed fdopen must it be closed by hand.
            out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
            if (out == nullptr && fd >= 0)
                ::close(fd);
        }
        if (image == nullptr || out == nullptr) {
            result = -2;
        } else {
            // Printer-class uploads carry the update command ahead of the image. Request devices
            // get the image alone, and the firmware flag of SendRequestFile marks it as such.
            if (device->Transport == kTransportPrinterClass &&
                std::fwrite(kFirmwareUpdateCommand, 1, sizeof kFirmwareUpdateCommand, out) !=
                    sizeof kFirmwareUpdateCommand)
                result = -2;
            usblink::FirmwareImage firmware;
            // A failed write of the command is passed on as a read error, so the switch ends with
            // −2 and the image is not read.
            const usblink::FirmwareCheck check =
                result != 0 ? usblink::FirmwareCheck::ReadError
                            : usblink::ReadFirmwareImage(image, kFirmwareKinds, kOtherFirmware,
                                                         kFirmwareCapacity, firmware);
            char line[256];
            switch (check) {
            case usblink::FirmwareCheck::Uneven:
                std::snprintf(line, sizeof line,
                              "Error: Number of bytes in data file is uneven: %llu .\n",
                              static_cast<unsigned long long>(firmware.dataLength));
                AppendMessage(messages, messageSize, line);
                result = -2;
                break;
            case usblink::FirmwareCheck::OutOfLimits:
                std::snprintf(line, sizeof line,
                              "Error: Data File too small or too large: %llu bytes.\n",
                              static_cast<unsigned long long>(firmware.dataLength));
                AppendMessage(messages, messageSize, line);
                result = -2;
                break;
            case usblink::FirmwareCheck::ReadError:
                result = -2;
                break;
            case usblink::FirmwareCheck::Accepted:
                AppendMessage(messages, messageSize,
                              "Sending program data\n\n " + firmware.headerText +
                                  "\n\n Please wait...\n");
                if (!usblink::WriteFirmwareUpload(firmware, out))
                    result = -2;
                break;
            }
        }
        if (image != nullptr)
            std::fclose(image);
        // fclose writes out what the stream still buffers, so its failure counts, but it does not
        // replace an earlier error. It has to happen before the file is sent by name.
        if (out != nullptr && std::fclose(out) != 0 && result == 0)
            result = -2;
        upload.Close();
        if (result == 0) {
            if (device->Transport == kTransportRequest)
                result = SendRequestFile(upload.Path(), true) ? 0 : -4;
            else if (device->Transport == kTransportPrinterClass)
                result = RawPrintFile(upload.Path(), *device, env_.rawSink);
            else
                result = -4; // a port this library cannot drive: nothing is sent
        }
        upload.Remove();
    }
    // Cleared after success and failure alike, so the next operation that needs a device looks for
    // it anew.
    active_ = -1;
    return result;
}

int PenlinkLibrary::GetInfo(const unsigned* code, char* buffer) {
    if (code == nullptr || buffer == nullptr)
        return -1;
    ScanWhenNoneActive();
    const char* text = QueryTextFor(*code);
    // An information code outside the table is refused before a device is asked, though the scan
    // above may already have run.
    if (text == nullptr)
        return -1;
    if (transport_ == kTransportRequest)
        return QueryRequestDeviceInto(text, buffer);
    if (transport_ == kTransportPrinterClass) {
        const PenlinkDevice* device = ActiveEntry();
        if (device == nullptr)
            return -4;
        return QueryPrinterClassDevice(env_.transport, PrinterClassAddressOf(*device), text,
                                       buffer);
    }
    return 0;
}

} // namespace penlink
