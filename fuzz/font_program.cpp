// The plotter library's interpreter over outside font images and programs: addresses into the
// image, tables, glyph programs, subprogram calls and jumps.

#include "fuzz/font_program_run.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    penwork_fuzz::RunFontProgramInput(data, size);
    return 0;
}
