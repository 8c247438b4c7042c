// The formatter with format strings from outside the program (language texts): any format with
// arguments of every kind, into buffers of every size.

#include "foundation/text/format_args.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t bufferSize = data[0] % 40;
    std::u16string format;
    for (size_t i = 1; i + 1 < size; i += 2)
        format += char16_t(data[i] | data[i + 1] << 8);
    const std::u16string wideText = u"wide \u00e4";
    const FormatArg args[] = {FormatArg(-42),
                              FormatArg(uint64_t(1) << 63),
                              FormatArg(1.5e300),
                              FormatArg("narrow \xe4"),
                              FormatArg(wideText),
                              FormatArg('c'),
                              FormatArg(char16_t(0x20AC)),
                              FormatArg(static_cast<const void*>(data)),
                              FormatArg(nullptr)};
    const std::span<const FormatArg> all(args);
    for (size_t count : {size_t(0), size_t(3), all.size()}) {
        char16_t buffer[40];
        const int length = FormatWideArgs(bufferSize ? buffer : nullptr, bufferSize, format.c_str(),
                                          all.first(count));
        if (bufferSize && length >= 0 && buffer[std::min(size_t(length), bufferSize - 1)] != 0)
            __builtin_trap(); // the output is always terminated inside the buffer
        FormatWideText(format, all.first(count), 64);
    }
    return 0;
}
