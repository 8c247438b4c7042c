#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace penlink {

// How a device is reached.
enum Transport : std::int16_t {
    kTransportOther = 0,
    kTransportParallel = 1,
    kTransportRequest = 2,      // the vendor request protocol over USB
    kTransportPrinterClass = 3, // the USB printer class
};

inline constexpr std::int16_t kFormatUpdateMode = 99;
inline constexpr std::int32_t kNoUnlock = -8;
inline constexpr std::size_t kMaxDevices = 50;
inline constexpr std::size_t kTextField = 128;

// One device found by the scan.
struct PenlinkDevice {
    char Name[kTextField] = {};     // print queue name, or the display name of a request device
    char PortName[kTextField] = {}; // the queue's device URI, or the device's place on the bus
    char InstancePrefix[kTextField] = {}; // the device's place on the bus ("1-2.3")
    char Reserved[kTextField] = {};
    char Instance[kTextField] = {}; // instance name: serial number, or the place on the bus
    std::int16_t FormatCode =
        0; // 1 A3, 2 A4, 4 basic model, 5 and 6 further models, 3 variant, 99 update mode
    std::int16_t TypeCode = 0;
    std::int16_t FamilyCode = 0;
    std::int16_t Transport = kTransportOther;
    std::int16_t ModelRow = -1;
    std::int16_t ServolinkIndex = 0; // position among the request-protocol devices
    std::int32_t UnlockValue = kNoUnlock;
};

// Copies a text into a fixed field, cut so that its terminator fits.
template <std::size_t N> void SetField(char (&field)[N], std::string_view text) {
    const std::size_t length = text.size() < N ? text.size() : N - 1;
    for (std::size_t i = 0; i < length; ++i)
        field[i] = text[i];
    field[length] = '\0';
}

} // namespace penlink
