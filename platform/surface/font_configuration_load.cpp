#include "platform/surface/font_configuration_load.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {

FontConfigurationLoad::FontConfigurationLoad() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the configuration loads when it is first asked for.
    }
}

FontConfigurationLoad::~FontConfigurationLoad() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
