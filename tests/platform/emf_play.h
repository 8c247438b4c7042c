#pragma once

// What the metafile player's tests share: colours, a float's bits for transform fields, a solid
// brush selected, a block played into a 100 x 100 white image, and small DIBs for the records
// that carry bitmaps.

#include "platform/metafile/emf_player.h"
#include "platform/metafile/enh_metafile.h"

#include "emf_builder.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

namespace emf_play {

enum : uint32_t { BS_SOLID = 0, BS_NULL = 1 };
constexpr uint32_t kNullPen = 0x80000008u;
const QRgb kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0), kRed = qRgb(255, 0, 0),
           kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0);

inline uint32_t F(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A solid brush of `color` in slot `index`, selected, with the null pen.
inline void SelectSolidBrush(EmfBuilder& emf, uint32_t index, COLORREF color) {
    emf.Add(platform::EMR_CREATEBRUSHINDIRECT, {index, BS_SOLID, color, 0})
        .Add(platform::EMR_SELECTOBJECT, {index})
        .Add(platform::EMR_SELECTOBJECT, {kNullPen});
}

// Plays the block into a 100 x 100 image filled with `background`.
inline QImage Play(const std::vector<uint8_t>& bytes, QRectF target = QRectF(0, 0, 100, 100),
                   bool* played = nullptr, QRgb background = qRgb(255, 255, 255)) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    const bool ok = platform::PlayEnhMetafile(painter, platform::EnhMetafile(bytes), target);
    if (played)
        *played = ok;
    return image;
}

// A BITMAPINFO and its rows, as records carry them apart.
struct Dib {
    std::vector<uint8_t> info, bits;
};

// A 24-bit DIB of `width` x `height` pixels given row by row from the top (COLORREF values),
// stored bottom-up.
inline Dib Dib24(int width, int height, const std::vector<COLORREF>& topDown) {
    Dib dib;
    const uint32_t header[10] = {
        40, uint32_t(width), uint32_t(height), 1 | (24u << 16), 0, 0, 0, 0, 0, 0};
    dib.info.resize(40);
    std::memcpy(dib.info.data(), header, 40);
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    dib.bits.assign(stride * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = topDown[size_t(y) * size_t(width) + size_t(x)];
            uint8_t* p = dib.bits.data() + size_t(height - 1 - y) * stride + 3 * size_t(x);
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    return dib;
}

// A 1-bit DIB (black for 0, white for 1) of up to 32 pixels a row, rows given from the top as
// bit masks with the leftmost pixel in the highest bit of `width` bits.
inline Dib Dib1(int width, const std::vector<uint32_t>& topDown) {
    Dib dib;
    const int height = int(topDown.size());
    const uint32_t header[12] = {
        40, uint32_t(width), uint32_t(height), 1 | (1u << 16), 0, 0, 0, 0, 2, 0, 0, 0x00ffffff};
    dib.info.resize(48);
    std::memcpy(dib.info.data(), header, 48);
    dib.bits.assign(4 * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint32_t row = topDown[size_t(y)] << (32 - width);
        uint8_t* p = dib.bits.data() + 4 * size_t(height - 1 - y);
        p[0] = uint8_t(row >> 24), p[1] = uint8_t(row >> 16), p[2] = uint8_t(row >> 8),
        p[3] = uint8_t(row);
    }
    return dib;
}

// Fixed fields of a record, then a DIB's header and rows; `placesAt` is where (in 32-bit fields
// counted after type and size) the record holds the four offsets and sizes, which are filled in.
inline std::vector<uint8_t> WithDib(std::vector<uint32_t> fields, size_t placesAt, const Dib& dib) {
    const uint32_t infoAt = uint32_t(8 + 4 * fields.size());
    const uint32_t bitsAt = infoAt + uint32_t(dib.info.size());
    fields[placesAt] = infoAt;
    fields[placesAt + 1] = uint32_t(dib.info.size());
    fields[placesAt + 2] = bitsAt;
    fields[placesAt + 3] = uint32_t(dib.bits.size());
    std::vector<uint8_t> payload(4 * fields.size());
    std::memcpy(payload.data(), fields.data(), payload.size());
    payload.insert(payload.end(), dib.info.begin(), dib.info.end());
    payload.insert(payload.end(), dib.bits.begin(), dib.bits.end());
    return payload;
}

} // namespace emf_play
