// The printer-setup blocks a document carries, read as a device mode and as device names (narrow
// and wide); a block read is built again and must read back to the same values.

#include "output/print/device_blocks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    devblocks::DeviceMode mode;
    if (devblocks::ReadDevMode(data, size, &mode)) {
        std::vector<uint8_t> block;
        devblocks::DeviceMode back;
        if (devblocks::BuildDevMode(mode, &block) &&
            (!devblocks::ReadDevMode(block.data(), block.size(), &back) ||
             back.Setup.Copies != mode.Setup.Copies ||
             back.Setup.Landscape != mode.Setup.Landscape ||
             back.Setup.PaperLength != mode.Setup.PaperLength ||
             back.Setup.PaperWidth != mode.Setup.PaperWidth))
            __builtin_trap();
    }
    for (const bool wide : {false, true}) {
        devblocks::DeviceNames names;
        if (!devblocks::ReadDevNames(data, size, wide, &names))
            continue;
        std::vector<uint8_t> block;
        devblocks::DeviceNames back;
        if (!devblocks::BuildDevNames(names, &block))
            continue;
        if (!devblocks::ReadDevNames(block.data(), block.size(), false, &back) ||
            back.Driver != names.Driver || back.Device != names.Device ||
            back.Output != names.Output || back.IsDefault != names.IsDefault)
            __builtin_trap();
    }
    return 0;
}
