#pragma once

// Builds enhanced-metafile blocks record by record, for tests and benchmarks. The default
// reference device has 4 pixels a millimetre and the frame covers `width` x `height` of its
// pixels, so that playing into a rectangle of that size draws one pixel a logical unit.

#include "platform/metafile/enh_metafile.h"
#include "platform/surface/text_device.h"

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

class EmfBuilder {
public:
    EmfBuilder(int width, int height, WORD handles = 8) {
        platform::ENHMETAHEADER h{};
        h.iType = platform::EMR_HEADER;
        h.nSize = sizeof h;
        h.rclBounds = RECT{0, 0, width - 1, height - 1};
        h.rclFrame = RECT{0, 0, width * 25, height * 25}; // 0.01 mm at 4 pixels a millimetre
        h.dSignature = platform::ENHMETA_SIGNATURE;
        h.nVersion = 0x10000;
        h.nHandles = handles;
        h.szlDevice = SIZE{1000, 1000};
        h.szlMillimeters = SIZE{250, 250};
        Append(&h, sizeof h);
        records_ = 1;
    }

    // A record of 32-bit fields.
    EmfBuilder& Add(DWORD type, std::initializer_list<uint32_t> fields) {
        std::vector<uint8_t> payload(fields.size() * 4);
        size_t at = 0;
        for (uint32_t f : fields) {
            std::memcpy(payload.data() + at, &f, 4);
            at += 4;
        }
        return AddRaw(type, payload);
    }

    // A record of raw bytes after type and size, padded to 4 bytes.
    EmfBuilder& AddRaw(DWORD type, std::vector<uint8_t> payload) {
        payload.resize((payload.size() + 3) / 4 * 4);
        const DWORD size = DWORD(8 + payload.size());
        Append(&type, 4);
        Append(&size, 4);
        if (!payload.empty())
            Append(payload.data(), payload.size());
        ++records_;
        return *this;
    }

    // A polyline, polygon or Bézier record of 32-bit points (bounds left zero).
    EmfBuilder& AddPoly(DWORD type, std::initializer_list<POINT> points) {
        std::vector<uint32_t> fields(4, 0);
        fields.push_back(uint32_t(points.size()));
        for (const POINT& p : points) {
            fields.push_back(uint32_t(p.x));
            fields.push_back(uint32_t(p.y));
        }
        return AddWords(type, fields);
    }

    EmfBuilder& AddWords(DWORD type, const std::vector<uint32_t>& fields) {
        std::vector<uint8_t> payload(fields.size() * 4);
        if (!fields.empty())
            std::memcpy(payload.data(), fields.data(), payload.size());
        return AddRaw(type, std::move(payload));
    }

    EmfBuilder& AddFont(DWORD index, LONG height, std::u16string_view face, LONG escapement = 0) {
        platform::LOGFONTW font{};
        font.lfHeight = height;
        font.lfEscapement = font.lfOrientation = escapement;
        font.lfWeight = FW_NORMAL;
        for (size_t i = 0; i < face.size() && i < 31; ++i)
            font.lfFaceName[i] = face[i];
        std::vector<uint8_t> payload(4 + sizeof font);
        std::memcpy(payload.data(), &index, 4);
        std::memcpy(payload.data() + 4, &font, sizeof font);
        return AddRaw(platform::EMR_EXTCREATEFONTINDIRECTW, std::move(payload));
    }

    // ExtTextOutW at (x, y); `dx`, when not empty, holds one distance a character.
    EmfBuilder& AddText(LONG x, LONG y, std::u16string_view text, DWORD options = 0,
                        std::vector<int32_t> dx = {}) {
        std::vector<uint32_t> fields = {0, 0, 0, 0, 1 /* GM_COMPATIBLE */, 0, 0};
        const uint32_t stringAt = 76;
        const uint32_t dxAt = dx.empty() ? 0 : uint32_t(stringAt + (text.size() * 2 + 3) / 4 * 4);
        fields.insert(fields.end(), {uint32_t(x), uint32_t(y), uint32_t(text.size()), stringAt,
                                     options, 0, 0, 0, 0, dxAt});
        std::vector<uint8_t> payload(fields.size() * 4 + (text.size() * 2 + 3) / 4 * 4 +
                                     dx.size() * 4);
        std::memcpy(payload.data(), fields.data(), fields.size() * 4);
        if (!text.empty())
            std::memcpy(payload.data() + fields.size() * 4, text.data(), text.size() * 2);
        if (!dx.empty())
            std::memcpy(payload.data() + (dxAt - 8), dx.data(), dx.size() * 4);
        return AddRaw(platform::EMR_EXTTEXTOUTW, std::move(payload));
    }

    // The block with its end record; the header counts its bytes and records.
    std::vector<uint8_t> Finish() {
        const size_t open = bytes_.size();
        Add(platform::EMR_EOF, {0, 16, 20});
        std::vector<uint8_t> bytes = bytes_;
        const DWORD size = DWORD(bytes.size());
        std::memcpy(bytes.data() + offsetof(platform::ENHMETAHEADER, nBytes), &size, 4);
        std::memcpy(bytes.data() + offsetof(platform::ENHMETAHEADER, nRecords), &records_, 4);
        bytes_.erase(bytes_.begin() + std::ptrdiff_t(open), bytes_.end());
        --records_;
        return bytes;
    }

private:
    void Append(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }

    std::vector<uint8_t> bytes_;
    DWORD records_ = 0;
};
