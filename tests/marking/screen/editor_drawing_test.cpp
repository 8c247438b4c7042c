/*
 * Draws small shapes on an in-memory surface and compares the pixels with pictures written as
 * text, one character for each pixel. The first tests call the free drawing functions with a
 * surface; the later ones go through a view attached to a surface and a recording window. Noise
 * backgrounds serve the checks of inversion, where drawing the same thing twice must bring back
 * the exact pixels. Drawing with the shared pens needs a holder of the editor resources, which
 * SharedResourceUser provides for the length of a test. To read the pictures, note that rectangles
 * leave out their right and bottom edge and lines their end pixel.
 */
#include "marking/screen/editor_drawing.h"

#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/geometry/region.h"
#include "marking/screen/drawing_window.h"
#include "marking/screen/view_transform.h"
#include "platform/surface/drawing_surface.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using platform::DrawingSurface;
using platform::SurfaceBrush;
using platform::SurfacePen;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr TDEditorPen kRedPen{kPenStyleSolid, 1, kRed};
constexpr TDEditorPen kGreenPen{kPenStyleSolid, 1, kGreen};

// The image as a picture: '.' white, '#' black, 'r' red, 'g' green, '?' anything else.
std::string Picture(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte that QImage returns above the colour. Red is 0xff0000
            // in this order, whereas a COLORREF holds red in its lowest byte.
            switch (image.pixel(x, y) & 0xffffff) {
            case 0xffffff:
                out += '.';
                break;
            case 0x000000:
                out += '#';
                break;
            case 0xff0000:
                out += 'r';
                break;
            case 0x00ff00:
                out += 'g';
                break;
            default:
                out += '?';
            }
        }
        out += '\n';
    }
    return out;
}

// Fills the surface with random colours, so that an inversion is tested on more than white. The
// same seed gives the same pixels on each run, which keeps a failure repeatable.
void Noise(DrawingSurface& surface, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < surface.Size().height(); ++y)
        for (int x = 0; x < surface.Size().width(); ++x)
            surface.SetPixel(x, y, COLORREF(random() & 0xffffff));
}

// A state no drawing call sets by itself, so a call that leaves its own shows.
void SetUnusualState(DrawingSurface& surface) {
    surface.SelectPen(SurfacePen{platform::PS_DOT, 1, RGB(0, 0, 255)});
    surface.SelectBrush(SurfaceBrush{platform::BS_SOLID, RGB(1, 2, 3)});
    surface.SetROP2(platform::R2_XORPEN);
    surface.SetBkMode(platform::TRANSPARENT);
    surface.SetBkColor(RGB(9, 9, 9));
    // One column and one row smaller than the 12 by 10 surface of the state test, so a clip that
    // was dropped or widened to the surface would differ from this one.
    surface.SetClipArea(QRegion(0, 0, 11, 9));
    // The state test recognises this point as 3 * 100 + 4 = 304.
    surface.MoveTo(3, 4);
}

// Records what the drawing code asks of its window instead of showing anything. The two
// resolutions differ, so a mix-up of X and Y would be noticed.
class FakeWindow final : public TDDrawingWindow {
public:
    void InvalidateRect(const RECT& rect) override { invalidated.push_back(rect); }
    void SetScrollBar(TDScrollBarKind bar, const TDScrollBarSetting& setting) override {
        scrollBars.emplace_back(bar, setting);
    }
    RECT GetClientRect() const override { return RECT{0, 0, 200, 100}; }
    int32_t GetLogPixelsX() const override { return 120; }
    int32_t GetLogPixelsY() const override { return 144; }

    std::vector<RECT> invalidated;
    std::vector<std::pair<TDScrollBarKind, TDScrollBarSetting>> scrollBars;
};

// One holder of the shared pens for the test's length.
struct SharedResourceUser {
    // Tying the pair to an object's lifetime releases the resources even when a failed ASSERT
    // leaves the test early. A holder left behind would break the test that expects the count of
    // users to be 0.
    SharedResourceUser() { AcquireEditorGdiResources(); }
    ~SharedResourceUser() { ReleaseEditorGdiResources(); }
};

} // namespace

