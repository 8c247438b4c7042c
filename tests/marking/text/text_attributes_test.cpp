/*
 * Checks the path from a font choice to a device font. Font selections in pixels become attribute
 * objects in micrometres and back, including the marks left by merging unlike fonts. Heights are
 * then scaled by zoom and resolution and turned by quarter turns into a LOGFONT, and a width
 * factor becomes a width in pixels. The last tests put fonts and colours into a TDTextRef and
 * fetch them by index through TDFontTab and TDColorTab, where an index without an entry gives
 * null.
 */
#include "marking/text/color_tab.h"
#include "marking/text/font_tab.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

TDVirtualFont MakeFont(const char* face, int32_t height, int32_t width = 0) {
    TDVirtualFont font;
    font.SetFaceName(face);
    font.Height = height;
    font.Width = width;
    return font;
}

TEST(TextAttributes, FontSelectionConvertsBetweenPixelsAndMicrometres) {
    TDFontSelection selection;
    selection.LogFont.lfHeight = 16; // 12 points on a 96-dpi screen
    selection.LogFont.lfWeight = 700;
    selection.LogFont.lfUnderline = 1;
    selection.LogFont.lfPitchAndFamily = 0x22;
    std::strcpy(selection.LogFont.lfFaceName, "Arial");
    selection.Color = 0x0000FF;
    selection.PlotterFont = 1;
    std::unique_ptr<TDTextAttributes> attributes(TDTextAttributes::NewFromFontSelection(selection));
    const TDVirtualFont& font = *attributes->GetFont();
    // 16 pixels at 96 per inch are 16 * 25400 / 96 = 4233.3 micrometres, stored as 4233. The way
    // back gives 4233 * 96 / 25400 = 15.998, so it has to round to the nearest pixel; cutting the
    // fraction would return 15.
    EXPECT_EQ(font.Height, 4233);
    // Width is a factor in thousandths of the face's natural width, not a length. The selection
    // sets no factor, and 1000 means unscaled.
    EXPECT_EQ(font.Width, 1000);
    EXPECT_EQ(font.Bold, 1);
    EXPECT_EQ(font.Italic, 0);
    EXPECT_EQ(font.Underline, 1);
    EXPECT_EQ(font.PitchAndFamily, 0x22);
    EXPECT_STREQ(font.FaceName, "Arial");
    EXPECT_EQ(font.Plotter, 1);
    EXPECT_EQ(attributes->GetColor()->Color, 255);

    const TDFontSelection back = attributes->ToFontSelection();
    EXPECT_EQ(back.LogFont.lfHeight, 16);
    EXPECT_EQ(back.LogFont.lfWeight, 700);
    EXPECT_EQ(back.LogFont.lfUnderline, 1);
    EXPECT_EQ(back.WidthFactor, 1000);
    EXPECT_STREQ(back.LogFont.lfFaceName, "Arial");
    EXPECT_EQ(back.Color, 0x0000FFu);
    EXPECT_EQ(back.FaceMixed + back.StyleMixed + back.HeightMixed + back.WidthMixed, 0);

    // A negative (character) height converts by its size as well.
    selection.LogFont.lfHeight = -16;
    std::unique_ptr<TDTextAttributes> negative(TDTextAttributes::NewFromFontSelection(selection));
    EXPECT_EQ(negative->GetFont()->Height, 4233);
    // Nothing for a null record source.
    EXPECT_EQ(TDTextAttributes::ToFontSelection(nullptr).LogFont.lfHeight, 0);
}

