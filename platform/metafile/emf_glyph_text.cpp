/*
 * Inverts a font face's character map through FreeType into a table by glyph number, which
 * Characters then reads, so Load must have succeeded first; a failed Load leaves the table empty.
 */
#include "platform/metafile/emf_glyph_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

bool GlyphCharacters::Load(const std::string& file, const std::string& family) {
    characters_.clear();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    bool found = false;
    // The real count is known only from an open face, so 1 lets the loop reach face 0.
    FT_Long faces = 1;
    for (FT_Long index = 0; index < faces && !found; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), index, &face) != 0)
            break;
        faces = face->num_faces;
        if (face->family_name && family == face->family_name) {
            found = true;
            // The lowest character of each glyph, as the map is walked upwards.
            FT_UInt glyph = 0;
            // FreeType sets glyph to 0 past the last character, or at once for an empty map.
            for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
                 c = FT_Get_Next_Char(face, c, &glyph))
                characters_.emplace(uint32_t(glyph), char32_t(c));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return found;
}

bool GlyphCharacters::Characters(std::span<const uint16_t> glyphs, std::u16string& text,
                                 std::basic_string<uint8_t>& units) const {
    text.clear();
    units.clear();
    for (uint16_t glyph : glyphs) {
        const auto it = characters_.find(glyph);
        // On this failure text and units still hold the glyphs before it.
        if (it == characters_.end())
            return false;
        const char32_t c = it->second;
        if (c >= 0x10000 && c <= 0x10ffff) {
            // A surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
            text.push_back(char16_t(0xd800 + ((c - 0x10000) >> 10)));
            text.push_back(char16_t(0xdc00 + ((c - 0x10000) & 0x3ff)));
            units.push_back(2);
        } else if (c < 0x10000) {
            text.push_back(char16_t(c));
            units.push_back(1);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace platform
