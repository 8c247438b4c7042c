/*
 * Checks the conversions between the text panel's whole-number values and the text tool's
 * floating-point attributes in both directions, then the panel state's own defaults and the table
 * of drawing colours. The conversion tests share a fixture that rebuilds the global font manager
 * with the built-in font, because the scales depend on the default font's line height. Their
 * expected scales are computed from that measured height, so they hold whatever height the font
 * has. The panel state and colour tests at the end need no font and use no fixture.
 */
#include "mainwin/tools/drawing_colors.h"
#include "mainwin/tools/text_panel_state.h"

#include "platform/types/win_types.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/fonts/vec_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// The font manager is one shared instance, so it is deleted before and after each test; fonts
// loaded by one test would otherwise reach the next.
class TextPanelConversion : public ::testing::Test {
protected:
    void SetUp() override {
        TDFontManager::DeleteInstance();
        ASSERT_TRUE(LoadBuiltInVectorFont());
        fonts = TDFontManager::GetInstance();
        lineHeight = fonts->GetDefaultFont()->GetLineHeight();
        // The expected values divide by this height, so a font without one ends the test here,
        // before its body runs.
        ASSERT_GT(lineHeight, 0.0);
    }
    void TearDown() override { TDFontManager::DeleteInstance(); }

    // Borrowed from the manager's single instance: a test that deletes the instance must fetch the
    // pointer again.
    TDFontManager* fonts = nullptr;
    double lineHeight = 0;
};

TEST_F(TextPanelConversion, ThePanelsValuesBecomeTheToolsAttributes) {
    struct Case {
        int32_t height, width, angle, incline;
        double scaleY, scaleX, attributeAngle, attributeIncline;
    };
    const double h = lineHeight;
    // ScaleY is the height divided by the line height, and the width is a factor in thousandths on
    // top of it, so 705 gives 0.705 times ScaleY. Angle and incline are thousandths too, but only
    // the angle changes its sign: 90000 becomes -90.0, while 15500 becomes 15.5.
    const Case cases[] = {
        {10000, 1000, 0, 0, 10000 / h, 10000 / h, 0.0, 0.0},
        {10000, 705, 90000, 15500, 10000 / h, 0.705 * 10000 / h, -90.0, 15.5},
        {2500, 2000, -45500, -3000, 2500 / h, 2 * 2500 / h, 45.5, -3.0},
    };
    for (const Case& c : cases) {
        TDTextPanelState panel;
        panel.Height = c.height;
        panel.WidthFactor = c.width;
        panel.Angle = c.angle;
        panel.Incline = c.incline;
        panel.LineSpacing = 1200;
        panel.CharSpacing = 300;
        panel.Justification = 2;
        panel.VerticalAlignment = 1;
        panel.Resolution = 7;
        panel.Underline = 1;
        TDVecTextAttributes attributes;
        PanelToTextAttributes(panel, *fonts, attributes);
        EXPECT_DOUBLE_EQ(attributes.ScaleY, c.scaleY) << c.height;
        EXPECT_DOUBLE_EQ(attributes.ScaleX, c.scaleX) << c.width;
        EXPECT_DOUBLE_EQ(attributes.Angle, c.attributeAngle) << c.angle;
        EXPECT_DOUBLE_EQ(attributes.Incline, c.attributeIncline) << c.incline;
        EXPECT_DOUBLE_EQ(attributes.LineSpacing, 1200);
        EXPECT_DOUBLE_EQ(attributes.CharSpacing, 300);
        EXPECT_EQ(attributes.Justification, 2);
        EXPECT_EQ(attributes.VerticalAlignment, 1);
        EXPECT_EQ(attributes.Resolution, 7);
        EXPECT_EQ(attributes.Underline, 1);
        EXPECT_EQ(attributes.Font, fonts->GetDefaultFont());
    }
}

