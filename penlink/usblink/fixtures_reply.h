#pragma once

#include <string>
#include <string_view>

namespace usblink {

// The fixtures reply: up to ten decimal numbers separated by blanks, each bit-reversed over 9 bits,
// written back separated by one blank.
std::string ConvertFixturesReply(std::string_view reply);

} // namespace usblink
