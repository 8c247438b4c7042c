// Enhanced metafiles as documents and the clipboard carry them: checked, then played into a small
// image, once as it is and once through a turned and clipped painter. A block that does not check
// out is played too with its record chain mended (header fields and record sizes made to fit), so
// that mutations of one record reach the player.

#include "platform/metafile/emf_player.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

void Put(std::vector<uint8_t>& bytes, size_t at, DWORD value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// The header of the input (or zeros) made valid, then the records of the rest, each size cut to
// what is left and to a multiple of 4, then an end record.
std::vector<uint8_t> MendedChain(std::span<const uint8_t> data) {
    constexpr size_t kHeader = sizeof(platform::ENHMETAHEADER);
    std::vector<uint8_t> bytes(kHeader);
    std::memcpy(bytes.data(), data.data(), std::min(kHeader, data.size()));
    Put(bytes, 0, platform::EMR_HEADER);
    Put(bytes, 4, DWORD(kHeader));
    Put(bytes, offsetof(platform::ENHMETAHEADER, dSignature), platform::ENHMETA_SIGNATURE);
    size_t at = std::min(kHeader, data.size());
    while (data.size() - at >= 8) {
        DWORD type, size;
        std::memcpy(&type, data.data() + at, 4);
        std::memcpy(&size, data.data() + at + 4, 4);
        size = DWORD(std::clamp<size_t>(size, 8, data.size() - at) / 4 * 4);
        if (type == platform::EMR_HEADER || type == platform::EMR_EOF)
            type = 0;
        const size_t record = bytes.size();
        bytes.insert(bytes.end(), data.data() + at, data.data() + at + size);
        Put(bytes, record, type);
        Put(bytes, record + 4, size);
        at += size;
    }
    const DWORD end[5] = {platform::EMR_EOF, 20, 0, 16, 20};
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(end),
                 reinterpret_cast<const uint8_t*>(end) + sizeof end);
    Put(bytes, offsetof(platform::ENHMETAHEADER, nBytes), DWORD(bytes.size()));
    return bytes;
}

void PlayTwice(const platform::EnhMetafile& metafile) {
    if (!metafile.IsValid())
        __builtin_trap(); // the mended chain always checks out
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::PlayEnhMetafile(painter, metafile, QRectF(0, 0, 64, 64));
    }
    {
        QPainter painter(&image);
        painter.setClipRect(8, 8, 48, 48);
        painter.translate(32, 32);
        painter.rotate(30);
        platform::PlayEnhMetafile(painter, metafile, QRectF(-24, -16, 48, 32));
    }
}

} // namespace

// fontconfig keeps its configuration caches for the life of the process (faces are looked up
// through it), which is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::EnhMetafile metafile(std::span<const uint8_t>(data, size));
    PlayTwice(metafile.IsValid() ? metafile : platform::EnhMetafile(MendedChain({data, size})));
    return 0;
}
