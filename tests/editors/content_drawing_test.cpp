/*
 * Draws picture and text contents through an ExtentEditor onto a fake form's surface and checks
 * the result by reading pixels back. A test builds a content for the editor's document, sets
 * alignment, orientation or font on it, calls one of the editor's drawing methods and looks at
 * where the ink landed. The fit tests swap the device's measurer for one with fixed metrics, so
 * their expected numbers follow from plain arithmetic. Text drawn with real fonts is checked by
 * its ink box with some tolerance, pictures and text runs by exact pixels. Where a surface is used
 * twice, it is painted white in between, because old ink would count as new.
 */
#include "test_editors.h"

#include "dib_blocks.h"

// The builder takes the record types from the player.
#include "platform/metafile/emf_player.h"

#include "editors/contents/surface_images.h"
#include "emf_builder.h"
#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/text/text_attributes.h"
#include "marking/text/virtual_font.h"
#include "platform/metafile/packed_dib.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/text_device.h"
#include "platform/types/mul_div.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstring>
#include <map>
#include <tuple>

using namespace editors_test;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// The member order matters: the editor refers to the form, and the content is made for the
// editor's document, so destruction runs from the content back to the form.
struct ContentFixture {
    FakeForm form{300, 300};
    ExtentEditor editor{form};
    std::unique_ptr<TDContent> content;
    ContentFixture() {
        editor.Attach();
        content.reset(TDContent::New(editor.document.get()));
    }
    // The payload is a local that is gone before a test draws, so drawing must not depend on that
    // object still being there.
    void SetBitmap(const std::vector<uint8_t>& dib) {
        TDBitmapContent payload(editor.document.get(), dib.data(), int32_t(dib.size()));
        content->SetBitmapContent(&payload);
    }
    void SetMetafile(const std::vector<uint8_t>& bytes) {
        const platform::EnhMetafile metafile(bytes);
        TDMetafileContent payload(editor.document.get(), &metafile);
        content->SetMetafileContent(&payload);
    }
    // QImage answers in 0xAARRGGBB order, while the colours given to the builders are COLORREFs
    // with red in the low byte. RGB(255, 0, 0) therefore reads back as 0xFFFF0000.
    QRgb Pixel(int x, int y) const { return form.surface.Image().pixel(x, y); }
    // The rows of the column that are not white.
    std::pair<int, int> InkRows(int x, int top, int bottom) const {
        // -1 stands for no ink, so an all-white column gives {-1, -1}. Only the outer rows are
        // kept: a white gap between them does not show in the result.
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y)
            if (Pixel(x, y) != kWhite) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return {first, last};
    }
};

// A proportional 200 x 100 picture in a 100 x 100 rectangle at (50, 50) is drawn 100 x 50, its
// top at the vertical alignment's offset.
TEST(ContentDrawing, ProportionalPicturesFollowTheVerticalAlignment) {
    // The scaled picture leaves 100 - 50 = 50 rows free. Alignment 1 uses none of them (top 50), 2
    // half of them (75) and 3 all of them (100).
    struct Case {
        uint8_t vertical;
        int top;
    };
    for (const bool metafile : {false, true})
        for (const Case c : {Case{1, 50}, Case{2, 75}, Case{3, 100}}) {
            // A new fixture for each case gives a white surface, so ink of the case before cannot
            // widen the rows found.
            ContentFixture f;
            // The first number of a create record is the handle that the select record names: 1 is
            // a solid brush in red (a COLORREF, hence 0x0000FF), 2 a pen that draws nothing.
            // Without the null pen an outline in another colour could run along the edges that the
            // test probes.
            if (metafile)
                f.SetMetafile(EmfBuilder(200, 100)
                                  .Add(39 /* CREATEBRUSHINDIRECT */, {1, 0, 0x0000FF, 0})
                                  .Add(37 /* SELECTOBJECT */, {1})
                                  .Add(38 /* CREATEPEN */, {2, 5 /* null */, 0, 0, 0})
                                  .Add(37, {2})
                                  .Add(43 /* RECTANGLE */, {0, 0, 200, 100})
                                  .Finish());
            else
                f.SetBitmap(SolidDib24(200, 100, RGB(255, 0, 0)));
            f.content->SetProportional(1);
            f.content->SetVerticalAlign(c.vertical);
            f.content->SetHorizontalAlign(3);
            if (metafile)
                f.editor.DrawMetafileContent(f.content.get(), TDRect(50, 50, 100, 100));
            else
                f.editor.DrawBitmapContent(f.content.get(), TDRect(50, 50, 100, 100));
            // Both ends are inclusive, so a picture 50 rows high that starts at 75 ends at 124.
            EXPECT_EQ(f.InkRows(100, 0, 300), std::make_pair(c.top, c.top + 49))
                << int(c.vertical) << " metafile " << metafile;
            EXPECT_EQ(f.Pixel(100, c.top + 10), 0xFFFF0000u);
            // Full width: the horizontal alignment has nothing to place.
            EXPECT_NE(f.Pixel(50, c.top + 10), kWhite);
            // Columns 50 to 149 belong to the rectangle. The edge columns need only be not white,
            // so a blended edge passes, but column 150 must be untouched.
            EXPECT_NE(f.Pixel(149, c.top + 10), kWhite);
            EXPECT_EQ(f.Pixel(150, c.top + 10), kWhite);
        }
}

