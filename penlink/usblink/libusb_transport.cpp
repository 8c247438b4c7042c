/*
 * Carries out the USB transport calls through libusb and turns its codes and structures into this
 * namespace's own types. LibusbTransport makes the context on first use, lists devices as copied
 * descriptions and opens one by its place on the bus. The LibusbDevice it returns owns the handle,
 * the claimed interfaces and a lock file, and its destructor releases and closes them. The context
 * ends with the transport, so each opened device must be destroyed before it.
 */
#include "penlink/usblink/libusb_transport.h"

#include "penlink/usblink/device_lock_file.h"

#include <libusb.h>

#include <cerrno>
#include <climits>

namespace usblink {

namespace {

// Zero and positive results, which libusb uses for success and counts, become None; codes without
// a counterpart become Other.
UsbError ToError(int code) {
    if (code >= 0)
        return UsbError::None;
    switch (code) {
    case LIBUSB_ERROR_IO:
        return UsbError::Io;
    case LIBUSB_ERROR_INVALID_PARAM:
        return UsbError::InvalidParam;
    case LIBUSB_ERROR_ACCESS:
        return UsbError::Access;
    case LIBUSB_ERROR_NO_DEVICE:
        return UsbError::NoDevice;
    case LIBUSB_ERROR_NOT_FOUND:
        return UsbError::NotFound;
    case LIBUSB_ERROR_BUSY:
        return UsbError::Busy;
    case LIBUSB_ERROR_TIMEOUT:
        return UsbError::Timeout;
    case LIBUSB_ERROR_OVERFLOW:
        return UsbError::Overflow;
    case LIBUSB_ERROR_PIPE:
        return UsbError::Pipe;
    case LIBUSB_ERROR_INTERRUPTED:
        return UsbError::Interrupted;
    case LIBUSB_ERROR_NO_MEM:
        return UsbError::NoMemory;
    case LIBUSB_ERROR_NOT_SUPPORTED:
        return UsbError::NotSupported;
    default:
        return UsbError::Other;
    }
}

UsbDeviceInfo Describe(libusb_device* device) {
    UsbDeviceInfo info;
    libusb_device_descriptor descriptor{};
    // If the descriptor cannot be read, its fields keep their defaults and the location is still
    // filled in.
    if (libusb_get_device_descriptor(device, &descriptor) == 0) {
        info.descriptor.vendorId = descriptor.idVendor;
        info.descriptor.productId = descriptor.idProduct;
        info.descriptor.bcdDevice = descriptor.bcdDevice;
        info.descriptor.deviceClass = descriptor.bDeviceClass;
        info.descriptor.serialNumberIndex = descriptor.iSerialNumber;
    }
    info.bus = libusb_get_bus_number(device);
    // USB allows at most seven tiers, so eight entries are enough. A root hub has no port numbers
    // and a failure gives a negative count; both leave ports empty.
    std::uint8_t ports[8];
    const int count = libusb_get_port_numbers(device, ports, static_cast<int>(sizeof ports));
    if (count > 0)
        info.ports.assign(ports, ports + count);
    return info;
}

// Flattens the tree: each alternate setting becomes an entry of its own, so an interface with two
// settings appears twice under the same number. Callers that want one entry per interface look for
// alternate 0. Everything is copied, so config may be freed afterwards.
ConfigDescriptor Convert(const libusb_config_descriptor& config) {
    ConfigDescriptor out;
    out.value = config.bConfigurationValue;
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        const libusb_interface& alternates = config.interface[i];
        for (int a = 0; a < alternates.num_altsetting; ++a) {
            const libusb_interface_descriptor& setting = alternates.altsetting[a];
            InterfaceDescriptor interface;
            interface.number = setting.bInterfaceNumber;
            interface.alternate = setting.bAlternateSetting;
            interface.interfaceClass = setting.bInterfaceClass;
            interface.subClass = setting.bInterfaceSubClass;
            interface.protocol = setting.bInterfaceProtocol;
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                interface.endpoints.push_back(
                    {endpoint.bEndpointAddress, endpoint.bmAttributes, endpoint.wMaxPacketSize});
            }
            out.interfaces.push_back(std::move(interface));
        }
    }
    return out;
}

