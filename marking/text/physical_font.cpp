/*
 * Turns a document font into a LOGFONTA for a given zoom, resolution and quarter turn, and
 * realises such a record on a device to read its metrics. GetLogFont fills the record and asks
 * GetFontWidthForFactor for the width, which measures the face on the screen device.
 */
#include "marking/text/physical_font.h"

#include "foundation/text/text_copy.h"
#include "marking/core/length_scale.h"
#include "marking/text/virtual_font.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kMetricHeight = 32000;
constexpr int64_t kMicrometresPerInch = 25400;

} // namespace

TDPhysicalFont::TDPhysicalFont(const LOGFONTA& font, platform::TextDevice& device)
    : Handle(platform::TextFace::Create(font)) {
    std::shared_ptr<const platform::TextFace> previous = device.SelectFont(Handle);
    const platform::TEXTMETRIC metrics = device.GetTextMetrics();
    // With a null handle there is no new face to undo, so nothing is selected back.
    if (Handle)
        device.SelectFont(previous);
    Ascent = metrics.tmAscent;
    // TrueType fonts report the vector bit too, so they are excluded explicitly.
    IsVector = (metrics.tmPitchAndFamily & platform::TMPF_VECTOR) &&
                       !(metrics.tmPitchAndFamily & platform::TMPF_TRUETYPE)
                   ? 1
                   : 0;
    // Escapement is in tenths of a degree: 900 and 2700 are the two upright quarter turns.
    IsVertical = font.lfEscapement == 900 || font.lfEscapement == 2700 ? 1 : 0;
}

int32_t GetFontWidthForFactor(const LOGFONTA* font, int32_t factor) {
    // A width of 0 asks for the face's natural width, which is also what factor 1000 means.
    if (!font || factor == 1000 || factor == kMixedValue || factor <= 0)
        return 0;
    LOGFONTA measured = *font;
    measured.lfWidth = measured.lfEscapement = measured.lfOrientation = 0;
    if (measured.lfHeight <= 0)
        measured.lfHeight = 1;
    // Measured near 32000 pixels for precision; a taller font is measured at its own height.
    const int32_t k = std::max(1, kMetricHeight / measured.lfHeight);
    measured.lfHeight = int32_t(std::min<int64_t>(int64_t(k) * measured.lfHeight, INT32_MAX));
    platform::TextDevice display = platform::TextDevice::Screen();
    display.SelectFont(platform::TextFace::Create(measured));
    const int64_t average = display.GetTextMetrics().tmAveCharWidth;
    // Height 100 gives k = 320; a measured average of 16000 at factor 500 gives 16000 * 500 /
    // 320000 = 25.
    return ScaleLength(average, factor, int64_t(k) * 1000);
}

LOGFONTA TDVirtualFont::GetLogFont(int32_t zoom, int32_t resolution, int orientation) const {
    LOGFONTA font{};
    const LONG angle = orientation == 1   ? 900
                       : orientation == 2 ? 1800
                       : orientation == 3 ? 2700
                                          : 0;
    font.lfEscapement = font.lfOrientation = angle;
    // Height 25400 at 96 pixels per inch and zoom 500 gives 25400 * 96 * 500 / 25400000 = 48
    // pixels.
    font.lfHeight = Height == kMixedValue ? 0
                                          : ScaleLength(int64_t(Height) * resolution, zoom,
                                                        kMicrometresPerInch * 1000);
    font.lfWeight = Bold != 0 ? 700 : 400;
    font.lfItalic = Italic;
    font.lfUnderline = Underline;
    font.lfStrikeOut = StrikeOut;
    font.lfCharSet = CharSet;
    font.lfOutPrecision = OutPrecision;
    font.lfClipPrecision = ClipPrecision;
    font.lfQuality = Quality;
    font.lfPitchAndFamily = PitchAndFamily;
    StrCopyA(font.lfFaceName, FaceName, LF_FACESIZE);
    // Last, because the measurement uses the height, weight and face set above.
    font.lfWidth = GetFontWidthForFactor(&font, Width);
    return font;
}