TEST_F(TextPanelConversion, TheToolsAttributesComeBackRounded) {
    struct Case {
        double scaleY, scaleX, angle, incline, lineSpacing;
        int32_t height, width, panelAngle, panelIncline, panelLineSpacing;
    };
    const double h = lineHeight;
    // The way back multiplies by the line height and rounds to the nearest whole number: 12.3456
    // becomes 12346, 1499.6 becomes 1500 and 0.4 becomes 0. The width factor is the ratio of the
    // scales, so 2.0 over 2.5 gives 800. Two zero scales have no ratio, and the factor is then
    // 1000.
    const Case cases[] = {
        {10000 / h, 10000 / h, 0.0, 0.0, 0.0, 10000, 1000, 0, 0, 0},
        {2.5, 2.0, -90.0, 12.3456, 1499.6, int32_t(std::lround(2.5 * h)), 800, 90000, 12346, 1500},
        // The edit tool's record for texts of different heights holds no scale.
        {0.0, 0.0, 45.5, -1.0, 0.4, 0, 1000, -45500, -1000, 0},
    };
    for (const Case& c : cases) {
        TDVecTextAttributes attributes;
        attributes.ScaleY = c.scaleY;
        attributes.ScaleX = c.scaleX;
        attributes.Angle = c.angle;
        attributes.Incline = c.incline;
        attributes.LineSpacing = c.lineSpacing;
        attributes.Justification = 1;
        attributes.Resolution = 3;
        std::strcpy(attributes.FontName, "ISO 3098");
        TDTextPanelState panel;
        // Set before the call so that the last checks can tell members the conversion left alone
        // from members it reset.
        panel.Valid[kPanelHeight] = 0;
        panel.FrameText = 1;
        panel.Text = u"kept";
        TextAttributesToPanel(attributes, *fonts, panel);
        EXPECT_EQ(panel.Height, c.height) << c.scaleY;
        EXPECT_EQ(panel.WidthFactor, c.width) << c.scaleX;
        EXPECT_EQ(panel.Angle, c.panelAngle) << c.angle;
        EXPECT_EQ(panel.Incline, c.panelIncline) << c.incline;
        EXPECT_EQ(panel.LineSpacing, c.panelLineSpacing) << c.lineSpacing;
        EXPECT_EQ(panel.Justification, 1);
        EXPECT_EQ(panel.Resolution, 3);
        EXPECT_STREQ(panel.FontName, "ISO 3098");
        // Flags, frame-text mark and text are the caller's.
        EXPECT_EQ(panel.Valid[kPanelHeight], 0);
        EXPECT_EQ(panel.FrameText, 1);
        EXPECT_EQ(panel.Text, u"kept");
    }
}

TEST_F(TextPanelConversion, AFontWithoutLineHeightGivesFiniteScales) {
    TDFontManager::DeleteInstance(); // no default font: the manager answers an empty one
    // The pointer from SetUp is no longer valid once the instance is deleted.
    fonts = TDFontManager::GetInstance();
    TDTextPanelState panel;
    TDVecTextAttributes attributes;
    PanelToTextAttributes(panel, *fonts, attributes);
    // A missing line height has to act as 1, so the default height 10000 passes unchanged into
    // both scales and back again.
    EXPECT_DOUBLE_EQ(attributes.ScaleY, 10000);
    EXPECT_DOUBLE_EQ(attributes.ScaleX, 10000);
    TextAttributesToPanel(attributes, *fonts, panel);
    EXPECT_EQ(panel.Height, 10000);
    EXPECT_EQ(panel.WidthFactor, 1000);
}

TEST(TextPanelState, DefaultsAreTheNewTextsValues) {
    const TDTextPanelState panel;
    EXPECT_EQ(panel.Height, 10000);
    EXPECT_EQ(panel.WidthFactor, 1000);
    EXPECT_EQ(panel.Angle, 0);
    EXPECT_EQ(panel.Resolution, 4);
    EXPECT_STREQ(panel.FontName, "");
    EXPECT_TRUE(panel.Text.empty());
    EXPECT_EQ(panel.Modified, 0);
    for (int i = 0; i < kPanelValidCount; ++i)
        EXPECT_TRUE(panel.IsValid(i)) << i;
}

TEST(TextPanelState, ALongFontNameIsCut) {
    TDTextPanelState panel;
    panel.SetFontName("A font name that is much longer than thirty-one characters");
    EXPECT_EQ(std::strlen(panel.FontName), 31u);
    // A null name is accepted and clears the name set before.
    panel.SetFontName(nullptr);
    EXPECT_STREQ(panel.FontName, "");
}

TEST(DrawingColors, TheFifteenEntriesAndNoColour) {
    const COLORREF expected[] = {
        RGB(0, 0, 0),       RGB(127, 0, 0),   RGB(0, 127, 0),   RGB(127, 127, 0),
        RGB(0, 0, 127),     RGB(127, 0, 127), RGB(0, 127, 127), RGB(191, 191, 191),
        RGB(127, 127, 127), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255),
    };
    // Ties the table to the constant, so a changed count stops the build instead of letting the
    // loop read past the array.
    static_assert(std::size(expected) == kDrawingColorCount);
    for (int i = 0; i < kDrawingColorCount; ++i) {
        EXPECT_EQ(DrawingColorOfEntry(i), int32_t(expected[i])) << i;
        EXPECT_EQ(DrawingColorEntry(int32_t(expected[i])), i) << i;
    }
    // Both directions answer -1 for what they don't know: an index below 0, the first index past
    // the end, or a colour outside the table.
    EXPECT_EQ(DrawingColorOfEntry(-1), -1);
    EXPECT_EQ(DrawingColorOfEntry(kDrawingColorCount), -1);
    EXPECT_EQ(DrawingColorEntry(-1), -1);
    EXPECT_EQ(DrawingColorEntry(int32_t(RGB(1, 2, 3))), -1);
}

} // namespace
