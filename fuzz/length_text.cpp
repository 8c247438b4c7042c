// Length texts as the user types them, in every unit and with either decimal separator, and the
// lengths parsed written back.

#include "foundation/units/length_units.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the bytes after the first two both as narrow text and as 16-bit text, parses each in the
// chosen unit and in millimetres, and formats what parsed, except for the last wide parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t unit = data[0] % 8;
    // The remainder keeps the sign, so decimals run from -7 to 7: 0x83 is -125 and gives -5. The
    // same top bit picks the comma below, so negative counts come only with a comma.
    const int16_t decimals = int16_t(int8_t(data[1]) % 8);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::u16string wide;
    // Low byte first; an odd last byte is left out.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        wide += char16_t(uint8_t(text[i]) | uint8_t(text[i + 1]) << 8);
    SetDecimalSeparator(data[1] & 0x80 ? u"," : u".");
    UnitContext context = UnitContextFromMetric(1);
    SetLengthUnit(&context, unit);
    SetLengthDecimals(&context, decimals);
    int32_t value = 0;
    char narrow[64];
    char16_t wideOut[64];
    if (ParseLengthA(&context, text.c_str(), &value))
        FormatLengthA(&context, value, narrow, sizeof(narrow));
    if (ParseLengthW(&context, wide.c_str(), &value))
        FormatLengthW(&context, value, wideOut, sizeof(wideOut) / sizeof(wideOut[0]));
    if (ParseLengthMmA(text.c_str(), &value, decimals))
        FormatLengthMmA(value, narrow, sizeof(narrow), decimals);
    ParseLengthMmW(wide.c_str(), &value, decimals);
    return 0;
}
