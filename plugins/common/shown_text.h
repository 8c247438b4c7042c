#pragma once

// The part of a cell's text that the grid and the selection list show: Qt lays out every text it
// paints whole, so a cell of megabytes would take seconds and one of a gigabyte break its layout.
// The records keep the whole text.

#include <QString>

#include <string_view>

namespace plugin {

// Characters (code points) shown of one cell.
inline constexpr size_t kShownCharacters = 4096;

// The first kShownCharacters characters of a UTF-8 text.
QString ShownText(std::string_view utf8);

} // namespace plugin
