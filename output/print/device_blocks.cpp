/*
 * Packs printer settings and printer names into flat byte blocks and unpacks them again. Small
 * helpers read and write integers byte by byte, so neither the machine's byte order nor alignment
 * matters. Each builder fills a local vector and moves it into the caller's block at the end, and
 * each reader fills the caller's structure after its checks have passed, so a false result leaves
 * the output untouched. The builders write the narrow layout, while the readers also take the wide
 * one and turn its UTF-16 names into UTF-8.
 */
#include "output/print/device_blocks.h"

#include <QString>

#include <limits>

namespace devblocks {
namespace {

uint16_t ReadU16(const uint8_t* p, size_t offset) {
    return static_cast<uint16_t>(p[offset] | (p[offset + 1] << 8));
}

uint32_t ReadU32(const uint8_t* p, size_t offset) {
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain
    // int would run into the sign bit.
    return static_cast<uint32_t>(p[offset]) | (static_cast<uint32_t>(p[offset + 1]) << 8) |
           (static_cast<uint32_t>(p[offset + 2]) << 16) |
           (static_cast<uint32_t>(p[offset + 3]) << 24);
}

void WriteU16(std::vector<uint8_t>& block, size_t offset, uint16_t value) {
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void WriteU32(std::vector<uint8_t>& block, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Micrometres to tenths of a millimetre, rounded; -1 when a short cannot hold it.
int TenthsOfMillimetre(int32_t micrometres) {
    // The sum is made in 64 bits so that adding 50 cannot overflow. 3276749 gives 32767, which
    // still fits, while 3276750 gives 32768 and so -1.
    const int64_t tenths = (static_cast<int64_t>(micrometres) + 50) / 100;
    return tenths > std::numeric_limits<int16_t>::max() ? -1 : static_cast<int>(tenths);
}

// The longest prefix of at most maxBytes that does not split a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // text[end] is the first byte dropped. While it is a continuation byte the cut lies inside a
    // character, so it moves back to the lead byte: with a limit of 31 and a two-byte character at
    // 30 and 31, 30 bytes remain.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string NarrowName(const uint8_t* p, size_t maxChars) {
    size_t n = 0;
    // The bound is tested before the byte is read, so a name that fills its field without a zero
    // ends at maxChars.
    while (n < maxChars && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string WideName(const uint8_t* p, size_t maxChars) {
    std::u16string units;
    for (size_t i = 0; i < maxChars; ++i) {
        const char16_t unit = static_cast<char16_t>(ReadU16(p, 2 * i));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return QString::fromStdU16String(units).toStdString();
}

} // namespace

bool BuildDevMode(const DeviceMode& mode, std::vector<uint8_t>* block) {
    if (!block)
        return false;
    const PrintSetup& setup = mode.Setup;
    if (setup.Copies < 1 || setup.Copies > std::numeric_limits<int16_t>::max())
        return false;
    const bool paper = setup.PaperWidth > 0 && setup.PaperLength > 0;
    const int length = paper ? TenthsOfMillimetre(setup.PaperLength) : 0;
    const int width = paper ? TenthsOfMillimetre(setup.PaperWidth) : 0;
    if (length < 0 || width < 0)
        return false;

    std::vector<uint8_t> bytes(kDevModeSize, 0);
    // One byte less than the field is used, so the zero fill of the vector always leaves a
    // terminator after the name.
    const std::string name = CutUtf8(mode.DeviceName, kDeviceNameChars - 1);
    std::copy(name.begin(), name.end(), bytes.begin());
    WriteU16(bytes, kOffSpecVersion, kSpecVersion);
    WriteU16(bytes, kOffSize, static_cast<uint16_t>(kDevModeSize));
    WriteU16(bytes, kOffDriverExtra, 0);
    // Orientation and copies are marked in every block; the paper bits join them below, so the
    // mask is written last.
    uint32_t fields = kFieldOrientation | kFieldCopies;
    WriteU16(bytes, kOffOrientation,
             static_cast<uint16_t>(setup.Landscape ? kOrientLandscape : kOrientPortrait));
    if (paper) {
        fields |= kFieldPaperSize | kFieldPaperLength | kFieldPaperWidth;
        WriteU16(bytes, kOffPaperSize, static_cast<uint16_t>(kPaperUser));
        WriteU16(bytes, kOffPaperLength, static_cast<uint16_t>(length));
        WriteU16(bytes, kOffPaperWidth, static_cast<uint16_t>(width));
    }
    WriteU16(bytes, kOffCopies, static_cast<uint16_t>(setup.Copies));
    WriteU32(bytes, kOffFields, fields);
    *block = std::move(bytes);
    return true;
}

bool ReadDevMode(const void* data, size_t size, DeviceMode* mode) {
    if (!data || !mode)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t shift = 0;
    // The size field sits 32 bytes later in the wide layout, so each layout is tested at its own
    // offset, and only once the block is long enough to hold it.
    if (size >= kDevModeSize && ReadU16(p, kOffSize) == kDevModeSize)
        shift = 0;
    else if (size >= kDevModeWideSize && ReadU16(p, kOffSize + kWideShift) == kDevModeWideSize)
        shift = kWideShift;
    else
        return false;
    // The driver's own bytes follow the fixed part and count towards the needed size: a narrow
    // block with 100 of them must have at least 256 bytes.
    const size_t extra = ReadU16(p, kOffDriverExtra + shift);
    if ((shift ? kDevModeWideSize : kDevModeSize) + extra > size)
        return false;

    DeviceMode result;
    result.DeviceName = shift ? WideName(p, kDeviceNameChars) : NarrowName(p, kDeviceNameChars);
    const uint32_t fields = ReadU32(p, kOffFields + shift);
    const auto field = [&](size_t offset) {
        // The cast restores the sign, so a stored value above 32767 turns negative and fails the
        // checks for positive values below.
        return static_cast<int16_t>(ReadU16(p, offset + shift));
    };
    if (fields & kFieldOrientation)
        result.Setup.Landscape = field(kOffOrientation) == kOrientLandscape;
    if ((fields & kFieldPaperLength) && (fields & kFieldPaperWidth) && field(kOffPaperLength) > 0 &&
        field(kOffPaperWidth) > 0) {
        // Tenths of a millimetre go back to micrometres, so 2970 reads as 297000. What the builder
        // rounded away is not recovered.
        result.Setup.PaperLength = field(kOffPaperLength) * 100;
        result.Setup.PaperWidth = field(kOffPaperWidth) * 100;
    }
    if ((fields & kFieldCopies) && field(kOffCopies) > 0)
        result.Setup.Copies = field(kOffCopies);
    *mode = std::move(result);
    return true;
}

bool BuildDevNames(const DeviceNames& names, std::vector<uint8_t>* block) {
    if (!block)
        return false;
    std::vector<uint8_t> bytes(sizeof(uint16_t) * 4, 0);
    uint16_t offsets[3] = {};
    const std::string* parts[3] = {&names.Driver, &names.Device, &names.Output};
    for (int i = 0; i < 3; ++i) {
        // A zero inside a name would end it early for a reader, and the size limit keeps every
        // offset within 16 bits.
        if (parts[i]->find('\0') != std::string::npos ||
            bytes.size() + parts[i]->size() + 1 > std::numeric_limits<uint16_t>::max())
            return false;
        offsets[i] = static_cast<uint16_t>(bytes.size());
        bytes.insert(bytes.end(), parts[i]->begin(), parts[i]->end());
        bytes.push_back(0);
    }
    for (int i = 0; i < 3; ++i)
        WriteU16(bytes, 2 * i, offsets[i]);
    WriteU16(bytes, 6, names.IsDefault ? kDefaultPrinter : 0);
    *block = std::move(bytes);
    return true;
}

bool ReadDevNames(const void* data, size_t size, bool wide, DeviceNames* names) {
    constexpr size_t kHeader = 8;
    if (!data || !names || size < kHeader)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    const size_t unit = wide ? 2 : 1;
    // Offsets count units, not bytes, so the end does too; an odd last byte of a wide block is
    // left out.
    const size_t units = size / unit;
    std::string parts[3];
    for (int i = 0; i < 3; ++i) {
        const size_t offset = ReadU16(p, 2 * i);
        // The header is 8 bytes in both forms, so the lowest valid offset is 8 in a narrow block
        // and 4 in a wide one.
        if (offset * unit < kHeader || offset >= units)
            return false;
        size_t end = offset;
        while (end < units && (wide ? ReadU16(p, 2 * end) : p[end]) != 0)
            ++end;
        if (end == units)
            return false;
        parts[i] =
            wide ? WideName(p + 2 * offset, end - offset) : NarrowName(p + offset, end - offset);
    }
    // Nothing is handed over until all three names have passed.
    names->Driver = std::move(parts[0]);
    names->Device = std::move(parts[1]);
    names->Output = std::move(parts[2]);
    names->IsDefault = (ReadU16(p, 6) & kDefaultPrinter) != 0;
    return true;
}

} // namespace devblocks
