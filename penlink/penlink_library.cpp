#include "penlink/penlink_library.h"

#include "penlink/device_queries.h"
#include "penlink/model_table.h"
#include "penlink/usblink/ascii_text.h"
#include "penlink/usblink/firmware_image.h"
#include "penlink/usblink/printer_class_link.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace penlink {

namespace {

constexpr std::size_t kMaxRequestPositions = 255;
constexpr std::uint32_t kFirmwareSettleMs = 5000;
constexpr std::uint32_t kJobSettleMs = 100;
constexpr std::uint8_t kFirmwareUpdateCommand[] = {0x1B, '.', 'D', 'L'};

constexpr usblink::FirmwareKind kFirmwareKinds[] = {
    {"PROG", 65536, 65536, 983040},  {"BOOT", 16384, 16384, 49152},      {"CONF", 16384, 16384, 16384},
    {"BSAP", 16384, 81920, 1032192}, {"PALL", 16384, 131072, 1048576},
};
constexpr usblink::FirmwareKind kOtherFirmware{"", 65536, 65536, 983040};
constexpr std::size_t kFirmwareCapacity = 1048576;

bool isRequestDevice(const usblink::UsbDeviceInfo& info) {
    return info.descriptor.vendorId == usblink::kRequestDeviceVendorId &&
           info.descriptor.productId == usblink::kRequestDeviceProductId;
}

// The query text of an information code, or null.
const char* queryTextFor(unsigned code) {
    switch (code) {
    case 4: return "4";
    case 5: return "5";
    case 6: return "6";
    case 7: return "7";
    case 8: return "8";
    case 10: return "A";
    case 11: return "B";
    case 90: return "90";
    case 91: return "91";
    default: return nullptr;
    }
}

// The device code after a manufacturer prefix: at most 8 hexadecimal digits after optional blanks.
bool parseDeviceCode(std::string_view text, std::uint32_t& code) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    code = 0;
    int digits = 0;
    for (; at < text.size() && digits < 8; ++at, ++digits) {
        const char c = text[at];
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
        if (value < 0) break;
        code = code * 16 + static_cast<std::uint32_t>(value);
    }
    return digits > 0;
}

std::string unlockJob(std::uint16_t value) { return ";MU" + std::to_string(value) + ";"; }

} // namespace

void appendMessage(char* messages, std::size_t size, std::string_view message) {
    if (messages == nullptr || size == 0) return;
    std::size_t length = strnlen(messages, size);
    if (length == size) { // no terminator within the buffer: its last byte becomes one
        length = size - 1;
        messages[length] = '\0';
    }
    while (length > 0 && length + message.size() >= size) {
        const char* breakAt = std::strpbrk(messages, "\r\n");
        if (breakAt == nullptr) {
            length = 0;
            break;
        }
        const std::size_t removed = static_cast<std::size_t>(breakAt - messages) + 1;
        std::memmove(messages, messages + removed, length - removed + 1);
        length -= removed;
    }
    const std::size_t room = size - 1 - length;
    const std::size_t copied = std::min(message.size(), room);
    std::memcpy(messages + length, message.data(), copied);
    messages[length + copied] = '\0';
}

PenlinkLibrary::PenlinkLibrary(Environment environment) : env_(std::move(environment)) {}

PenlinkLibrary::~PenlinkLibrary() {
    job_.discard();
    closeRequestDevice();
}

std::string PenlinkLibrary::folder() const {
    return env_.temporaryFolder.empty() ? temporaryFolder() : env_.temporaryFolder;
}

void PenlinkLibrary::activate(int index) {
    active_ = index;
    transport_ = devices_[static_cast<std::size_t>(index)].Transport;
}

const PenlinkDevice* PenlinkLibrary::activeEntry() const {
    if (active_ < 0 || static_cast<std::size_t>(active_) >= devices_.size()) return nullptr;
    return &devices_[static_cast<std::size_t>(active_)];
}

void PenlinkLibrary::scanWhenNoneActive() {
    if (active_ >= 0) return;
    if (scanDevices() > 0) activate(0);
}

// ---- the request-protocol devices

int PenlinkLibrary::countRequestDevices() {
    int count = 0;
    const std::vector<usblink::UsbDeviceInfo> list = env_.transport.enumerate();
    for (std::size_t i = 0; i < list.size() && i < kMaxRequestPositions; ++i)
        if (isRequestDevice(list[i])) ++count;
    return count;
}

void PenlinkLibrary::selectRequestDevice(int index) {
    if (index != openRequestIndex_) closeRequestDevice();
    selectedRequestDevice_ = index;
}