TEST(EditorDrawing, RectanglesLinesAndFramesPixelByPixel) {
    SharedResourceUser user;
    // Each case gets a fresh surface of 8 by 6 pixels, so its picture has six rows of eight
    // characters and does not depend on the cases before it.
    struct Case {
        const char* name;
        std::function<void(DrawingSurface&)> draw;
        const char* picture;
    } cases[] = {
        {"rectangle leaves out its right and bottom edge",
         [](DrawingSurface& s) {
             s.SelectBrush(SurfaceBrush{platform::BS_SOLID, kRed});
             // From 1 to 6 across and 1 to 5 down this covers columns 1 to 5 and rows 1 to 4. The
             // black outline takes the border pixels, which leaves 3 by 2 pixels for the red
             // brush.
             DrawRect(&s, RECT{1, 1, 6, 5});
         },
         "........\n"
         ".#####..\n"
         ".#rrr#..\n"
         ".#rrr#..\n"
         ".#####..\n"
         "........\n"},
        {"line leaves out its end pixel", [](DrawingSurface& s) { DrawLineDC(&s, 1, 2, 6, 2); },
         "........\n"
         "........\n"
         ".#####..\n"
         "........\n"
         "........\n"
         "........\n"},
        {"edge frame: pen 1 up and along the top, pen 2 down and back along the bottom",
         [](DrawingSurface& s) {
             // The frame covers columns 1 to 6 and rows 1 to 4. The top right and bottom left
             // corners, (6, 1) and (1, 4), come out in the colour of pen 2.
             DrawEdgeFrame(&s, RECT{1, 1, 7, 5}, &kRedPen, &kGreenPen);
         },
         "........\n"
         ".rrrrrg.\n"
         ".r....g.\n"
         ".r....g.\n"
         ".gggggg.\n"
         "........\n"},
        {"selection rectangle: shared pen 1 one and two pixels inside, nothing filled",
         [](DrawingSurface& s) {
             s.SelectBrush(SurfaceBrush{platform::BS_SOLID, kRed});
             // The outer outline covers columns 1 to 6 and rows 1 to 5, the inner one columns 2 to
             // 5 and rows 2 to 4. Just (3, 3) and (4, 3) lie inside both, and their staying white
             // shows that the red brush was not used.
             DrawSelectionRect(&s, RECT{0, 0, 8, 7});
         },
         "........\n"
         ".######.\n"
         ".######.\n"
         ".##..##.\n"
         ".######.\n"
         ".######.\n"},
        {"pattern fill copies the brush whatever the raster operation",
         [](DrawingSurface& s) {
             s.SelectBrush(SurfaceBrush{platform::BS_SOLID, kGreen});
             s.SetROP2(platform::R2_NOT);
             // Put in order the corners are (2, 1) and (6, 4), so columns 2 to 5 and rows 1 to 3
             // are filled. Had R2_NOT been applied, the white pixels would have turned black
             // instead of green.
             const RECT reversed{6, 4, 2, 1}; // corners in any order
             PatFillRect(&s, &reversed);
         },
         "........\n"
         "..gggg..\n"
         "..gggg..\n"
         "..gggg..\n"
         "........\n"
         "........\n"},
        {"pattern fill with a hollow brush or no rectangle draws nothing",
         [](DrawingSurface& s) {
             PatFillRect(&s, nullptr);
             s.SelectBrush(SurfaceBrush{platform::BS_HOLLOW, kGreen});
             const RECT all{0, 0, 8, 6};
             PatFillRect(&s, &all);
         },
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"focus rectangle: every other outline pixel inverted",
         [](DrawingSurface& s) {
             // The inverted pixels are those of the outline whose x + y is even: (1, 1), (3, 1)
             // and (5, 1) along the top, then (6, 2) on the right and (1, 3) on the left.
             DrawFocusRect(&s, RECT{1, 1, 7, 6});
         },
         "........\n"
         ".#.#.#..\n"
         "......#.\n"
         ".#......\n"
         "......#.\n"
         ".#.#.#..\n"},
        {"double focus rectangle one and two pixels inside",
         [](DrawingSurface& s) {
             // The outlines cover (1, 1) to (6, 4) and (2, 2) to (5, 3). Both follow the same even
             // x + y pattern, so together they look like one checkered band.
             DrawDoubleFocusRect(&s, RECT{0, 0, 8, 6});
         },
         "........\n"
         ".#.#.#..\n"
         "..#.#.#.\n"
         ".#.#.#..\n"
         "..#.#.#.\n"
         "........\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface surface(QSize(8, 6));
        c.draw(surface);
        EXPECT_EQ(Picture(surface.Image()), c.picture);
    }
}

TEST(EditorDrawing, FocusRectanglesDrawnTwiceVanish) {
    // Beside ordinary sizes there are rectangles one pixel wide or high, one with its corners
    // reversed and one reaching past the surface on each side. Two pixels inside {3, 2, 5, 4} the
    // edges have crossed, to {5, 4, 3, 2}, and the second drawing must still undo the first.
    const RECT rects[] = {{2, 3, 17, 11}, {4, 4, 5, 9},   {4, 4, 12, 5},   {3, 2, 5, 4},
                          {0, 0, 20, 12}, {15, 10, 3, 1}, {-3, -2, 25, 14}};
    const std::function<void(DrawingSurface*, const RECT&)> calls[] = {
        DrawFocusRect, DrawDoubleFocusRect, DrawDoubleFocusRectNormalized};
    for (const RECT& rect : rects) {
        for (const auto& draw : calls) {
            DrawingSurface surface(QSize(20, 12));
            // The seed depends on the rectangle alone, so the three functions start from the same
            // background.
            Noise(surface, unsigned(rect.left * 31 + rect.top));
            // A deep copy, so that the drawing that follows cannot change the picture kept for
            // comparison.
            const QImage before = surface.Image().copy();
            draw(&surface, rect);
            // One wholly on the surface shows.
            if (rect.left >= 0 && rect.top >= 0 && rect.right > rect.left + 4 &&
                rect.bottom > rect.top + 4) {
                // The condition asks for more than 4 pixels each way because the inner outline
                // lies two pixels inside: a width of 5 still leaves 1 there. Smaller rectangles
                // may draw nothing, which is no error, so for them just the second half of the
                // test counts.
                EXPECT_NE(surface.Image(), before);
            }
            draw(&surface, rect);
            EXPECT_EQ(surface.Image(), before)
                << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
        }
    }
}

TEST(EditorDrawing, NormalizedDoubleFocusRectangleOrdersTheCornersFirst) {
    DrawingSurface ordered(QSize(8, 6)), reversed(QSize(8, 6));
    DrawDoubleFocusRectNormalized(&ordered, RECT{1, 0, 7, 6});
    DrawDoubleFocusRectNormalized(&reversed, RECT{7, 6, 1, 0});
    EXPECT_EQ(Picture(reversed.Image()), Picture(ordered.Image()));
    // Unlike the double rectangle in the table above, the outer outline lies on the given edge, in
    // columns 1 to 6 and rows 0 to 5, and the inner one a pixel inside. The corner (1, 0) stays
    // white because its x + y is odd.
    EXPECT_EQ(Picture(ordered.Image()), "..#.#.#.\n"
                                        ".#.#.#..\n"
                                        "..#...#.\n"
                                        ".#...#..\n"
                                        "..#.#.#.\n"
                                        ".#.#.#..\n");
}

TEST(EditorDrawing, EveryCallLeavesTheSurfaceStateAsItFoundIt) {
    // The table includes DrawSelectionRect, which draws with a shared pen, so the resources have
    // to be held throughout.
    SharedResourceUser user;
    const RECT rect{2, 1, 9, 8};
    struct Case {
        const char* name;
        std::function<void(DrawingSurface&)> draw;
        // Drawing with lines moves the surface's current point, and the functions marked true do
        // not put it back. A caller that relies on the point has to set it again after them.
        bool movesCurrentPoint;
    } cases[] = {
        {"DrawRect", [&](DrawingSurface& s) { DrawRect(&s, rect); }, false},
        {"DrawLineDC", [](DrawingSurface& s) { DrawLineDC(&s, 1, 1, 7, 5); }, true},
        {"PatFillRect", [&](DrawingSurface& s) { PatFillRect(&s, &rect); }, false},
        {"DrawEdgeFrame", [&](DrawingSurface& s) { DrawEdgeFrame(&s, rect, &kRedPen, &kGreenPen); },
         true},
        {"DrawFocusRect", [&](DrawingSurface& s) { DrawFocusRect(&s, rect); }, false},
        {"DrawDoubleFocusRect", [&](DrawingSurface& s) { DrawDoubleFocusRect(&s, rect); }, false},
        {"DrawDoubleFocusRectNormalized",
         [&](DrawingSurface& s) { DrawDoubleFocusRectNormalized(&s, rect); }, false},
        {"DrawSelectionRect", [&](DrawingSurface& s) { DrawSelectionRect(&s, rect); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface surface(QSize(12, 10));
        SetUnusualState(surface);
        platform::SurfaceState before = surface.SaveState();
        c.draw(surface);
        platform::SurfaceState after = surface.SaveState();
        if (c.movesCurrentPoint) {
            // The point must really have left (3, 4); otherwise the exception made below would be
            // unnecessary for this function.
            EXPECT_NE(after.current.x * 100 + after.current.y, 304);
            // The point and the dot phase are set back to their old values, so that the comparison
            // covers the rest of the state: pen, brush, raster operation, background and clip.
            after.current = before.current;
            after.dotPhase = before.dotPhase;
        }
        EXPECT_TRUE(after == before);
    }
}

TEST(EditorDrawing, EdgeFrameWithoutAPenKeepsTheCurrentOneAndEndsAtTheBottomLeft) {
    DrawingSurface surface(QSize(8, 6));
    surface.SelectPen(SurfacePen{platform::PS_SOLID, 1, kRed});
    // With no first pen the left and top edges use the red pen selected on the surface, and the
    // picture equals that of the case with two pens.
    DrawEdgeFrame(&surface, RECT{1, 1, 7, 5}, nullptr, &kGreenPen);
    EXPECT_EQ(Picture(surface.Image()), "........\n"
                                        ".rrrrrg.\n"
                                        ".r....g.\n"
                                        ".r....g.\n"
                                        ".gggggg.\n"
                                        "........\n");
    // The last line runs along the bottom row, 5 - 1 = 4, to one pixel left of the rectangle, 1 -
    // 1 = 0. It has to go that far, as a line leaves out its end pixel and column 1 would stay
    // undrawn.
    EXPECT_EQ(surface.CurrentPoint().x, 0);
    EXPECT_EQ(surface.CurrentPoint().y, 4);
    // The green pen was selected for the right and bottom edges, so finding red again shows that
    // it was taken off afterwards.
    EXPECT_EQ(surface.Pen().color, kRed);
}

TEST(EditorDrawing, SelectionRectangleFetchesTheSharedPenForEveryDrawing) {
    // A pen kept from the first drawing would be the one the last release deleted.
    DrawingSurface first(QSize(8, 6)), second(QSize(8, 6));
    // The count must start at 0 for the release between the drawings to be the last one and delete
    // the pens. With another holder around, a kept pen would stay valid and the test would prove
    // nothing.
    ASSERT_EQ(GetEditorGdiResourceUsers(), 0);
    AcquireEditorGdiResources();
    DrawSelectionRect(&first, RECT{0, 0, 8, 6});
    ReleaseEditorGdiResources();
    AcquireEditorGdiResources();
    DrawSelectionRect(&second, RECT{0, 0, 8, 6});
    ReleaseEditorGdiResources();
    EXPECT_EQ(Picture(second.Image()), Picture(first.Image()));
    // Two blank surfaces would be equal as well, so one pixel of the outline is checked too.
    EXPECT_EQ(second.Image().pixel(1, 1) & 0xffffff, 0u); // pen 1 is black
}

TEST(EditorDrawing, WindowCallsGoThroughTheWindowInterface) {
    FakeWindow window;
    EXPECT_EQ(GetLogPixelsX(&window), 120);
    EXPECT_EQ(GetLogPixelsY(&window), 144);
    // Without a window the resolution is 0, so a caller that divides by it has to check first.
    EXPECT_EQ(GetLogPixelsX(nullptr), 0);
    EXPECT_EQ(GetLogPixelsY(nullptr), 0);
    ResetScrollBars(&window);
    ResetScrollBars(nullptr);
    // Two entries after two calls: the real window got one setting for each bar, and the null
    // window was ignored.
    ASSERT_EQ(window.scrollBars.size(), 2u);
    EXPECT_EQ(window.scrollBars[0].first, TDScrollBarKind::Horizontal);
    EXPECT_EQ(window.scrollBars[1].first, TDScrollBarKind::Vertical);
    for (const auto& [bar, setting] : window.scrollBars)
        EXPECT_EQ(setting, TDScrollBarSetting{});
}

// There is nothing to compare here: the test passes when each call returns without touching the
// missing surface. No shared resources are acquired in it either.
TEST(EditorDrawing, NullSurfaceDrawsNothing) {
    const RECT rect{0, 0, 4, 4};
    DrawRect(nullptr, rect);
    DrawLineDC(nullptr, 0, 0, 3, 3);
    PatFillRect(nullptr, &rect);
    DrawEdgeFrame(nullptr, rect, &kRedPen, &kGreenPen);
    DrawFocusRect(nullptr, rect);
    DrawDoubleFocusRect(nullptr, rect);
    DrawDoubleFocusRectNormalized(nullptr, rect);
    DrawSelectionRect(nullptr, rect);
}

namespace {

// A view at 96 dpi with a margin of 10 and a scroll of 3 pixels, drawing on a surface of
// 16 × 12 pixels in the fake window.
struct DrawingView {
    // With a margin of 10 and a scroll of 3, a document position lands 10 - 3 = 7 pixels further
    // right and down than its plain conversion.
    DrawingView() {
        view.Init(0, nullptr, 96, 96);
        view.SetMarginX(10);
        view.SetMarginY(10);
        view.SetScrollX(3);
        view.SetScrollY(3);
        view.AttachDrawing(&window, &surface);
    }
    // The window and the surface stand before the view because the view is given their addresses:
    // members are destroyed in reverse order, so the view goes first.
    FakeWindow window;
    DrawingSurface surface{QSize(16, 12)};
    TDViewTransform view;
};

} // namespace

TEST(ViewTransformDrawing, InvalidatesTheDocumentRectangleInPixelsGrownByTwo) {
    DrawingView d;
    // An inch across from one inch in, half an inch down from the top.
    d.view.InvalidateDocRect(TDRect(25400, 0, 25400, 12700));
    // The same with its extent negative: its corners are put in order first.
    d.view.InvalidateDocRect(TDRect(50800, 12700, -25400, -12700));
    // Empty across or down: nothing.
    d.view.InvalidateDocRect(TDRect(25400, 0, 0, 12700));
    d.view.InvalidateDocRect(TDRect(25400, 0, 25400, 0));
    ASSERT_EQ(d.window.invalidated.size(), 2u);
    for (const RECT& r : d.window.invalidated) {
        // At 96 dpi, 25400 units are 96 pixels and 12700 are 48. With the shift of 7 and the
        // growth of 2 the rectangle becomes 101, 5, 201, 57 for both calls.
        EXPECT_EQ(r.left, 96 + 7 - 2);
        EXPECT_EQ(r.top, 0 + 7 - 2);
        EXPECT_EQ(r.right, 192 + 7 + 2);
        EXPECT_EQ(r.bottom, 48 + 7 + 2);
    }
    // Invalidating just tells the window; the surface must still look like a new one.
    EXPECT_EQ(Picture(d.surface.Image()), Picture(DrawingSurface(QSize(16, 12)).Image()));
}

TEST(ViewTransformDrawing, DrawsInWindowPixelsWithTheSurfaceState) {
    SharedResourceUser user;
    DrawingView d;
    d.surface.SelectBrush(SurfaceBrush{platform::BS_SOLID, kRed});
    d.view.DrawRect(TDRect(7, 5, -6, -4)); // (1, 1) to (7, 5) once put in order
    d.view.DrawRect(TDRect(9, 1, 0, 5));   // empty: nothing
    // These calls take window pixels, so the view's shift of 7 does not apply: the line appears in
    // row 1 from column 9 to 14, with its end pixel 15 left out.
    d.view.DrawLine(9, 1, 15, 1);
    // The negative extents give (9, 3) to (15, 10) once in order, so the frame covers columns 9 to
    // 14 and rows 3 to 9.
    d.view.DrawEdgeFrameRect(TDRect(15, 10, -6, -7), GetSharedPen(1), &kGreenPen);
    d.view.DrawEdgeFrameRect(TDRect(0, 6, 8, 0), &kRedPen, &kGreenPen); // empty
    d.surface.SelectBrush(SurfaceBrush{platform::BS_SOLID, kGreen});
    // The four numbers are edges, not a position and a size: the ellipse lies in columns 1 to 4
    // and rows 7 to 10.
    d.view.DrawEllipse(1, 7, 5, 11);
    EXPECT_EQ(Picture(d.surface.Image()), "................\n"
                                          ".######..######.\n"
                                          ".#rrrr#.........\n"
                                          ".#rrrr#..#####g.\n"
                                          ".######..#....g.\n"
                                          ".........#....g.\n"
                                          ".........#....g.\n"
                                          "..##.....#....g.\n"
                                          ".#gg#....#....g.\n"
                                          ".#gg#....gggggg.\n"
                                          "..##............\n"
                                          "................\n");
}

TEST(ViewTransformDrawing, PatternFillsAndRegionsThroughTheClip) {
    DrawingView d;
    d.surface.SelectBrush(SurfaceBrush{platform::BS_SOLID, kRed});
    d.surface.SetROP2(platform::R2_NOT);
    // The clip has two separate parts: columns 2 to 7 in rows 1 to 3, and columns 10 and 11 in
    // rows 0 and 1.
    TDRegion clip(TDRect(2, 1, 6, 3));
    TDRegion other(TDRect(10, 0, 2, 2));
    clip.Add(other);
    d.view.SelectClipRegion(clip);
    // The rectangle meets the clip in the single pixel (7, 3), which is enough to be visible.
    EXPECT_TRUE(d.view.IsRectVisible(TDRect(7, 3, 5, 5)));
    // A negative width is put in order first: columns 8 to 10 and rows 1 to 3, which reach the
    // second part at (10, 1).
    EXPECT_TRUE(d.view.IsRectVisible(TDRect(11, 1, -3, 3)));
    // Columns 8 and 9 lie in the gap between the two parts. A test against the rectangle around
    // the whole clip would wrongly find them visible.
    EXPECT_FALSE(d.view.IsRectVisible(TDRect(8, 2, 2, 8)));
    EXPECT_FALSE(d.view.IsRectVisible(TDRect(0, 4, 16, 8)));
    // The fill copies the brush (the raster operation does not apply), within the clip.
    d.view.PatFillRect(TDRect(0, 0, 16, 12));
    d.view.ResetClipRegion();
    EXPECT_TRUE(d.view.IsRectVisible(TDRect(0, 4, 16, 8)));
    EXPECT_EQ(Picture(d.surface.Image()), "..........rr....\n"
                                          "..rrrrrr..rr....\n"
                                          "..rrrrrr........\n"
                                          "..rrrrrr........\n"
                                          "................\n"
                                          "................\n"
                                          "................\n"
                                          "................\n"
                                          "................\n"
                                          "................\n"
                                          "................\n"
                                          "................\n");
    // R2_NOT is still selected from above, and the painting below depends on it: inverting twice
    // restores the pixels.
    const platform::SurfaceState before = d.surface.SaveState();
    // Painting the region goes through the raster operation, each pixel once: twice is nothing.
    TDRegion paint(TDRect(1, 5, 4, 3));
    // The rectangles share columns 3 and 4 in rows 6 and 7. Painted one after the other, those
    // four pixels would be inverted twice and look untouched, so the region must be painted as a
    // union.
    TDRegion overlap(TDRect(3, 6, 6, 4));
    paint.Add(overlap);
    Noise(d.surface, 7);
    const QImage noisy = d.surface.Image().copy();
    d.view.PaintRegion(paint);
    EXPECT_TRUE(d.surface.SaveState() == before);
    QImage painted = d.surface.Image().copy();
    d.view.PaintRegion(paint);
    EXPECT_EQ(d.surface.Image(), noisy);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // Works out the union from the two rectangles directly, without asking the region that
            // is being tested.
            const bool inside =
                (x >= 1 && x < 5 && y >= 5 && y < 8) || (x >= 3 && x < 9 && y >= 6 && y < 10);
            // Inside the region each colour must be the complement of the old one. The masks
            // remove the alpha byte, which the complement would otherwise flip as well.
            EXPECT_EQ(painted.pixel(x, y) & 0xffffff,
                      inside ? ~noisy.pixel(x, y) & 0xffffff : noisy.pixel(x, y) & 0xffffff)
                << x << "," << y;
        }
}

TEST(ViewTransformDrawing, WithoutSurfaceOrWindowNothingHappens) {
    TDViewTransform view;
    // Initialised but never attached to a window or surface, so each drawing call has to find that
    // out for itself. Visibility is answered with false, and for the calls without a result it is
    // enough that they return.
    view.Init(0, nullptr, 96, 96);
    TDRegion region(TDRect(0, 0, 4, 4));
    view.InvalidateDocRect(TDRect(0, 0, 100, 100));
    view.DrawRect(TDRect(0, 0, 4, 4));
    view.DrawEdgeFrameRect(TDRect(0, 0, 4, 4), &kRedPen, &kGreenPen);
    EXPECT_FALSE(view.IsRectVisible(TDRect(0, 0, 4, 4)));
    view.DrawLine(0, 0, 3, 3);
    view.DrawEllipse(0, 0, 3, 3);
    view.PatFillRect(TDRect(0, 0, 4, 4));
    view.PaintRegion(region);
    view.SelectClipRegion(region);
    view.ResetClipRegion();
    EXPECT_EQ(view.GetDC(), nullptr);
    EXPECT_EQ(view.GetDrawingWindow(), nullptr);
}
