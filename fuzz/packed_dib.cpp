// Device-independent bitmaps as the clipboard and documents carry them: the header read on its
// own, then the whole bitmap decoded.

#include "platform/metafile/packed_dib.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> dib(data, size);
    platform::DibLayout layout;
    const platform::DibResult read = platform::ReadDibLayout(dib, layout);
    QImage image;
    const platform::DibResult decoded = platform::DecodePackedDib(dib, image);
    if ((decoded == platform::DibResult::Ok) == image.isNull())
        __builtin_trap(); // an image is handed out only with success
    if (decoded == platform::DibResult::Ok &&
        (read != platform::DibResult::Ok || image.width() != layout.Width ||
         image.height() != layout.Height))
        __builtin_trap(); // the image is the size its header says
    return 0;
}