int PenlinkLibrary::openRequestDevice() {
    if (connection_ != nullptr && openRequestIndex_ == selectedRequestDevice_) return 0;
    closeRequestDevice();
    const std::vector<usblink::UsbDeviceInfo> list = env_.transport.enumerate();
    int matching = 0;
    for (std::size_t i = 0; i < list.size() && i < kMaxRequestPositions; ++i) {
        if (!isRequestDevice(list[i])) continue;
        if (matching++ != selectedRequestDevice_) continue;
        usblink::UsbError error = usblink::UsbError::None;
        requestDevice_ = env_.transport.open(list[i], error);
        if (requestDevice_ == nullptr) return -4;
        connection_ = usblink::RequestConnection::open(*requestDevice_);
        if (connection_ == nullptr) {
            requestDevice_.reset();
            return -4;
        }
        openRequestIndex_ = selectedRequestDevice_;
        return 0;
    }
    return -4;
}

void PenlinkLibrary::closeRequestDevice() {
    connection_.reset();
    requestDevice_.reset();
    openRequestIndex_ = -1;
}

bool PenlinkLibrary::queryRequestDevice(std::string_view text, std::string& reply) {
    reply.clear();
    if (connection_ == nullptr) return false;
    if (!connection_->query(text, reply)) {
        reply.clear();
        return false;
    }
    reply = reply.substr(0, reply.find('\r'));
    return true;
}

int PenlinkLibrary::queryRequestDeviceInto(std::string_view text, char* buffer) {
    const PenlinkDevice* device = activeEntry();
    if (device == nullptr) return -4;
    selectRequestDevice(device->ServolinkIndex);
    if (openRequestDevice() != 0) return -4;
    std::string reply;
    if (!queryRequestDevice(text, reply)) {
        buffer[0] = '\0';
        return -4;
    }
    return copyQueryReply(text, reply, buffer, true);
}

bool PenlinkLibrary::sendRequestFile(const std::string& path, bool firmware) {
    const PenlinkDevice* device = activeEntry();
    if (device == nullptr) return false;
    selectRequestDevice(device->ServolinkIndex);
    return openRequestDevice() == 0 && connection_->sendFile(path, firmware);
}

std::int32_t PenlinkLibrary::requestDeviceUnlock() {
    std::string answer;
    if (!queryRequestDevice("U", answer)) return kNoUnlock;
    const char* prefix = requestDeviceManufacturerPrefix();
    if (answer.size() <= 9 || !answer.starts_with(prefix)) return kNoUnlock;
    std::uint32_t code = 0;
    if (!parseDeviceCode(std::string_view(answer).substr(std::strlen(prefix)), code)) return kNoUnlock;
    const std::uint16_t value = unlockTransform(code);
    JobFile unlock;
    if (!unlock.create(folder())) return kNoUnlock;
    const bool written = unlock.write(unlockJob(value)) && unlock.close();
    const bool sent = written && connection_ != nullptr && connection_->sendFile(unlock.path(), false);
    unlock.remove();
    return sent ? value : kNoUnlock;
}

// ---- the printer-class devices

bool PenlinkLibrary::queryPrinterClass(const PenlinkDevice& device, std::uint32_t key, std::string& reply) {
    return usblink::sendPrinterClassQuery(env_.transport, printerClassAddressOf(device), key, {}, reply);
}

std::int32_t PenlinkLibrary::printerClassUnlock(const PenlinkDevice& device, const char* prefix) {
    std::string answer;
    if (!queryPrinterClass(device, 11, answer) || !answer.starts_with(prefix)) return kNoUnlock;
    std::uint32_t code = 0;
    if (!parseDeviceCode(std::string_view(answer).substr(std::strlen(prefix)), code)) return kNoUnlock;
    const std::uint16_t value = unlockTransform(code);
    const std::string job = unlockJob(value);
    const bool sent = env_.rawSink.sendDocument(
        device, "MU", std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size()));
    return sent ? value : kNoUnlock;
}

// ---- the scan

int PenlinkLibrary::scanDevices() {
    ++scans_;
    devices_.clear();
    scanRequestDevices();
    scanPrinterClassDevices();
    scanOtherQueues();
    return static_cast<int>(devices_.size());
}

