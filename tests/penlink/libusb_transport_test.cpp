#include "penlink/usblink/libusb_transport.h"

#include <gtest/gtest.h>

using namespace usblink;

TEST(LibusbTransport, EnumeratesTheMachinesDevicesWithoutError) {
    LibusbTransport transport;
    const std::vector<UsbDeviceInfo> devices = transport.Enumerate();
    for (const UsbDeviceInfo& device : devices)
        EXPECT_FALSE(device.LocationText().empty());
    // A place on the bus where no device sits cannot be opened.
    UsbDeviceInfo nowhere;
    nowhere.bus = 250;
    nowhere.ports = {9, 9, 9};
    UsbError error = UsbError::None;
    EXPECT_EQ(transport.Open(nowhere, error), nullptr);
    EXPECT_NE(error, UsbError::None);
}
