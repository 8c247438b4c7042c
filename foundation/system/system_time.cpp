/*
 * Tells a filled time record from an all-zero one by testing its fields.
 */
#include "foundation/system/system_time.h"

bool IsSystemTimeSet(const SYSTEMTIME* time) {
    return time && (time->wYear || time->wMonth || time->wDayOfWeek || time->wDay || time->wHour ||
                    time->wMinute || time->wSecond || time->wMilliseconds);
}