TEST(ContentDrawing, ProportionalPictureTakesTheHorizontalAlignmentWhenItIsTall) {
    // A 50 x 100 picture already has the rectangle's height and keeps its size. The 50 free
    // columns are now at the sides: left edge 50, 50 + 25 = 75 or 50 + 50 = 100.
    for (const auto& [horizontal, left] : {std::pair{1, 50}, {2, 75}, {3, 100}}) {
        ContentFixture f;
        f.SetBitmap(SolidDib24(50, 100, RGB(0, 0, 255)));
        f.content->SetProportional(1);
        f.content->SetHorizontalAlign(uint8_t(horizontal));
        // Bottom alignment has no free rows to use here, so the picture must still cover rows 50
        // to 149; the probes at 60 and 149 lie inside that range.
        f.content->SetVerticalAlign(3);
        f.editor.DrawBitmapContent(f.content.get(), TDRect(50, 50, 100, 100));
        EXPECT_EQ(f.Pixel(left, 60), 0xFF0000FFu) << horizontal;
        EXPECT_EQ(f.Pixel(left - 1, 60), kWhite) << horizontal;
        // The picture's bottom right pixel: the last of its 50 columns and the last row of the
        // rectangle.
        EXPECT_EQ(f.Pixel(left + 49, 149), 0xFF0000FFu) << horizontal;
        EXPECT_EQ(f.Pixel(left + 50, 60), kWhite) << horizontal;
    }
}

// Alignment 3 both ways is the setting that would show a mistake: kept in proportion, the picture
// would be 50 rows high and begin at row 80 instead of 30.
TEST(ContentDrawing, NonProportionalPictureFillsTheRectangleWhateverItsAlignment) {
    ContentFixture f;
    f.SetBitmap(SolidDib24(200, 100, RGB(255, 0, 0)));
    f.content->SetProportional(0);
    f.content->SetVerticalAlign(3);
    f.content->SetHorizontalAlign(3);
    f.editor.DrawBitmapContent(f.content.get(), TDRect(20, 30, 100, 100));
    EXPECT_EQ(f.InkRows(20, 0, 300), std::make_pair(30, 129));
    // Column 119 is the last of the 100 that start at 20. Together with column 20 it shows that
    // the picture is stretched over the full width and height.
    EXPECT_EQ(f.InkRows(119, 0, 300), std::make_pair(30, 129));
    EXPECT_EQ(f.Pixel(19, 60), kWhite);
    EXPECT_EQ(f.Pixel(120, 60), kWhite);
}

