// Leak-checker defaults of every test program: fontconfig keeps its configuration caches for the
// life of the process (Qt's font database loads them on first use), which is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
