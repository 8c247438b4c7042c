#pragma once

// The printer-setup blocks the documents carry: a device mode (the printer's name, paper,
// orientation and copy count) and the device names (driver, device and output port), in the
// documented little-endian layouts of the platform's print dialogs. Both are built here and read
// back here; a reader refuses a block whose sizes or offsets do not fit the bytes it was given.

#include "output/print/print_device.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devblocks {

// The device mode of narrow (8-bit) and of wide (UTF-16) names, without driver bytes.
constexpr size_t kDevModeSize = 156;
constexpr size_t kDevModeWideSize = 220;
// The device name field holds 32 characters, the terminating zero among them.
constexpr size_t kDeviceNameChars = 32;
constexpr uint16_t kSpecVersion = 0x0401;

// Offsets of the narrow layout; the wide one has every field after the name 32 bytes later.
constexpr size_t kOffSpecVersion = 32;
constexpr size_t kOffSize = 36;
constexpr size_t kOffDriverExtra = 38;
constexpr size_t kOffFields = 40;
constexpr size_t kOffOrientation = 44;
constexpr size_t kOffPaperSize = 46;
constexpr size_t kOffPaperLength = 48;
constexpr size_t kOffPaperWidth = 50;
constexpr size_t kOffCopies = 54;
constexpr size_t kWideShift = 32;

constexpr uint32_t kFieldOrientation = 0x0001;
constexpr uint32_t kFieldPaperSize = 0x0002;
constexpr uint32_t kFieldPaperLength = 0x0004;
constexpr uint32_t kFieldPaperWidth = 0x0008;
constexpr uint32_t kFieldCopies = 0x0100;
constexpr int16_t kOrientPortrait = 1;
constexpr int16_t kOrientLandscape = 2;
constexpr int16_t kPaperUser = 256;
constexpr uint16_t kDefaultPrinter = 0x0001;

struct DeviceMode {
    std::string DeviceName; // UTF-8
    PrintSetup Setup;
};

struct DeviceNames {
    std::string Driver; // UTF-8 each
    std::string Device;
    std::string Output;
    bool IsDefault = false;
};

// A narrow device mode of kDevModeSize bytes. The name is cut to 31 bytes at a character
// boundary; a paper size is written only when both lengths are set. False (and nothing written)
// for a copy count or a paper length the block cannot hold.
bool BuildDevMode(const DeviceMode& mode, std::vector<uint8_t>* block);
// Reads a narrow or a wide device mode: its size field must name one of the two layouts and the
// block must hold it with its driver bytes. Fields the block does not mark keep PrintSetup's
// defaults; a copy count below 1 reads as 1.
bool ReadDevMode(const void* data, size_t size, DeviceMode* mode);

// A narrow device-names block: the 8-byte header, then the three names, each zero-terminated.
// False for a block beyond 65535 bytes or a name holding a zero.
bool BuildDevNames(const DeviceNames& names, std::vector<uint8_t>* block);
// Reads a narrow block (offsets in bytes) or a wide one (offsets in UTF-16 units). Every offset
// must lie past the header, and every name must end within the block.
bool ReadDevNames(const void* data, size_t size, bool wide, DeviceNames* names);

} // namespace devblocks