void PenlinkLibrary::scanRequestDevices() {
    const int count = countRequestDevices();
    const std::size_t first = devices_.size();
    for (int i = 0; i < count && devices_.size() < kMaxDevices; ++i) {
        selectRequestDevice(i);
        if (openRequestDevice() != 0) continue;
        PenlinkDevice entry;
        entry.ServolinkIndex = static_cast<std::int16_t>(i);
        entry.Transport = kTransportRequest;
        entry.UnlockValue = requestDeviceUnlock();
        setField(entry.PortName, requestDevice_->info().locationText());
        setField(entry.InstancePrefix, requestDevice_->info().locationText());
        setField(entry.Instance, usblink::deviceInstanceName(*requestDevice_));

        std::string type;
        if (!queryRequestDevice("5", type)) continue;
        const TypeClass kind = classifyTypeName(type);
        if (!kind.served) continue;
        entry.FamilyCode = kind.familyCode;
        entry.FormatCode = kind.formatCode;
        std::string name = type;
        if (kind.updateMode) {
            name += " update mode";
        } else {
            std::string firmware;
            if (!queryRequestDevice("6", firmware)) continue;
            const FirmwareMarkers markers = readFirmwareMarkers(firmware, true);
            if (entry.FormatCode == 0) {
                if (markers.formatCode == 0) continue;
                entry.FormatCode = markers.formatCode;
            }
            if (entry.FamilyCode == 0) entry.FamilyCode = markers.familyCode != 0 ? markers.familyCode : 1;
        }
        std::string tool;
        entry.TypeCode = queryRequestDevice("A", tool) && tool.starts_with('G') ? 2 : 1;
        if (!kind.updateMode) name = displayName(type, entry.FamilyCode, entry.FormatCode);
        setField(entry.Name, name);

        bool duplicate = false;
        for (std::size_t j = first; j < devices_.size(); ++j) {
            const PenlinkDevice& other = devices_[j];
            if (other.FormatCode == entry.FormatCode && other.TypeCode == entry.TypeCode &&
                other.FamilyCode == entry.FamilyCode)
                duplicate = true;
        }
        if (!duplicate) devices_.push_back(entry);
    }
    closeRequestDevice();
}

void PenlinkLibrary::scanPrinterClassDevices() {
    const std::vector<PrintQueue> queues = env_.queues.queues();
    const auto rows = modelRows();
    for (const usblink::UsbDeviceInfo& info : env_.transport.enumerate()) {
        if (devices_.size() >= kMaxDevices) break;
        const int row = findModelRow(info.descriptor.vendorId, info.descriptor.productId);
        if (row < 0) continue;
        usblink::UsbError error = usblink::UsbError::None;
        std::string instance;
        {
            std::unique_ptr<usblink::UsbDevice> handle = env_.transport.open(info, error);
            if (handle == nullptr) continue;
            instance = usblink::deviceInstanceName(*handle);
        }
        const ModelRow& model = rows[static_cast<std::size_t>(row)];
        PenlinkDevice entry;
        entry.FormatCode = model.formatCode;
        entry.TypeCode = model.typeCode;
        entry.FamilyCode = model.familyCode;
        entry.ModelRow = static_cast<std::int16_t>(row);
        entry.Transport = kTransportPrinterClass;
        setField(entry.Name, model.hardwareId);
        setField(entry.PortName, "USB" + info.locationText());
        for (const PrintQueue& queue : queues) {
            const std::string serial = usbUriSerial(queue.deviceUri);
            if (serial.empty() || !usblink::equalsIgnoringAsciiCase(serial, instance)) continue;
            setField(entry.Name, queue.name);
            setField(entry.PortName, queue.deviceUri);
            break;
        }
        setField(entry.InstancePrefix, info.locationText());
        setField(entry.Instance, instance);
        entry.UnlockValue = model.manufacturerPrefix[0] != '\0' ? printerClassUnlock(entry, model.manufacturerPrefix)
                                                                : kNoUnlock;
        std::string tool;
        if (!queryPrinterClass(entry, 6, tool)) continue;
        if (entry.TypeCode == 0) entry.TypeCode = tool.starts_with('P') ? 1 : tool.starts_with('G') ? 2 : 0;
        if (entry.FormatCode == 0) {
            std::string firmware;
            if (!queryPrinterClass(entry, 1, firmware)) continue;
            const FirmwareMarkers markers = readFirmwareMarkers(firmware, false);
            if (markers.formatCode == 0) continue;
            entry.FormatCode = markers.formatCode;
        }
        devices_.push_back(entry);
    }
}