// The rows start where the header puts them: after the full table of a used-colour count of 0,
// after the three masks of a bit-field DIB.
TEST(ContentDrawing, BitmapRowsBeginWhereTheirHeaderPutsThem) {
    {
        // The rows start at 40 + 256 * 4 = 1064. A reader that took them from offset 40 would read
        // table bytes as indexes; the 120 bytes there hold values below 30, which are dark greys
        // and not the red of entry 200.
        ContentFixture f;
        f.SetBitmap(FullPaletteDib8(10, 10));
        f.editor.DrawBitmapContent(f.content.get(), TDRect(0, 0, 10, 10));
        for (const auto& [x, y] : {std::pair{0, 0}, {9, 9}, {5, 0}})
            EXPECT_EQ(f.Pixel(x, y), 0xFFFF0000u) << x << "," << y;
    }
    {
        // The masks take 12 bytes, so the rows start at 52. The DIB is bottom-up, which makes (0,
        // 9) the first pixel in memory: read from offset 40 it would be the red mask 0xF800 and
        // come out red, not green.
        ContentFixture f;
        f.SetBitmap(BitFieldDib16(10, 10));
        f.editor.DrawBitmapContent(f.content.get(), TDRect(0, 0, 10, 10));
        for (const auto& [x, y] : {std::pair{0, 0}, {9, 9}, {0, 9}})
            EXPECT_EQ(f.Pixel(x, y), 0xFF00FF00u) << x << "," << y;
    }
}

TEST(ContentDrawing, BitmapClaimingMoreThanItsBlockDrawsNothing) {
    ContentFixture f;
    // The whole block is 1064 bytes of header and table plus ten rows of 12 bytes, 1184 in all.
    // With a height of 1000 the header asks for 12000 bytes of rows.
    std::vector<uint8_t> dib = FullPaletteDib8(10, 10);
    // The height grows to 1000 rows; the block keeps its ten.
    const LONG tall = 1000;
    std::memcpy(dib.data() + offsetof(platform::BITMAPINFOHEADER, biHeight), &tall, 4);
    f.SetBitmap(dib);
    f.editor.DrawBitmapContent(f.content.get(), TDRect(0, 0, 100, 100));
    // A header alone, without its colour table.
    dib.resize(40);
    // The header still announces 8 bits a pixel and a used-colour count of 0, so a table of 1024
    // bytes is claimed of which not one byte is present.
    f.SetBitmap(dib);
    f.editor.DrawBitmapContent(f.content.get(), TDRect(0, 0, 100, 100));
    // One check serves both drawings, since nothing is cleared between them. A picture would be
    // stretched over all of the 100 x 100 pixels, so every seventh row and column is enough to
    // find it.
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7)
            ASSERT_EQ(f.Pixel(x, y), kWhite) << x << "," << y;
}

// The content is new and has had neither a bitmap nor a metafile set; the third call has no
// content at all. Column 50 crosses the rectangle of all three calls.
TEST(ContentDrawing, PicturesDrawNothingWithoutPayload) {
    ContentFixture f;
    f.editor.DrawBitmapContent(f.content.get(), TDRect(0, 0, 100, 100));
    f.editor.DrawMetafileContent(f.content.get(), TDRect(0, 0, 100, 100));
    f.editor.DrawBitmapContent(nullptr, TDRect(0, 0, 100, 100));
    EXPECT_EQ(f.InkRows(50, 0, 300).first, -1);
}

// The fit against injected metrics: every text is 10 pixels a character wide and `height`
// high. At the measuring zoom (15000) and 96 dpi, 25.4 mm are 1440 pixels and 2.54 mm 144.
struct FitFixture {
    // The editor is held by pointer so that it can be built in the constructor's body, after the
    // form's measurer has been set up.
    FakeForm form;
    std::unique_ptr<ExtentEditor> editor;
    std::unique_ptr<TDContent> content;
    FitFixture(const std::u16string& text, LONG height, int32_t orientation = 0) {
        form.useFakeMeasurer = true;
        form.measurer.Height = height;
        editor = std::make_unique<ExtentEditor>(form);
        editor->Attach();
        content = test_support::MakeText(*editor->document, text, {}, {}, orientation);
    }
    // The result is in thousandths of the room: 1000 fills the rectangle exactly, 1250 is a
    // quarter too large. The default rectangle is 25.4 x 2.54 mm, given in micrometres.
    int32_t Fit(const TDRect& rect = TDRect(0, 0, 25400, 2540)) {
        int32_t fit = 0;
        editor->MeasureTextFit(rect, content.get(), fit);
        return fit;
    }
    int32_t FontHeight() const { return content->GetTextAttributes()->GetFont()->Height; }
};

