/*
 * Holds one owned font and one owned colour, and converts the pair to and from a font selection
 * record. The record has pixel heights and separate flags for mixed values, while the font stores
 * heights in micrometres and marks mixed values with special numbers. ToFontSelection and
 * NewFromFontSelection are counterparts, so a change to the coding of a field belongs in both.
 * Both use the screen's vertical resolution, which therefore cancels out over a round trip, apart
 * from rounding.
 */
#include "marking/text/text_attributes.h"

#include "foundation/text/text_copy.h"
#include "marking/core/length_scale.h"
#include "platform/surface/text_device.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kMicrometresPerInchMilli = 25400000;

} // namespace

int ScreenPixelsPerInchY() {
    return platform::TextDevice::Screen().GetDeviceCaps(platform::LOGPIXELSY);
}

TDTextAttributes::TDTextAttributes() : Color(new TDTextColor()), Font(new TDVirtualFont()) {}

TDTextAttributes::~TDTextAttributes() {
    delete Color;
    delete Font;
}

// A null font or colour leaves the default made by the constructor, because the setters ignore
// null.
TDTextAttributes* TDTextAttributes::New(const TDVirtualFont* font, const TDTextColor* color) {
    auto* attributes = new TDTextAttributes();
    attributes->SetFont(font);
    attributes->SetColor(color);
    return attributes;
}

TDTextAttributes* TDTextAttributes::Clone(const TDTextAttributes* source) {
    return source ? New(source->Font, source->Color) : NewDefault();
}

void TDTextAttributes::SetFont(const TDVirtualFont* font) {
    if (!font)
        return;
    // The copy is made before the old font is deleted, so passing this object's own font works.
    // SetColor follows the same order.
    TDVirtualFont* replaced = Font;
    Font = new TDVirtualFont(*font);
    delete replaced;
}

void TDTextAttributes::SetColor(const TDTextColor* color) {
    if (!color)
        return;
    TDTextColor* replaced = Color;
    Color = new TDTextColor(*color);
    delete replaced;
}

void TDTextAttributes::Merge(const TDTextAttributes* other) {
    if (!other)
        return;
    Font->Merge(*other->Font);
    Color->Merge(*other->Color);
}

TDFontSelection TDTextAttributes::ToFontSelection(const TDTextAttributes* attributes) {
    TDFontSelection selection;
    if (!attributes || !attributes->Font || !attributes->Color)
        return selection;
    const TDVirtualFont& font = *attributes->Font;
    LOGFONTA& log = selection.LogFont;
    if (font.Height == kMixedValue) {
        log.lfHeight = 0;
        selection.HeightMixed = 1;
    } else {
        // At 96 pixels per inch, height 25400 gives 25400 * 96 * 1000 / 25400000 = 96 pixels.
        log.lfHeight = ScaleLength(int64_t(font.Height) * ScreenPixelsPerInchY(), 1000,
                                   kMicrometresPerInchMilli);
    }
    // Also raises the 0 of a mixed height to 1, so readers must test HeightMixed rather than the
    // height.
    if (log.lfHeight < 1)
        log.lfHeight = 1;
    if (font.Width == kMixedValue) {
        selection.WidthFactor = 0;
        selection.WidthMixed = 1;
    } else {
        // A stored width of 0 stands for the natural width, which the record expresses as 1000.
        selection.WidthFactor = font.Width == 0 ? 1000 : font.Width;
    }
    // An empty face name is how the font marks a mixed face.
    selection.FaceMixed = font.FaceName[0] == 0;
    selection.StyleMixed = font.Italic == kMixedFlag || font.Bold == kMixedFlag;
    selection.PlotterFont = font.Plotter;
    selection.ColorMixed = attributes->Color->Mixed;
    selection.Color = COLORREF(attributes->Color->Color);
    log.lfItalic = font.Italic;
    // Weight 0 is given when Bold is neither 0 nor 1, as for a mixed style.
    log.lfWeight = font.Bold == 0 ? 400 : font.Bold == 1 ? 700 : 0;
    log.lfUnderline = font.Underline;
    log.lfStrikeOut = font.StrikeOut;
    log.lfPitchAndFamily = font.PitchAndFamily;
    log.lfOutPrecision = font.OutPrecision;
    log.lfClipPrecision = font.ClipPrecision;
    log.lfQuality = font.Quality;
    log.lfCharSet = font.CharSet;
    StrCopyA(log.lfFaceName, font.FaceName, LF_FACESIZE);
    return selection;
}

TDTextAttributes* TDTextAttributes::NewFromFontSelection(const TDFontSelection& selection) {
    auto* attributes = new TDTextAttributes();
    TDVirtualFont& font = *attributes->Font;
    const LOGFONTA& log = selection.LogFont;
    if (selection.HeightMixed) {
        font.Height = kMixedValue;
    } else {
        // The sign of the height is dropped; widening to 64 bits first keeps the absolute value of
        // the smallest int32_t representable.
        const int64_t pixels = std::llabs(int64_t(log.lfHeight));
        font.Height =
            ScaleLength(pixels, kMicrometresPerInchMilli, int64_t(1000) * ScreenPixelsPerInchY());
        // A height of 0 pixels, or one that rounds to 0, becomes the smallest positive height.
        if (font.Height <= 0)
            font.Height = 1;
    }
    if (selection.WidthMixed)
        font.Width = kMixedValue;
    else
        font.Width = selection.WidthFactor > 0 ? selection.WidthFactor : 1000;
    font.Underline = log.lfUnderline != 0;
    font.StrikeOut = log.lfStrikeOut != 0;
    font.PitchAndFamily = log.lfPitchAndFamily;
    font.OutPrecision = log.lfOutPrecision;
    font.ClipPrecision = log.lfClipPrecision;
    font.Quality = log.lfQuality;
    font.CharSet = log.lfCharSet;
    // StyleMixed covers italic and bold together, so both become mixed even if only one was.
    if (selection.StyleMixed) {
        font.Italic = font.Bold = kMixedFlag;
    } else {
        font.Italic = log.lfItalic != 0;
        // Weights from 700 up count as bold; 600 becomes a normal weight.
        font.Bold = log.lfWeight >= 700;
    }
    // For a mixed face the new font keeps the face name it was constructed with.
    if (!selection.FaceMixed) {
        char face[LF_FACESIZE];
        std::memcpy(face, log.lfFaceName, sizeof(face));
        // Terminates the local copy, since the record's name may fill the whole array.
        face[LF_FACESIZE - 1] = 0;
        font.SetFaceName(face);
    }
    font.Plotter = selection.PlotterFont;
    attributes->Color->Color = int32_t(selection.Color);
    attributes->Color->Mixed = selection.ColorMixed;
    return attributes;
}
