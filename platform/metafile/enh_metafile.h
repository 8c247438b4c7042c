#pragma once

// An enhanced metafile as documents and the clipboard carry it: the bytes exactly as stored, and
// the header read from them. A block whose records do not check out is kept all the same (it is
// written back as read) but is not valid and is never played.

#include "platform/types/win_types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

constexpr DWORD EMR_HEADER = 1;
constexpr DWORD EMR_EOF = 14;
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520; // " EMF"

// The fixed part of the header record, as stored.
#pragma pack(push, 4)
struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECT rclBounds; // inclusive, reference-device pixels
    RECT rclFrame;  // inclusive, 0.01 mm
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZE szlDevice;      // reference device, pixels
    SIZE szlMillimeters; // reference device, millimetres
};
#pragma pack(pop)
static_assert(sizeof(ENHMETAHEADER) == 88);

class EnhMetafile {
public:
    EnhMetafile() = default;
    // Keeps a copy of the bytes and checks them: the header, then every record's size against
    // the block, up to an end-of-file record.
    explicit EnhMetafile(std::span<const uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    bool IsEmpty() const { return bytes_.empty(); }
    // The bytes form a metafile that can be played.
    bool IsValid() const { return valid_; }
    // The header; all zero unless IsValid().
    const ENHMETAHEADER& Header() const { return header_; }
    // The bytes the header counts (nBytes); the records lie inside them.
    std::span<const uint8_t> Records() const;
    // The width and height of the header's bounds: right - left and bottom - top, one more each
    // when the bounds count inclusive, held to the int32 range, since a header from a file or the
    // clipboard may hold any bounds.
    int32_t BoundsWidth(bool inclusive) const;
    int32_t BoundsHeight(bool inclusive) const;

private:
    std::vector<uint8_t> bytes_;
    ENHMETAHEADER header_{};
    bool valid_ = false;
};

// Checks a block as EnhMetafile does; on success `header` holds its header.
bool CheckEnhMetafile(std::span<const uint8_t> bytes, ENHMETAHEADER& header);

} // namespace platform