TEST(ContentDrawing, MeasureTextFitTakesTheLimitingDirection) {
    struct Case {
        std::u16string text;
        LONG height;
        int32_t orientation;
        int32_t expected;
    };
    // The larger of the two ratios is the answer. "ab" is 20 pixels wide against 1440, so its
    // height decides: 180 / 144 gives 1250. Three lines of 48 make 144, hence 1000. The 288
    // letters are 2880 pixels wide against 1440, which gives 2000 and outweighs their height of
    // 10. With a quarter turn, 1440 is still held against 144, giving 10000; against the long side
    // it would be 1000.
    for (const Case& c :
         {Case{u"ab", 144, 0, 1000}, Case{u"ab", 180, 0, 1250}, Case{u"ab", 72, 0, 500},
          Case{u"a\n\nb", 48, 0, 1000}, Case{std::u16string(288, u'x'), 10, 0, 2000},
          // A quarter turn exchanges the turned font's extent and then the
          // block's: the text is held against the rectangle in its own
          // direction.
          Case{u"ab", 1440, 1, 10000}, Case{u"ab", 144, 3, 1000}}) {
        FitFixture f(c.text, c.height, c.orientation);
        EXPECT_EQ(f.Fit(), c.expected) << c.height << " " << c.orientation;
    }
}

TEST(ContentDrawing, AnEmptyLineIsMeasuredAsABlank) {
    FitFixture f(u"ab\n\ncd", 20);
    // Three lines of 20 pixels make 60 of the 144, about 417 thousandths. The expected value goes
    // through MulDiv as well, so the rounding is the same on both sides.
    EXPECT_EQ(f.Fit(), platform::MulDiv(60, 1000, 144));
    // The measurer keeps the strings in the order it was asked. An empty string has no height to
    // offer, so the blank stands in for the middle line.
    EXPECT_EQ(f.form.measurer.measured, (std::vector<std::u16string>{u"ab", u" ", u"cd"}));
}

TEST(ContentDrawing, MarginsNarrowTheMeasuredRectangle) {
    FitFixture f(u"ab", 72);
    // 635 + 635 = 1270 micrometres, half of the rectangle's 2540. A text 72 pixels high, which
    // gives 500 without margins, now fills the room.
    f.content->SetTopMargin(635);
    f.content->SetBottomMargin(635); // half the height left: 72 pixels
    EXPECT_EQ(f.Fit(), 1000);
}

TEST(ContentDrawing, AnOverflowingTextTakesNinetySixPerCent) {
    // Font 0 is 1000 micrometres high.
    for (const auto& [height, fontHeight] : {std::pair{180, 768}, {144, 1000}, {100, 1000}}) {
        FitFixture f(u"ab", height);
        f.editor->AdjustContentFont(TDRect(0, 0, 25400, 2540), f.content.get());
        EXPECT_EQ(f.FontHeight(), fontHeight) << height;
    }
}

TEST(ContentDrawing, AFitWithoutRoomDoesNotDivideByZero) {
    FitFixture f(u"ab", 20);
    // The helper starts its result at 0, so -1 also shows that the measurement did write an
    // answer.
    EXPECT_EQ(f.Fit(TDRect(0, 0, 0, 0)), -1); // MulDiv's answer to a zero divisor
    f.editor->AdjustContentFont(TDRect(0, 0, 0, 0), f.content.get());
    // A failed fit must not be taken for a scale: the font keeps the 1000 it began with.
    EXPECT_EQ(f.FontHeight(), 1000);
}

