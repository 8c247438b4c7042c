/*
 * Recognises text set in the vector font and lays it out as vector text inside a rectangle. Both
 * steps look only at the font of the first character, so that font decides for the whole text.
 */
#include "output/vector_font_text.h"

#include "foundation/program/preferences.h"
#include "marking/contents/content.h"
#include "marking/contents/text_content.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"
#include "platform/text/ascii_case.h"
#include "vector/fonts/font_manager.h"
#include "vector/texts/turned_text.h"
#include "vector/texts/vec_text.h"

// Null when the content is not text or there is no text reference; both callers treat that as a
// plain no.
const TDVirtualFont* FirstCharacterFont(const TDTextRef* ref, const TDContent& content) {
    const TDTextContent* text = content.GetTextContent();
    if (!text || !ref)
        return nullptr;
    return ref->GetFont(text->GetCharAt(0).FontIndex);
}

// The plotter flag and the face name must both agree; the name is compared without regard to ASCII
// case.
bool IsVectorFontText(const TDTextRef* ref, const TDContent& content) {
    const TDVirtualFont* font = FirstCharacterFont(ref, content);
    return font && font->Plotter && platform::AsciiEqualNoCase(font->FaceName, kVectorFontFace);
}

// Does not repeat the test of IsVectorFontText: the first character's font only supplies the size,
// while the shapes come from the manager's default font. On false, text is left untouched.
bool LayOutVectorFontText(const TDTextRef* ref, const TDContent& content, const TDRect& layout,
                          int resolution, double lineWidth, TDVecText& text) {
    const TDVirtualFont* font = FirstCharacterFont(ref, content);
    TDVecFont* vectorFont = TDFontManager::GetInstance()->GetDefaultFont();
    // The line height is the divisor below, so zero or less is refused.
    if (!font || !vectorFont || !(vectorFont->GetLineHeight() > 0))
        return false;
    const double scaleY = font->Height / vectorFont->GetLineHeight();
    // The width is in thousandths of the height's scale, and 0 stands for the normal 1000. A
    // height of 60 over a line height of 20 gives ScaleY 3; a width of 800 then gives ScaleX 2.4.
    const int32_t widthFactor = font->Width == 0 ? 1000 : font->Width;
    const double scaleX = scaleY * widthFactor * 0.001;

    TDVecTextAttributes attributes;
    attributes.ScaleX = scaleX;
    attributes.ScaleY = scaleY;
    attributes.Angle = 0;
    attributes.Incline = 0;
    attributes.LineSpacing = 0;
    attributes.CharSpacing = 1000;
    attributes.Vertical = 1;
    attributes.Underline = 0;
    const int horizontal = content.GetHorizontalAlign();
    // The two numberings differ: alignment 3 becomes 2, 0 and 2 become 1, and everything else
    // becomes 0.
    attributes.Justification = horizontal == 3 ? 2 : horizontal == 0 || horizontal == 2 ? 1 : 0;
    attributes.VerticalAlignment = 0;
    attributes.Resolution = resolution;
    attributes.Font = vectorFont;
    attributes.LineWidth = lineWidth;
    text.SetAttributes(attributes);
    text.SetText(content.GetText());

    // Comes last, because placing works on the text with its attributes and characters already
    // set.
    PlaceTurnedText(text, content.GetOrientation(), int8_t(horizontal),
                    int8_t(content.GetVerticalAlign()), layout);
    return true;
}
