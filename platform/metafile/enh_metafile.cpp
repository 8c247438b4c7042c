/*
 * Checks a block of bytes as an enhanced metafile and gives access to its header, records and
 * bounds. The constructor copies the block and runs CheckEnhMetafile on the copy; the outcome
 * decides whether Records() returns anything. Failed blocks keep their bytes but have a zeroed
 * header.
 */
#include "platform/metafile/enh_metafile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

bool CheckEnhMetafile(std::span<const uint8_t> bytes, ENHMETAHEADER& header) {
    // Cleared at the start and filled only after the last check, so a failure part way leaves no
    // half-accepted header.
    header = ENHMETAHEADER{};
    ENHMETAHEADER h;
    if (bytes.size() < sizeof h)
        return false;
    // Copied out because the bytes need not be aligned for the structure.
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.iType != EMR_HEADER || h.dSignature != ENHMETA_SIGNATURE || h.nSize < sizeof h ||
        h.nSize % 4 != 0 || h.nBytes > bytes.size() || h.nSize > h.nBytes)
        return false;
    // Walk the records: each lies whole inside the counted bytes, the last is the end record.
    size_t offset = 0;
    DWORD lastType = 0;
    while (offset < h.nBytes) {
        if (h.nBytes - offset < 8)
            return false;
        DWORD type, size;
        std::memcpy(&type, bytes.data() + offset, 4);
        std::memcpy(&size, bytes.data() + offset + 4, 4);
        // Comparing with the bytes remaining avoids a sum that could overflow. The minimum of 8
        // also guarantees that the walk moves forward.
        if (size < 8 || size % 4 != 0 || size > h.nBytes - offset)
            return false;
        // A header record must come first and may not appear again.
        if ((offset == 0) != (type == EMR_HEADER))
            return false;
        lastType = type;
        offset += size;
        if (type == EMR_EOF)
            break;
    }
    // The end record has to finish exactly at nBytes. Bytes beyond nBytes in the block are
    // tolerated, and Records() leaves them out.
    if (lastType != EMR_EOF || offset != h.nBytes)
        return false;
    header = h;
    return true;
}

EnhMetafile::EnhMetafile(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {
    valid_ = CheckEnhMetafile(bytes_, header_);
}

namespace {

int32_t Extent(int32_t low, int32_t high, bool inclusive) {
    // Bounds 0 to 99 give 100 when inclusive. The extremes of int32 differ by 4294967295, which
    // fits 64 bits and is then held to 2147483647. Reversed bounds give a negative result.
    const int64_t extent = int64_t(high) - low + (inclusive ? 1 : 0);
    return int32_t(std::clamp<int64_t>(extent, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t EnhMetafile::BoundsWidth(bool inclusive) const {
    return Extent(header_.rclBounds.left, header_.rclBounds.right, inclusive);
}

int32_t EnhMetafile::BoundsHeight(bool inclusive) const {
    return Extent(header_.rclBounds.top, header_.rclBounds.bottom, inclusive);
}

std::span<const uint8_t> EnhMetafile::Records() const {
    if (!valid_)
        return {};
    // The check has shown that nBytes does not exceed the stored size, as first() requires. The
    // span points into bytes_ and must not outlive this object.
    return std::span<const uint8_t>(bytes_).first(header_.nBytes);
}

} // namespace platform