TEST(TextAttributes, MixedMarksTravelBothWaysAndApplyingKeepsTheContentsOwn) {
    TDVirtualFont bold = MakeFont("Arial", 3000);
    bold.Bold = 1;
    const TDVirtualFont plain = MakeFont("Arial", 5000, 800);
    std::unique_ptr<TDTextAttributes> merged(TDTextAttributes::New(&bold, nullptr));
    std::unique_ptr<TDTextAttributes> other(TDTextAttributes::New(&plain, nullptr));
    merged->Merge(other.get());
    merged->Merge(nullptr);
    // Bold 1 against 0, height 3000 against 5000 and width 0 against 800 each leave a mark. The
    // record pairs a mark with a neutral value, here weight 0 and height 1, so the flag must be
    // read before the value.
    const TDFontSelection record = merged->ToFontSelection();
    EXPECT_EQ(record.StyleMixed, 1);
    EXPECT_EQ(record.LogFont.lfWeight, 0);
    EXPECT_EQ(record.HeightMixed, 1);
    EXPECT_EQ(record.LogFont.lfHeight, 1);
    EXPECT_EQ(record.WidthMixed, 1);
    EXPECT_EQ(record.FaceMixed, 0);

    TDFontSelection faceMixed = record;
    faceMixed.FaceMixed = 1;
    std::unique_ptr<TDTextAttributes> chosen(TDTextAttributes::NewFromFontSelection(faceMixed));
    // Italic was 0 in both merged fonts, yet it comes back as mixed. The record has a single flag
    // for style, so it cannot tell which style differed, and both italic and bold get the mark.
    EXPECT_EQ(chosen->GetFont()->Italic, 2);
    EXPECT_EQ(chosen->GetFont()->Bold, 2);
    EXPECT_EQ(chosen->GetFont()->Height, kMixedValue);
    EXPECT_EQ(chosen->GetFont()->Width, kMixedValue);
    EXPECT_STREQ(chosen->GetFont()->FaceName, "");

    TDVirtualFont content = MakeFont("Courier", 2500, 1200);
    content.Bold = 1;
    content.Italic = 1;
    // With face, height, width, italic and bold all marked as mixed, applying the choice must
    // leave the content's own values alone. The empty face name is the mark for a mixed face.
    content.Apply(*chosen->GetFont());
    EXPECT_EQ(content.Bold, 1);
    EXPECT_EQ(content.Italic, 1);
    EXPECT_EQ(content.Height, 2500);
    EXPECT_EQ(content.Width, 1200);
    EXPECT_STREQ(content.FaceName, "Courier");
}

TEST(TextAttributes, PartsAreCopiedAndNullsGiveDefaults) {
    const TDVirtualFont font = MakeFont("Arial", 3000);
    const TDTextColor red(0x0000FF);
    std::unique_ptr<TDTextAttributes> attributes(TDTextAttributes::New(&font, &red));
    // The attributes hold their own copy of the font, so the caller's object may be a local that
    // ends earlier.
    EXPECT_NE(attributes->GetFont(), &font);
    EXPECT_TRUE(attributes->GetFont()->IsEqual(font));
    std::unique_ptr<TDTextAttributes> copy(TDTextAttributes::Clone(attributes.get()));
    EXPECT_TRUE(copy->GetFont()->IsEqual(font));
    EXPECT_EQ(copy->GetColor()->Color, 255);
    // A null part is ignored instead of clearing the old one. The font object even stays the same,
    // so pointers taken from GetFont before the call remain valid.
    TDVirtualFont* before = copy->GetFont();
    copy->SetFont(nullptr);
    copy->SetColor(nullptr);
    EXPECT_EQ(copy->GetFont(), before);
    std::unique_ptr<TDTextAttributes> defaults(TDTextAttributes::Clone(nullptr));
    EXPECT_EQ(defaults->GetFont()->Height, 0);
    EXPECT_STREQ(defaults->GetFont()->FaceName, "");
    EXPECT_EQ(defaults->GetColor()->Color, 0);

    LOGFONTA log{};
    log.lfHeight = 20;
    const TDFontSelection made = TDFontSelection::CreateFromLogFont(log, 0x00FF00, 1);
    EXPECT_EQ(made.LogFont.lfHeight, 20);
    EXPECT_EQ(made.Color, 0x00FF00u);
    EXPECT_EQ(made.PlotterFont, 1);
    EXPECT_EQ(made.WidthFactor, 0);
}

