/*
 * Loads the built library with dlopen, calls its exported C functions by name and checks their
 * result codes and the plotter data that comes out. A pseudo-terminal entered as COM1 in a port
 * map receives the serial jobs, while a stubbed USB bus carries a simulated file-transfer plotter.
 * The tests share one module handle, terminal, folder and environment, prepared before the library
 * is loaded. A test that changes the port map or the working folder therefore has to put it back.
 * The usual path is to initialise a plotter, issue drawing calls, end the job and read back what
 * was sent.
 */
#include "libusb_stub.h"

#include "penlink/usblink/sim/peers.h"
#include "scoped_environment.h"
#include "unprivileged.h"
#include "user_print_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace usblink;
using namespace usblink::sim;

namespace {

// The complete export list of the newer build. It is compared as a set, so a missing name and an
// additional one both fail; a new export has to be entered here.
const char* const kExports[] = {
    "Plotter_initialisieren",
    "Plotterliste_aktualisieren",
    "PlotterListe_anzeigen",
    "Plotter_positionieren",
    "Linie_plotten",
    "Plotter_Strecke_ausgeben",
    "Rahmen_plotten",
    "Rechteck_plotten",
    "Ellipse_plotten",
    "Plotter_Text_ausgeben",
    "Plotter_Text_ausgeben_invers",
    "SetUnderline",
    "Plotter_Textlaenge",
    "Plotter_HPGL_Datei_ausgeben",
    "PenUp",
    "PenDown",
    "NewPage",
    "Plotter_Stift_waehlen",
    "Plotter_Geschwindigkeit",
    "SetRotationSpeed",
    "SetImmersionSpeed",
    "PreparePenOption",
    "Ausgabemodus",
    "PausePlot",
    "BreakPlot",
    "ResumePlot",
    "Plot_Job_beenden",
    "Plot_abbrechen",
    "GetPlotterId",
    "GetPlotterFirmwareVersion",
    "GetPlotterBootProgramVersion",
    "GetPlotterHardwareVersion",
    "GetPlotterFixtures",
    "GetToolinfo",
    "SetSerialNumber",
    "UploadFirmware",
    "GetPenworkVersion",
};
// Exports that the older build must lack: 37 names less these 3 leave the 34 checked below.
const std::set<std::string> kNewer = {"Plotterliste_aktualisieren", "PlotterListe_anzeigen",
                                      "SetSerialNumber"};

// Reads the dynamic symbol table through nm and keeps the word after the last blank of each line,
// which is the symbol name. If the pipe cannot be opened the set stays empty, and the comparison
// with the expected names fails.
std::set<std::string> DefinedNames(const std::string& library) {
    std::set<std::string> names;
    std::FILE* pipe = ::popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // For a line of nothing but line ends, find_last_not_of gives npos, and npos + 1 wraps to
        // 0, so the whole line is erased.
        text.erase(text.find_last_not_of("\r\n") + 1);
        names.insert(text.substr(text.rfind(' ') + 1));
    }
    ::pclose(pipe);
    return names;
}

// Yields null for an unknown name. The cast cannot check the signature, so F has to match the
// exported function exactly.
template <typename F> F Entry(void* module, const char* name) {
    return reinterpret_cast<F>(::dlsym(module, name));
}

