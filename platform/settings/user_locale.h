#pragma once

#include <string>

namespace platform {

// The decimal separator of the user's locale (as the desktop reports it through Qt).
std::u16string UserDecimalSeparator();

} // namespace platform