TEST(PhysicalFonts, LogFontScalesHeightsIn64BitsAndTurns) {
    struct Case {
        int32_t height, zoom, resolution;
        int orientation;
        LONG lfHeight, angle;
    } cases[] = {
        {4233, 1000, 96, 0, 16, 0},
        {4233, 2000, 96, 1, 32, 900},
        {10000, 1000, 600, 2, 236, 1800},
        {10000, 1000, 600, 3, 236, 2700},
        {10000, 1000, 600, 7, 236, 0},
        {500000, 1000, 4800, 0, 94488, 0}, // beyond 32 bits in the product
        {500000, 100000, 4800, 0, 9448819, 0},
        {kMixedValue, 1000, 96, 0, 0, 0},
    };
    // The expected height is height * zoom / 1000 * resolution / 25400, rounded: 10000 at 600 dpi
    // gives 236.2, so 236. An orientation counts quarter turns in tenths of a degree, so 3 gives
    // 2700, while the out-of-range 7 is treated as upright. A mixed height gives 0, which leaves
    // the size to the font mapper.
    for (const Case& c : cases) {
        TDVirtualFont font = MakeFont("DejaVu Sans", c.height);
        font.Bold = 1;
        font.StrikeOut = 1;
        const LOGFONTA log = font.GetLogFont(c.zoom, c.resolution, c.orientation);
        EXPECT_EQ(log.lfHeight, c.lfHeight) << c.height << " " << c.resolution;
        EXPECT_EQ(log.lfEscapement, c.angle);
        EXPECT_EQ(log.lfOrientation, c.angle);
        EXPECT_EQ(log.lfWeight, 700);
        EXPECT_EQ(log.lfStrikeOut, 1);
        EXPECT_EQ(log.lfWidth, 0);
        EXPECT_STREQ(log.lfFaceName, "DejaVu Sans");
    }
    // LOGFONTA has room for 32 bytes of face name, so a longer name is cut to 31 characters and
    // its terminator.
    const TDVirtualFont longFace = MakeFont(std::string(100, 'f').c_str(), 3000);
    EXPECT_EQ(std::strlen(longFace.GetLogFont(1000, 96, 0).lfFaceName), 31u);
}

TEST(PhysicalFonts, WidthForFactorScalesTheAverageWidthAndNeverDividesByZero) {
    LOGFONTA log{};
    log.lfHeight = 100;
    std::strcpy(log.lfFaceName, "DejaVu Sans");
    // A result of 0 asks for the natural width. The unscaled factor 1000 gives it, and so do
    // factors that cannot be used as a scale: zero, mixed and negative.
    for (int32_t factor : {1000, 0, kMixedValue, -5})
        EXPECT_EQ(GetFontWidthForFactor(&log, factor), 0) << factor;
    EXPECT_EQ(GetFontWidthForFactor(nullptr, 500), 0);

    platform::TextDevice screen = platform::TextDevice::Screen();
    TDPhysicalFont normal(log, screen);
    ASSERT_NE(normal.GetHandle(), nullptr);
    const LONG average = normal.GetHandle()->Metrics().tmAveCharWidth;
    const int32_t half = GetFontWidthForFactor(&log, 500);
    EXPECT_NEAR(half, average / 2.0, 1.0);
    EXPECT_NEAR(GetFontWidthForFactor(&log, 2000), average * 2.0, 1.0);

    // Taller than the measuring height: measured at its own height, no division by zero.
    for (LONG height : {40000, 32001}) {
        log.lfHeight = height;
        // The average was taken at height 100, so the expected value is height / 100 * average *
        // 500 / 1000, which is height * average / 200. The tolerance of height / 200 allows for
        // that average being off by one whole pixel.
        EXPECT_NEAR(GetFontWidthForFactor(&log, 500), height * average / 200.0, height / 200.0)
            << height;
    }
    // Zero and negative heights count as one pixel: half of that rounds to nothing.
    for (LONG height : {0, -100}) {
        log.lfHeight = height;
        EXPECT_EQ(GetFontWidthForFactor(&log, 500), 0) << height;
    }
    // A huge factor stays within 32 bits.
    log.lfHeight = 30000;
    EXPECT_GT(GetFontWidthForFactor(&log, 100000), 0);
}