// One process-wide folder: the tests of this program run in parallel processes.
class PenworkModuleTest : public ::testing::Test {
protected:
    // The folders, environment and port map are in place before dlopen, so the library cannot pick
    // up the user's own settings. A failed assertion here leaves the module null, which SetUp then
    // reports.
    static void SetUpTestSuite() {
        folder() = std::filesystem::path(::testing::TempDir()) /
                   ("penwork_module_" + std::to_string(::getpid()));
        // A process id can come round again, so remains of an earlier run under the same number
        // are cleared first.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder() / "temp");
        std::filesystem::create_directories(folder() / "config" / "ptl");
        // the USB device locks go into the runtime folder only when it is private
        std::filesystem::permissions(folder(), std::filesystem::perms::owner_all);
        Environment().Set("TEMP", (folder() / "temp").string());
        Environment().Set("XDG_RUNTIME_DIR", folder().string());
        Environment().Set("XDG_CONFIG_HOME", (folder() / "config").string());
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        // The other end can be opened once grantpt and unlockpt have succeeded.
        master() = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master(), 0);
        ASSERT_EQ(::grantpt(master()), 0);
        ASSERT_EQ(::unlockpt(master()), 0);
        // The stream is a temporary, so the map is closed and on disk at the end of this
        // statement.
        std::ofstream(folder() / "config" / "ptl" / "plotter_ports.txt")
            << "COM1: " << ::ptsname(master()) << "\n";
        StubBus();
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL
        // keeps the module's symbols to itself, so further builds or copies can be loaded beside
        // it.
        module() = ::dlopen(PENWORK_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module(), nullptr) << ::dlerror();
    }
    static void TearDownTestSuite() {
        // The library is unloaded while its folder and environment still exist; those are taken
        // away afterwards.
        if (module())
            ::dlclose(module());
        module() = nullptr;
        ::close(master());
        Environment().Restore();
        std::filesystem::remove_all(folder());
    }
    static ScopedEnvironment& Environment() {
        static ScopedEnvironment environment;
        return environment;
    }
    void SetUp() override {
        ASSERT_NE(module(), nullptr);
        StubBus().RemoveAll();
        // Cancels a job left over from the test before. The result is ignored because -5 is a
        // normal answer when nothing has been initialised.
        Call<int (*)()>("Plot_abbrechen");
    }

    // Looks the function up at each call. A missing export is recorded as a failure and gives
    // -999, a value no test expects, instead of a jump through a null pointer.
    template <typename F, typename... A> static int Call(const char* name, A... args) {
        F f = Entry<F>(module(), name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f(args...) : -999;
    }
    // The exported function takes pointers and may write through them; here it writes to copies
    // that are dropped. A test that needs the values written back has to make the call itself.
    static int Init(int plotter, int kind, int port) {
        return Call<int (*)(int*, int*, int*)>("Plotter_initialisieren", &plotter, &kind, &port);
    }
    // What reached the pseudo-terminal so far.
    static std::string FromTerminal() {
        std::string text;
        char buffer[4096];
        pollfd p{master(), POLLIN, 0};
        // Reading ends after 200 ms of silence, or when read fails, as it does on Linux once the
        // other end is closed. What has been read is consumed, so a second call returns just newer
        // output.
        while (::poll(&p, 1, 200) > 0) {
            ssize_t n = ::read(master(), buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    // The shared state sits in function-local statics returned by reference, so the static suite
    // functions can assign to it and no definitions outside the class are needed.
    static void*& module() {
        static void* handle = nullptr;
        return handle;
    }
    static int& master() {
        static int fd = -1;
        return fd;
    }
    static std::filesystem::path& folder() {
        static std::filesystem::path path;
        return path;
    }
};

TEST_F(PenworkModuleTest, BothBuildsExportExactlyTheirFunctions) {
    std::set<std::string> all(std::begin(kExports), std::end(kExports));
    EXPECT_EQ(DefinedNames(PENWORK_MODULE), all);
    std::set<std::string> older;
    for (const std::string& name : all)
        if (!kNewer.count(name))
            older.insert(name);
    EXPECT_EQ(older.size(), 34u);
    EXPECT_EQ(DefinedNames(PENWORK_OLDER_MODULE), older);
    EXPECT_EQ(std::filesystem::path(PENWORK_MODULE).filename(), "Penwork.so");

    // Both builds are loaded at the same time here. The older one is closed again, and the suite's
    // own handle is left alone.
    void* old = ::dlopen(PENWORK_OLDER_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(old, nullptr) << ::dlerror();
    EXPECT_EQ(::dlsym(old, "SetSerialNumber"), nullptr);
    char version[100] = {};
    auto get = Entry<int (*)(char*)>(old, "GetPenworkVersion");
    ASSERT_NE(get, nullptr);
    // The result is the length of the text without its terminating zero: "5.2 27.04.2010" has 14
    // characters.
    EXPECT_EQ(get(version), 14);
    EXPECT_STREQ(version, "5.2 27.04.2010");
    ::dlclose(old);
}

TEST_F(PenworkModuleTest, AJobGoesToASerialPlotterAndCallsNeedInitialisation) {
    // SetUp has already cancelled once. With no initialisation since, another cancel and a drawing
    // call are both refused with -5.
    ASSERT_EQ(Call<int (*)()>("Plot_abbrechen"), -5);
    int x1 = 10000, y1 = 20000, x2 = 30000, y2 = 20000;
    ASSERT_EQ(Call<int (*)(int*, int*, int*, int*)>("Linie_plotten", &x1, &y1, &x2, &y2), -5);
    ASSERT_EQ(Init(3, 0, 1), 0);
    int pen = 2, speed = 200;
    ASSERT_EQ(Call<int (*)(int*)>("Plotter_Stift_waehlen", &pen), 0);
    ASSERT_EQ(Call<int (*)(int*)>("Plotter_Geschwindigkeit", &speed), 0);
    ASSERT_EQ(Call<int (*)(int*, int*, int*, int*)>("Linie_plotten", &x1, &y1, &x2, &y2), 0);
    int x = 0, y = 0, w = 10000, h = 5000, r = 1000;
    ASSERT_EQ(Call<int (*)(int*, int*, int*, int*, int*)>("Rahmen_plotten", &x, &y, &w, &h, &r), 0);
    ASSERT_EQ(Call<int (*)()>("PenUp"), 0);
    ASSERT_EQ(Call<int (*)()>("Plot_Job_beenden"), 0);
    std::string sent = FromTerminal();
    // rfind with start position 0 can match at the very beginning only, so this checks that the
    // job opens with the set-up commands.
    EXPECT_EQ(sent.rfind("IN;IP0,0,4000,4000;SC0,10000,0,10000;", 0), 0u) << sent;
    EXPECT_NE(sent.find(";\nSP2;"), std::string::npos);
    // The speed is passed in tenths: 200 becomes 20.0.
    EXPECT_NE(sent.find(";\nVS20.0;\n"), std::string::npos);
    // Coordinates are divided by ten, and this plotter adds 500 in x: 10000 / 10 + 500 = 1500 and
    // 30000 / 10 + 500 = 3500, while y = 20000 becomes plain 2000.
    EXPECT_NE(sent.find("PA1500,2000;\n\n;PDPA3500,2000;"), std::string::npos);
    EXPECT_NE(sent.find(";PU;"), std::string::npos);
    EXPECT_EQ(sent.substr(sent.size() - 5), ";SP0;");
    char buffer[100];
    EXPECT_EQ(Call<int (*)(char*)>("GetPlotterId", buffer), -7); // no answer over a serial line
    int mode = 1;
    EXPECT_EQ(Call<int (*)(int*)>("Ausgabemodus", &mode), 0);
}

// The kind given to the initialisation scales what a drawing call plots.
TEST_F(PenworkModuleTest, ThePlotterKindChosenAtInitialisationScalesTheDrawing) {
    // Kind 0 gives a tenth of the input. Kind 1 stretches both axes by about 1.001, kind 2
    // stretches x alone, and kind 4 shrinks both to 0.4, so 10000 becomes 4000. Kind 0 comes again
    // at the end to show that no factor of an earlier kind remains.
    struct Case {
        int kind;
        const char* from;
        const char* to;
    } const cases[] = {
        {0, "PA10000,20000;", "PDPA30000,20000;"}, {1, "PA10010,20020;", "PDPA30029,20020;"},
        {2, "PA10010,20000;", "PDPA30029,20000;"}, {4, "PA4000,8000;", "PDPA12000,8000;"},
        {0, "PA10000,20000;", "PDPA30000,20000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Init(c.kind, 0, 1), 0);
        int x1 = 100000, y1 = 200000, x2 = 300000, y2 = 200000;
        ASSERT_EQ(Call<int (*)(int*, int*, int*, int*)>("Linie_plotten", &x1, &y1, &x2, &y2), 0);
        ASSERT_EQ(Call<int (*)()>("Plot_Job_beenden"), 0);
        // Reading after each job also empties the terminal, so the next row cannot match text from
        // this one.
        std::string sent = FromTerminal();
        EXPECT_NE(sent.find(c.from), std::string::npos) << sent;
        EXPECT_NE(sent.find(c.to), std::string::npos) << sent;
    }
}

TEST_F(PenworkModuleTest, TextAndFileCallsRefuseBadArgumentsAndTheEllipseBoxIsWrittenBack) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    char* text = const_cast<char*>("ABC");
    char* font = const_cast<char*>("HP_2");
    int height = 35, width = 100, zero = 0, x = 0, y = 0, angle = 0;
    using TextCall = int (*)(char**, char**, int*, int*, int*, int*, int*);
    // A height of zero, a null font argument and, for the length call, a width of zero each give
    // -1.
    EXPECT_EQ(Call<TextCall>("Plotter_Text_ausgeben", &text, &font, &zero, &width, &x, &y, &angle),
              -1);
    EXPECT_EQ(Call<TextCall>("Plotter_Text_ausgeben", &text, static_cast<char**>(nullptr), &height,
                             &width, &x, &y, &angle),
              -1);
    EXPECT_EQ(Call<int (*)(char**, char**, int*, int*)>("Plotter_Textlaenge", &text, &font, &height,
                                                        &zero),
              -1);
    char* path = const_cast<char*>("/nonexistent/file.plt");
    int scale = 0;
    using FileCall = int (*)(char**, int*, int*, int*, int*);
    // The scale of 0 is answered with -1, the code for a bad argument; a file that is refused
    // gives -2, as the replay test below shows.
    EXPECT_EQ(Call<FileCall>("Plotter_HPGL_Datei_ausgeben", &path, &scale, &x, &y, &angle), -1);
    char* image = const_cast<char*>("/nonexistent/image.bin");
    EXPECT_EQ(Call<int (*)(char**, int*, int*)>("UploadFirmware", &image, &x, &y), -2);
    char flag[1] = {1};
    EXPECT_EQ(Call<int (*)(char*)>("SetUnderline", flag), 0);
    int x2 = 5000, y2 = 5000;
    // The box runs from (0, 0) to (5000, 5000). On return the first corner has the smaller x and
    // the larger y, which is why y changes from 0 to 5000. The variables x and y must still be 0
    // from the calls above.
    EXPECT_EQ(Call<int (*)(int*, int*, int*, int*)>("Ellipse_plotten", &x, &y, &x2, &y2), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 5000); // the box's corners written back in order
    EXPECT_EQ(Call<int (*)()>("Plot_abbrechen"), 0);
}

// A file to replay is read only when it is a regular file: a folder, a FIFO without a writer and
// an endless device are refused at once.
TEST_F(PenworkModuleTest, AnHpglFileToReplayMustBeARegularFile) {
    ASSERT_EQ(Init(3, 0, 1), 0);
    const std::filesystem::path plot = folder() / "plot.plt", fifo = folder() / "fifo.plt";
    std::ofstream(plot) << "IN;PU0,0;PD400,0;";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int result;
    } const cases[] = {
        {plot.string(), 0}, {folder().string(), -2}, {fifo.string(), -2}, {"/dev/zero", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The interface takes a pointer to a non-const char pointer, hence the cast; the string
        // belongs to the case table and outlives the call.
        char* path = const_cast<char*>(c.path.c_str());
        int scale = 1000, x = 0, y = 0, angle = 0;
        using FileCall = int (*)(char**, int*, int*, int*, int*);
        EXPECT_EQ(Call<FileCall>("Plotter_HPGL_Datei_ausgeben", &path, &scale, &x, &y, &angle),
                  c.result);
    }
    std::filesystem::remove(fifo);
    EXPECT_EQ(Call<int (*)()>("Plot_abbrechen"), 0);
}

// A port map that is a FIFO or an endless device is not read: the initialisation answers.
TEST_F(PenworkModuleTest, APortMapThatIsNoRegularFileIsNotRead) {
    const std::filesystem::path map = folder() / "config" / "ptl" / "plotter_ports.txt";
    const std::filesystem::path kept = folder() / "plotter_ports.kept";
    // The real map is set aside rather than deleted, since the later tests still need its COM1
    // entry.
    std::filesystem::rename(map, kept);
    ASSERT_EQ(::mkfifo(map.c_str(), 0600), 0);
    int x1 = 0, y1 = 0, x2 = 1000, y2 = 0;
    using LineCall = int (*)(int*, int*, int*, int*);
    // Without a map COM9 is /dev/ttyS8, which the job cannot open.
    EXPECT_EQ(Init(3, 0, 9), 0);
    EXPECT_EQ(Call<LineCall>("Linie_plotten", &x1, &y1, &x2, &y2), 0);
    // Initialising and drawing succeed even though the port cannot be opened; the failure comes
    // out as -4 when the job is ended.
    EXPECT_EQ(Call<int (*)()>("Plot_Job_beenden"), -4);
    std::filesystem::remove(map);
    // Here the map is a symbolic link, so the check has to judge the link's target: an endless
    // device must be refused through a link too.
    std::filesystem::create_symlink("/dev/zero", map);
    EXPECT_EQ(Init(3, 0, 9), 0);
    EXPECT_EQ(Call<LineCall>("Linie_plotten", &x1, &y1, &x2, &y2), 0);
    EXPECT_EQ(Call<int (*)()>("Plot_Job_beenden"), -4);
    std::filesystem::remove(map);
    std::filesystem::rename(kept, map);
    // With the map back in place, COM1 must be usable again after the two refusals.
    EXPECT_EQ(Init(3, 0, 1), 0);
}

// Loaded by a relative name, a copy of the library still finds its font beside itself after the
// working folder has changed.
TEST_F(PenworkModuleTest, LoadedByARelativeNameTheLibraryKeepsItsOwnFolder) {
    namespace fs = std::filesystem;
    const fs::path lib = folder() / "lib", elsewhere = folder() / "elsewhere",
                   before = fs::current_path();
    fs::create_directories(lib);
    fs::create_directories(elsewhere);
    // The copy is a different file, so the loader treats it as a separate library with its own
    // state. That is why it is initialised on its own below.
    fs::copy_file(PENWORK_MODULE, lib / "Penwork.so");
    fs::copy_file(fs::path(PENWORK_MODULE).parent_path() / "hp2.bin", lib / "hp2.bin");
    fs::current_path(folder());
    void* copy = ::dlopen("lib/Penwork.so", RTLD_NOW | RTLD_LOCAL);
    // The folder changes between loading and the first call. From here on "lib/Penwork.so" no
    // longer leads to the copy, and a font path built from that relative name would fail.
    fs::current_path(elsewhere);
    ASSERT_NE(copy, nullptr) << ::dlerror();
    int plotter = 3, kind = 0, port = 1;
    EXPECT_EQ(
        Entry<int (*)(int*, int*, int*)>(copy, "Plotter_initialisieren")(&plotter, &kind, &port),
        0);
    char* text = const_cast<char*>("ABC");
    char* font = const_cast<char*>("HP_2");
    int height = 35, width = 100, x = 0, y = 0, angle = 0;
    using TextCall = int (*)(char**, char**, int*, int*, int*, int*, int*);
    EXPECT_EQ(Entry<TextCall>(copy, "Plotter_Text_ausgeben")(&text, &font, &height, &width, &x, &y,
                                                             &angle),
              0);
    // The copy's open job is cancelled before its code is unloaded.
    Entry<int (*)()>(copy, "Plot_abbrechen")();
    ::dlclose(copy);
    // The working folder belongs to the whole process, so it is restored for the tests that
    // follow.
    fs::current_path(before);
}

// Neither a relative configuration folder nor a relative device path in the port map is taken
// from the working folder: the port they would name stays closed.
TEST_F(PenworkModuleTest, RelativePortMapPlacesAreNotTakenFromTheWorkingFolder) {
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const std::string terminal = ::ptsname(master());
    // A decoy map with a COM9 entry that really works: if the relative folder were looked up from
    // the working folder, the job would reach the terminal and succeed.
    fs::create_directories(folder() / "relative" / "ptl");
    std::ofstream(folder() / "relative" / "ptl" / "plotter_ports.txt")
        << "COM9: " << terminal << "\n";
    const fs::path map = folder() / "config" / "ptl" / "plotter_ports.txt";
    // Copied into a string because the pointer from getenv may become invalid when the variable is
    // set again; the second case points into this copy.
    const std::string kept = std::getenv("XDG_CONFIG_HOME");
    ScopedEnvironment environment;
    // The first case makes the configuration folder relative and runs where the decoy lies. The
    // second keeps the proper folder but strips the leading slash from the device path and runs in
    // "/", where the shortened path would still lead to the terminal.
    struct Case {
        fs::path workingFolder;
        const char* configHome;
        std::string mapLine;
    } const cases[] = {
        {folder(), "relative", ""},
        {"/", kept.c_str(), "COM9: " + terminal.substr(1) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configHome);
        // Appending keeps the COM1 entry; the first case has an empty line text and leaves the map
        // unchanged.
        std::ofstream(map, std::ios::app) << c.mapLine;
        fs::current_path(c.workingFolder);
        environment.Set("XDG_CONFIG_HOME", c.configHome);
        // HOME points into the test folder as well, so a fallback to it cannot reach a port map of
        // the real user.
        environment.Set("HOME", folder().string());
        EXPECT_EQ(Init(3, 0, 9), 0);
        int x1 = 0, y1 = 0, x2 = 1000, y2 = 0;
        EXPECT_EQ(Call<int (*)(int*, int*, int*, int*)>("Linie_plotten", &x1, &y1, &x2, &y2), 0);
        EXPECT_EQ(Call<int (*)()>("Plot_Job_beenden"), -4);
        fs::current_path(before);
        environment.Restore();
    }
    // Writes the map anew to drop the COM9 line added by the second case; the terminal is then
    // drained so no bytes carry over.
    std::ofstream(map) << "COM1: " << terminal << "\n";
    FromTerminal();
}

TEST_F(PenworkModuleTest, AFileTransferPlotterIsListedInitialisedFromTheListAndSentItsJob) {
    // The simulated peer has to be attached and given its answers before the list is refreshed,
    // because the refresh queries the device: the name and paper size it reports turn up in the
    // list entry.
    auto device = MakeRequestDevice(StubClock(), 1, {3}, 0xFF, 0);
    StubBus().Add(device);
    auto peer = RequestPeer::Attach(*device);
    peer->answers["5"] = "CUTTER";
    peer->answers["6"] = "2.07 A3";
    peer->answers["A"] = "G";
    ASSERT_EQ(Call<int (*)()>("Plotterliste_aktualisieren"), 1);
    char list[200];
    short all = -1;
    int size = sizeof list;
    using ListCall = int (*)(short*, short*, short*, char*, int*);
    ASSERT_EQ(Call<ListCall>("PlotterListe_anzeigen", &all, &all, &all, list, &size), 1);
    EXPECT_STREQ(list, "0;CUTTER A3;;3;2;1\n");
    // Five bytes cannot hold the entry, and the call reports -19 instead of a count.
    size = 5;
    EXPECT_EQ(Call<ListCall>("PlotterListe_anzeigen", &all, &all, &all, list, &size), -19);

    // With -1 as plotter the choice is taken from the list, and the values found are written back:
    // 3 and 2 are the same numbers as in the entry "0;CUTTER A3;;3;2;1".
    int plotter = -1, kind = 0, port = 0;
    ASSERT_EQ(Call<int (*)(int*, int*, int*)>("Plotter_initialisieren", &plotter, &kind, &port), 0);
    EXPECT_EQ(plotter, 3);
    EXPECT_EQ(kind, 2);
    char answer[100];
    EXPECT_EQ(Call<int (*)(char*)>("GetPlotterFirmwareVersion", answer), 7);
    EXPECT_STREQ(answer, "2.07 A3");
    int x1 = 0, y1 = 0, x2 = 10000, y2 = 0;
    ASSERT_EQ(Call<int (*)(int*, int*, int*, int*)>("Linie_plotten", &x1, &y1, &x2, &y2), 0);
    ASSERT_EQ(Call<int (*)()>("Plot_Job_beenden"), 0);
    // The whole job arrives as a single file when it is ended, and the temporary folder must be
    // empty afterwards.
    ASSERT_EQ(peer->files.size(), 1u);
    std::string job(peer->files[0].data.begin(), peer->files[0].data.end());
    EXPECT_EQ(job.rfind("IN;IP0,0,4000,4000;", 0), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder() / "temp"), {}), 0);
    char* serial = const_cast<char*>("SN1");
    EXPECT_EQ(Call<int (*)(char**)>("SetSerialNumber", &serial), -1); // not a printer-class channel
}

// A plotter's queue on the print server that the user's clients are pointed at is listed for an
// ordinary user, who may not read the print system's configuration.
TEST_F(PenworkModuleTest, AQueueOfThePrintServerIsListedForAnOrdinaryUser) {
    if (!PrintServer::Installed())
        GTEST_SKIP() << "cupsd is not installed";
    UserPrintServer server;
    ASSERT_TRUE(server->Ready()) << server->Error();
    ASSERT_TRUE(server->AddQueue("Cutter", "socket://127.0.0.1:9", "Plotter Edition 1"));
    // The steps report through the result code, which tells where it went wrong: 1 for the
    // refresh, 2 for the listing, 3 for a list without the queue's name. The print server is
    // chosen inside the callback, so the choice is made by the unprivileged user's side.
    EXPECT_EQ(test_support::RunUnprivileged([&] {
                  UsePrintServer(server->Socket());
                  if (Call<int (*)()>("Plotterliste_aktualisieren") != 1)
                      return 1;
                  char list[200];
                  short all = -1;
                  int size = sizeof list;
                  using ListCall = int (*)(short*, short*, short*, char*, int*);
                  if (Call<ListCall>("PlotterListe_anzeigen", &all, &all, &all, list, &size) != 1)
                      return 2;
                  return std::string(list).find(";Cutter;") != std::string::npos ? 0 : 3;
              }),
              0);
}

} // namespace
