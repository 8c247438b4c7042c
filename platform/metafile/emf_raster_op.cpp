#include "platform/metafile/emf_raster_op.h"

namespace platform {

QPainter::CompositionMode CompositionForTable(unsigned table) {
    using M = QPainter::CompositionMode;
    static constexpr M kModes[16] = {
        M::RasterOp_ClearDestination,           // 0
        M::RasterOp_NotSourceAndNotDestination, // ~(s | d)
        M::RasterOp_NotSourceAndDestination,    // ~s & d
        M::RasterOp_NotSource,                  // ~s
        M::RasterOp_SourceAndNotDestination,    // s & ~d
        M::RasterOp_NotDestination,             // ~d
        M::RasterOp_SourceXorDestination,       // s ^ d
        M::RasterOp_NotSourceOrNotDestination,  // ~(s & d)
        M::RasterOp_SourceAndDestination,       // s & d
        M::RasterOp_NotSourceXorDestination,    // ~(s ^ d)
        M::CompositionMode_Destination,         // d
        M::RasterOp_NotSourceOrDestination,     // ~s | d
        M::CompositionMode_SourceOver,          // s
        M::RasterOp_SourceOrNotDestination,     // s | ~d
        M::RasterOp_SourceOrDestination,        // s | d
        M::RasterOp_SetDestination,             // 1
    };
    return kModes[table & 0x0f];
}

TransferOperation ReduceTransfer(DWORD rop) {
    // Bit 4 * p + 2 * s + d of the ternary code is the result for pattern, source and
    // destination bits p, s and d.
    const unsigned code = (rop >> 16) & 0xff;
    const bool readsPattern = (code >> 4) != (code & 0x0f);
    const bool readsSource = ((code >> 2) & 0x33) != (code & 0x33);
    TransferOperation op;
    if (readsPattern && readsSource)
        return op;
    op.binary = true;
    if (readsSource) {
        op.operand = TransferOperation::Source;
        op.table = code & 0x0f;
    } else if (readsPattern) {
        op.operand = TransferOperation::Pattern;
        op.table = (code & 0x03) | ((code >> 4) & 0x03) << 2;
    } else {
        op.table = (code & 0x03) | (code & 0x03) << 2;
    }
    return op;
}

} // namespace platform
