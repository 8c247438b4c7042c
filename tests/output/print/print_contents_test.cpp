#include "platform/metafile/emf_player.h"

#include "emf_builder.h"
#include "print_test_support.h"
#include "sample_marking.h"
#include "text_layout_support.h"

#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/text/text_color.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "output/print/print_contents.h"
#include "output/print/printer_engine.h"
#include "platform/metafile/packed_dib.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace test_support;

namespace {

TEST(PrintContents, MicrometresScaleByThePhysicalSizeWith64BitProducts) {
    QImage image = PrinterPage(10, 10, 600);
    QPainter painter(&image);
    PrintContext context = PageContext(&painter, 210, 297);
    context.HorzRes = 4961;
    context.VertRes = 7016;
    EXPECT_EQ(ScaleToDeviceX(context, 210000), 4961);
    EXPECT_EQ(ScaleToDeviceY(context, 1000), 24); // 23.62
    // A 3 m strip on a device 3 m long at 1200 dpi: 3e6 x 141732 passes 32 bits.
    context.HorzSize = 3000000;
    context.HorzRes = 141732;
    EXPECT_EQ(ScaleToDeviceX(context, 3000000), 141732);
    EXPECT_EQ(ScaleToDeviceX(context, 1500000), 70866);
    const RECT r = ScaleRectToDevice(RECT{0, 1000, 3000000, 2000}, context);
    EXPECT_EQ(r.right, 141732);
    EXPECT_EQ(r.bottom, 47);
}

TEST(PrintContents, RectEdgesDrawOnlyTheEdgesChosen) {
    struct Case {
        int edges;
        std::vector<QPoint> ink, blank;
    } cases[] = {
        {kPrintEdgesAll, {{2, 2}, {11, 5}, {5, 11}, {2, 8}}, {{5, 5}, {12, 5}, {5, 12}}},
        {kPrintEdgeRight, {{11, 2}, {11, 11}}, {{5, 2}, {2, 5}, {5, 11}}},
        {kPrintEdgeBottom | kPrintEdgeLeft, {{2, 11}, {2, 2}, {11, 11}}, {{11, 5}, {6, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edges);
        QImage image = PrinterPage(16, 16, 254);
        {
            QPainter painter(&image);
            DrawRectEdges(painter, RECT{2, 2, 12, 12}, c.edges);
        }
        for (const QPoint& p : c.ink)
            EXPECT_TRUE(IsInk(image, p.x(), p.y())) << p.x() << "," << p.y();
        for (const QPoint& p : c.blank)
            EXPECT_FALSE(IsInk(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
}

// A packed DIB of 32-bit pixels in one colour, its masks after the header (bit fields), so that
// the rows start past the 40 bytes and the 0 colours the header counts.
std::vector<uint8_t> BitFieldsDib(int width, int height, QRgb color) {
    platform::BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = platform::BI_BITFIELDS;
    const uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    std::vector<uint8_t> dib(sizeof header + sizeof masks + size_t(width * height) * 4);
    std::memcpy(dib.data(), &header, sizeof header);
    std::memcpy(dib.data() + sizeof header, masks, sizeof masks);
    for (int i = 0; i < width * height; ++i) {
        const uint32_t pixel = color & 0xFFFFFF;
        std::memcpy(dib.data() + sizeof header + sizeof masks + size_t(i) * 4, &pixel, 4);
    }
    return dib;
}

class PrintPictures : public ::testing::Test {
protected:
    void SetUp() override { marking_ = MarkingOf({{1}}, 1); }
    TDContent* Content() { return marking_->GetContent(0, 0, 0, 0); }
    // The content becomes the metafile of these bytes, proportional.
    void SetProportionalMetafile(const std::vector<uint8_t>& bytes) {
        const platform::EnhMetafile metafile(bytes);
        ASSERT_TRUE(metafile.IsValid());
        TDMetafileContent* picture = TDMetafileContent::New(nullptr, &metafile);
        Content()->SetMetafileContent(picture);
        delete picture;
        Content()->SetProportional(1);
    }

    std::unique_ptr<TDMarking> marking_;
};

TEST_F(PrintPictures, BitmapsAreStretchedOrFittedAndAligned) {
    const std::vector<uint8_t> dib = BitFieldsDib(2, 1, qRgb(0, 0, 255));
    TDBitmapContent* bitmap = TDBitmapContent::New(nullptr, dib.data(), int32_t(dib.size()));
    Content()->SetBitmapContent(bitmap);
    delete bitmap;
    struct Case {
        bool proportional;
        int vertical;
        QRect box;
    } cases[] = {
        {false, 2, QRect(10, 10, 100, 100)},
        {true, 1, QRect(10, 10, 100, 50)},
        {true, 2, QRect(10, 35, 100, 50)},
        {true, 3, QRect(10, 60, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        Content()->SetProportional(c.proportional ? 1 : 0);
        Content()->SetVerticalAlign(uint8_t(c.vertical));
        QImage image = PrinterPage(120, 120, 254);
        {
            QPainter painter(&image);
            const PrintContext context = PageContext(&painter, 12, 12);
            EXPECT_TRUE(PrintBitmapContent(context, *Content(), RECT{10, 10, 110, 110}));
        }
        EXPECT_EQ(InkBox(image), c.box);
        // Read from where its header puts the rows: blue, not the masks.
        EXPECT_EQ(image.pixel(c.box.center()), qRgb(0, 0, 255));
    }
}

TEST_F(PrintPictures, DamagedBitmapDrawsNothing) {
    std::vector<uint8_t> dib = BitFieldsDib(2, 1, qRgb(0, 0, 255));
    dib.resize(50); // the rows are cut off
    TDBitmapContent* bitmap = TDBitmapContent::New(nullptr, dib.data(), int32_t(dib.size()));
    Content()->SetBitmapContent(bitmap);
    delete bitmap;
    QImage image = PrinterPage(40, 40, 254);
    {
        QPainter painter(&image);
        EXPECT_FALSE(
            PrintBitmapContent(PageContext(&painter, 4, 4), *Content(), RECT{0, 0, 40, 40}));
    }
    EXPECT_TRUE(InkBox(image).isEmpty());
}

TEST_F(PrintPictures, ProportionalMetafileNarrowerThanItsCellIsCentredAcross) {
    // A picture of 50 x 100 reference pixels filled black.
    EmfBuilder emf(50, 100);
    emf.Add(platform::EMR_CREATEBRUSHINDIRECT, {1, 0 /* solid */, 0, 0})
        .Add(platform::EMR_SELECTOBJECT, {1})
        .Add(platform::EMR_RECTANGLE, {0, 0, 50, 100});
    ASSERT_NO_FATAL_FAILURE(SetProportionalMetafile(emf.Finish()));
    Content()->SetHorizontalAlign(2);
    Content()->SetVerticalAlign(3);
    QImage image = PrinterPage(120, 120, 254);
    {
        QPainter painter(&image);
        EXPECT_TRUE(PrintMetafileContent(PageContext(&painter, 12, 12), *Content(),
                                         RECT{10, 10, 110, 110}));
    }
    // 49 x 99 bounds fitted into 100 x 100: 49 wide, centred; the full height, not moved.
    const QRect box = InkBox(image);
    EXPECT_NEAR(box.left(), 35, 1);
    EXPECT_NEAR(box.right(), 84, 1);
    EXPECT_NEAR(box.top(), 10, 1);
    EXPECT_NEAR(box.bottom(), 109, 1);
}

// Bounds from a file may span the whole range: the picture's proportions are taken without
// overflow and it prints.
TEST_F(PrintPictures, AMetafileWhoseBoundsSpanTheWholeRangePrints) {
    EmfBuilder emf(50, 100);
    std::vector<uint8_t> bytes = emf.Finish();
    const RECT whole{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    std::memcpy(bytes.data() + offsetof(platform::ENHMETAHEADER, rclBounds), &whole, sizeof whole);
    ASSERT_NO_FATAL_FAILURE(SetProportionalMetafile(bytes));
    QImage image = PrinterPage(120, 120, 254);
    QPainter painter(&image);
    EXPECT_TRUE(
        PrintMetafileContent(PageContext(&painter, 12, 12), *Content(), RECT{10, 10, 110, 110}));
}

// Text contents in DejaVu Sans on a 254 dpi page (100 micrometres a pixel).
class PrintText : public ::testing::Test {
protected:
    void SetUp() override { marking_ = MarkingOf({{1}}, 1); }

    // The text in the face at the height (micrometres), every character in the first font.
    TDContent* SetText(const char16_t* text, int32_t height, const char* face = "DejaVu Sans",
                       bool plotter = false) {
        TDContent* content = marking_->GetContent(0, 0, 0, 0);
        content->SetText(text);
        content->SetHorizontalAlign(1);
        content->SetVerticalAlign(1);
        TDVirtualFont* font = Ref()->GetFont(content->GetTextContent()->GetCharAt(0).FontIndex);
        font->SetFaceName(face);
        font->Height = height;
        font->Width = 0;
        font->Plotter = plotter ? 1 : 0;
        return content;
    }
    TDTextRef* Ref() { return marking_->GetTextRef(); }

    // Prints the content into (10, 10)-(190, 190) of a 200 x 200 pixel page.
    QImage Print(const TDContent* content, bool emulate, bool* printed = nullptr) {
        QImage image = PrinterPage(200, 200, 254);
        {
            QPainter painter(&image);
            PrintContext context = PageContext(&painter, 20, 20);
            context.EmulateTrueType = emulate;
            TDGraphicEnginePrinter engine(&painter, 254, 254);
            context.Engine = &engine;
            TDPrintFontCache cache;
            EXPECT_TRUE(cache.Allocate(Ref()->GetFontCount()));
            const RECT device{10, 10, 190, 190};
            const RECT um{1000, 1000, 19000, 19000};
            const bool ok = PrintTextContent(&context, &cache, Ref(), content, &device, &um);
            if (printed)
                *printed = ok;
        }
        return image;
    }

    std::unique_ptr<TDMarking> marking_;
};

// The ink runs along row y: their widths from left to right.
std::vector<int> InkRuns(const QImage& image, int y) {
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (IsInk(image, x, y)) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run)
        runs.push_back(run);
    return runs;
}

TEST_F(PrintText, EmulationOffFillsGlyphsAndEmulationOnDrawsTheirOutlines) {
    // A capital I of 16 mm: a stem well over a pixel wide.
    const TDContent* content = SetText(u"I", 16000);
    bool printed = false;
    const QImage filled = Print(content, false, &printed);
    EXPECT_TRUE(printed);
    const QImage outlined = Print(content, true);
    const QRect box = InkBox(filled);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 10);
    EXPECT_GE(box.top(), 10);
    const int row = box.center().y();
    const std::vector<int> solid = InkRuns(filled, row);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_GT(solid[0], 8);
    // The outline: the two sides of the stem, the inside left white.
    const std::vector<int> sides = InkRuns(outlined, row);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_LE(sides[0], 3);
    EXPECT_LE(sides[1], 3);
    // Both at the same place, give or take the rounding of a pixel.
    const QRect outlineBox = InkBox(outlined);
    EXPECT_NEAR(outlineBox.left(), box.left(), 2);
    EXPECT_NEAR(outlineBox.top(), box.top(), 2);
}

TEST_F(PrintText, LineFeedsStartNewLinesAndATrailingOneAddsAnEmptyLine) {
    for (bool emulate : {false, true}) {
        SCOPED_TRACE(emulate);
        const QRect one = InkBox(Print(SetText(u"I", 4000), emulate));
        const QRect two = InkBox(Print(SetText(u"I\nI", 4000), emulate));
        ASSERT_FALSE(one.isEmpty());
        EXPECT_EQ(two.top(), one.top());
        EXPECT_GT(two.bottom(), one.bottom() + 30); // a second line about 4.6 mm lower
        // Centred vertically, a trailing line feed lifts the text by half a line.
        SetText(u"I", 4000)->SetVerticalAlign(2);
        const QRect centred = InkBox(Print(marking_->GetContent(0, 0, 0, 0), emulate));
        SetText(u"I\n", 4000)->SetVerticalAlign(2);
        const QRect lifted = InkBox(Print(marking_->GetContent(0, 0, 0, 0), emulate));
        EXPECT_NEAR(centred.top() - lifted.top(), 23, 3);
    }
}

TEST(PrintTextRuns, FontAndColourChangesMakeRunsOnOneLine) {
    LayoutDocument document;
    for (int i = 0; i < 3; ++i)
        document.Ref().GetFont(i)->SetFaceName("DejaVu Sans");
    document.Ref().GetFont(1)->Height = 8000;
    document.Ref().GetColor(1)->Color = int32_t(RGB(255, 0, 0));
    // "I" small and black-ish, then "I" twice the size in red, then small again.
    const auto content = MakeText(document, u"IIIII", {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0});
    content->SetHorizontalAlign(1);
    content->SetVerticalAlign(1);
    QImage image = PrinterPage(200, 200, 254);
    {
        QPainter painter(&image);
        const PrintContext context = PageContext(&painter, 20, 20);
        TDPrintFontCache cache;
        ASSERT_TRUE(cache.Allocate(document.Ref().GetFontCount()));
        const RECT device{10, 10, 190, 190};
        EXPECT_TRUE(
            PrintTextContent(&context, &cache, &document.Ref(), content.get(), &device, &device));
    }
    // Every run is drawn from the top of the one line: the tall red one reaches lowest.
    int redBottom = -1, darkBottom = -1, redLeft = 1000, darkLeft = 1000, darkRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 80) {
                redBottom = std::max(redBottom, y);
                redLeft = std::min(redLeft, x);
            } else if (qRed(p) < 80 && qGreen(p) < 80) {
                darkBottom = std::max(darkBottom, y);
                darkLeft = std::min(darkLeft, x);
                darkRight = std::max(darkRight, x);
            }
        }
    ASSERT_GE(redBottom, 0);
    ASSERT_GE(darkBottom, 0);
    EXPECT_GT(redBottom, darkBottom + 20);
    // Small ones before and after it on the same line.
    EXPECT_LT(darkLeft, redLeft);
    EXPECT_GT(darkRight, redLeft);
    EXPECT_LT(InkBox(image).top(), 20);
}

TEST_F(PrintText, TextIsClippedToItsDeviceRectangle) {
    const QImage image = Print(SetText(u"IIIIIIIIIIIIIIIIIIII", 16000), false);
    const QRect box = InkBox(image);
    EXPECT_GE(box.left(), 10);
    EXPECT_LE(box.right(), 189);
}

TEST_F(PrintText, AQuarterTurnRunsTheTextUpwards) {
    TDContent* content = SetText(u"IIII", 4000);
    const QRect upright = InkBox(Print(content, false));
    content->SetOrientation(1);
    const QRect turned = InkBox(Print(content, false));
    EXPECT_GT(upright.width(), upright.height());
    EXPECT_GT(turned.height(), turned.width());
    // The frame's top lies along the left edge, its start at the bottom: the ink keeps its
    // distances from them.
    EXPECT_NEAR(turned.left() - 10, upright.top() - 10, 2);
    EXPECT_NEAR(189 - turned.bottom(), upright.left() - 10, 2);
    // A code that is no quarter turn prints upright, where upright text goes.
    content->SetOrientation(7);
    EXPECT_EQ(InkBox(Print(content, false)), upright);
}

TEST_F(PrintText, MissingArgumentsAreRefused) {
    TDContent* content = SetText(u"I", 4000);
    QImage image = PrinterPage(20, 20, 254);
    QPainter painter(&image);
    const PrintContext context = PageContext(&painter, 2, 2);
    TDPrintFontCache cache;
    const RECT r{0, 0, 20, 20};
    EXPECT_FALSE(PrintTextContent(nullptr, &cache, Ref(), content, &r, &r));
    EXPECT_FALSE(PrintTextContent(&context, nullptr, Ref(), content, &r, &r));
    EXPECT_FALSE(PrintTextContent(&context, &cache, Ref(), nullptr, &r, &r));
    // No cache entries for the font: the font cannot be had.
    EXPECT_FALSE(PrintTextContent(&context, &cache, Ref(), content, &r, &r));
}

class PrintVectorFontText : public PrintText {
protected:
    void SetUp() override {
        PrintText::SetUp();
        TDFontManager::DeleteInstance();
        ASSERT_TRUE(LoadBuiltInVectorFont());
    }
    void TearDown() override { TDFontManager::DeleteInstance(); }
};

TEST_F(PrintVectorFontText, PlotterFlagDrawsStrokesThroughTheEngineInTheTextColour) {
    TDContent* content = SetText(u"I", 8000, "MARKAFONT", true);
    TDTextColor green(RGB(0, 160, 0));
    content->GetTextContent()->SetColor(&green);
    const QImage strokes = Print(content, false);
    const QRect box = InkBox(strokes);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(strokes.pixel(box.center()), qRgb(0, 160, 0));
    // Without the flag the face is a device font of that name: something else is drawn.
    SetText(u"I", 8000, "MARKAFONT", false);
    EXPECT_NE(Print(marking_->GetContent(0, 0, 0, 0), false), strokes);
}

// A quarter turn turns the vector text as the editor shows it: an "L" reading upwards has its
// stem along the bottom and its foot up the right side, reading downwards its stem along the top
// and its foot down the left; either way it stays in its rectangle.
TEST_F(PrintVectorFontText, AQuarterTurnReadsUpwardsOrDownwardsAsInTheEditor) {
    TDContent* content = SetText(u"L", 8000, "markaFont", true);
    for (const int orientation : {1, 3}) {
        SCOPED_TRACE(orientation);
        content->SetOrientation(uint8_t(orientation));
        const QImage image = Print(content, false);
        const QRect box = InkBox(image);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(QRect(10, 10, 180, 180).contains(box));
        EXPECT_GT(box.width(), box.height()); // the tall letter lies on its side
        // The ink in the quarters of its box: the corner the turned "L" leaves open has none.
        auto ink = [&](int quarterX, int quarterY) {
            int count = 0;
            const int w = box.width() / 2, h = box.height() / 2;
            for (int y = box.top() + quarterY * h; y < box.top() + (quarterY + 1) * h; ++y)
                for (int x = box.left() + quarterX * w; x < box.left() + (quarterX + 1) * w; ++x)
                    count += IsInk(image, x, y) ? 1 : 0;
            return count;
        };
        if (orientation == 1) {
            EXPECT_EQ(ink(0, 0), 0); // the top left is open
            EXPECT_GT(ink(1, 1), 0);
        } else {
            EXPECT_EQ(ink(1, 1), 0); // the bottom right is open
            EXPECT_GT(ink(0, 0), 0);
        }
    }
}

} // namespace
