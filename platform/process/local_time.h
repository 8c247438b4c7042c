#pragma once

// The current local time in the calendar record documents store (GetLocalTime).

#include "platform/types/win_types.h"

namespace platform {

SYSTEMTIME GetLocalTime();

} // namespace platform
