/*
 * Splits a single reading of the system clock into local calendar fields and milliseconds, so that
 * both parts describe the same moment.
 */
#include "platform/process/local_time.h"

#include <chrono>
#include <ctime>

namespace platform {

SYSTEMTIME GetLocalTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    SYSTEMTIME time{};
    // tm counts years from 1900 and months from 0; the record takes the full year and months 1 to
    // 12.
    time.wYear = WORD(local.tm_year + 1900);
    time.wMonth = WORD(local.tm_mon + 1);
    time.wDayOfWeek = WORD(local.tm_wday);
    time.wDay = WORD(local.tm_mday);
    time.wHour = WORD(local.tm_hour);
    time.wMinute = WORD(local.tm_min);
    time.wSecond = WORD(local.tm_sec);
    time.wMilliseconds = WORD(millis < 0 ? 0 : millis);
    return time;
}

} // namespace platform
