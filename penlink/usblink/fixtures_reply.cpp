#include "penlink/usblink/fixtures_reply.h"

namespace usblink {

std::string ConvertFixturesReply(std::string_view reply) {
    std::string out;
    std::size_t at = 0;
    for (int count = 0; count < 10; ++count) {
        while (at < reply.size() && reply[at] == ' ')
            ++at;
        if (at >= reply.size() || reply[at] < '0' || reply[at] > '9')
            break;
        // Only the low nine bits take part, so the number is read modulo 512 and cannot overflow.
        unsigned value = 0;
        for (; at < reply.size() && reply[at] >= '0' && reply[at] <= '9'; ++at)
            value = (value * 10 + static_cast<unsigned>(reply[at] - '0')) & 0x1FF;
        unsigned reversed = 0;
        for (int bit = 0; bit <= 8; ++bit)
            if (value & (1u << bit))
                reversed |= 1u << (8 - bit);
        if (!out.empty())
            out += ' ';
        out += std::to_string(reversed);
    }
    return out;
}

} // namespace usblink