// libusb takes lengths as int. A buffer of 3,000,000,000 bytes is offered as 2,147,483,647, and
// the caller sees the shorter count in the result.
int ClampLength(std::size_t size) {
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

class LibusbDevice final : public UsbDevice {
public:
    LibusbDevice(libusb_device_handle* handle, UsbDeviceInfo info, std::string lockPath,
                 Clock& clock)
        : handle_(handle), info_(std::move(info)), lock_(std::move(lockPath), clock) {
        // From here on a claim detaches a kernel driver bound to the interface, and the release
        // attaches it again. Platforms without this feature return an error, which is ignored.
        libusb_set_auto_detach_kernel_driver(handle_, 1);
    }
    ~LibusbDevice() override {
        // Interfaces have to be released while the handle is still open. lock_ is a member and so
        // is destroyed after the close.
        for (int number : claimed_)
            libusb_release_interface(handle_, number);
        libusb_close(handle_);
    }

    const UsbDeviceInfo& Info() const override { return info_; }

    std::string SerialNumber() override {
        // Index 0 is the USB mark for a string the device does not have; a failed read below gives
        // the same empty result.
        if (info_.descriptor.serialNumberIndex == 0)
            return {};
        unsigned char text[256];
        const int length = libusb_get_string_descriptor_ascii(
            handle_, info_.descriptor.serialNumberIndex, text, sizeof text);
        if (length <= 0)
            return {};
        return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    }

    UsbError GetConfiguration(int& value) override {
        return ToError(libusb_get_configuration(handle_, &value));
    }
    UsbError SetConfiguration(int value) override {
        return ToError(libusb_set_configuration(handle_, value));
    }

    UsbError GetConfigDescriptor(ConfigDescriptor& out) override {
        libusb_device* device = libusb_get_device(handle_);
        libusb_config_descriptor* config = nullptr;
        int result = libusb_get_active_config_descriptor(device, &config);
        // An unconfigured device has no active descriptor. Its first one is used instead, so that
        // its interfaces can still be listed.
        if (result == LIBUSB_ERROR_NOT_FOUND)
            result = libusb_get_config_descriptor(device, 0, &config);
        if (result != 0)
            return ToError(result);
        out = Convert(*config);
        libusb_free_config_descriptor(config);
        return UsbError::None;
    }

    UsbError ClaimInterface(int number) override {
        const int result = libusb_claim_interface(handle_, number);
        if (result == 0)
            claimed_.push_back(number);
        return ToError(result);
    }
    UsbError ReleaseInterface(int number) override {
        // The entry goes whatever the release returns, so the destructor does not release this
        // number again. Claiming an interface already held also succeeds in libusb and adds a
        // second entry; std::erase removes both.
        std::erase(claimed_, number);
        return ToError(libusb_release_interface(handle_, number));
    }

    TransferResult Control(const ControlSetup& setup, std::span<std::uint8_t> data,
                           unsigned timeoutMs) override {
        // The setup packet's length field has 16 bits, so 65536 would be cut to 0 by the cast
        // below.
        if (data.size() > 0xFFFF)
            return {UsbError::InvalidParam, 0};
        const int result = libusb_control_transfer(
            handle_, setup.requestType, setup.request, setup.value, setup.index, data.data(),
            static_cast<std::uint16_t>(data.size()), timeoutMs);
        if (result < 0)
            return {ToError(result), 0};
        return {UsbError::None, static_cast<std::size_t>(result)};
    }

    TransferResult BulkWrite(std::uint8_t endpoint, std::span<const std::uint8_t> data,
                             unsigned timeoutMs) override {
        // libusb has one non-const pointer type for both directions. With bit 7 of the endpoint
        // address clear it only reads the buffer, so callers must pass an OUT endpoint here.
        return Transfer(endpoint, const_cast<std::uint8_t*>(data.data()), data.size(), timeoutMs,
                        false);
    }
    TransferResult BulkRead(std::uint8_t endpoint, std::span<std::uint8_t> buffer,
                            unsigned timeoutMs) override {
        return Transfer(endpoint, buffer.data(), buffer.size(), timeoutMs, false);
    }
    TransferResult InterruptRead(std::uint8_t endpoint, std::span<std::uint8_t> buffer,
                                 unsigned timeoutMs) override {
        return Transfer(endpoint, buffer.data(), buffer.size(), timeoutMs, true);
    }

    // NotFound from here means that the device must be enumerated again or is gone; either way
    // this handle is no longer usable.
    UsbError Reset() override { return ToError(libusb_reset_device(handle_)); }

    UsbError Lock() override {
        const int error = lock_.Lock();
        return error == 0 ? UsbError::None
                          : (error == ETIMEDOUT ? UsbError::Timeout : UsbError::Access);
    }
    void Unlock() override { lock_.Unlock(); }

private:
    TransferResult Transfer(std::uint8_t endpoint, std::uint8_t* data, std::size_t size,
                            unsigned timeoutMs, bool interrupt) {
        int transferred = 0;
        const int length = ClampLength(size);
        const int result = interrupt ? libusb_interrupt_transfer(handle_, endpoint, data, length,
                                                                 &transferred, timeoutMs)
                                     : libusb_bulk_transfer(handle_, endpoint, data, length,
                                                            &transferred, timeoutMs);
        // The count is passed on together with an error, because a timeout can strike after part
        // of the data has moved.
        return {ToError(result), transferred > 0 ? static_cast<std::size_t>(transferred) : 0};
    }

    libusb_device_handle* handle_;
    UsbDeviceInfo info_;
    DeviceLockFile lock_;
    std::vector<int> claimed_;
};

} // namespace

