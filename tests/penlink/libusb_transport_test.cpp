#include "penlink/usblink/libusb_transport.h"

#include <gtest/gtest.h>

using namespace usblink;

TEST(LibusbTransport, EnumeratesTheMachinesDevicesWithoutError) {
    LibusbTransport transport;
    const std::vector<UsbDeviceInfo> devices = transport.enumerate();
    for (const UsbDeviceInfo& device : devices) EXPECT_FALSE(device.locationText().empty());
    // A place on the bus where no device sits cannot be opened.
    UsbDeviceInfo nowhere;
    nowhere.bus = 250;
    nowhere.ports = {9, 9, 9};
    UsbError error = UsbError::None;
    EXPECT_EQ(transport.open(nowhere, error), nullptr);
    EXPECT_NE(error, UsbError::None);
}
