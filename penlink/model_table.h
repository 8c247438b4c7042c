#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace penlink {

// The product line's own data: the models served on the USB printer class, the type names that
// request-protocol devices report, the words of their firmware answers, the display names and the
// unlock transform. All of it lives in model_table.cpp.

struct ModelRow {
    std::uint16_t vendorId;
    std::uint16_t productId;
    const char*
        hardwareId; // the model's identification; also matched against a queue's make and model
    const char* manufacturerPrefix; // two letters expected by the unlock; empty: no unlock
    std::int16_t formatCode;
    std::int16_t typeCode;
    std::int16_t familyCode;
    std::int16_t reserved;
};

std::span<const ModelRow> ModelRows();
// The row of a USB vendor and product id, or −1.
int FindModelRow(std::uint16_t vendorId, std::uint16_t productId);
// The row whose identification equals a text ignoring ASCII case, or −1.
int FindModelRowByHardwareId(std::string_view hardwareId);

// What the type answer of a request-protocol device says.
struct TypeClass {
    bool served = false;
    bool updateMode = false;
    std::int16_t familyCode = 0;
    std::int16_t formatCode = 0;
};
TypeClass ClassifyTypeName(std::string_view typeAnswer);

// Markers of a firmware answer, looked for after its version number.
struct FirmwareMarkers {
    std::int16_t formatCode = 0; // 4 basic model, 2 "A4", 1 "A3", 5 further model; 0 none
    std::int16_t familyCode = 0; // 2 or 4 for partner editions; 0 none
};
// furtherModel: whether the further-model marker counts (request devices only).
FirmwareMarkers ReadFirmwareMarkers(std::string_view firmwareAnswer, bool furtherModel);
// The answer after its leading digits and dots.
std::string_view AfterVersion(std::string_view firmwareAnswer);

// The display name of a request-protocol device from its type answer and codes.
std::string DisplayName(std::string_view typeAnswer, std::int16_t familyCode,
                        std::int16_t formatCode);

// The manufacturer-code prefix expected from request-protocol devices.
const char* RequestDeviceManufacturerPrefix();
// The 16-bit unlock value of a device code.
std::uint16_t UnlockTransform(std::uint32_t deviceCode);

} // namespace penlink
