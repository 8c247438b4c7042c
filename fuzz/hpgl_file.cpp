// The plotter library's HP-GL reader over outside files: numbers, labels, terminators, character
// sets, scaling, windows, arcs and user-defined characters.

#include "fuzz/hpgl_file_run.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    penwork_fuzz::RunHpglFileInput(data, size);
    return 0;
}
