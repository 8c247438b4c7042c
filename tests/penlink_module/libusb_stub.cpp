/*
 * Implements the libusb functions on top of a simulated bus, so code written for libusb runs
 * against simulated devices. Listing copies the bus's device infos into counted device objects,
 * opening wraps a simulated handle, and transfers are passed through to it with results turned
 * into libusb codes. One clock and one bus serve the whole process, so their state carries over
 * from one caller to the next. Descriptors are built on request from the live simulated device and
 * must be released with the matching free function.
 */
#include "libusb_stub.h"

#include <libusb.h>

#include <algorithm>
#include <cstring>
#include <memory>

using usblink::UsbError;

// Built on first use, so static objects in other files may call it while they are being
// initialised.
usblink::sim::ManualClock& StubClock() {
    static usblink::sim::ManualClock clock;
    return clock;
}

// Constructing the bus calls StubClock() first, so the clock is finished before the bus and
// destroyed after it.
usblink::sim::SimulatedBus& StubBus() {
    static usblink::sim::SimulatedBus bus(StubClock());
    return bus;
}

// libusb.h only declares this type and the two below, which leaves their content to the
// implementation. The context carries no state: whichever one is passed, calls reach the same bus.
struct libusb_context {
    int unused = 0;
};

// A snapshot of the device's info with a reference count. The initial reference belongs to the
// device list.
struct libusb_device {
    usblink::UsbDeviceInfo info;
    int references = 1;
};

// Holds a reference on its device for as long as it is open.
struct libusb_device_handle {
    libusb_device* device = nullptr;
    std::unique_ptr<usblink::UsbDevice> handle;
};

namespace {

// UsbError must keep libusb's values, as they are cast and not mapped. Zero has to mean success
// and failures must be negative, or a control transfer's error could pass for a byte count.
int Code(UsbError error) {
    return static_cast<int>(error);
} // the same numbering

// The object goes with its last reference, whether that was held by the list or by an open handle.
void Unref(libusb_device* device) {
    if (--device->references == 0)
        delete device;
}

// The info is a copy, so the simulated device is found again by bus and port path. The result is
// null once the device is no longer on the bus.
std::shared_ptr<usblink::sim::SimulatedDevice> SimulatedOf(const libusb_device* device) {
    for (const auto& candidate : StubBus().Devices())
        if (candidate->info.bus == device->info.bus && candidate->info.ports == device->info.ports)
            return candidate;
    return nullptr;
}

// Turns a flat list of interface settings into libusb's nested form. Entries with number/alternate
// 0/0, 0/1 and 1/0 become two interfaces, the first with two alternate settings and the second
// with one. The caller owns the result and its nested arrays, which libusb_free_config_descriptor
// releases.
libusb_config_descriptor* MakeConfig(const usblink::ConfigDescriptor& config) {
    auto* out = new libusb_config_descriptor{};
    out->bLength = LIBUSB_DT_CONFIG_SIZE;
    out->bDescriptorType = LIBUSB_DT_CONFIG;
    out->bConfigurationValue = config.value;
    // Collects each interface number once, in order of first appearance, since alternate settings
    // repeat it.
    std::vector<std::uint8_t> numbers;
    for (const auto& interface : config.interfaces)
        if (std::find(numbers.begin(), numbers.end(), interface.number) == numbers.end())
            numbers.push_back(interface.number);
    out->bNumInterfaces = static_cast<std::uint8_t>(numbers.size());
    // The braces zero every field, so those not filled in below read as 0 or null.
    auto* interfaces = new libusb_interface[numbers.size()]{};
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        std::vector<const usblink::InterfaceDescriptor*> settings;
        for (const auto& interface : config.interfaces)
            if (interface.number == numbers[n])
                settings.push_back(&interface);
        auto* alternates = new libusb_interface_descriptor[settings.size()]{};
        for (std::size_t a = 0; a < settings.size(); ++a) {
            const usblink::InterfaceDescriptor& from = *settings[a];
            libusb_interface_descriptor& to = alternates[a];
            to.bInterfaceNumber = from.number;
            to.bAlternateSetting = from.alternate;
            to.bInterfaceClass = from.interfaceClass;
            to.bInterfaceSubClass = from.subClass;
            to.bInterfaceProtocol = from.protocol;
            to.bNumEndpoints = static_cast<std::uint8_t>(from.endpoints.size());
            // With no endpoints this is an array of length zero, which the free function can still
            // delete.
            auto* endpoints = new libusb_endpoint_descriptor[from.endpoints.size()]{};
            for (std::size_t e = 0; e < from.endpoints.size(); ++e) {
                endpoints[e].bEndpointAddress = from.endpoints[e].address;
                endpoints[e].bmAttributes = from.endpoints[e].attributes;
                endpoints[e].wMaxPacketSize = from.endpoints[e].maxPacketSize;
            }
            to.endpoint = endpoints;
        }
        interfaces[n].altsetting = alternates;
        interfaces[n].num_altsetting = static_cast<int>(settings.size());
    }
    out->interface = interfaces;
    return out;
}

} // namespace

