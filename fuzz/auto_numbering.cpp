// The numbering engine over any settings record, as remembered settings from a settings file
// could make it: every run either refuses to start or ends, within the values the callback takes.

#include "dialogs/numbering/auto_num.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool TakeSome(const AutoNumValue* value, void* user) {
    auto* left = static_cast<int*>(user);
    // The text is terminated within its array.
    if (std::memchr(value->Text, 0, sizeof value->Text) == nullptr)
        __builtin_trap();
    return --*left > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AutoNumSettings settings;
    ResetAutoNumSettings(&settings);
    std::memcpy(&settings, data, size < sizeof settings ? size : sizeof settings);
    int left = 500;
    GenerateAutoNumbers(&settings, TakeSome, &left); // reads the texts within their arrays
    // The text helpers take terminated texts, as the dialog stores them.
    settings.From[7] = 0;
    settings.To[7] = 0;
    ClassifyCharacters(settings.From);
    HaveSameCharClasses(settings.From, settings.To);
    return 0;
}