void PenlinkLibrary::scanOtherQueues() {
    const auto rows = modelRows();
    for (const PrintQueue& queue : env_.queues.queues()) {
        if (devices_.size() >= kMaxDevices) break;
        if (usblink::startsWithIgnoringAsciiCase(queue.deviceUri, "usb:")) continue; // found on the bus
        const int row = findModelRowByHardwareId(queue.makeModel);
        if (row < 0) continue;
        const ModelRow& model = rows[static_cast<std::size_t>(row)];
        PenlinkDevice entry;
        setField(entry.Name, queue.name);
        setField(entry.PortName, queue.deviceUri);
        entry.FormatCode = model.formatCode;
        entry.TypeCode = model.typeCode;
        entry.FamilyCode = model.familyCode;
        entry.ModelRow = static_cast<std::int16_t>(row);
        entry.Transport = usblink::startsWithIgnoringAsciiCase(queue.deviceUri, "parallel:") ? kTransportParallel
                                                                                              : kTransportOther;
        devices_.push_back(entry);
    }
}

// ---- the print-data path

int PenlinkLibrary::sendDocumentFile(const std::string& path, const PenlinkDevice& device) {
    switch (device.Transport) {
    case kTransportRequest: return sendRequestFile(path, false) ? 0 : -4;
    case kTransportPrinterClass: return rawPrintFile(path, device, env_.rawSink);
    default: return -4; // a port this library cannot drive: nothing is sent
    }
}

int PenlinkLibrary::sendPendingJob() {
    if (!job_.isOpen()) return 0;
    const PenlinkDevice* device = activeEntry();
    const bool closed = job_.close();
    if (device == nullptr || !closed) {
        job_.remove();
        return device == nullptr ? -4 : -2;
    }
    int result = 0;
    if (device->UnlockValue < 0) {
        if (device->Transport == kTransportRequest) env_.clock.sleepMs(kJobSettleMs);
        result = sendDocumentFile(job_.path(), *device);
    } else {
        JobFile prefixed;
        result = makeUnlockedCopy(job_.path(), folder(), static_cast<std::uint16_t>(device->UnlockValue), prefixed);
        if (result == 0) result = sendDocumentFile(prefixed.path(), *device);
        prefixed.remove();
    }
    job_.remove();
    return result;
}

// ---- the exported operations

int PenlinkLibrary::getNumberOfDevices() {
    const int count = scanDevices();
    if (count > 0)
        activate(0);
    else
        active_ = -1; // the list no longer holds the device that was active
    return count;
}

int PenlinkLibrary::setActiveDevice(const int* index) {
    scanWhenNoneActive();
    if (index == nullptr || *index < 0 || static_cast<std::size_t>(*index) >= devices_.size()) return -1;
    activate(*index);
    return 0;
}

int PenlinkLibrary::open() {
    scanWhenNoneActive();
    if (transport_ != kTransportRequest) return 0;
    const PenlinkDevice* device = activeEntry();
    if (device == nullptr) return -4;
    selectRequestDevice(device->ServolinkIndex);
    return openRequestDevice();
}

int PenlinkLibrary::close() {
    if (transport_ == kTransportRequest) {
        if (activeEntry() != nullptr) sendPendingJob();
        closeRequestDevice();
    }
    active_ = -1;
    return 0;
}

int PenlinkLibrary::abort() {
    scanWhenNoneActive();
    // An aborted job is dropped, never sent later.
    job_.discard();
    const PenlinkDevice* device = activeEntry();
    if (transport_ == kTransportRequest) {
        if (device == nullptr) return -4;
        selectRequestDevice(device->ServolinkIndex);
        const int opened = openRequestDevice();
        if (opened != 0) return opened;
        connection_->command(" ");
        closeRequestDevice();
        return 0;
    }
    if (transport_ == kTransportPrinterClass) {
        std::string reply;
        return device != nullptr && queryPrinterClass(*device, usblink::kPrinterClassReset, reply) ? 0 : -4;
    }
    return 0;
}

int PenlinkLibrary::dllVersion(char* buffer) {
    if (buffer == nullptr) return -1;
    std::memcpy(buffer, kVersionText, sizeof kVersionText);
    return static_cast<int>(sizeof kVersionText - 1);
}

int PenlinkLibrary::writeBuffer(const char* const* text) {
    if (text == nullptr || *text == nullptr) return -1;
    if (!job_.isOpen() && !job_.create(folder())) return -2;
    return job_.write(*text) ? 0 : -2;
}

int PenlinkLibrary::sendBuffer() {
    if (!job_.isOpen()) return 0;
    scanWhenNoneActive();
    if (activeEntry() != nullptr && activeEntry()->Transport == kTransportRequest && activeEntry()->UnlockValue < 0) {
        selectRequestDevice(activeEntry()->ServolinkIndex);
        const int opened = openRequestDevice();
        if (opened != 0) {
            job_.discard();
            return opened;
        }
    }
    return sendPendingJob();
}

