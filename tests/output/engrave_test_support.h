#pragma once

// The machine scale of the engraving tests and the path comparisons they share.

#include "output/engrave_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace test_support {

// 195 x 193 mm of travel at 100 steps a millimetre: one step is 10 micrometres.
constexpr EngraveScale kScale100{195, 193, 19500, 19300};

struct Seg {
    int32_t x, y;
    int draw;
    bool operator==(const Seg&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seg& s) {
    return out << "(" << s.x << ", " << s.y << (s.draw ? ", down)" : ", up)");
}

inline std::vector<Seg> Points(const TDEngravePath& path) {
    std::vector<Seg> out;
    for (int i = 0; i < path.GetCount(); ++i) {
        const TDEngravePathSeg* p = path.GetItem(i);
        out.push_back(Seg{p->X, p->Y, p->Draw});
    }
    return out;
}

inline std::vector<Seg> Shifted(std::vector<Seg> points, int32_t dx, int32_t dy) {
    for (Seg& s : points) {
        s.x += dx;
        s.y += dy;
    }
    return points;
}

} // namespace test_support
