// The drawing surface and the metafile player name the raster operations once: both headers in
// one unit, and the surface's pixels follow the truth table the player draws each code by.

#include "platform/drawing_surface.h"
#include "platform/emf_raster_op.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The result of a truth table over every bit of a pen colour and a destination colour.
QRgb ByTable(unsigned table, QRgb pen, QRgb destination) {
    QRgb result = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned s = (pen >> bit) & 1, d = (destination >> bit) & 1;
        result |= QRgb((table >> (2 * s + d)) & 1) << bit;
    }
    return 0xff000000u | result;
}

TEST(PlatformRasterOps, SurfaceDrawsEachCodeByThePlayersTruthTable) {
    constexpr COLORREF kPen = RGB(0x35, 0xc6, 0x0f);
    constexpr COLORREF kDestination = RGB(0xa3, 0x5c, 0xf0);
    constexpr QRgb kPenRgb = 0xff35c60fu, kDestinationRgb = 0xffa35cf0u;
    for (const int code : {R2_NOT, R2_XORPEN, R2_NOTXORPEN, R2_COPYPEN}) {
        SCOPED_TRACE(code);
        DrawingSurface surface(QSize(4, 1));
        surface.FillRect(RECT{0, 0, 4, 1}, kDestination);
        EXPECT_NE(surface.SetROP2(code), 0);
        surface.SelectPen(SurfacePen{PS_SOLID, 1, kPen});
        surface.MoveTo(0, 0);
        surface.LineTo(4, 0);
        EXPECT_EQ(surface.Image().pixel(1, 0),
                  ByTable(TableOfRop2(DWORD(code)), kPenRgb, kDestinationRgb));
    }
    DrawingSurface surface(QSize(1, 1));
    EXPECT_EQ(surface.SetROP2(R2_NOP), 0); // one the surface does not draw
    EXPECT_EQ(TableOfRop2(R2_BLACK), 0u);
    EXPECT_EQ(TableOfRop2(R2_WHITE), 15u);
}

} // namespace
