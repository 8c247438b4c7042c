// TrueType and OpenType font files as the vector fonts' conversion reads them: the input is the
// font file, the only face fontconfig knows for the input, and the conversion turns it into a
// vector font under a face name of its own (so that no face of an earlier input is taken from the
// text device's caches); the font then sets a text.

#include "fontconfig_leaks.h"
#include "fuzz_run_folder.h"

#include "vector/fonts/font_manager.h"
#include "vector/fonts/vec_font.h"
#include "vector/texts/vec_text.h"

#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The text device keeps every face it opened for the life of the process, and every input is a
// face of its own: a run of new inputs goes on in a series of processes (libFuzzer's fork mode),
// so that the faces do not pile up. Replaying a corpus (-runs=) stays in this process. True in
// the process that only starts the series.
static bool RunInForkedProcesses(int* argc, char*** argv) {
    if (std::getenv("PTL_FUZZ_FORKED"))
        return false; // a process of the series
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-runs=", 6) == 0 ||
            std::strncmp((*argv)[i], "-fork=", 6) == 0 ||
            std::strncmp((*argv)[i], "-merge=", 7) == 0)
            return false;
    setenv("PTL_FUZZ_FORKED", "1", 1);
    static std::vector<char*> args(*argv, *argv + *argc);
    static char fork[] = "-fork=1";
    args.insert(args.begin() + 1, fork);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return true;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (RunInForkedProcesses(argc, argv))
        return 0;
    // A fontconfig of this run only: no font folder, its cache in the run's own folder.
    std::filesystem::create_directories(FuzzRunFolder() + "/empty");
    const std::string config = FuzzRunFolder() + "/fonts.conf";
    if (std::FILE* file = std::fopen(config.c_str(), "w")) {
        std::fprintf(file, "<fontconfig><cachedir>%s/cache</cachedir></fontconfig>\n",
                     FuzzRunFolder().c_str());
        std::fclose(file);
    }
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned long input = 0;
    const std::string name = std::to_string(++input);
    const std::string path = FuzzRunFolder() + "/" + name + ".ttf";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    // The input's face is the whole font set: whatever name is asked for, it is the match. Its
    // entry is made here, as a scan of a font folder makes it, so that the file reaches the
    // conversion and not only fontconfig's own scan of it.
    FcConfig* config = FcConfigCreate();
    const std::string empty =
        FuzzRunFolder() + "/empty"; // makes the set of the program's own fonts
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(empty.c_str()));
    FcPattern* entry = FcPatternCreate();
    FcPatternAddString(entry, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcPatternAddInteger(entry, FC_INDEX, 0);
    FcPatternAddString(entry, FC_FAMILY, reinterpret_cast<const FcChar8*>("Fuzz"));
    FcPatternAddBool(entry, FC_SCALABLE, FcTrue);
    if (FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
        !set || !FcFontSetAdd(set, entry))
        FcPatternDestroy(entry);
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);

    std::unique_ptr<TDVecFont> font(TDFontManager::ImportTrueTypeFont(("Fuzz " + name).c_str()));
    TDVecText text;
    TDVecTextAttributes attributes;
    attributes.Font = font.get();
    text.SetAttributes(attributes);
    text.SetTextAnsi("Ag0 \xe9\n.A");
    text.Layout();
    std::remove(path.c_str());
    return 0;
}