TEST(PhysicalFonts, TabBuildsOncePerSlotAndRebuildsReplacedEntries) {
    std::unique_ptr<TDTextRef> ref(TDTextRef::New());
    const TDVirtualFont font = MakeFont("DejaVu Sans", 4233);
    ASSERT_EQ(ref->AddFont(&font, 1), 0);
    platform::TextDevice screen = platform::TextDevice::Screen();
    const auto before = screen.CurrentFont();
    TDFontTab tab(ref.get(), &screen, 1000);
    TDPhysicalFont* upright = tab.GetPhysicalFont(0, 0);
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(screen.CurrentFont(), before); // the device's face is selected back
    EXPECT_EQ(tab.GetPhysicalFont(0, 0), upright);
    // An orientation outside the quarter turns shares the upright slot instead of building another
    // font or failing.
    EXPECT_EQ(tab.GetPhysicalFont(0, 9), upright);
    EXPECT_GT(upright->GetAscent(), 10);
    EXPECT_FALSE(upright->IsVerticalFont());
    EXPECT_FALSE(upright->IsVectorFont());
    TDPhysicalFont* turned = tab.GetPhysicalFont(0, 1);
    ASSERT_NE(turned, nullptr);
    EXPECT_NE(turned, upright);
    EXPECT_TRUE(turned->IsVerticalFont());
    EXPECT_EQ(tab.GetPhysicalFont(1, 0), nullptr);
    EXPECT_EQ(tab.GetPhysicalFont(-1, 0), nullptr);

    // The entry replaced by a new object carries a newer stamp.
    TDVirtualFontArray* table = ref->GetFontTable();
    // The old entry is deleted by hand, which leaves a dangling pointer in slot 0 until SetItem
    // overwrites it. Nothing may look up the font between these two lines.
    delete table->GetItem(0);
    table->SetItem(0, new TDVirtualFont(MakeFont("DejaVu Sans", 8466)));
    TDPhysicalFont* rebuilt = tab.GetPhysicalFont(0, 0);
    ASSERT_NE(rebuilt, nullptr);
    // A physical font is stamped later than the entry it was built from. A table entry with a
    // newer stamp therefore shows that the cached font is out of date.
    EXPECT_GT(rebuilt->GetStamp(), table->GetItem(0)->GetStamp());
    EXPECT_GT(rebuilt->GetAscent(), 25); // made for the new height

    tab.SetZoom(500);
    EXPECT_EQ(tab.GetZoom(), 500);
    ASSERT_NE(tab.GetPhysicalFont(0, 0), nullptr);
    // Halving the zoom has to discard the cached font too, otherwise the ascent would still be the
    // one above 25 checked before.
    EXPECT_LT(tab.GetPhysicalFont(0, 0)->GetAscent(), 25);

    // Both a missing TDTextRef and one without a font table must give null rather than be
    // dereferenced.
    TDFontTab none(nullptr, &screen, 1000);
    EXPECT_EQ(none.GetPhysicalFont(0, 0), nullptr);
    std::unique_ptr<TDTextRef> bare(TDTextRef::NewEmpty());
    TDFontTab noTable(bare.get(), &screen, 1000);
    EXPECT_EQ(noTable.GetPhysicalFont(0, 0), nullptr);
}

TEST(PhysicalFonts, ColorTabLooksUpTheTable) {
    std::unique_ptr<TDTextRef> ref(TDTextRef::New());
    const TDTextColor red(0x0000FF);
    ref->AddColor(&red, 1);
    TDColorTab tab(ref.get());
    ASSERT_NE(tab.GetColor(0), nullptr);
    EXPECT_EQ(tab.GetColor(0)->Color, 255);
    EXPECT_EQ(tab.GetColor(1), nullptr);
    EXPECT_EQ(TDColorTab(nullptr).GetColor(0), nullptr);
}

} // namespace
