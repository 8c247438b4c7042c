/*
 * Checks drawing on a surface backed by a QImage, mostly by comparing pixels with small text
 * pictures. Pen, brush, raster operation, clip and current point live in the surface and carry
 * over from call to call, so each table case draws on a surface of its own. An update handler
 * collects the rectangles the surface reports as changed, which are then compared with what was
 * drawn. The last test replaces hand-made pictures with a property: inverting the same random
 * shape twice must give back the image, and each changed pixel must have been reported.
 */
#include "platform/surface/drawing_surface.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// QRgb keeps alpha in the top byte and then red, green and blue, while a COLORREF has red in the
// lowest byte. RGB(255, 0, 0) therefore reads back as 0xffff0000.
constexpr QRgb kWhite = 0xffffffffu;
constexpr QRgb kBlack = 0xff000000u;

// The pixels of the image as a picture: '#' where the pixel differs from white.
std::string Picture(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out += image.pixel(x, y) == kWhite ? '.' : '#';
        // The last row gets a line break too, so the expected pictures must end with one.
        out += '\n';
    }
    return out;
}

// Goes through SetPixel, so a clip would hold it back and a handler would hear of every pixel; it
// has to run before either is set. The mask leaves the top byte of the COLORREF zero.
void Noise(DrawingSurface& surface, std::mt19937& random) {
    const QSize size = surface.Size();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            surface.SetPixel(x, y, COLORREF(random() & 0xffffff));
}

} // namespace

