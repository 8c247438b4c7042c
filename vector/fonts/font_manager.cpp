#include "vector/fonts/font_manager.h"

#include "platform/surface/text_device.h"
#include "platform/text/ascii_case.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

TDFontManager* instance = nullptr;

constexpr int kFaceNameLength = 31;
constexpr int32_t kFactor = 10;

bool SameName(const char* a, const char* b) {
    return platform::AsciiEqualNoCase(a ? a : "", b ? b : "");
}

// A name whose first two characters are "TT" (any case) names a TrueType face.
bool IsTrueTypeName(std::string_view name) {
    return name.size() >= 2 && platform::AsciiEqualNoCase(name.substr(0, 2), "TT");
}

using StoredName = std::array<char, TDVecFont::kNameSize>;

// The name as a font keeps it (see StoredFontName), without allocating: lookups run often.
StoredName StoreName(const char* name) {
    const std::string_view text = name ? name : "";
    std::string_view rest = text;
    StoredName out{};
    size_t length = 0;
    if (IsTrueTypeName(text)) {
        std::memcpy(out.data(), "TT:", 3);
        length = 3;
        rest = text.size() > 3 ? text.substr(3, kFaceNameLength) : std::string_view();
    }
    const size_t take = std::min(rest.size(), out.size() - 1 - length);
    std::copy_n(rest.begin(), take, out.begin() + length);
    return out;
}

// The face of a TrueType name: from its fourth character on (the third is not examined), cut
// to 31 characters.
std::string FaceNameOf(const std::string& name) {
    return name.size() > 3 ? name.substr(3, kFaceNameLength) : "";
}

// Glyph coordinates of a 16.16 point: the fraction dropped, x times the factor, y from the top
// of the ascent downwards.
struct Mapper {
    int32_t ascent;
    int32_t X(int32_t fixed) const { return (fixed >> 16) * kFactor; }
    int32_t Y(int32_t fixed) const { return (ascent - (fixed >> 16)) * kFactor; }
};

// Rebuilds the points of a native outline as the character's contours: each polygon one closed
// contour from its start point back to it; a quadratic spline piece becomes its control point as
// a QSpline point and its end as a Line point; cubic pieces are left out. The buffers are kept
// from one character to the next.
class ContourBuilder {
public:
    explicit ContourBuilder(const Mapper& map) : map_(map) {}

    platform::NativeContours& Contours() { return contours_; }
    // Adds the contours of the points read last to the character; false when they hold none.
    // The base line runs across every point's x.
    bool Build(TDVecCharacter& character, double baseLine) {
        using C = platform::NativeContours;
        const C::Point* points = contours_.points.data();
        int32_t left = INT32_MAX, right = INT32_MIN;
        bool any = false;
        size_t begin = 0;
        for (const uint32_t end : contours_.ends) {
            const C::Point* first = points + begin;
            const C::Point* last = points + end;
            begin = end;
            // The points of the pieces kept, and the start point again.
            int count = 1;
            if (contours_.cubic) {
                for (const C::Point* p = first; p < last; ++p)
                    count += p->kind <= C::kQuadraticControl;
            } else {
                count += int(last - first);
            }
            auto contour = std::make_unique<TDVecPolyCurve>();
            TDMatConturPoint* out = contour->AppendPointSlots(count);
            if (!out)
                continue;
            // The slots come zeroed: only the fields are written.
            auto put = [&](const C::Point& p) {
                const int32_t x = map_.X(p.x);
                out->X = double(x);
                out->Y = double(map_.Y(p.y));
                out->Type = p.kind == C::kQuadraticControl ? kConturPointQSpline : kConturPointLine;
                out->Joint = true;
                ++out;
                left = std::min(left, x);
                right = std::max(right, x);
            };
            if (contours_.cubic) {
                for (const C::Point* p = first; p < last; ++p)
                    if (p->kind <= C::kQuadraticControl)
                        put(*p);
            } else {
                for (const C::Point* p = first; p < last; ++p)
                    put(*p);
            }
            put(*first);
            contour->SetResolution(5);
            character.AddContour(contour.release());
            any = true;
        }
        if (any)
            character.GetGlyph()->SetBaseLine(baseLine, left, right);
        return any;
    }

private:
    const Mapper& map_;
    platform::NativeContours contours_;
};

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
}

bool TDFontManager::SetDefaultFont(TDVecFont* font) {
    if (!font)
        return false;
    if (font != DefaultFont.get())
        DefaultFont.reset(font);
    return true;
}

std::string TDFontManager::StoredFontName(const char* name) {
    return StoreName(name).data();
}

int TDFontManager::FindFontIndex(const char* name, int32_t key) const {
    const StoredName stored = StoreName(name);
    const int n = Fonts.GetCount();
    for (int i = 0; i < n; ++i) {
        const TDVecDocFont* entry = Fonts.Get(i);
        if (entry->GetKey() == key && SameName(entry->GetName(), stored.data()))
            return i;
    }
    for (int i = 0; i < n; ++i) {
        const TDVecDocFont* entry = Fonts.Get(i);
        if (entry->GetKey() == 0 && SameName(entry->GetName(), stored.data()))
            return i;
    }
    return -1;
}

TDVecFont* TDFontManager::FindFont(const char* name, int32_t key) {
    const int index = FindFontIndex(name, key);
    if (index >= 0)
        return Fonts.Get(index)->GetFont();
    const std::string text = name ? name : "";
    if (IsTrueTypeName(text)) {
        TDVecFont* font = ImportTrueTypeFont(FaceNameOf(text).c_str());
        if (font) {
            Fonts.Add(new TDVecDocFont(font, key));
            return font;
        }
    }
    // Start-up sets the default font; without it, an empty font keeps texts from holding none.
    if (!DefaultFont)
        DefaultFont = std::make_shared<TDVecFont>();
    return DefaultFont.get();
}

TDVecFont* TDFontManager::ImportTrueTypeFont(const char* faceName) {
    LOGFONTA logFont{};
    logFont.lfHeight = 1000;
    logFont.lfWeight = 400;
    logFont.lfCharSet = 1;
    logFont.lfOutPrecision = 7;
    logFont.lfClipPrecision = 2;
    const std::string face = std::string(faceName ? faceName : "").substr(0, kFaceNameLength);
    std::memcpy(logFont.lfFaceName, face.data(), face.size());
    const std::shared_ptr<const platform::TextFace> textFace = platform::TextFace::Create(logFont);

    const int32_t ascent = textFace ? int32_t(textFace->Metrics().tmAscent) : 0;
    auto* font = new TDVecFont;
    font->SetSpaceWidth(2000);
    const std::string name = "TT:" + face;
    font->SetName(name.c_str());
    font->SetLineHeight(1000.0 * kFactor);
    font->SetBaseLine(double(ascent) * kFactor);
    const Mapper map{ascent};
    ContourBuilder builder(map);
    for (int c = 32; c <= 255; ++c) {
        auto* character = new TDVecCharacter;
        const char16_t code = platform::AnsiCharToWide(static_cast<unsigned char>(c));
        character->SetCode(code);
        if (textFace) {
            LONG cellIncX = 0;
            textFace->ReadNativeContours(code, builder.Contours(), &cellIncX);
            if (builder.Build(*character, double(ascent) * kFactor))
                character->SetAdvance(double(cellIncX) * kFactor);
        }
        font->AddCharacter(character);
    }
    return font;
}
