// The settings file's text: the parse of a hive and the text written back from it.

#include "platform/settings/registry_hive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::RegistryHive hive("/nonexistent/registry.txt", true);
    hive.FromText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = hive.ToText();
    platform::RegistryHive again("/nonexistent/registry.txt", true);
    again.FromText(text);
    return 0;
}
