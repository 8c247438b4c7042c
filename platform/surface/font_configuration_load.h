#pragma once

// The font configuration (every configuration file, the font caches) loaded on a thread of its
// own while the program starts: the first text the user interface measures would otherwise wait
// for it on the user-interface thread. Made before the application object; the load is shared
// with everything that asks the font configuration later, which finds it done (or finishes it
// together, which the configuration library allows).

#include <thread>

namespace platform {

class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad(); // waits for the load to end
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

private:
    std::thread thread_;
};

} // namespace platform