// Ink of a device-font text, as the columns and rows that are not white.
QRect InkBox(const platform::DrawingSurface& surface) {
    // A default QRect is null, and uniting it with a pixel gives just that pixel. A surface
    // without ink therefore leaves a box whose isEmpty() is true, which the callers test. Any
    // pixel that differs from white counts, faint antialiased edges too.
    QRect box;
    const QImage& image = surface.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The height of 5000 micrometres is about 19 pixels at 96 dpi and normal zoom, small against the
// rectangles used, so that the alignments have room to move the text.
std::unique_ptr<TDContent> SansText(test_support::LayoutDocument& document,
                                    const std::u16string& text) {
    auto content = test_support::MakeText(document, text);
    TDVirtualFont font;
    font.SetFaceName("Liberation Sans");
    font.Height = 5000;
    content->SetFont(&font);
    return content;
}

TEST(ContentDrawing, DeviceFontTextFollowsItsAlignments) {
    struct Case {
        uint8_t horizontal, vertical;
    };
    // Indexed by alignment minus one, horizontal first. Only the four combinations drawn below are
    // filled in and read.
    QRect boxes[3][3];
    for (const Case c : {Case{1, 1}, Case{3, 1}, Case{1, 3}, Case{2, 2}}) {
        FakeForm form(300, 300);
        ExtentEditor editor(form);
        editor.Attach();
        auto content = SansText(*editor.document, u"HH");
        content->SetHorizontalAlign(c.horizontal);
        content->SetVerticalAlign(c.vertical);
        editor.DrawTextContent(content.get(), TDRect(20, 20, 200, 200));
        boxes[c.horizontal - 1][c.vertical - 1] = InkBox(form.surface);
        ASSERT_FALSE(boxes[c.horizontal - 1][c.vertical - 1].isEmpty());
    }
    const QRect topLeft = boxes[0][0], topRight = boxes[2][0], bottomLeft = boxes[0][2],
                middle = boxes[1][1];
    // The rectangle covers pixels 20 to 219 both ways. The limits leave about 10 pixels at the
    // sides and more at the top, where a line has space above its capitals.
    EXPECT_LT(topLeft.left(), 30);
    EXPECT_LT(topLeft.top(), 40);
    EXPECT_GT(topRight.right(), 205);
    EXPECT_EQ(topRight.top(), topLeft.top());
    EXPECT_GT(bottomLeft.bottom(), 205);
    EXPECT_EQ(bottomLeft.left(), topLeft.left());
    // The middle of 20 to 219 is about 120. The vertical tolerance is wider because the line is
    // centred, not its ink: capitals without descenders do not sit in the middle of a line's
    // height.
    EXPECT_NEAR(middle.center().x(), 120, 3);
    EXPECT_NEAR(middle.center().y(), 120, 6);
}

TEST(ContentDrawing, DeviceFontsFollowTheZoom) {
    FakeForm form(600, 400);
    ExtentEditor editor(form);
    editor.Attach();
    auto content = SansText(*editor.document, u"HH");
    editor.DrawTextContent(content.get(), TDRect(10, 10, 500, 300));
    const QRect normal = InkBox(form.surface);
    // The first text has to go, or the second ink box would be the union of both.
    form.surface.FillRect(RECT{0, 0, 600, 400}, RGB(255, 255, 255));
    ASSERT_EQ(editor.SetZoom(2000, nullptr), 2000);
    // The pixel rectangle is the same as before, so only the font can account for a change in
    // size.
    editor.DrawTextContent(content.get(), TDRect(10, 10, 500, 300));
    const QRect doubled = InkBox(form.surface);
    EXPECT_NEAR(doubled.height(), 2 * normal.height(), 2);
    EXPECT_NEAR(doubled.width(), 2 * normal.width(), 3);
}

TEST(ContentDrawing, TextBeingEditedIsShownUnturnedAndTopLeft) {
    FakeForm form(300, 300);
    ExtentEditor editor(form);
    editor.Attach();
    auto content = SansText(*editor.document, u"HHHH");
    content->SetOrientation(1);
    content->SetHorizontalAlign(3);
    content->SetVerticalAlign(3);
    editor.DrawTextContent(content.get(), TDRect(20, 20, 200, 200));
    const QRect turned = InkBox(form.surface);
    EXPECT_GT(turned.height(), turned.width()); // a quarter turn: taller than wide

    form.surface.FillRect(RECT{0, 0, 300, 300}, RGB(255, 255, 255));
    // Opening the edit is the only difference from the first drawing; content, settings and
    // rectangle are the same.
    editor.GetTextEditor().BeginEdit(content.get(), TDRect(20, 20, 200, 200));
    editor.DrawTextContent(content.get(), TDRect(20, 20, 200, 200));
    const QRect edited = InkBox(form.surface);
    EXPECT_GT(edited.width(), edited.height());
    EXPECT_LT(edited.left(), 30);
    EXPECT_LT(edited.top(), 40);
    // The content is declared after the editor and so is destroyed first; the edit on it is closed
    // while it still exists.
    editor.GetTextEditor().EndEdit(false);
}

// A plotter text of the built-in face, 5 mm high.
std::unique_ptr<TDContent> VectorText(test_support::LayoutDocument& document,
                                      const std::u16string& text) {
    auto content = test_support::MakeText(document, text);
    TDVirtualFont font;
    font.SetFaceName("markaFont");
    font.Height = 5000;
    // The face name alone does not select the vector font; the plotter flag has to be set with it.
    font.Plotter = 1;
    content->SetFont(&font);
    return content;
}

TEST(ContentDrawing, VectorFontTextIsPlacedAndTurnedInItsRectangle) {
    ASSERT_TRUE(LoadBuiltInVectorFont());
    struct Case {
        uint8_t orientation, horizontal, vertical;
    };
    // The rectangle: 50 x 40 mm at (0, 0), which the view puts at pixel (40, 40).
    const TDRect um(0, 0, 50000, 40000);
    // At 96 dpi, 50 mm are 50 / 25.4 * 96 = 189 pixels and 40 mm are 151, counted from the origin
    // at 40. The drawing call takes micrometres, while the boxes are compared in these pixels.
    const int left = 40, right = 40 + 189, top = 40, bottom = 40 + 151;
    std::map<std::tuple<int, int, int>, QRect> boxes;
    for (const Case c : {Case{0, 1, 1}, Case{0, 3, 3}, Case{0, 2, 2}, Case{1, 1, 1}, Case{2, 1, 1},
                         Case{3, 1, 1}}) {
        FakeForm form(300, 300);
        ExtentEditor editor(form);
        editor.Attach();
        auto content = VectorText(*editor.document, u"HHHH");
        content->SetOrientation(c.orientation);
        content->SetHorizontalAlign(c.horizontal);
        content->SetVerticalAlign(c.vertical);
        editor.DrawVectorTextContent(content.get(), um);
        const QRect box = InkBox(form.surface);
        ASSERT_FALSE(box.isEmpty()) << int(c.orientation);
        // Turned or not, the text stays in its rectangle.
        EXPECT_GE(box.left(), left - 1) << int(c.orientation);
        EXPECT_LE(box.right(), right + 1) << int(c.orientation);
        EXPECT_GE(box.top(), top - 1) << int(c.orientation);
        EXPECT_LE(box.bottom(), bottom + 1) << int(c.orientation);
        boxes[{c.orientation, c.horizontal, c.vertical}] = box;
    }
    const QRect topLeft = boxes[{0, 1, 1}], bottomRight = boxes[{0, 3, 3}],
                centre = boxes[{0, 2, 2}];
    // Four letters side by side are wider than high. The checks of the turned texts rest on this
    // shape.
    EXPECT_GT(topLeft.width(), topLeft.height());
    EXPECT_LT(topLeft.left(), left + 8);
    EXPECT_LT(topLeft.top(), top + 8);
    EXPECT_GT(bottomRight.right(), right - 8);
    EXPECT_GT(bottomRight.bottom(), bottom - 8);
    EXPECT_NEAR(centre.center().x(), (left + right) / 2, 4);
    EXPECT_NEAR(centre.center().y(), (top + bottom) / 2, 4);
    // A quarter turn either way stands the text up; a half turn keeps it lying.
    EXPECT_GT((boxes[{1, 1, 1}]).height(), (boxes[{1, 1, 1}]).width());
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas of the braced key.
    EXPECT_GT((boxes[{3, 1, 1}]).height(), (boxes[{3, 1, 1}]).width());
    EXPECT_GT((boxes[{2, 1, 1}]).width(), (boxes[{2, 1, 1}]).height());
    // Left and top alignment of a turned text put it in the corner the turn brings the text's
    // start to: bottom left at a quarter turn, top right at three quarters, bottom right at a
    // half turn.
    const QPoint middle((left + right) / 2, (top + bottom) / 2);
    // The middle is (134, 115). Comparing the box's centre with it tells the four corners apart
    // without depending on the letters' exact size.
    EXPECT_LT((boxes[{1, 1, 1}]).center().x(), middle.x());
    EXPECT_GT((boxes[{1, 1, 1}]).center().y(), middle.y());
    EXPECT_GT((boxes[{3, 1, 1}]).center().x(), middle.x());
    EXPECT_LT((boxes[{3, 1, 1}]).center().y(), middle.y());
    EXPECT_GT((boxes[{2, 1, 1}]).center().x(), middle.x());
    EXPECT_GT((boxes[{2, 1, 1}]).center().y(), middle.y());
    // No local of the test owns the font manager, so it is deleted by hand once the drawing is
    // done.
    TDFontManager::DeleteInstance();
}

TEST(ContentDrawing, OnlyAPlotterMarkaFontTextGoesToTheVectorFont) {
    ASSERT_TRUE(LoadBuiltInVectorFont());
    struct Case {
        const char* face;
        uint8_t plotter;
        bool vector;
    };
    // The first two cases show that the face is compared without regard to case; each of the last
    // two lacks one of the two conditions.
    for (const Case c : {Case{"markaFont", 1, true}, Case{"MARKAFONT", 1, true},
                         Case{"markaFont", 0, false}, Case{"Liberation Sans", 1, false}}) {
        FakeForm form(300, 300);
        form.useFakeMeasurer = true;
        ExtentEditor editor(form);
        editor.Attach();
        auto content = test_support::MakeText(*editor.document, u"HI");
        TDVirtualFont font;
        font.SetFaceName(c.face);
        font.Height = 5000;
        font.Plotter = c.plotter;
        content->SetFont(&font);
        // The vector font draws from micrometres and never measures with the device.
        editor.DrawTextContentAuto(content.get(), TDRect(20, 20, 200, 100),
                                   TDRect(0, 0, 50000, 20000));
        // The fake measurer's record tells the two ways apart: it must be empty exactly when the
        // vector font was chosen.
        EXPECT_EQ(form.measurer.measured.empty(), c.vector) << c.face << int(c.plotter);
        // An empty record could also mean that nothing was drawn, so the vector cases must leave
        // ink as well.
        if (c.vector) {
            EXPECT_FALSE(InkBox(form.surface).isEmpty()) << c.face;
        }
    }
    TDFontManager::DeleteInstance();
}

// The surface after a run drawn as the face fills its outline: the pixels the outline covers
// (without antialiasing) in the colour, inside the clip, the rest as it was.
QImage ExpectedRun(const platform::DrawingSurface& surface, const platform::TextFace& face,
                   QPoint origin, std::u16string_view text, QRgb color, const QRegion& clip) {
    QImage ink(surface.Size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the pixels are read.
        QPainter painter(&ink);
        painter.setRenderHint(QPainter::Antialiasing, false);
        face.Draw(painter, origin, text, QColor::fromRgb(color));
    }
    // A copy, so that setting pixels in it leaves the surface alone. It keeps what the surface
    // showed before the run, so this has to be called before the run is drawn.
    QImage expected = surface.Image().copy();
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (qAlpha(ink.pixel(x, y)) >= 128 && clip.contains(QPoint(x, y)))
                expected.setPixel(x, y, 0xFF000000 | (color & 0xFFFFFF));
    return expected;
}

TEST(ContentDrawing, TextRunsDrawTheFacesOutlineAndAgainTheSameFromWhatTheFaceKept) {
    // A negative height is the character height in pixels; the escapement counts tenths of a
    // degree, so 900 is 90 degrees and 300 is 30.
    struct Case {
        LONG height, escapement;
        QPoint origin;
        const char16_t* text;
        QRegion clip;
    };
    const QRegion whole(0, 0, 200, 120);
    const Case cases[] = {
        {-14, 0, {10, 30}, u"Terminal X1", whole},
        {-14, 0, {-25, 20}, u"Off the left edge", whole},       // partly outside the surface
        {-20, 900, {100, 110}, u"Turned", whole},               // a quarter turn
        {-17, 300, {20, 90}, u"Sloped \u00C4g", whole},         // a slant and a descender
        {-14, 0, {10, 30}, u"Clipped", QRegion(0, 0, 40, 120)}, // the clip cuts the run
        {-900, 0, {-50, 700}, u"WW", whole},                    // too large to keep: drawn directly
        {-14, 0, {10, 30}, u"   ", whole},                      // nothing to draw
    };
    for (const Case& c : cases) {
        LOGFONTA font{};
        font.lfHeight = c.height;
        font.lfEscapement = c.escapement;
        std::strcpy(font.lfFaceName, "Liberation Sans");
        // One face serves both rounds of a case. Made inside the loop, it would have nothing kept
        // for the second round.
        const auto face = platform::TextFace::Create(font);
        ASSERT_NE(face, nullptr);
        const COLORREF color = 0x3060C0; // blue 0x30, green 0x60, red 0xC0
        // qRgb takes red first, while the COLORREF has red in its lowest byte, so the three parts
        // appear here in the opposite order.
        const QRgb rgb = qRgb(0xC0, 0x60, 0x30);
        // The first drawing makes the face's image, the second draws what the face kept.
        for (int round = 0; round < 2; ++round) {
            // Each round has a new surface, so the second run cannot hide behind the pixels of the
            // first.
            platform::DrawingSurface surface(QSize(200, 120));
            surface.SetClipArea(c.clip);
            // Worked out before the run is drawn, from the surface as it still is.
            const QImage expected = ExpectedRun(surface, *face, c.origin, c.text, rgb, c.clip);
            DrawTextRun(&surface, *face, c.origin.x(), c.origin.y(), c.text, color, false, 0);
            // Whole images are compared, so a stray pixel outside the clip or away from the
            // letters fails as well.
            EXPECT_EQ(surface.Image(), expected)
                << QString::fromUtf16(c.text).toStdString() << " round " << round;
        }
    }
    // Kept: the same image again for the same text and colour, another for another colour.
    LOGFONTA font{};
    font.lfHeight = -14;
    std::strcpy(font.lfFaceName, "Liberation Sans");
    const auto face = platform::TextFace::Create(font);
    ASSERT_NE(face, nullptr);
    const auto first = face->Image(u"X1", qRgb(0, 0, 0));
    const auto again = face->Image(u"X1", qRgb(0, 0, 0));
    const auto red = face->Image(u"X1", qRgb(255, 0, 0));
    ASSERT_TRUE(first && again && red);
    // QImage's cache key is shared by copies of the same image data. Equal keys mean that the
    // stored image came back, not that an equal one was drawn again.
    EXPECT_EQ(first->image.cacheKey(), again->image.cacheKey());
    EXPECT_NE(first->image.cacheKey(), red->image.cacheKey());
    EXPECT_EQ(first->offset, again->offset);
}

} // namespace
