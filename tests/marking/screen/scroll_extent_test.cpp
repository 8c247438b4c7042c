#include "marking/screen/scroll_extent.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

TEST(ScrollExtent, TheDocumentWithItsMarginAtLeastTheClientArea) {
    const TDScrollWindowMetrics window{RECT{0, 0, 400, 300}, 96, 192};
    struct Case {
        RECT document;
        int32_t margin, zoom;
        RECT expected;
    } cases[] = {
        // 254 mm by 127 mm at 96 and 192 dots an inch: 960 by 960 pixels, 10 around.
        {{0, 0, 254000, 127000}, 10, 1000, {0, 0, 980, 980}},
        // Anywhere in the document: the extent starts at (0, 0).
        {{25400, 25400, 279400, 152400}, 10, 1000, {0, 0, 980, 980}},
        // Smaller than the client area in one dimension or both.
        {{0, 0, 254000, 12700}, 10, 1000, {0, 0, 980, 300}},
        {{0, 0, 25400, 12700}, 10, 500, {0, 0, 400, 300}},
        {{0, 0, 254000, 127000}, 0, 2000, {0, 0, 1920, 1920}},
        // A 40 m strip: far beyond 32 bits before the division.
        {{0, 0, 40000000, 25400}, 20, 1000, {0, 0, 151221, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.document.right << " " << c.zoom);
        RECT out{-1, -1, -1, -1};
        GetScrollExtent(&window, &c.document, &out, c.margin, c.zoom);
        EXPECT_EQ(Edges(out), Edges(c.expected));
    }
}

TEST(ScrollExtent, WithoutWindowDocumentOrResult) {
    const TDScrollWindowMetrics window{RECT{5, 6, 405, 306}, 96, 96};
    const RECT document{0, 0, 254000, 254000};
    RECT out{-1, -1, -1, -1};
    GetScrollExtent(nullptr, &document, &out, 10, 1000);
    EXPECT_EQ(Edges(out), Edges(RECT{0, 0, 0, 0}));
    GetScrollExtent(&window, nullptr, &out, 10, 1000);
    EXPECT_EQ(Edges(out), Edges(window.Client));
    GetScrollExtent(&window, &document, nullptr, 10, 1000);
}
