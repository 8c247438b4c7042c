#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace usblink {

// Firmware image files: a header block whose first four bytes name the image kind, then the data,
// read as byte pairs. The kind fixes the header length and the allowed data lengths.
struct FirmwareKind {
    char tag[5]; // "" for the kind of every other tag
    std::uint32_t headerLength;
    std::uint32_t leastData;
    std::uint32_t mostData;
};

inline constexpr std::size_t kFirmwareHeaderTextField = 128;

struct FirmwareImage {
    std::string headerText; // the header's first 128 bytes up to the first zero byte
    std::vector<std::uint8_t> data;
    std::uint64_t dataLength = 0; // every data byte of the file, also those not kept
    std::uint32_t checksum = 0;   // sum of (first byte × 256 + second byte) over the pairs
    const FirmwareKind* kind = nullptr;
};

enum class FirmwareCheck { Accepted, Uneven, OutOfLimits, ReadError };

// Reads an image. kinds: the known tags; fallback: the kind of any other tag. At most
// dataCapacity data bytes are kept; a longer image is out of limits.
FirmwareCheck ReadFirmwareImage(std::FILE* image, std::span<const FirmwareKind> kinds,
                                const FirmwareKind& fallback, std::size_t dataCapacity,
                                FirmwareImage& out);

// The upload form's header line: "%s %lx %lx " of the first 24 characters of the header text, the
// data length and the checksum, then "\r" or " \r" so that the line's length is even.
std::string FirmwareHeaderLine(const FirmwareImage& image);

// Writes the header line and the data in pieces of 4096 bytes; false on a write error.
bool WriteFirmwareUpload(const FirmwareImage& image, std::FILE* out);

} // namespace usblink
