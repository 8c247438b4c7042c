#pragma once

// Switches the test process to a German locale (decimal comma), as Qt does for a German user.
// When the machine has no compiled German locale, one is built with localedef into a temporary
// folder named by LOCPATH (needs the locale sources of the "locales" package). Answers false when
// neither works; the caller then skips.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <system_error>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test_support {

inline const char* GermanLocaleName() {
    return "de_DE.UTF-8";
}

inline bool EnsureGermanLocaleAvailable() {
    static int state = -1; // -1 unknown, 0 unavailable, 1 available
    if (state >= 0)
        return state == 1;
    std::string old = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, GermanLocaleName())) {
        std::setlocale(LC_ALL, old.c_str());
        return (state = 1) == 1;
    }
    // Test programs run in parallel: each builds into a folder of its own and renames it into
    // place, so no process ever sees a half-written locale.
    std::error_code ec;
    auto folder = std::filesystem::temp_directory_path(ec) / "ptl-test-locales";
    auto target = folder / GermanLocaleName();
    if (!std::filesystem::exists(target, ec)) {
        auto scratch = folder / ("build-" + std::to_string(getpid()));
        std::filesystem::create_directories(scratch, ec);
        std::string command = "localedef -i de_DE -f UTF-8 '" +
                              (scratch / GermanLocaleName()).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            std::filesystem::rename(scratch / GermanLocaleName(), target, ec);
        std::filesystem::remove_all(scratch, ec);
    }
    if (std::filesystem::exists(target, ec)) {
        setenv("LOCPATH", folder.c_str(), 1);
        if (std::setlocale(LC_ALL, GermanLocaleName())) {
            std::setlocale(LC_ALL, old.c_str());
            return (state = 1) == 1;
        }
    }
    return (state = 0) == 1;
}

// The German locale as a C++ locale object. glibc's newlocale leaks its copy of LOCPATH, which
// the leak checker must not count against the code under test.
inline std::locale GermanCppLocale() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    std::locale german(GermanLocaleName());
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return german;
}

// Sets the C locale of the process to German for the lifetime of the object.
class GermanCLocale {
public:
    GermanCLocale() : old_(std::setlocale(LC_ALL, nullptr)) {
        active_ = EnsureGermanLocaleAvailable() && std::setlocale(LC_ALL, GermanLocaleName());
    }
    ~GermanCLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    bool active() const { return active_; }

private:
    std::string old_;
    bool active_ = false;
};

} // namespace test_support