int PenlinkLibrary::sendFile(const char** path) {
    if (path == nullptr || *path == nullptr) return -1;
    scanWhenNoneActive();
    const PenlinkDevice* device = activeEntry();
    if (device == nullptr) return -4;
    std::string file = *path;
    if (device->UnlockValue >= 0) {
        JobFile copy;
        if (makeUnlockedCopy(file, folder(), static_cast<std::uint16_t>(device->UnlockValue), copy) != 0) return -2;
        // The caller gets the copy's name; it stays on disk, and its text stays valid for the life of
        // the library whatever later jobs do.
        handedNames_.push_back(copy.path());
        *path = handedNames_.back().c_str();
        file = handedNames_.back();
    }
    if (device->Transport == kTransportRequest) {
        const int pending = sendPendingJob();
        if (pending != 0) return pending;
    }
    return sendDocumentFile(file, *device);
}

int PenlinkLibrary::sendFirmware(const char* const* imagePath, char* messages, int size) {
    if (imagePath == nullptr || *imagePath == nullptr) return -2;
    scanWhenNoneActive();
    const PenlinkDevice* device = activeEntry();
    if (device == nullptr || device->FormatCode != kFormatUpdateMode) {
        abort();
        env_.clock.sleepMs(kFirmwareSettleMs);
        device = activeEntry();
    }
    const std::size_t messageSize = size > 0 ? static_cast<std::size_t>(size) : 0;
    int result = 0;
    if (device == nullptr) {
        result = -4;
    } else if (device->Transport == kTransportRequest && job_.isOpen() && (result = sendPendingJob()) != 0) {
        // the pending job's failure is the result
    } else {
        std::FILE* image = std::fopen(*imagePath, "rb");
        JobFile upload;
        std::FILE* out = nullptr;
        if (image != nullptr && upload.create(folder())) {
            // The stream writes through its own descriptor of the fresh file.
            const int fd = ::dup(upload.descriptor());
            out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
            if (out == nullptr && fd >= 0) ::close(fd);
        }
        if (image == nullptr || out == nullptr) {
            result = -2;
        } else {
            if (device->Transport == kTransportPrinterClass &&
                std::fwrite(kFirmwareUpdateCommand, 1, sizeof kFirmwareUpdateCommand, out) != sizeof kFirmwareUpdateCommand)
                result = -2;
            usblink::FirmwareImage firmware;
            const usblink::FirmwareCheck check =
                result != 0 ? usblink::FirmwareCheck::ReadError
                            : usblink::readFirmwareImage(image, kFirmwareKinds, kOtherFirmware, kFirmwareCapacity, firmware);
            char line[256];
            switch (check) {
            case usblink::FirmwareCheck::Uneven:
                std::snprintf(line, sizeof line, "Error: Number of bytes in data file is uneven: %llu .\n",
                              static_cast<unsigned long long>(firmware.dataLength));
                appendMessage(messages, messageSize, line);
                result = -2;
                break;
            case usblink::FirmwareCheck::OutOfLimits:
                std::snprintf(line, sizeof line, "Error: Data File too small or too large: %llu bytes.\n",
                              static_cast<unsigned long long>(firmware.dataLength));
                appendMessage(messages, messageSize, line);
                result = -2;
                break;
            case usblink::FirmwareCheck::ReadError:
                result = -2;
                break;
            case usblink::FirmwareCheck::Accepted:
                appendMessage(messages, messageSize,
                              "Sending program data\n\n " + firmware.headerText + "\n\n Please wait...\n");
                if (!usblink::writeFirmwareUpload(firmware, out)) result = -2;
                break;
            }
        }
        if (image != nullptr) std::fclose(image);
        if (out != nullptr && std::fclose(out) != 0 && result == 0) result = -2;
        upload.close();
        if (result == 0) {
            if (device->Transport == kTransportRequest)
                result = sendRequestFile(upload.path(), true) ? 0 : -4;
            else if (device->Transport == kTransportPrinterClass)
                result = rawPrintFile(upload.path(), *device, env_.rawSink);
            else
                result = -4; // a port this library cannot drive: nothing is sent
        }
        upload.remove();
    }
    active_ = -1;
    return result;
}

int PenlinkLibrary::getInfo(const unsigned* code, char* buffer) {
    if (code == nullptr || buffer == nullptr) return -1;
    scanWhenNoneActive();
    const char* text = queryTextFor(*code);
    if (text == nullptr) return -1;
    if (transport_ == kTransportRequest) return queryRequestDeviceInto(text, buffer);
    if (transport_ == kTransportPrinterClass) {
        const PenlinkDevice* device = activeEntry();
        if (device == nullptr) return -4;
        return queryPrinterClassDevice(env_.transport, printerClassAddressOf(*device), text, buffer);
    }
    return 0;
}

} // namespace penlink
