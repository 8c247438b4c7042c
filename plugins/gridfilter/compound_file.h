#pragma once

// A stream of a compound file (the container of .xls workbooks) found by its name: the header,
// the sector allocation table, the directory and the short-sector stream, every sector number
// and chain checked against the file's bytes, so a damaged file is refused, never overrun.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gridfilter {

// The bytes of the first stream whose name equals one of the names (ASCII, ignoring case);
// false when the file is damaged or holds none of them.
bool ReadCompoundStream(const uint8_t* data, size_t size, std::string_view name,
                        std::string_view otherName, std::string& stream);

} // namespace gridfilter
