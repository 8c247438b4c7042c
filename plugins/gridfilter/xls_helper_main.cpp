// impgrid_xls: reads the .xls workbook on its standard input and writes its sheets as one frame
// to its standard output, under limits of memory and processor time set before any byte of the
// workbook is read. It exits 0 once the frame is written; a crash or a limit ends it otherwise.

#include "plugins/gridfilter/descriptor_io.h"
#include "plugins/gridfilter/sheet_frame.h"
#include "plugins/gridfilter/xls_cells.h"
#include "plugins/gridfilter/xls_helper.h"

#include <climits>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define PTL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PTL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

void Limit(int resource, rlim_t value) {
    rlimit limit{value, value};
    setrlimit(resource, &limit);
}

bool ReadInput(std::string& bytes) {
    struct stat about;
    if (fstat(STDIN_FILENO, &about) != 0 || !S_ISREG(about.st_mode) || about.st_size < 0 ||
        about.st_size > INT32_MAX)
        return false;
    bytes.resize(size_t(about.st_size));
    return gridfilter::ReadAllAt(STDIN_FILENO, bytes.data(), bytes.size(), 0);
}

} // namespace

int main() {
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_CPU, gridfilter::kXlsHelperCpuSeconds);
#ifndef PTL_ADDRESS_SANITIZER // the sanitizer's shadow memory takes address space of its own
    Limit(RLIMIT_AS, gridfilter::kXlsHelperMemory);
#endif
    std::string bytes;
    if (!ReadInput(bytes))
        _exit(2);
    gridfilter::WorkbookResult result;
    std::vector<gridfilter::BiffSheet> sheets;
    try {
        result = gridfilter::ReadXlsCells(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size(), sheets);
    } catch (const std::bad_alloc&) {
        sheets.clear();
        result = gridfilter::WorkbookResult::kTooLarge;
    }
    bytes = std::string();
    // _exit: the frame is all the filter takes; nothing is left to flush or to check at exit.
    const std::string frame = gridfilter::EncodeSheetFrame(result, sheets);
    _exit(gridfilter::WriteAll(STDOUT_FILENO, frame.data(), frame.size()) ? 0 : 3);
}
