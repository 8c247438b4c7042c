#pragma once

// The work one metafile may cost its player, so that no picture holds up the thread that draws
// it: every record, every point, rectangle or character it carries, every face it asks for and
// every device pixel its drawing and clipping can reach count against one limit. A picture that
// reaches the limit is drawn up to there.

#include <algorithm>
#include <cstdint>

namespace platform {

class EmfWorkBudget {
public:
    // Units a record, a face, an item and a character's outline cost; a device pixel costs 1 /
    // kPixelsAUnit.
    static constexpr uint64_t kRecord = 16;
    static constexpr uint64_t kFace = 4096;
    static constexpr uint64_t kItem = 1;
    static constexpr uint64_t kGlyph = 64;
    static constexpr double kPixelsAUnit = 4;
    // About a quarter of a thousand fills of a 1000 x 1000 device.
    static constexpr uint64_t kLimit = uint64_t(1) << 26;

    // Counts `units`; false once the total is beyond the limit.
    bool Spend(uint64_t units) {
        if (Exhausted())
            return false;
        spent_ = units > kLimit - spent_ ? kLimit + 1 : spent_ + units;
        return spent_ <= kLimit;
    }
    bool SpendPixels(double pixels) {
        return Spend(pixels > 0 ? uint64_t(std::min(pixels / kPixelsAUnit, double(kLimit) + 1))
                                : 0);
    }
    bool Exhausted() const { return spent_ > kLimit; }

private:
    uint64_t spent_ = 0;
};

} // namespace platform