extern "C" {

int libusb_init(libusb_context** context) {
    *context = new libusb_context;
    return 0;
}

void libusb_exit(libusb_context* context) {
    delete context;
}

ssize_t libusb_get_device_list(libusb_context*, libusb_device*** list) {
    const std::vector<usblink::UsbDeviceInfo> infos = StubBus().Enumerate();
    // One extra slot for the null that ends the list, which libusb_free_device_list relies on.
    auto** out = new libusb_device*[infos.size() + 1];
    // Every call makes new objects, so the same device has a different pointer in each list.
    for (std::size_t i = 0; i < infos.size(); ++i)
        out[i] = new libusb_device{infos[i]};
    out[infos.size()] = nullptr;
    *list = out;
    return static_cast<ssize_t>(infos.size());
}

// With unrefDevices zero only the array is freed. Otherwise each device loses the list's
// reference, and one that is open drops from 2 to 1 and lives on.
void libusb_free_device_list(libusb_device** list, int unrefDevices) {
    if (list == nullptr)
        return;
    for (libusb_device** device = list; *device != nullptr; ++device)
        if (unrefDevices)
            Unref(*device);
    delete[] list;
}

int libusb_get_device_descriptor(libusb_device* device, libusb_device_descriptor* descriptor) {
    *descriptor = {};
    descriptor->bLength = LIBUSB_DT_DEVICE_SIZE;
    descriptor->bDescriptorType = LIBUSB_DT_DEVICE;
    descriptor->idVendor = device->info.descriptor.vendorId;
    descriptor->idProduct = device->info.descriptor.productId;
    descriptor->bcdDevice = device->info.descriptor.bcdDevice;
    descriptor->bDeviceClass = device->info.descriptor.deviceClass;
    descriptor->iSerialNumber = device->info.descriptor.serialNumberIndex;
    // Matches libusb_get_config_descriptor, which has a single configuration to offer.
    descriptor->bNumConfigurations = 1;
    return 0;
}

uint8_t libusb_get_bus_number(libusb_device* device) {
    return device->info.bus;
}

int libusb_get_port_numbers(libusb_device* device, uint8_t* ports, int length) {
    const int count = static_cast<int>(device->info.ports.size());
    // Checked before copying, so a port path that is too long never overruns the caller's array.
    if (count > length)
        return LIBUSB_ERROR_OVERFLOW;
    std::copy(device->info.ports.begin(), device->info.ports.end(), ports);
    return count;
}

int libusb_open(libusb_device* device, libusb_device_handle** handle) {
    UsbError error = UsbError::None;
    std::unique_ptr<usblink::UsbDevice> opened = StubBus().Open(device->info, error);
    // A missing handle without an error code becomes NoDevice, because returning 0 would report
    // success.
    if (opened == nullptr)
        return Code(error == UsbError::None ? UsbError::NoDevice : error);
    // The handle's own reference lets the caller free the device list while the device stays open.
    // It is taken only after the open succeeded, so a failure leaves the count unchanged.
    ++device->references;
    *handle = new libusb_device_handle{device, std::move(opened)};
    return 0;
}

void libusb_close(libusb_device_handle* handle) {
    if (handle == nullptr)
        return;
    // Saved first, because the handle that holds the pointer is deleted before the reference is
    // dropped.
    libusb_device* device = handle->device;
    delete handle;
    Unref(device);
}

// The pointer is borrowed: no reference is added, so it is good only while the handle or another
// reference keeps the device.
libusb_device* libusb_get_device(libusb_device_handle* handle) {
    return handle->device;
}

// Accepted without effect, as the simulation has no kernel driver to detach.
int libusb_set_auto_detach_kernel_driver(libusb_device_handle*, int) {
    return 0;
}

// The index is ignored and the serial number returned. A device without one answers with a pipe
// error, the way a stalled string request would.
int libusb_get_string_descriptor_ascii(libusb_device_handle* handle, uint8_t, unsigned char* data,
                                       int length) {
    const std::string serial = handle->handle->SerialNumber();
    if (serial.empty())
        return LIBUSB_ERROR_PIPE;
    // One byte is kept for the terminating zero, so length must be at least 1. With length 4,
    // "AB12cd" becomes "AB1" and the result is 3.
    const int count = std::min(static_cast<int>(serial.size()), length - 1);
    std::memcpy(data, serial.data(), static_cast<std::size_t>(count));
    data[count] = 0;
    return count;
}

int libusb_get_configuration(libusb_device_handle* handle, int* configuration) {
    return Code(handle->handle->GetConfiguration(*configuration));
}

int libusb_set_configuration(libusb_device_handle* handle, int configuration) {
    return Code(handle->handle->SetConfiguration(configuration));
}

// Reads the live simulated device and not the snapshot, so changes made after listing are seen. An
// unconfigured device has no active descriptor and gives LIBUSB_ERROR_NOT_FOUND.
int libusb_get_active_config_descriptor(libusb_device* device, libusb_config_descriptor** config) {
    const auto simulated = SimulatedOf(device);
    if (simulated == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    if (simulated->configuration == 0)
        return LIBUSB_ERROR_NOT_FOUND;
    *config = MakeConfig(simulated->config);
    return 0;
}

// Works without a configuration being set, so a caller can learn which value to set. The index is
// ignored.
int libusb_get_config_descriptor(libusb_device* device, uint8_t,
                                 libusb_config_descriptor** config) {
    const auto simulated = SimulatedOf(device);
    if (simulated == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    *config = MakeConfig(simulated->config);
    return 0;
}

// Undoes MakeConfig from the inside out: endpoints, alternate settings, interfaces, then the
// descriptor. The loops trust the counts stored in it, so callers must not change them.
void libusb_free_config_descriptor(libusb_config_descriptor* config) {
    if (config == nullptr)
        return;
    for (int n = 0; n < config->bNumInterfaces; ++n) {
        const libusb_interface& interface = config->interface[n];
        for (int a = 0; a < interface.num_altsetting; ++a)
            delete[] interface.altsetting[a].endpoint;
        delete[] interface.altsetting;
    }
    delete[] config->interface;
    delete config;
}

int libusb_claim_interface(libusb_device_handle* handle, int number) {
    return Code(handle->handle->ClaimInterface(number));
}

int libusb_release_interface(libusb_device_handle* handle, int number) {
    return Code(handle->handle->ReleaseInterface(number));
}

int libusb_control_transfer(libusb_device_handle* handle, uint8_t requestType, uint8_t request,
                            uint16_t value, uint16_t index, unsigned char* data, uint16_t length,
                            unsigned int timeout) {
    // The length of the span stands in for the setup packet's length field. Success gives the byte
    // count and failure a negative code in the same return value.
    const usblink::TransferResult result = handle->handle->Control(
        {requestType, request, value, index}, std::span(data, length), timeout);
    return result.Ok() ? static_cast<int>(result.transferred) : Code(result.error);
}

int libusb_bulk_transfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data,
                         int length, int* transferred, unsigned int timeout) {
    const std::span<std::uint8_t> bytes(data, static_cast<std::size_t>(length));
    const usblink::TransferResult result =
        (endpoint & 0x80) != 0 ? handle->handle->BulkRead(endpoint, bytes, timeout)
                               : handle->handle->BulkWrite(endpoint, bytes, timeout);
    *transferred = static_cast<int>(result.transferred);
    // The byte count is stored before this return even on an error, so a caller can see how much
    // moved before the failure.
    return Code(result.error);
}

int libusb_interrupt_transfer(libusb_device_handle* handle, unsigned char endpoint,
                              unsigned char* data, int length, int* transferred,
                              unsigned int timeout) {
    // Treated as a read whatever the endpoint's direction bit says.
    const usblink::TransferResult result = handle->handle->InterruptRead(
        endpoint, std::span(data, static_cast<std::size_t>(length)), timeout);
    *transferred = static_cast<int>(result.transferred);
    return Code(result.error);
}

int libusb_reset_device(libusb_device_handle* handle) {
    return Code(handle->handle->Reset());
}

} // extern "C"
