#pragma once

// The settings of a decimal numbering run, as a user types them into the numbering dialog.

#include "dialogs/numbering/auto_num.h"

#include <QString>

#include <algorithm>
#include <string>

namespace windows_test {

inline void SetDecimalRun(AutoNumSettings& settings, int from, int to) {
    ResetAutoNumSettings(&settings);
    const std::u16string first = QString::number(from).toStdU16String();
    const std::u16string last = QString::number(to).toStdU16String();
    std::copy(first.begin(), first.end(), settings.From);
    std::copy(last.begin(), last.end(), settings.To);
    settings.Type = kAutoNumDecimal;
}

} // namespace windows_test
