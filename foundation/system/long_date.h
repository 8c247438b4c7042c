#pragma once

// A calendar date as the user reads it.

#include "platform/types/win_types.h"

#include <string>

// The date of the time in the long date format of the user's locale (Qt's default locale), at
// most 127 UTF-16 units; empty when the year is 0 or the fields name no valid date. The day of
// the week is taken from the date, not from the record.
std::u16string FormatLongDate(const SYSTEMTIME& time);
