#pragma once

// The helper program that reads .xls workbooks for the filter, so that a damaged file can
// neither crash the host nor reach into its memory: "impgrid_xls" beside the filter. It reads
// the workbook from its standard input (a file it can map) and writes one sheet frame to its
// standard output, under a limit of memory and processor time; the filter waits for it a
// bounded time and reaps it.

#include <cstddef>

namespace gridfilter {

inline constexpr const char* kXlsHelperName = "impgrid_xls";
inline constexpr int kXlsHelperCpuSeconds = 20;
inline constexpr int kXlsHelperWaitSeconds = 30;
inline constexpr size_t kXlsHelperMemory = size_t(2) << 30;

} // namespace gridfilter
