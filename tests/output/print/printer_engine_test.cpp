#include "image_printer.h"
#include "output/print/printer_engine.h"
#include "peak_memory.h"
#include "qt_gui_app.h"
#include "vector/geometry/ellipse_walk.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// An image standing in for a printer page: white, at the resolution given.
QImage Page(int width, int height, int dpi) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

bool IsInk(const QImage& image, int x, int y) {
    return image.pixel(x, y) != qRgb(255, 255, 255);
}

TDMatLine Line(double x1, double y1, double x2, double y2) {
    return TDMatLine(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
}

// The width in pixels of the ink crossing row y around column x0.
int InkRun(const QImage& image, int x0, int y) {
    int left = x0, right = x0;
    while (left > 0 && IsInk(image, left - 1, y))
        --left;
    while (right + 1 < image.width() && IsInk(image, right + 1, y))
        ++right;
    return IsInk(image, x0, y) ? right - left + 1 : 0;
}

TEST(PrinterEngine, ConvertsMicrometresToDevicePixels) {
    EnsureQGuiApplication();
    QImage image = Page(10, 10, 600);
    QPainter painter(&image);
    TDGraphicEnginePrinter engine(&painter, 600, 300);
    struct Case {
        int32_t world, offset, x, y;
    } cases[] = {
        {25400, 0, 600, 300}, {0, 25400, 600, 300}, {-25400, 0, -600, -300},
        {21, 0, 0, 0},        {22, 0, 1, 0},        {42, 0, 1, 0}, // 0.496, 0.52 pixels
        {-22, 0, -1, 0},      {1000, -1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        engine.SetWorldOffsetX(c.offset);
        engine.SetWorldOffsetY(c.offset);
        EXPECT_EQ(engine.WorldToDeviceXi(c.world), c.x);
        EXPECT_EQ(engine.WorldToDeviceYi(c.world), c.y);
        // Reals are cut toward zero, not rounded.
        EXPECT_EQ(engine.WorldToDeviceX(c.world + (c.world < 0 ? -0.9 : 0.9)), c.x);
    }
    engine.SetWorldOffsetX(1000);
    EXPECT_EQ(engine.WorldLengthToDeviceXi(25400), 600); // no offset for lengths
    EXPECT_EQ(engine.WorldLengthToDeviceXi(-25400), 600);
    EXPECT_EQ(engine.WorldLengthToDeviceY(-25400.9), 300);
    EXPECT_EQ(engine.DeviceToWorldX(600), 25400 - 1000);
    EXPECT_EQ(engine.DeviceLengthToWorldY(-300), 25400);
    EXPECT_EQ(engine.GetNodeSize(), 0);
}

TEST(PrinterEngine, MetresOfStripAtHighResolutionStayInPlace) {
    EnsureQGuiApplication();
    QImage image = Page(10, 10, 1200);
    QPainter painter(&image);
    TDGraphicEnginePrinter engine(&painter, 1200, 1200);
    // 3 m at 1200 dpi: the product 3,000,000 x 1200 passes 32 bits.
    EXPECT_EQ(engine.WorldToDeviceXi(3000000), 141732);
    EXPECT_EQ(engine.WorldToDeviceY(3000000.5), 141732);
    EXPECT_EQ(engine.WorldLengthToDeviceXi(3000000), 141732);
    EXPECT_EQ(engine.DeviceToWorldX(141732), 2999994);
}

TEST(PrinterEngine, StandingPenIsQuarterMillimetreOrOnePixelOnPlotters) {
    EnsureQGuiApplication();
    QImage image = Page(10, 10, 600);
    QPainter painter(&image);
    EXPECT_EQ(TDGraphicEnginePrinter(&painter, 600, 600).StandingPen().width(), 6);
    EXPECT_EQ(TDGraphicEnginePrinter(&painter, 1200, 1200).StandingPen().width(), 12);
    EXPECT_EQ(TDGraphicEnginePrinter(&painter, 600, 600, true).StandingPen().width(), 1);
}

TEST(PrinterEngine, SetColorRebuildsThePenOnlyForANewColour) {
    EnsureQGuiApplication();
    QImage image = Page(10, 10, 600);
    QPainter painter(&image);
    TDGraphicEnginePrinter engine(&painter, 600, 600);
    engine.SetColor(0x0000FF); // red in a colour reference
    EXPECT_EQ(engine.GetColor(), 0x0000FF);
    EXPECT_EQ(engine.StandingPen().color(), QColor(255, 0, 0));
    engine.SetColor(0x0000FF);
    EXPECT_EQ(engine.StandingPen().color(), QColor(255, 0, 0));
}

TEST(PrinterEngine, LineWidthsAtPrinterResolution) {
    EnsureQGuiApplication();
    struct Case {
        double width;
        int pixels;
    } cases[] = {
        {0.0, 6},    // the standing pen: 250 micrometres at 600 dpi
        {1.0, 1},    // converts to 0 pixels, still drawn 1 pixel wide
        {1016, 24},  // 1.016 mm
        {423.4, 10}, // cut to 423 um: 9.99 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        QImage image = Page(200, 200, 600);
        {
            QPainter painter(&image);
            TDGraphicEnginePrinter engine(&painter, 600, 600);
            // A vertical line at x = 100 pixels.
            engine.DrawLine(Line(4233.4, 0, 4233.4, 8000), false, false, c.width);
        }
        EXPECT_EQ(InkRun(image, 100, 50), c.pixels);
    }
}

TEST(PrinterEngine, SkipSwitchesDropGlyphLinesAndTextFrames) {
    EnsureQGuiApplication();
    QImage image = Page(100, 100, 254);
    {
        QPainter painter(&image);
        TDGraphicEnginePrinter engine(&painter, 254, 254);
        engine.SetSkipGlyphLines(true);
        engine.SetSkipTextFrames(true);
        engine.DrawLine(Line(1000, 1000, 5000, 1000), false, true, 0);
        TDMatQuad quad;
        quad.SetRect(TDMatPoint(1000, 2000), TDMatPoint(8000, 8000));
        engine.DrawRectangle(quad, false, 0, true);
        EXPECT_EQ(image.pixel(20, 10), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(10, 50), qRgb(255, 255, 255));
        engine.DrawLine(Line(1000, 1000, 5000, 1000), false, false, 0);
        engine.DrawRectangle(quad, false, 0, false);
    }
    EXPECT_TRUE(IsInk(image, 20, 10));
    EXPECT_TRUE(IsInk(image, 10, 50));
}

TEST(PrinterEngine, RectangleEdgesFollowARotatedQuad) {
    EnsureQGuiApplication();
    // 254 dpi: 100 micrometres a pixel. A diamond around (50, 50).
    QImage image = Page(100, 100, 254);
    {
        QPainter painter(&image);
        TDGraphicEnginePrinter engine(&painter, 254, 254, true);
        TDMatQuad quad;
        quad.P1 = TDMatPoint(5000, 1000);
        quad.P2 = TDMatPoint(9000, 5000);
        quad.P3 = TDMatPoint(5000, 9000);
        quad.P4 = TDMatPoint(1000, 5000);
        engine.DrawRectangle(quad, false, 0, false);
    }
    EXPECT_TRUE(IsInk(image, 70, 30)); // on the edge P1-P2
    EXPECT_TRUE(IsInk(image, 30, 30)); // on the closing edge P4-P1
    EXPECT_FALSE(IsInk(image, 50, 50));
    EXPECT_FALSE(IsInk(image, 88, 12)); // the corner of an axis-parallel box
}

TEST(PrinterEngine, PolylineOfOnePointDrawsNothing) {
    EnsureQGuiApplication();
    QImage image = Page(50, 50, 254);
    {
        QPainter painter(&image);
        TDGraphicEnginePrinter engine(&painter, 254, 254);
        TDMatPointArray points;
        points.Add(TDMatPoint(2000, 2000));
        engine.DrawPolyline(&points, false);
        engine.DrawPolyline(nullptr, false);
    }
    EXPECT_EQ(image, Page(50, 50, 254));
    {
        QPainter painter(&image);
        TDGraphicEnginePrinter engine(&painter, 254, 254);
        TDMatPointArray points;
        points.Add(TDMatPoint(1000, 2000));
        points.Add(TDMatPoint(4000, 2000));
        engine.DrawPolyline(&points, false);
    }
    EXPECT_TRUE(IsInk(image, 25, 20));
}

TEST(PrinterEngine, DrawingLeavesThePaintersPenAndBrush) {
    EnsureQGuiApplication();
    QImage image = Page(50, 50, 254);
    QPainter painter(&image);
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    TDGraphicEnginePrinter engine(&painter, 254, 254);
    engine.DrawLine(Line(0, 0, 1000, 1000), false, false, 500);
    TDMatEllipse ellipse{2000, 2000, 1000, 500, 30};
    engine.DrawEllipse(ellipse, false);
    TDMatQuad quad;
    quad.SetRect(TDMatPoint(100, 100), TDMatPoint(3000, 3000));
    engine.DrawRectangle(quad, false, 300, false);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
}

TEST(PrinterEngine, EllipseIsDrawnAsItsOutline) {
    EnsureQGuiApplication();
    QImage image = Page(100, 100, 254);
    {
        QPainter painter(&image);
        TDGraphicEnginePrinter engine(&painter, 254, 254, true);
        engine.DrawEllipse(TDMatEllipse{5000, 5000, 4000, 2000, 90}, false);
    }
    EXPECT_TRUE(IsInk(image, 50, 10)); // turned a quarter: the long axis is vertical
    EXPECT_TRUE(IsInk(image, 30, 50));
    EXPECT_FALSE(IsInk(image, 10, 50));
    EXPECT_FALSE(IsInk(image, 50, 50));
}

TEST(PrinterEngine, AnEllipseFarLargerThanThePageDrawsItsPartOnThePageAsTheWholeOutlineDoes) {
    EnsureQGuiApplication();
    // Radii of thousands of pixels on a page of 320 x 240 at 100 um a pixel; the reference is
    // the whole outline drawn with the same pen.
    struct Case {
        double cx, cy, rx, ry, angle; // pixels
    } cases[] = {{160, 2620, 4000, 2500, 0}, {-3300, -500, 3600, 1200, -12.5}};
    for (const Case& c : cases) {
        QImage image = Page(320, 240, 254);
        QImage reference = image;
        {
            QPainter painter(&image);
            TDGraphicEnginePrinter engine(&painter, 254, 254, true);
            engine.DrawEllipse(
                TDMatEllipse{c.cx * 100, c.cy * 100, c.rx * 100, c.ry * 100, c.angle}, false);
        }
        {
            QPainter painter(&reference);
            painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            TDObjArray<POINT> outline(0);
            EllipseToPolyline(TDMatEllipse{c.cx, c.cy, c.rx, c.ry, c.angle}, &outline);
            QPolygon polygon(outline.GetCount());
            for (int i = 0; i < outline.GetCount(); ++i)
                polygon[i] = QPoint(outline.GetItem(i)->x, outline.GetItem(i)->y);
            painter.drawPolyline(polygon);
        }
        EXPECT_NE(reference, Page(320, 240, 254)) << c.cx;
        EXPECT_TRUE(image == reference) << c.cx;
    }
}

TEST(PrinterEngine, AHugeEllipseCostsWhatThePageShows) {
    EnsureQGuiApplication();
    // A circle of 2 km at 600 dpi (47 million pixels) whose top crosses the page.
    QImage image = Page(400, 300, 600);
    const long long growth = test_support::PeakMemoryGrowth([&] {
        QPainter painter(&image);
        TDGraphicEnginePrinter engine(&painter, 600, 600);
        const double radius = 2e9, top = 5000;
        engine.DrawEllipse(TDMatEllipse{8000, top + radius, radius, radius, 0}, false);
    });
    if (growth < 0)
        GTEST_SKIP() << "the system cannot reset the process's peak memory";
    EXPECT_LT(growth, 16ll << 20);
    EXPECT_TRUE(IsInk(image, 189, 118)); // 8 mm across, 5 mm down
}

// An ellipse 2 km long and a micrometre to a few pixels high costs what the page shows: the
// walk of its outline does not go along it.
TEST(PrinterEngine, AFlatEllipseCostsWhatThePageShows) {
    EnsureQGuiApplication();
    for (const double height : {1.0, 42.0, 200.0}) {
        for (const double angle : {0.0, 30.0, 90.0}) {
            SCOPED_TRACE(std::to_string(height) + " at " + std::to_string(angle));
            QImage image = Page(400, 300, 600);
            const uint64_t before = ellipse_walk::stepsTaken;
            {
                QPainter painter(&image);
                TDGraphicEnginePrinter engine(&painter, 600, 600);
                engine.DrawEllipse(TDMatEllipse{8466, 6350, 1e9, height, angle}, false);
            }
            EXPECT_LT(ellipse_walk::stepsTaken - before, 20000u);
            EXPECT_NE(image, Page(400, 300, 600)); // its part on the page is drawn
        }
    }
}

// A drawing's ellipse 2 km long and 25 micrometres high (a pixel at 1200 dpi), its end on the
// page, prints for no more work than a circle of 1 cm, into a file no larger than the circle's:
// the walk of its outline does not go along its length.
TEST(PrinterEngine, AThinEllipseKilometresLongPrintsForTheWorkOfASmallOne) {
    EnsureQGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int files = 0;
    auto print = [&](const TDMatEllipse* geometry, uint64_t* steps) {
        TDVecDocument drawing(TDMatPoint(0, 0), TDMatPoint(100000, 100000));
        if (geometry) {
            auto* ellipse = new TDVecEllipse;
            ellipse->SetGeometry(*geometry);
            drawing.GetModel()->AddObject(ellipse);
        }
        const QString path = dir.filePath(QString("drawing%1.pdf").arg(++files));
        PdfPrintDevices pdf(path.toStdString(), 1200);
        const PrintJob job = test_support::PageJob(pdf, false, true);
        const uint64_t before = ellipse_walk::stepsTaken;
        EXPECT_TRUE(PrintDrawing(&job, &drawing));
        *steps = ellipse_walk::stepsTaken - before;
        return QFileInfo(path).size();
    };
    const double endX = 50000, endY = 40000;
    uint64_t small = 0, thin = 0, none = 0;
    const TDMatEllipse circle{endX - 10000, endY, 10000, 10000, 0};
    const qint64 circleSize = print(&circle, &small);
    const qint64 emptySize = print(nullptr, &none);
    for (const double height : {25.0, 50.0}) {
        SCOPED_TRACE(height);
        const TDMatEllipse ellipse{endX - 1e9, endY, 1e9, height, 0};
        const qint64 size = print(&ellipse, &thin);
        EXPECT_LE(thin, small);
        EXPECT_GT(size, emptySize); // its part on the page is printed
        EXPECT_LE(size, circleSize);
    }
}

} // namespace
