#pragma once

// Where the library's data files (fonts, the device table) are found: beside the library.

#include <string>

namespace penwork {

// The folder of the binary that holds this library, made absolute when the binary was loaded
// ("." when it cannot be told).
std::string LibraryFolder();

} // namespace penwork
