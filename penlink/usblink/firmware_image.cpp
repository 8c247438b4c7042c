/*
 * Reads a firmware file into memory and writes it out again in upload form. ReadFirmwareImage goes
 * through the file once, header block first, and counts and sums every data byte even when it no
 * longer keeps them. It judges the length only after the end of the data, so out is filled in on
 * those refusals too. WriteFirmwareUpload sends the kept bytes under the counted length and
 * checksum, which are sure to agree for an Accepted image.
 */
#include "penlink/usblink/firmware_image.h"

#include <algorithm>
#include <cstring>

namespace usblink {

FirmwareCheck ReadFirmwareImage(std::FILE* image, std::span<const FirmwareKind> kinds,
                                const FirmwareKind& fallback, std::size_t dataCapacity,
                                FirmwareImage& out) {
    out = FirmwareImage{};
    out.kind = &fallback;
    char header[kFirmwareHeaderTextField] = {};
    std::uint32_t headerLength = fallback.headerLength;
    std::uint32_t position = 0;
    int c = 0;
    // The header block, byte by byte; once four bytes are in, they choose the kind.
    while (position < headerLength && (c = std::fgetc(image)) != EOF) {
        if (position < sizeof header)
            header[position] = static_cast<char>(c);
        ++position;
        // The loop's own bound changes here, so a kind may have a longer or shorter header than
        // the fallback. The fallback's length must be at least 4, or no tag is compared.
        if (position == 4) {
            for (const FirmwareKind& kind : kinds)
                if (std::memcmp(header, kind.tag, 4) == 0)
                    out.kind = &kind;
            headerLength = out.kind->headerLength;
        }
    }
    if (std::ferror(image))
        return FirmwareCheck::ReadError;
    // The header text never runs past its field, terminator or not.
    out.headerText.assign(header, strnlen(header, sizeof header));

    std::uint8_t buffer[4096];
    // Kept outside the read loop so that a pair split between two reads still sums right: bytes 01
    // 02 03 04 give 0x0102 + 0x0304 = 0x0406.
    bool pendingHigh = false;
    std::uint8_t high = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, image);
        for (std::size_t i = 0; i < got; ++i) {
            if (pendingHigh) {
                out.checksum += static_cast<std::uint32_t>(high) * 256u + buffer[i];
                pendingHigh = false;
            } else {
                high = buffer[i];
                pendingHigh = true;
            }
        }
        // With a capacity of 5000 and 6000 data bytes, the first read keeps 4096 and the second
        // 904 of its 1904, while dataLength still reaches 6000.
        const std::size_t keep = std::min<std::size_t>(
            got, dataCapacity > out.data.size() ? dataCapacity - out.data.size() : 0);
        out.data.insert(out.data.end(), buffer, buffer + keep);
        out.dataLength += got;
        if (got < sizeof buffer)
            break;
    }
    if (std::ferror(image))
        return FirmwareCheck::ReadError;
    if (out.dataLength % 2 != 0)
        return FirmwareCheck::Uneven;
    if (out.dataLength < out.kind->leastData || out.dataLength > out.kind->mostData ||
        out.dataLength > dataCapacity)
        return FirmwareCheck::OutOfLimits;
    return FirmwareCheck::Accepted;
}

std::string FirmwareHeaderLine(const FirmwareImage& image) {
    char line[64];
    const std::string name = image.headerText.substr(0, 24);
    int length = std::snprintf(line, sizeof line, "%s %lx %lx ", name.c_str(),
                               static_cast<unsigned long>(image.dataLength),
                               static_cast<unsigned long>(image.checksum));
    std::string text(line, static_cast<std::size_t>(length));
    // Name "AB", length 0x10 and checksum 0x1f make 9 characters, so a lone "\r" brings the line
    // to 10.
    text += text.size() % 2 != 0 ? "\r" : " \r";
    return text;
}

bool WriteFirmwareUpload(const FirmwareImage& image, std::FILE* out) {
    const std::string line = FirmwareHeaderLine(image);
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size())
        return false;
    for (std::size_t at = 0; at < image.data.size(); at += 4096) {
        const std::size_t piece = std::min<std::size_t>(4096, image.data.size() - at);
        if (std::fwrite(image.data.data() + at, 1, piece, out) != piece)
            return false;
    }
    // A write error can show up only when buffered bytes are flushed.
    return std::fflush(out) == 0;
}

} // namespace usblink
