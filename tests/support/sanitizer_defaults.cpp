// Leak-checker defaults of every test program: fontconfig keeps its configuration caches for the
// life of the process (Qt's font database loads them on first use), and the C library keeps the
// locale path list it builds when the print system's client loads its message catalogue in a
// locale of its own; neither is a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:__argz_add_sep\n";
}
