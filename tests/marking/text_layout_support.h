#pragma once

// A document with font and colour tables, contents whose characters carry chosen font and colour
// indices, and a measuring device whose fonts have known extents: what the text layout and the
// text-content editor tests build on.

#include "marking_test_support.h"

#include "marking/contents/content.h"
#include "marking/text/base_document.h"
#include "marking/text/physical_font.h"
#include "marking/text/physical_font_source.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "marking/text/text_measuring_device.h"
#include "marking/text/text_ref.h"
#include "marking/text/virtual_font.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Three fonts (indices 0, 1, 2) and three colours (0x000011, 0x000022, 0x000033); the default
// text attributes are "Arial" 4233 micrometres in 0x0000FF.
class LayoutDocument : public TDBaseDocument {
public:
    LayoutDocument() {
        TextRef = TDTextRef::New();
        TDFontSelection selection;
        selection.LogFont.lfHeight = 16;
        std::strcpy(selection.LogFont.lfFaceName, "Arial");
        selection.Color = 0x0000FF;
        SetDefaultTextAttributes(selection);
        for (int i = 0; i < 3; ++i) {
            TDVirtualFont font;
            font.SetFaceName("Face");
            font.Height = 1000 * (i + 1);
            fonts.push_back(TextRef->AddFont(&font, 1));
            TDTextColor color(COLORREF(0x11 * (i + 1)));
            colors.push_back(TextRef->AddColor(&color, 1));
        }
    }
    ~LayoutDocument() override { TDTextRef::Delete(TextRef); }
    bool IsKind(int kind) const override { return kind == kDocumentMarking; }
    TDTextRef& Ref() { return *TextRef; }
    std::vector<int32_t> fonts, colors;
};

// A Text content read from its binary record: the text with the font and colour index of every
// position (the last pair belongs to the terminator), references counted as after reading.
// Reading drops trailing line breaks; they are appended again in the first character's font and
// colour.
inline std::unique_ptr<TDContent> MakeText(TDBaseDocument& owner, const std::u16string& text,
                                           std::vector<uint8_t> fonts = {},
                                           std::vector<uint8_t> colors = {},
                                           int32_t orientation = 0) {
    const size_t n = text.size() + 1;
    fonts.resize(n, fonts.empty() ? 0 : fonts.back());
    colors.resize(n, colors.empty() ? 0 : colors.back());
    std::vector<uint8_t> bytes = Ints({1, 2, 2, 0, 0, 0, 0, 0, orientation, int32_t(n)});
    for (char16_t c : text + u'\0') {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    Append(bytes, fonts);
    Append(bytes, colors);
    BinaryReaderOver over(bytes);
    auto content = std::make_unique<TDContent>(over.reader, &owner);
    content->AddTextRefReferences();
    const std::u16string read(content->GetText());
    if (read.size() < text.size())
        content->AppendText(text.substr(read.size()).c_str());
    return content;
}

// Fonts of known extents: a text of n characters is n times the font's advance wide and the
// font's height high, at every orientation. A vector font is vertical at a quarter turn of 1 or 3.
struct FakeFontMetrics {
    int32_t advance;
    int32_t height;
    int32_t ascent;
    bool vector = false;
};

class FakeFonts : public TDPhysicalFontSource {
public:
    // Fonts 0, 1 and 2 unless told otherwise; every orientation gets a font of its own.
    explicit FakeFonts(std::vector<FakeFontMetrics> metrics = {{10, 20, 16},
                                                               {7, 30, 24},
                                                               {5, 12, 9}})
        : metrics_(std::move(metrics)) {}

    TDPhysicalFont* GetPhysicalFont(int index, int orientation) override {
        requests.emplace_back(index, orientation);
        if (index < 0 || index >= int(metrics_.size()))
            return nullptr;
        auto& slot = made_[{index, orientation}];
        if (!slot) {
            const FakeFontMetrics& m = metrics_[size_t(index)];
            slot = std::make_unique<TDPhysicalFont>(nullptr, m.ascent, m.vector,
                                                    orientation == 1 || orientation == 3);
            metricsOf[slot.get()] = m;
        }
        return slot.get();
    }
    const TDPhysicalFont* Font(int index, int orientation = 0) {
        auto found = made_.find({index, orientation});
        return found == made_.end() ? nullptr : found->second.get();
    }

    std::vector<std::pair<int, int>> requests;
    std::map<const TDPhysicalFont*, FakeFontMetrics> metricsOf;

private:
    std::vector<FakeFontMetrics> metrics_;
    std::map<std::pair<int, int>, std::unique_ptr<TDPhysicalFont>> made_;
};

class FakeMeasuringDevice : public TDTextMeasuringDevice {
public:
    explicit FakeMeasuringDevice(FakeFonts& fonts) : fonts_(fonts) {}
    void SelectFont(const TDPhysicalFont& font) override { selected = &font; }
    SIZE GetTextExtentPoint32W(std::u16string_view text) override {
        measured.emplace_back(text);
        return Extent(int32_t(text.size()));
    }
    SIZE GetTextExtentPoint32A(std::string_view text) override {
        std::u16string wide(text.begin(), text.end());
        measured.push_back(wide);
        return Extent(int32_t(text.size()));
    }

    const TDPhysicalFont* selected = nullptr;
    std::vector<std::u16string> measured;

private:
    SIZE Extent(int32_t n) const {
        const FakeFontMetrics& m = fonts_.metricsOf.at(selected);
        return SIZE{n * m.advance, m.height};
    }
    FakeFonts& fonts_;
};

} // namespace test_support
