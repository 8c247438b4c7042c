/*
 * Looks up vector fonts by name and key, and converts TrueType faces into vector fonts on demand.
 * FindFont searches the list first, then converts a name starting with "TT" and adds the result to
 * the list, and otherwise falls back to the default font. The conversion fetches a native outline
 * for each character code and has AddContours turn its bytes into closed contours. The one manager
 * is created on first use, without locking.
 */
#include "vector/font_manager.h"

#include "platform/ascii_case.h"
#include "platform/code_page.h"
#include "platform/text_device.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

TDFontManager* instance = nullptr;

constexpr int kFaceNameLength = 31;
constexpr int32_t kFactor = 10;

// A null name counts as an empty one.
bool SameName(const char* a, const char* b) {
    return platform::AsciiEqualNoCase(a ? a : "", b ? b : "");
}

TDMatConturPoint LinePoint(int32_t x, int32_t y, uint8_t type = kConturPointLine) {
    TDMatConturPoint p;
    p.X = double(x);
    p.Y = double(y);
    p.Type = type;
    p.Joint = true;
    return p;
}

// Copying the bytes allows any alignment. There is no bounds check, so the caller must first make
// sure that the bytes exist.
int32_t Read32(const std::string& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t Read16(const std::string& b, size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// Glyph coordinates of a 16.16 point: the fraction dropped, x times the factor, y from the top
// of the ascent downwards.
struct Mapper {
    int32_t ascent;
    int32_t X(int32_t fixed) const { return (fixed >> 16) * kFactor; }
    // With ascent 800, a point at height 700 maps to (800 - 700) * 10 = 1000.
    int32_t Y(int32_t fixed) const { return (ascent - (fixed >> 16)) * kFactor; }
};

// The contours of a native outline buffer, each polygon one closed contour. Records that do not
// fit their polygon end it.
void AddContours(TDVecCharacter& character, const std::string& buffer, const Mapper& map) {
    const size_t size = buffer.size();
    size_t offset = 0;
    while (offset + 16 <= size) {
        const int32_t total = Read32(buffer, offset);
        // The total includes the 16-byte header. A smaller value could stall the loop and a larger
        // one would read past the buffer; contours already added stay.
        if (total < 16 || size_t(total) > size - offset)
            break;
        const size_t end = offset + size_t(total);
        const int32_t sx = Read32(buffer, offset + 8), sy = Read32(buffer, offset + 12);
        auto* contour = new TDVecPolyCurve;
        contour->AddPoint(LinePoint(map.X(sx), map.Y(sy)));
        size_t at = offset + 16;
        while (at + 4 <= end) {
            const uint16_t kind = Read16(buffer, at);
            const uint16_t n = Read16(buffer, at + 2);
            // A piece is 4 bytes of kind and count, then 8 bytes a point: 3 points take 28 bytes.
            const size_t next = at + 4 + 8 * size_t(n);
            if (next > end)
                break;
            auto px = [&](int i) { return Read32(buffer, at + 4 + 8 * size_t(i)); };
            auto py = [&](int i) { return Read32(buffer, at + 8 + 8 * size_t(i)); };
            if (kind == 1) {
                for (int i = 0; i < n; ++i)
                    contour->AddPoint(LinePoint(map.X(px(i)), map.Y(py(i))));
            } else if (kind == 2) {
                // All points but the last are control points, and the curve passes through the
                // midpoint of each neighbouring pair. Points A, B, C become A as spline, the
                // midpoint of A and B as line, B as spline, C as line. Scaled coordinates are
                // multiples of 10, so halving their sum is exact.
                for (int k = 0; k + 1 < n; ++k) {
                    const int32_t x0 = map.X(px(k)), y0 = map.Y(py(k));
                    contour->AddPoint(LinePoint(x0, y0, kConturPointQSpline));
                    const int32_t x1 = map.X(px(k + 1)), y1 = map.Y(py(k + 1));
                    if (k < n - 2)
                        contour->AddPoint(LinePoint((x0 + x1) / 2, (y0 + y1) / 2));
                    else
                        contour->AddPoint(LinePoint(x1, y1));
                }
            }
            // Pieces of other kinds are stepped over by their length.
            at = next;
        }
        contour->AddPoint(LinePoint(map.X(sx), map.Y(sy)));
        contour->SetResolution(5);
        character.AddContour(contour);
        offset = end;
    }
}

} // namespace

TDFontManager* TDFontManager::GetInstance() {
    if (!instance)
        instance = new TDFontManager;
    return instance;
}

void TDFontManager::DeleteInstance() {
    delete instance;
    instance = nullptr;
}

TDFontManager::~TDFontManager() {
    Fonts.DeleteAll();
    delete DefaultFont;
}

bool TDFontManager::SetDefaultFont(TDVecFont* font) {
    if (!font)
        return false;
    // Setting the current default again must not delete it. A replaced font is deleted at once, so
    // pointers to it must no longer be used.
    if (font != DefaultFont)
        delete DefaultFont;
    DefaultFont = font;
    return true;
}

// An exact key wins over key 0 wherever it stands in the list. With entries of one name under keys
// 0 and 7, key 7 gives index 1 and key 5 gives index 0.
int TDFontManager::FindFontIndex(const char* name, int32_t key) const {
    const int n = Fonts.GetCount();
    for (int i = 0; i < n; ++i) {
        const TDVecDocFont* entry = Fonts.Get(i);
        if (entry->GetKey() == key && SameName(entry->GetName(), name))
            return i;
    }
    for (int i = 0; i < n; ++i) {
        const TDVecDocFont* entry = Fonts.Get(i);
        if (entry->GetKey() == 0 && SameName(entry->GetName(), name))
            return i;
    }
    return -1;
}

TDVecFont* TDFontManager::FindFont(const char* name, int32_t key) {
    const int index = FindFontIndex(name, key);
    if (index >= 0)
        return Fonts.Get(index)->GetFont();
    const std::string text = name ? name : "";
    if (text.size() >= 2 && platform::AsciiEqualNoCase(text.substr(0, 2), "TT")) {
        // "TT:Arial" gives "Arial"; the third character is not examined, and a name of three
        // characters or fewer gives an empty face.
        const std::string face = text.size() > 3 ? text.substr(3, kFaceNameLength) : "";
        TDVecFont* font = ImportTrueTypeFont(face.c_str());
        if (font) {
            Fonts.Add(new TDVecDocFont(font, key));
            return font;
        }
    }
    // Start-up sets the default font; without it, an empty font keeps texts from holding none.
    if (!DefaultFont)
        DefaultFont = new TDVecFont;
    return DefaultFont;
}

TDVecFont* TDFontManager::ImportTrueTypeFont(const char* faceName) {
    LOGFONTA logFont{};
    logFont.lfHeight = 1000;
    logFont.lfWeight = 400;
    logFont.lfCharSet = 1;
    logFont.lfOutPrecision = 7;
    logFont.lfClipPrecision = 2;
    // The face field holds 32 characters, so the cut at 31 leaves the zeroed last one as
    // terminator.
    const std::string face = std::string(faceName ? faceName : "").substr(0, kFaceNameLength);
    std::memcpy(logFont.lfFaceName, face.data(), face.size());
    const std::shared_ptr<const platform::TextFace> textFace = platform::TextFace::Create(logFont);

    // Without a face the font is still built, with ascent 0 and characters that have no contours.
    const int32_t ascent = textFace ? int32_t(textFace->Metrics().tmAscent) : 0;
    auto* font = new TDVecFont;
    font->SetSpaceWidth(2000);
    const std::string name = "TT:" + face;
    font->SetName(name.c_str());
    font->SetLineHeight(1000.0 * kFactor);
    font->SetBaseLine(double(ascent) * kFactor);
    const Mapper map{ascent};
    for (int c = 32; c <= 255; ++c) {
        auto* character = new TDVecCharacter;
        const char16_t code = platform::AnsiCharToWide(static_cast<unsigned char>(c));
        character->SetCode(code);
        if (textFace) {
            LONG cellIncX = 0;
            const std::string outline = textFace->NativeOutline(code, &cellIncX);
            // A character with no outline keeps the advance and base line it was constructed with,
            // but is still added to the font.
            if (!outline.empty()) {
                AddContours(*character, outline, map);
                character->SetAdvance(double(cellIncX) * kFactor);
                character->SetBaseLine(double(ascent) * kFactor);
            }
        }
        font->AddCharacter(character);
    }
    return font;
}
