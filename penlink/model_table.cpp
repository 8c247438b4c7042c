/*
 * Holds the fixed model data and the pure functions that read it; nothing here talks to a device.
 * Printer-class devices and print queues are matched to a row of the table, while request-protocol
 * devices are classified by their type answer and then by words in their firmware answer. In both
 * cases a format or type code of 0 means undecided, and the scan settles it from further answers.
 */
#include "penlink/model_table.h"

#include "platform/text/ascii_case.h"

#include <cstring>

namespace penlink {

namespace {

// Placeholder rows: the vendor id and product ids of real models are filled in here when the
// product line names them. The rows are the model list the scan and the tests use.
constexpr ModelRow kModels[] = {
    // vendor, product, identification, prefix, format, type, family, reserved
    {0x454B, 0x7701, "PENLINK_LP_A3", "", 1, 1, 1, 0},
    {0x454B, 0x7702, "PENLINK_LP_A4", "", 2, 1, 1, 0},
    {0x454B, 0x7703, "PENLINK_LP_BASIC", "", 4, 1, 1, 0},
    {0x454B, 0x7704, "PENLINK_LP_M5", "", 5, 1, 1, 0},
    {0x454B, 0x7705, "PENLINK_LP_M6", "", 6, 1, 1, 0},
    {0x454B, 0x7706, "PENLINK_LP_VARIANT", "", 3, 1, 1, 0},
    {0x454B, 0x7707, "PENLINK_LP_AUTO", "", 0, 0, 1,
     0}, // type and format from the device's answers
    {0x454B, 0x7708, "PENLINK_PARTNER1_A3", "PA", 1, 1, 2, 0},
    {0x454B, 0x7709, "PENLINK_PARTNER1_A4", "PA", 2, 1, 2, 0},
    {0x454B, 0x770A, "PENLINK_PARTNER1_AUTO", "PA", 0, 0, 2, 0},
    {0x454B, 0x770B, "PENLINK_PARTNER2_A3", "PB", 1, 1, 4, 0},
    {0x454B, 0x770C, "PENLINK_PARTNER2_A4", "PB", 2, 1, 4, 0},
    {0x454B, 0x770D, "PENLINK_FAMILY8_A3", "", 1, 2, 8, 0},
    {0x454B, 0x770E, "PENLINK_FAMILY8_A4", "", 2, 2, 8, 0},
    {0x454B, 0x770F, "PENLINK_FAMILY16", "", 1, 1, 16, 0},
    {0x454B, 0x7710, "PENLINK_FAMILY32", "", 1, 1, 32, 0},
    {0x454B, 0x7711, "PENLINK_FAMILY64", "", 1, 1, 64, 0},
    {0x454B, 0x7712, "PENLINK_PLOTTER_A3", "", 1, 2, 1, 0},
    {0x454B, 0x7713, "PENLINK_PLOTTER_A4", "", 2, 2, 1, 0},
    {0x454B, 0x7714, "PENLINK_PLOTTER_AUTO", "", 0, 2, 1, 0},
};
// Stops the build when a row is added or removed without this count being changed.
static_assert(std::size(kModels) == 20);

// Type answers of request-protocol devices.
constexpr const char* kGenericType = "LABELPRINTER"; // served; codes from the firmware answer
constexpr const char* kUpdateTypes[] = {"BOOTLOADER", "UPDATER", "LOADER"}; // update mode
// The two longer names below begin with this word, so ClassifyTypeName tests the prefix first and
// the full names inside that branch.
constexpr const char* kFamilyPrefix = "MARKER";                             // family 8
constexpr const char* kFamilyA4 = "MARKER-A4";                              // family 8, format 2
constexpr const char* kFamilyVariant = "MARKER-V";                          // family 8, format 3

// Words of firmware answers.
constexpr const char* kBasicMarker = "BASIC";
constexpr const char* kFurtherMarker = "M5";
constexpr const char* kPartnerMarker1 = "PARTNER1";
constexpr const char* kPartnerMarker2 = "PARTNER2";

// Display names.
constexpr const char* kFamily2Name = "Partner label printer";
constexpr const char* kFamily4Name = "Partner label printer II";
constexpr const char* kFormat4Name = "Label printer basic";
constexpr const char* kFormat5Name = "Label printer M5";

constexpr const char* kRequestPrefix = "LP";

// The unlock rearranges the low 16 bits of the device code: bit i of the value is bit
// kUnlockBits[i] of the code.
constexpr int kUnlockBits[16] = {3, 12, 7, 0, 15, 9, 4, 11, 1, 14, 6, 10, 2, 13, 5, 8};

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

} // namespace

std::span<const ModelRow> ModelRows() {
    return kModels;
}

int FindModelRow(std::uint16_t vendorId, std::uint16_t productId) {
    for (std::size_t i = 0; i < std::size(kModels); ++i)
        if (kModels[i].vendorId == vendorId && kModels[i].productId == productId)
            return static_cast<int>(i);
    return -1;
}

int FindModelRowByHardwareId(std::string_view hardwareId) {
    for (std::size_t i = 0; i < std::size(kModels); ++i)
        if (platform::AsciiEqualNoCase(kModels[i].hardwareId, hardwareId))
            return static_cast<int>(i);
    return -1;
}

TypeClass ClassifyTypeName(std::string_view type) {
    // The values are served, updateMode, familyCode and formatCode. The generic type leaves both
    // codes at 0, which tells the scan to read them from the firmware answer.
    if (type == kGenericType)
        return {true, false, 0, 0};
    // Format 99 equals kFormatUpdateMode, by which SendFirmware recognises a device that is ready
    // for an upload.
    for (const char* name : kUpdateTypes)
        if (type == name)
            return {true, true, 1, 99};
    if (type.starts_with(kFamilyPrefix)) {
        if (type == kFamilyA4)
            return {true, false, 8, 2};
        if (type == kFamilyVariant)
            return {true, false, 8, 3};
        // A name with the prefix but no exact match, such as "MARKER-X", counts as format 1.
        return {true, false, 8, 1};
    }
    return {};
}

std::string_view AfterVersion(std::string_view answer) {
    std::size_t at = 0;
    // "2.04A4" leaves "A4", and "2.04 A4" leaves " A4": a blank is not skipped, so the 'p' test on
    // the first character needs the letter right behind the version.
    while (at < answer.size() && ((answer[at] >= '0' && answer[at] <= '9') || answer[at] == '.'))
        ++at;
    return answer.substr(at);
}

FirmwareMarkers ReadFirmwareMarkers(std::string_view answer, bool furtherModel) {
    const std::string_view rest = AfterVersion(answer);
    FirmwareMarkers markers;
    // The order decides when several words occur. For "2.1p BASIC A4" the rest is "p BASIC A4":
    // the format becomes 4, not 2, and the leading 'p' gives family 2.
    if (contains(rest, kBasicMarker))
        markers.formatCode = 4;
    else if (contains(rest, "A4"))
        markers.formatCode = 2;
    else if (contains(rest, "A3"))
        markers.formatCode = 1;
    else if (furtherModel && contains(rest, kFurtherMarker))
        markers.formatCode = 5;
    if ((!rest.empty() && (rest[0] == 'p' || rest[0] == 'P')) || contains(rest, kPartnerMarker1))
        markers.familyCode = 2;
    else if (contains(rest, kPartnerMarker2))
        markers.familyCode = 4;
    return markers;
}

std::string DisplayName(std::string_view type, std::int16_t familyCode, std::int16_t formatCode) {
    std::string name(type);
    // Later steps override earlier ones: formats 4 and 5 replace even a partner name, while
    // formats 1 and 2 only add a suffix. Family 2 with format 2 gives "Partner label printer A4";
    // format 3 adds nothing.
    if (familyCode == 2)
        name = kFamily2Name;
    if (familyCode == 4)
        name = kFamily4Name;
    if (formatCode == 4)
        name = kFormat4Name;
    if (formatCode == 5)
        name = kFormat5Name;
    if (formatCode == 2)
        name += " A4";
    if (formatCode == 1)
        name += " A3";
    return name;
}

const char* RequestDeviceManufacturerPrefix() {
    return kRequestPrefix;
}

// The table names each position from 0 to 15 once, so different low halves give different values,
// and the upper 16 bits of the code have no effect. Code 0x1008 has bits 3 and 12 set; these are
// entries 0 and 1 of the table, so the value is 3.
std::uint16_t UnlockTransform(std::uint32_t code) {
    std::uint16_t value = 0;
    for (int i = 0; i < 16; ++i)
        if (code & (1u << kUnlockBits[i]))
            value = static_cast<std::uint16_t>(value | (1u << i));
    return value;
}

} // namespace penlink
