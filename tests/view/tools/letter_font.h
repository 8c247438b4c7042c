#pragma once

// A small vector font for the text tools' tests: the letters a, b and c, each one stroke.

#include "vector/fonts/vec_font.h"
#include "vector/shapes/vec_polycurve.h"

inline TDVecFont* LetterFont(const char* name) {
    auto* font = new TDVecFont;
    font->SetName(name);
    font->SetLineHeight(100);
    font->SetBaseLine(90);
    font->SetSpaceWidth(30);
    for (char16_t code : {u'a', u'b', u'c'}) {
        auto* c = new TDVecCharacter;
        c->SetCode(code);
        auto* stroke = new TDVecPolyCurve;
        TDMatConturPoint p;
        p.X = 0;
        p.Y = 10;
        stroke->AddPoint(p);
        p.X = 40;
        p.Y = 90;
        stroke->AddPoint(p);
        c->AddContour(stroke);
        c->SetAdvance(50);
        c->SetBaseLine(90);
        font->AddCharacter(c);
    }
    return font;
}