TEST(PlatformDrawingSurface, StartsWhiteInRgb32AndResizeKeepsWhatFits) {
    DrawingSurface surface(QSize(6, 4));
    EXPECT_EQ(surface.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(surface.Image().devicePixelRatio(), 1.0);
    EXPECT_EQ(surface.Image().pixel(5, 3), kWhite);
    surface.SetPixel(1, 1, RGB(255, 0, 0));
    surface.SetPixel(5, 3, RGB(0, 0, 255));
    std::vector<QRect> reports;
    // Installed after the two pixel writes, so the single report expected below can only come from
    // Resize.
    surface.SetUpdateHandler([&](const QRect& r) { reports.push_back(r); });
    // Narrower and taller at once: column 5 is lost, and rows 4 to 7 are new and start white.
    surface.Resize(QSize(3, 8));
    EXPECT_EQ(surface.Image().pixel(1, 1), 0xffff0000u);
    EXPECT_EQ(surface.Image().pixel(2, 7), kWhite);
    ASSERT_EQ(reports.size(), 1u);
    // The report covers the whole new area, not just the added rows.
    EXPECT_EQ(reports[0], QRect(0, 0, 3, 8));
    surface.Resize(QSize(6, 4));
    EXPECT_EQ(surface.Image().pixel(5, 3), kWhite); // cut off by the narrower size
}

TEST(PlatformDrawingSurface, EndPointRulesPixelByPixel) {
    struct Case {
        const char* name;
        std::function<void(DrawingSurface&)> draw;
        const char* picture;
    } cases[] = {
        {"line leaves out its end",
         [](DrawingSurface& s) {
             // The pixels are (0,0), (1,0), (2,1), (3,1) and (4,2); the end (5,2) stays white so
             // that a line going on from there sets it once.
             s.MoveTo(0, 0);
             s.LineTo(5, 2);
         },
         "##....\n..##..\n....#.\n......\n"},
        {"line backwards",
         [](DrawingSurface& s) {
             // Drawn upwards, the line sets rows 3, 2 and 1. The pixel left out is the one at the
             // end, not the one with the larger coordinate.
             s.MoveTo(5, 3);
             s.LineTo(5, 0);
         },
         "......\n.....#\n.....#\n.....#\n"},
        {"polyline sets shared corners once",
         [](DrawingSurface& s) {
             // Each corner is set as the start of the following segment, and only the very last
             // point, (0,3), is left out.
             const POINT p[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
             s.Polyline(p, 4);
         },
         "####..\n...#..\n...#..\n.###..\n"},
        {"rectangle leaves out its right and bottom edge",
         [](DrawingSurface& s) {
             // With a hollow brush only the outline shows. Right 5 and bottom 3 are exclusive, so
             // it runs over columns 1 to 4 and rows 0 to 2.
             s.SelectBrush({BS_HOLLOW, 0});
             s.Rectangle(1, 0, 5, 3);
         },
         ".####.\n.#..#.\n.####.\n......\n"},
        {"rectangle corners in any order",
         [](DrawingSurface& s) {
             s.SelectBrush({BS_HOLLOW, 0});
             s.Rectangle(5, 3, 1, 0);
         },
         ".####.\n.#..#.\n.####.\n......\n"},
        {"flat rectangle", [](DrawingSurface& s) { s.Rectangle(0, 1, 4, 2); },
         "......\n####..\n......\n......\n"},
        {"filled rectangle without pen is one pixel smaller",
         [](DrawingSurface& s) {
             // Without a pen the fill loses one more column and row: of columns 0 to 3 and rows 0
             // to 2, it covers 0 to 2 and 0 to 1.
             s.SelectPen({PS_NULL, 1, 0});
             s.SelectBrush({BS_SOLID, RGB(0, 0, 0)});
             s.Rectangle(0, 0, 4, 3);
         },
         "###...\n###...\n......\n......\n"},
        {"dotted pen sets every other pixel from the start",
         [](DrawingSurface& s) {
             s.SelectPen({PS_DOT, 1, 0});
             // A surface starts out OPAQUE, which would paint the gaps in the background colour.
             s.SetBkMode(TRANSPARENT);
             s.MoveTo(0, 0);
             s.LineTo(6, 0);
             // MoveTo starts the pattern afresh, so (5,1) is set, (5,2) is a gap and (5,3) is set.
             s.MoveTo(5, 1);
             s.LineTo(5, 4);
         },
         "#.#.#.\n.....#\n......\n.....#\n"},
        {"dotted pattern runs on through LineTo",
         [](DrawingSurface& s) {
             s.SelectPen({PS_DOT, 1, 0});
             s.SetBkMode(TRANSPARENT);
             s.MoveTo(0, 0);
             s.LineTo(3, 0);
             // The first line used up pixels 0 to 2, so this one begins at 3 with a gap. A
             // restarted pattern would give "#.##.#".
             s.LineTo(6, 0);
         },
         "#.#.#.\n......\n......\n......\n"},
        {"dotted rectangle runs round the outline",
         [](DrawingSurface& s) {
             s.SelectPen({PS_DOT, 1, 0});
             s.SelectBrush({BS_HOLLOW, 0});
             s.SetBkMode(TRANSPARENT);
             // The outline has 14 pixels, and the pattern is counted round it from the top left
             // corner. Going along the top, (4,0) is the fifth and set, (4,1) a gap, (4,2) set and
             // the corner (4,3) a gap.
             s.Rectangle(0, 0, 5, 4);
         },
         "#.#.#.\n......\n#...#.\n.#.#..\n"},
        {"far-off ends",
         [](DrawingSurface& s) {
             s.SelectBrush({BS_HOLLOW, 0});
             // The width and the line's length both exceed 32 bits, so they cannot be worked out
             // in int. Rows 1 and 2 are the rectangle's top and bottom edges; its sides lie far
             // outside the image.
             s.Rectangle(INT32_MIN, 1, INT32_MAX, 3);
             s.MoveTo(INT32_MAX, 0);
             s.LineTo(INT32_MIN, 0);
         },
         "######\n######\n######\n......\n"},
        {"a pen wider than the coordinates' range",
         [](DrawingSurface& s) {
             // Half this width added to a coordinate must not wrap round; the line simply covers
             // the whole image.
             s.SelectPen({PS_SOLID, INT32_MAX, 0});
             s.MoveTo(3, 2);
             s.LineTo(4, 2);
         },
         "######\n######\n######\n######\n"},
        {"null pen draws no line",
         [](DrawingSurface& s) {
             s.SelectPen({PS_NULL, 1, 0});
             s.MoveTo(0, 0);
             s.LineTo(5, 0);
         },
         "......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        // A new surface for each case, so pens, brushes and modes selected by one do not reach the
        // next.
        DrawingSurface surface(QSize(6, 4));
        c.draw(surface);
        EXPECT_EQ(Picture(surface.Image()), c.picture) << c.name;
    }
}

TEST(PlatformDrawingSurface, DottedGapsTakeTheBackgroundWhenOpaque) {
    DrawingSurface surface(QSize(4, 1));
    surface.SelectPen({PS_DOT, 1, RGB(255, 0, 0)});
    surface.SetBkColor(RGB(0, 0, 255));
    surface.MoveTo(0, 0);
    surface.LineTo(4, 0);
    EXPECT_EQ(surface.Image().pixel(0, 0), 0xffff0000u);
    // The background mode is left at its opening value, OPAQUE, so the gap is painted blue and
    // does not keep the white beneath it.
    EXPECT_EQ(surface.Image().pixel(1, 0), 0xff0000ffu);
    EXPECT_EQ(surface.Image().pixel(2, 0), 0xffff0000u);
}

TEST(PlatformDrawingSurface, ClosedShapesStayInsideTheirBoxAndReachEachSide) {
    struct Case {
        const char* name;
        std::function<void(DrawingSurface&)> draw;
    } cases[] = {
        {"ellipse", [](DrawingSurface& s) { s.Ellipse(2, 1, 12, 9); }},
        {"rounded rectangle", [](DrawingSurface& s) { s.RoundRect(2, 1, 12, 9, 4, 4); }},
        {"filled ellipse without pen",
         [](DrawingSurface& s) {
             // Unlike a rectangle, an ellipse without a pen is expected to fill the same box as
             // one with a pen.
             s.SelectPen({PS_NULL, 1, 0});
             s.SelectBrush({BS_SOLID, 0});
             s.Ellipse(2, 1, 12, 9);
         }},
    };
    for (const Case& c : cases) {
        DrawingSurface surface(QSize(16, 12));
        c.draw(surface);
        const QImage& image = surface.Image();
        // Starting values outside the image: the first drawn pixel replaces all four, and if
        // nothing is drawn the box cannot match.
        int left = 99, top = 99, right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kWhite) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        // QRect takes both corner points as inside, so columns 2 to 11 and rows 1 to 8 give a
        // width of 10 and a height of 8.
        EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(2, 1, 10, 8)) << c.name;
    }
    // The outline is drawn in the pen, the inside in the brush.
    DrawingSurface surface(QSize(16, 12));
    surface.SelectBrush({BS_SOLID, RGB(0, 255, 0)});
    surface.Ellipse(2, 1, 12, 9);
    // (7,1) lies on the topmost row of the outline and (7,5) well inside it.
    EXPECT_EQ(surface.Image().pixel(7, 1), kBlack);
    EXPECT_EQ(surface.Image().pixel(7, 5), 0xff00ff00u);
}

TEST(PlatformDrawingSurface, SelectAndRestoreLeaveTheStateAsItWas) {
    DrawingSurface surface(QSize(8, 8));
    const SurfaceState before = surface.SaveState();
    // Each setter returns what it replaced, and a new surface holds the default pen and brush.
    // That is how a caller can put the old one back.
    EXPECT_EQ(surface.SelectPen({PS_DOT, 1, RGB(1, 2, 3)}), SurfacePen{});
    EXPECT_EQ(surface.SelectPen({PS_SOLID, 3, 0}), (SurfacePen{PS_DOT, 1, RGB(1, 2, 3)}));
    EXPECT_EQ(surface.SelectBrush({BS_HOLLOW, 0}), SurfaceBrush{});
    EXPECT_EQ(surface.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
    // An unknown operation returns 0 and changes nothing, as the next line confirms; SetBkMode
    // treats 0 the same way.
    EXPECT_EQ(surface.SetROP2(99), 0);
    EXPECT_EQ(surface.GetROP2(), R2_NOTXORPEN);
    EXPECT_EQ(surface.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(surface.SetBkMode(0), 0);
    EXPECT_EQ(surface.SetBkColor(RGB(9, 9, 9)), RGB(255, 255, 255));
    EXPECT_EQ(surface.SetBrushOrg({3, 4}).x, 0);
    const POINT old = surface.MoveTo(5, 6);
    EXPECT_EQ(old.x, 0);
    surface.SetClipArea(QRegion(1, 1, 2, 2));
    EXPECT_FALSE(surface.SaveState() == before);
    surface.RestoreState(before);
    EXPECT_TRUE(surface.SaveState() == before);
    EXPECT_EQ(surface.ClipArea(), QRegion(0, 0, 8, 8)); // the clip went with the state
    // Drawing leaves the state alone except the current point.
    surface.SetROP2(R2_NOT);
    // Taken after SetROP2, so the comparison below covers only what the three shapes do.
    const SurfaceState drawing = surface.SaveState();
    surface.Rectangle(0, 0, 4, 4);
    surface.Ellipse(0, 0, 4, 4);
    surface.InvertRect({0, 0, 2, 2});
    EXPECT_TRUE(surface.SaveState() == drawing);
}

TEST(PlatformDrawingSurface, ClipRegionAndRectVisible) {
    DrawingSurface surface(QSize(10, 10));
    HRGN region = CreateRectRgn(2, 2, 5, 5);
    HRGN other = CreateRectRgn(6, 0, 8, 10);
    // Two separate parts, columns 2 to 4 in rows 2 to 4 and columns 6 and 7 over the full height,
    // with column 5 as a gap between them.
    CombineRgn(region, region, other, RGN_OR);
    surface.SelectClipRgn(region);
    SetRectRgn(region, 0, 0, 10, 10); // the surface holds its own copy
    EXPECT_TRUE(surface.RectVisible({3, 3, 4, 4}));
    EXPECT_TRUE(surface.RectVisible({7, 9, 0, 8})); // corners in any order
    // Right is exclusive, so this one ends just before column 2 and only touches the clip. The
    // next lies wholly in the gap, though inside the region's bounding box.
    EXPECT_FALSE(surface.RectVisible({0, 0, 2, 10}));
    EXPECT_FALSE(surface.RectVisible({5, 0, 6, 10}));
    surface.SelectBrush({BS_SOLID, 0});
    // Covers the whole surface in black, so the picture shows the shape of the clip itself.
    surface.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(Picture(surface.Image()), "......##..\n"
                                        "......##..\n"
                                        "..###.##..\n"
                                        "..###.##..\n"
                                        "..###.##..\n"
                                        "......##..\n"
                                        "......##..\n"
                                        "......##..\n"
                                        "......##..\n"
                                        "......##..\n");
    // A null region removes the clip, and visibility is then limited by the image alone.
    surface.SelectClipRgn(nullptr);
    EXPECT_TRUE(surface.RectVisible({0, 0, 1, 1}));
    EXPECT_FALSE(surface.RectVisible({10, 0, 20, 10})); // outside the image
    DeleteRgn(region);
    DeleteRgn(other);
}

TEST(PlatformDrawingSurface, PixelsFillsAndImages) {
    DrawingSurface surface(QSize(6, 4));
    std::vector<QRect> reports;
    surface.SetUpdateHandler([&](const QRect& r) { reports.push_back(r); });
    surface.SetClipArea(QRegion(0, 0, 4, 4));
    surface.SetROP2(R2_NOT); // plain pixel writes ignore the raster operation
    // The third dot lies outside the clip and the fourth outside the image, so neither may widen
    // the report, which is one box round (1,1) and (3,2) for the whole batch.
    const POINT dots[] = {{1, 1}, {3, 2}, {5, 0}, {-1, 0}};
    surface.SetPixels(dots, 4, RGB(0, 0, 0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], QRect(1, 1, 3, 2));
    EXPECT_EQ(Picture(surface.Image()), "......\n.#....\n...#..\n......\n");
    surface.SetPixel(5, 1, RGB(0, 0, 0)); // outside the clip: neither drawn nor reported
    surface.SetPixel(2, 0, RGB(0, 0, 0));
    // Back to white, so the picture is unchanged for the next comparison, but the write still
    // counts as the third report.
    surface.SetPixel(2, 0, RGB(255, 255, 255));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1], QRect(2, 0, 1, 1));
    surface.FillRect({0, 3, 6, 4}, RGB(0, 0, 0));
    EXPECT_EQ(Picture(surface.Image()), "......\n.#....\n...#..\n####..\n");
    // Within the clip this inverts rows 2 and 3: the dot at (3,2) and the filled row 3 turn white,
    // the rest of row 2 black.
    surface.InvertRect({0, 2, 6, 4});
    EXPECT_EQ(surface.Image().pixel(3, 2), kWhite);
    EXPECT_EQ(surface.Image().pixel(0, 3), kWhite);
    EXPECT_EQ(surface.Image().pixel(0, 2), kBlack);

    // An image with an alpha channel is drawn through its mask.
    QImage node(3, 2, QImage::Format_ARGB32);
    node.fill(Qt::transparent);
    node.setPixel(0, 0, 0xff112233u);
    // Drawn at (4,2), this pixel falls on (6,3), one column beyond the surface, and must be cut
    // off.
    node.setPixel(2, 1, 0x80445566u);
    // The image goes to column 4, which the clip still in force would hide.
    surface.RemoveClip();
    surface.FillRect({0, 0, 6, 4}, RGB(255, 255, 255));
    surface.DrawImage(4, 2, node, node.rect());
    EXPECT_EQ(surface.Image().pixel(4, 2), 0xff112233u);
    EXPECT_EQ(surface.Image().pixel(5, 2), kWhite);
    EXPECT_EQ(Picture(surface.Image()), "......\n......\n....#.\n......\n"); // (6, 3) is outside
}

// Random shapes of every kind the inverting operations draw, within and across a clip.
TEST(PlatformDrawingSurface, InvertingShapesDrawnTwiceRestoreTheImageAndReportEveryChange) {
    // A fixed seed, so a failing case number comes up again on the next run with the same standard
    // library.
    std::mt19937 random(32);
    // Reaches past the 40 by 30 surface on every side, so shapes are cut by the image edges too.
    std::uniform_int_distribution<int> coord(-10, 50);
    // Each of these undoes itself. For R2_NOTXORPEN with pixel 0x0f and pen 0x33, the exclusive or
    // is 0x3c, inverted 0xc3; the second pass gives 0xf0, inverted 0x0f again.
    const int rops[] = {R2_NOT, R2_NOTXORPEN, R2_XORPEN};
    for (int n = 0; n < 600; ++n) {
        DrawingSurface surface(QSize(40, 30));
        Noise(surface, random);
        // The same remainder picks the raster operation, so R2_NOT runs without a clip and the
        // other two with one.
        const bool clipped = n % 3 != 0;
        // The fixed band lies within the surface, so the clip is never empty even when the random
        // part misses the image.
        QRegion clip = QRegion(coord(random), coord(random), 20, 12).united(QRegion(5, 20, 30, 4));
        if (clipped)
            surface.SetClipArea(clip);
        surface.SetROP2(rops[n % 3]);
        surface.SetBkMode(random() % 2 ? TRANSPARENT : OPAQUE);
        surface.SetBkColor(COLORREF(random() & 0xffffff));
        const int penWidth = random() % 4 == 0 ? 2 + int(random() % 3) : 1;
        surface.SelectPen(
            {random() % 2 ? PS_DOT : PS_SOLID, penWidth, COLORREF(random() & 0xffffff)});
        surface.SelectBrush({random() % 2 ? BS_HOLLOW : BS_SOLID, COLORREF(random() & 0xffffff)});
        // Two to six points; the shapes given by a box use the first two, so there must be at
        // least two.
        std::vector<POINT> points(2 + random() % 5);
        for (POINT& p : points)
            p = {coord(random), coord(random)};
        const int kind = int(random() % 7);
        const int cornerWidth = 1 + int(random() % 12), cornerHeight = 1 + int(random() % 12);
        // All random choices are made before this point. Drawing none in here is what makes the
        // second call repeat the first exactly.
        auto draw = [&] {
            switch (kind) {
            case 0:
                // Sets the current point anew, since the first pass leaves it at the last point.
                surface.MoveTo(points[0].x, points[0].y);
                for (size_t i = 1; i < points.size(); ++i)
                    surface.LineTo(points[i].x, points[i].y);
                break;
            case 1:
                surface.Polyline(points.data(), int(points.size()));
                break;
            case 2:
                surface.Rectangle(points[0].x, points[0].y, points[1].x, points[1].y);
                break;
            case 3:
                surface.RoundRect(points[0].x, points[0].y, points[1].x, points[1].y, cornerWidth,
                                  cornerHeight);
                break;
            case 4:
                surface.Ellipse(points[0].x, points[0].y, points[1].x, points[1].y);
                break;
            case 5:
                surface.Polygon(points.data(), int(points.size()));
                break;
            default:
                surface.InvertRect({points[0].x, points[0].y, points[1].x, points[1].y});
                break;
            }
        };
        // A deep copy, as the surface goes on drawing into its own image.
        const QImage original = surface.Image().copy();
        QRegion reported;
        surface.SetUpdateHandler([&](const QRect& r) { reported += r; });
        draw();
        const QImage once = surface.Image().copy();
        for (int y = 0; y < once.height(); ++y)
            for (int x = 0; x < once.width(); ++x) {
                if (once.pixel(x, y) == original.pixel(x, y))
                    continue;
                // The check runs one way: a changed pixel must be reported, while a report may
                // cover pixels that stayed the same.
                ASSERT_TRUE(reported.contains(QPoint(x, y)))
                    << "kind " << kind << " at " << x << "," << y;
                ASSERT_TRUE(!clipped || clip.contains(QPoint(x, y)))
                    << "kind " << kind << " at " << x << "," << y;
                // Inverting all 32 bits would clear the alpha byte; only the colour may change.
                ASSERT_EQ(qAlpha(once.pixel(x, y)), 255);
            }
        draw();
        ASSERT_TRUE(surface.Image() == original)
            << "kind " << kind << " rop " << rops[n % 3] << " case " << n;
    }
}
