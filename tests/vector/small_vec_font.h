#pragma once

// A small hand-built vector font for the text tests: line height 100, base line 90, space width
// 30; "A" a stroke (0, 10)-(40, 90) advancing 50, "B" a stroke (0, 0)-(20, 100) advancing 20, a
// blank space (advancing 999 of its own, so that its use of the space width shows); nothing else.

#include "vector/fonts/font_manager.h"
#include "vector/fonts/vec_font.h"
#include "vector/shapes/vec_polycurve.h"

#include <gtest/gtest.h>

namespace test_support {

inline TDMatConturPoint At(double x, double y) {
    TDMatConturPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

// A new font named "Small".
inline TDVecFont* SmallFont() {
    auto* font = new TDVecFont;
    font->SetName("Small");
    font->SetLineHeight(100);
    font->SetBaseLine(90);
    font->SetSpaceWidth(30);
    struct Row {
        char16_t code;
        double x1, y1, x2, y2, advance;
    };
    for (const Row& r : {Row{u'A', 0, 10, 40, 90, 50}, Row{u'B', 0, 0, 20, 100, 20}}) {
        auto* c = new TDVecCharacter;
        c->SetCode(r.code);
        auto* stroke = new TDVecPolyCurve;
        stroke->AddPoint(At(r.x1, r.y1));
        stroke->AddPoint(At(r.x2, r.y2));
        c->AddContour(stroke);
        c->SetAdvance(r.advance);
        c->SetBaseLine(90);
        font->AddCharacter(c);
    }
    auto* space = new TDVecCharacter;
    space->SetCode(u' ');
    space->SetAdvance(999);
    font->AddCharacter(space);
    return font;
}

// A fixture whose font manager holds only the small font, as its default font.
class SmallFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDFontManager::DeleteInstance();
        font = SmallFont();
        ASSERT_TRUE(TDFontManager::GetInstance()->SetDefaultFont(font));
    }
    void TearDown() override { TDFontManager::DeleteInstance(); }
    TDVecFont* font = nullptr;
};

} // namespace test_support
