#pragma once

// Leak-checker defaults of a target whose inputs reach the system's fonts: fontconfig keeps its
// configuration caches for the life of the process, which is no leak of ours. Included by the one
// source file of such a target.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
