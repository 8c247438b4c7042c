#pragma once

// Text that a metafile holds as glyph numbers of its face, turned back into characters: each
// number becomes the character that the face's character map gives it, so that the text is drawn
// like any other. Only numbers of the very face file found here mean anything.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace platform {

class GlyphCharacters {
public:
    // Reads the character map of the face of `family` in the font file (the first face of that
    // family in a collection); false when the file holds no such face.
    bool Load(const std::string& file, const std::string& family);
    // The characters of `glyphs` in UTF-16, with `units` (cleared first) the number of UTF-16
    // units of each glyph's character; false when a glyph has no character (a ligature or an
    // alternate form), and nothing can be drawn for it.
    bool Characters(std::span<const uint16_t> glyphs, std::u16string& text,
                    std::basic_string<uint8_t>& units) const;

private:
    std::unordered_map<uint32_t, char32_t> characters_; // by glyph number
};

} // namespace platform
