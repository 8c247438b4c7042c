// Vector-font resource streams as start-up installs the built-in font: the input is the whole
// resource (its header and the font stream). An installed font sets texts of two lines with every
// character of the code page, upright and turned, vertical, underlined and justified, which are
// measured, outlined and written; the font is written again.

#include "foundation/persistence/binary_writer.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/fonts/vec_font.h"
#include "vector/geometry/point_arrays.h"
#include "vector/texts/vec_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string AllCharacters() {
    std::string text;
    for (int c = 32; c < 256; ++c)
        text += char(c);
    text.insert(text.size() / 2, "\n");
    return text;
}

void SetTexts(TDVecFont* font) {
    static const std::string text = AllCharacters();
    for (int variant = 0; variant < 2; ++variant) {
        TDVecText vecText;
        TDVecTextAttributes attributes;
        attributes.Font = font;
        if (variant == 1) {
            attributes.Angle = 30.0;
            attributes.Incline = 15.0;
            attributes.Vertical = 1;
            attributes.Underline = 1;
            attributes.Justification = 2;
            attributes.VerticalAlignment = 1;
        }
        vecText.SetAttributes(attributes);
        vecText.SetTextAnsi(text.c_str());
        vecText.Layout();
        TDMatQuad quad;
        TDMatPoint size;
        vecText.MeasureText(quad, size);
        vecText.GetTextExtent();
        TDMatVarPointArrayList* outline = nullptr;
        vecText.GetOutline(outline);
        delete outline;
        TDBinaryBufferWriter binary(kCurrentFormatVersion);
        binary.WriteObject(&vecText);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!InstallVectorFontResource(data, uint32_t(size)))
        return 0;
    TDVecFont* font = TDFontManager::GetInstance()->GetDefaultFont();
    SetTexts(font);
    TDBinaryBufferWriter binary(kCurrentFormatVersion);
    binary.WriteObject(font);
    TDFontManager::DeleteInstance();
    return 0;
}
