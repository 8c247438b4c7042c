#pragma once

#include "platform/types/win_types.h"

// True when any of the eight fields is non-zero: the all-zero time means "no time". False for
// null.
bool IsSystemTimeSet(const SYSTEMTIME* time);
