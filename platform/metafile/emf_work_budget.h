#pragma once

// The work one metafile may cost its player, so that no picture holds up the thread that draws
// it: every record, every point, rectangle or character it carries, every face it asks for, every
// pixel of a bitmap it decodes (a unit each, counted before decoding) and every device pixel its
// drawing, transfers and clipping can reach count against one limit. A picture that reaches the
// limit is drawn up to there.

#include <algorithm>
#include <cstdint>

namespace platform {

class EmfWorkBudget {
public:
    // Units a record, a face and an item cost; a device pixel costs 1 / kPixelsAUnit. A unit is
    // about 15 ns of drawing.
    static constexpr uint64_t kRecord = 16;
    static constexpr uint64_t kFace = 4096;
    static constexpr uint64_t kItem = 1;
    static constexpr double kPixelsAUnit = 4;
    // A text's outline is built and filled as one: every character costs kGlyph and kGlyphInText
    // more for each character of its text.
    static constexpr uint64_t kGlyph = 512;
    static constexpr uint64_t kGlyphInText = 16;
    // About a second of drawing.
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
    bool SpendText(uint64_t characters) {
        const uint64_t n = std::min<uint64_t>(characters, uint64_t(1) << 20);
        return Spend(n * (kGlyph + kGlyphInText * n));
    }
    bool Exhausted() const { return spent_ > kLimit; }

private:
    uint64_t spent_ = 0;
};

} // namespace platform