LibusbTransport::LibusbTransport(Clock& clock, std::optional<std::string> lockFolder)
    : clock_(clock), lockFolder_(std::move(lockFolder)) {}

LibusbTransport::~LibusbTransport() {
    if (context_ != nullptr)
        libusb_exit(context_);
}

bool LibusbTransport::Available() {
    // There is one attempt only: after a failed libusb_init each later call returns false at once.
    if (!initTried_) {
        initTried_ = true;
        if (libusb_init(&context_) != 0)
            context_ = nullptr;
    }
    return context_ != nullptr;
}

std::vector<UsbDeviceInfo> LibusbTransport::Enumerate() {
    std::vector<UsbDeviceInfo> devices;
    if (!Available())
        return devices;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0)
        return devices;
    for (ssize_t i = 0; i < count; ++i)
        devices.push_back(Describe(list[i]));
    // The 1 also drops the list's reference to each device. The descriptions are copies, so
    // nothing points into the list any more.
    libusb_free_device_list(list, 1);
    return devices;
}

std::unique_ptr<UsbDevice> LibusbTransport::Open(const UsbDeviceInfo& wanted, UsbError& error) {
    // This stands when no listed device is at the wanted place.
    error = UsbError::NoDevice;
    if (!Available())
        return nullptr;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0) {
        error = ToError(static_cast<int>(count));
        return nullptr;
    }
    std::unique_ptr<UsbDevice> opened;
    for (ssize_t i = 0; i < count; ++i) {
        UsbDeviceInfo info = Describe(list[i]);
        // Bus and port path tell two devices of one model apart. Vendor and product are not
        // compared.
        if (info.bus != wanted.bus || info.ports != wanted.ports)
            continue;
        libusb_device_handle* handle = nullptr;
        const int result = libusb_open(list[i], &handle);
        error = ToError(result);
        if (result == 0) {
            if (!lockFolder_)
                lockFolder_ = DeviceLockFile::DefaultFolder();
            // The location text has to be taken before the next statement moves info away.
            const std::string lockPath = DeviceLockFile::PathFor(*lockFolder_, info.LocationText());
            opened = std::make_unique<LibusbDevice>(handle, std::move(info), lockPath, clock_);
        }
        // A place on the bus holds one device, so the search ends here even when the open failed
        // and error holds the reason.
        break;
    }
    // An open handle keeps a reference of its own, so the opened device outlives the list.
    libusb_free_device_list(list, 1);
    return opened;
}

} // namespace usblink
