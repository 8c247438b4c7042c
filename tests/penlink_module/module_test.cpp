/*
 * Drives the built Penlink library through its exported C functions, resolved with dlsym, against
 * simulated devices. The suite loads the library once and the tests share that instance, so SetUp
 * empties the bus and closes the library before each test. A test typically puts a device with
 * prepared answers on the bus, calls the library as a client program would, and then looks at what
 * the device received and at the handles and job files that remain. The print server test uses a
 * queue instead of the bus.
 */
#include "libusb_stub.h"

#include "penlink/model_table.h"
#include "penlink/usblink/sim/peers.h"
#include "scoped_environment.h"
#include "unprivileged.h"
#include "user_print_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace usblink;
using namespace usblink::sim;

namespace {

// The order must match the members of Api, because SetUpTestSuite copies the resolved addresses
// over that struct as one block. A swapped pair would still compile and then call the wrong
// function.
const char* const kExports[] = {
    "Penlink_get_number_of_devices",
    "Penlink_set_active_device",
    "Penlink_open",
    "Penlink_close",
    "Penlink_abort",
    "Penlink_DLLversion",
    "Penlink_writebuffer",
    "Penlink_sendbuffer",
    "Penlink_sendfile",
    "Penlink_sendfirmware",
    "Penlink_getinfo",
};

// May hold nothing but function pointers, one for each name in kExports, since it is filled by
// memcpy.
struct Api {
    int (*get_number_of_devices)();
    int (*set_active_device)(int*);
    int (*open)();
    int (*close)();
    int (*abort)();
    int (*DLLversion)(char*);
    int (*writebuffer)(char**);
    int (*sendbuffer)();
    int (*sendfile)(char**);
    int (*sendfirmware)(char**, char*, int);
    int (*getinfo)(unsigned*, char*);
};

// Loads the built library once for the suite; it stays loaded until the suite ends, as in the
// program.
class PenlinkModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // one folder a process: the tests of this program run in parallel
        Folder() = std::filesystem::path(::testing::TempDir()) /
                   ("penlink_module_" + std::to_string(::getpid()));
        // A folder left behind by an earlier process with the same id would spoil the count of job
        // files.
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder() / "jobs");
        // the device locks go into the runtime folder only when it is private
        std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all);
        // Both variables are set before dlopen, so code that runs while the library loads already
        // sees the test's folders.
        Environment().Set("TMP", (Folder() / "jobs").string());
        Environment().Set("XDG_RUNTIME_DIR", Folder().string());
        StubBus(); // the bus outlives the library's own state
        // RTLD_NOW resolves undefined functions here, so a missing one shows as a load error with
        // dlerror's text and not at a later call.
        Handle() = ::dlopen(PENLINK_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(Handle(), nullptr) << ::dlerror();
        void* symbols[std::size(kExports)];
        for (std::size_t i = 0; i < std::size(kExports); ++i) {
            symbols[i] = ::dlsym(Handle(), kExports[i]);
            ASSERT_NE(symbols[i], nullptr) << kExports[i];
        }
        // Copying the bytes avoids a cast from void* for each function type. With 8-byte pointers
        // both sides are 11 x 8 = 88 bytes.
        std::memcpy(&Penlink(), symbols, sizeof(Api));
    }
    static void TearDownTestSuite() {
        if (Handle() != nullptr)
            ::dlclose(Handle());
        Handle() = nullptr;
        Environment().Restore();
        std::filesystem::remove_all(Folder());
    }
    void SetUp() override {
        ASSERT_NE(Handle(), nullptr);
        StubBus().RemoveAll();
        // The library keeps its state from one test to the next, so anything still open is closed
        // here; the result is ignored.
        Penlink().close();
    }

    static ScopedEnvironment& Environment() {
        static ScopedEnvironment environment;
        return environment;
    }
    static void*& Handle() {
        static void* module = nullptr;
        return module;
    }
    static Api& Penlink() {
        static Api functions{};
        return functions;
    }
    static std::filesystem::path& Folder() {
        static std::filesystem::path path;
        return path;
    }

    // The empty braces make a default directory_iterator, which is the end iterator, so the
    // distance is the number of entries.
    static std::size_t JobFiles() {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(Folder() / "jobs"), {}));
    }

    // The hardware id has to be in the model table, as the lookup's result is used as an index
    // straight away. The peer is returned too, so that a test can change an answer or read the
    // commands received.
    static std::pair<std::shared_ptr<SimulatedDevice>, std::shared_ptr<PrinterClassPeer>>
    AddPrinter() {
        const penlink::ModelRow& row = penlink::ModelRows()[static_cast<std::size_t>(
            penlink::FindModelRowByHardwareId("PENLINK_LP_A4"))];
        auto device =
            MakePrinterClassDevice(StubClock(), row.vendorId, row.productId, 1, {2}, "SN1");
        StubBus().Add(device);
        auto peer = PrinterClassPeer::Attach(*device);
        peer->answers["\x1b.A"] = "T";
        peer->answers["\x1b.5"] = "LP770";
        peer->answers["\x1b.4"] = "1 2 256";
        return {device, peer};
    }

    // The peer of this protocol is asked by a bare character where the printer class uses ESC, a
    // dot and the character. The caller picks the answer to "5", the type.
    static std::pair<std::shared_ptr<SimulatedDevice>, std::shared_ptr<RequestPeer>>
    AddRequest(const char* type) {
        auto device = MakeRequestDevice(StubClock(), 1, {3});
        StubBus().Add(device);
        auto peer = RequestPeer::Attach(*device);
        peer->answers["5"] = type;
        peer->answers["6"] = "1.0 A4";
        peer->answers["A"] = "T";
        peer->answers["4"] = "1 2 256";
        return {device, peer};
    }

    // The bulk-out pipe carries query commands as well as job data. The four commands are three
    // bytes long, hence the erase of 3, and the search restarts from the front until none is left.
    // Job text in a test must not contain such a sequence, since it would be removed too.
    static std::string JobBytes(const SimulatedDevice& device) {
        const std::vector<std::uint8_t> written = device.WrittenTo(kSimBulkOut);
        std::string bytes(written.begin(), written.end());
        // leave out the escape commands of the queries
        for (const char* command : {"\x1b.A", "\x1b.5", "\x1b.4", "\x1b.K"})
            for (std::size_t at; (at = bytes.find(command)) != std::string::npos;)
                bytes.erase(at, 3);
        return bytes;
    }
};

TEST_F(PenlinkModuleTest, TheLibraryExportsExactlyItsElevenFunctions) {
    std::FILE* pipe = ::popen("nm -D --defined-only " PENLINK_MODULE, "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        // The name is the last field: an nm line such as "0000 T Penlink_open" yields
        // "Penlink_open".
        names.insert(text.substr(text.rfind(' ') + 1));
    }
    // A failing nm is reported here, before its incomplete output is compared.
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(names, std::set<std::string>(std::begin(kExports), std::end(kExports)));
    EXPECT_TRUE(std::filesystem::path(PENLINK_MODULE).filename() == "Penlink.so");
}

TEST_F(PenlinkModuleTest, VersionAndAnEmptyBus) {
    char buffer[256];
    // The result is the length of the text: 7 + 1 + 3 + 1 + 10 = 22 characters.
    EXPECT_EQ(Penlink().DLLversion(buffer), 22);
    EXPECT_STREQ(buffer, "Penlink 1.9 16.07.2010");
    EXPECT_EQ(Penlink().get_number_of_devices(), 0);
    unsigned code = 5;
    // With no device the reply buffer has to stay as it was, which the preset text makes visible.
    char reply[256] = "untouched";
    EXPECT_EQ(Penlink().getinfo(&code, reply), 0);
    EXPECT_STREQ(reply, "untouched");
}

// A label printer's queue on the print server that the user's clients are pointed at is found
// by an ordinary user, who may not read the print system's configuration.
TEST_F(PenlinkModuleTest, AQueueOfThePrintServerIsFoundAsAnOrdinaryUser) {
    if (!PrintServer::Installed())
        GTEST_SKIP() << "cupsd is not installed";
    UserPrintServer server;
    ASSERT_TRUE(server->Ready()) << server->Error();
    ASSERT_TRUE(server->AddQueue("Labels", "socket://127.0.0.1:9", "PENLINK_LP_A4"));
    // SetUp left the bus empty, so the one device counted has to come from the queue.
    EXPECT_EQ(test_support::RunUnprivileged([&] {
                  UsePrintServer(server->Socket());
                  Penlink().close();
                  return Penlink().get_number_of_devices();
              }),
              1);
}

TEST_F(PenlinkModuleTest, APrinterClassJobAndQueriesEndToEnd) {
    auto [device, peer] = AddPrinter();
    EXPECT_EQ(Penlink().get_number_of_devices(), 1);
    char reply[256];
    unsigned code = 5;
    EXPECT_EQ(Penlink().getinfo(&code, reply), 5);
    EXPECT_STREQ(reply, "LP770");
    code = 4;
    // The reply rearranges the device's "1 2 256" into nine characters, while the result 7 is the
    // length of what the device sent.
    EXPECT_EQ(Penlink().getinfo(&code, reply), 7);
    EXPECT_STREQ(reply, "256 128 1");
    code = 90;
    EXPECT_EQ(Penlink().getinfo(&code, reply), 1);
    EXPECT_STREQ(reply, "0");
    code = 9;
    EXPECT_EQ(Penlink().getinfo(&code, reply), -1);
    EXPECT_EQ(Penlink().abort(), 0);
    EXPECT_EQ(peer->commands.back(), "\x1b.K");

    char first[] = "IN;", second[] = "PU0,0;";
    char* text = first;
    // The texts are collected: two calls leave one job file, and sendbuffer then delivers both as
    // one run of bytes.
    EXPECT_EQ(Penlink().writebuffer(&text), 0);
    text = second;
    EXPECT_EQ(Penlink().writebuffer(&text), 0);
    EXPECT_EQ(JobFiles(), 1u);
    EXPECT_EQ(Penlink().sendbuffer(), 0);
    EXPECT_EQ(Penlink().close(), 0);
    EXPECT_EQ(JobBytes(*device), "IN;PU0,0;");
    EXPECT_EQ(JobFiles(), 0u);
    EXPECT_TRUE(device->claimed.empty());
    EXPECT_EQ(device->openHandles, 0);

    const std::string path = (Folder() / "plot.plt").string();
    std::ofstream(path, std::ios::binary) << "IN;SP1;";
    std::string pathText = path;
    char* given = pathText.data();
    // Drops the earlier transfers, so JobBytes sees what sendfile wrote and nothing before it.
    device->ClearLog();
    EXPECT_EQ(Penlink().sendfile(&given), 0);
    EXPECT_EQ(given, pathText.data());
    EXPECT_EQ(JobBytes(*device), "IN;SP1;");
}

TEST_F(PenlinkModuleTest, RequestDeviceQueriesAbortAndFirmwareEndToEnd) {
    auto [device, peer] = AddRequest("BOOTLOADER");
    EXPECT_EQ(Penlink().get_number_of_devices(), 1);
    EXPECT_EQ(Penlink().open(), 0);
    char reply[256];
    unsigned code = 5;
    EXPECT_EQ(Penlink().getinfo(&code, reply), 10);
    EXPECT_STREQ(reply, "BOOTLOADER");
    code = 4;
    EXPECT_EQ(Penlink().getinfo(&code, reply), 7);
    EXPECT_STREQ(reply, "256 128 1");
    EXPECT_EQ(Penlink().abort(), 0);
    EXPECT_EQ(peer->texts.back(), " ");

    // A device in update mode takes the firmware at once.
    const std::string image = (Folder() / "image.bin").string();
    {
        std::ofstream out(image, std::ios::binary);
        out << "CONF" << std::string(16384 - 4, '\0') << std::string(16384, '\x11');
    }
    std::string imageText = image;
    char* imagePath = imageText.data();
    char messages[256] = "";
    EXPECT_EQ(Penlink().sendfirmware(&imagePath, messages, sizeof messages), 0);
    EXPECT_STREQ(messages, "Sending program data\n\n CONF\n\n Please wait...\n");
    ASSERT_FALSE(peer->files.empty());
    EXPECT_EQ(peer->files.back().kind, 8);
    // The upload is a text line followed by the data, without the image header. 4000 is the data
    // length in hex, and 2222000 is the sum of 8192 words of 0x1111, that is 0x1111 x 0x2000. The
    // line has 20 bytes, so the size is 16404.
    EXPECT_EQ(peer->files.back().size, std::string("CONF 4000 2222000  \r").size() + 16384);
    EXPECT_EQ(JobFiles(), 0u);
    EXPECT_EQ(Penlink().close(), 0);
    EXPECT_EQ(device->openHandles, 0);
    EXPECT_EQ(device->lockDepth, 0);
}

// A reply longer than the host takes is refused, and its bytes leave the pipe with it: the next
// query gets its own answer, not the rest of the refused one.
TEST_F(PenlinkModuleTest, ARefusedOverlongReplyDoesNotShiftTheLaterAnswers) {
    // Per transport: the query made to answer one byte over what the host takes, then a query
    // with its own answer.
    for (const bool printerClass : {true, false}) {
        SCOPED_TRACE(printerClass ? "printer class" : "request protocol");
        // SetUp runs once for the whole test, so the second pass has to clear the library and the
        // bus itself.
        Penlink().close();
        StubBus().RemoveAll();
        std::shared_ptr<SimulatedDevice> device;
        unsigned refusedCode = 0, nextCode = 0;
        std::string expected;
        if (printerClass) {
            auto added = AddPrinter();
            device = added.first;
            // The query code is the command character read as a hex digit: 5 asks "\x1b.5" and 10
            // asks "\x1b.A". The host takes 236 bytes here.
            added.second->answers["\x1b.5"] = std::string(237, 'z');
            refusedCode = 5;
            nextCode = 10;
            expected = "T";
        } else {
            auto added = AddRequest("BOOTLOADER");
            device = added.first;
            added.second->answers["B"] = std::string(301, 'z');
            // Code 11 is hex B, whose answer above is one byte over the 300 taken on this
            // transport.
            refusedCode = 11;
            nextCode = 5;
            expected = "BOOTLOADER";
        }
        ASSERT_EQ(Penlink().get_number_of_devices(), 1);
        char reply[256];
        EXPECT_EQ(Penlink().getinfo(&refusedCode, reply), -4);
        EXPECT_EQ(device->PendingIn(kSimBulkIn), 0u);
        EXPECT_EQ(Penlink().getinfo(&nextCode, reply), static_cast<int>(expected.size()));
        EXPECT_EQ(reply, expected);
    }
}

TEST_F(PenlinkModuleTest, BadArgumentsAreRefused) {
    AddPrinter();
    int index = 1;
    EXPECT_EQ(Penlink().set_active_device(&index), -1);
    // With one device on the bus 0 is the valid index, and 1 is just past the end.
    index = 0;
    EXPECT_EQ(Penlink().set_active_device(&index), 0);
    EXPECT_EQ(Penlink().set_active_device(nullptr), -1);
    EXPECT_EQ(Penlink().writebuffer(nullptr), -1);
    EXPECT_EQ(Penlink().sendfile(nullptr), -1);
    EXPECT_EQ(Penlink().getinfo(nullptr, nullptr), -1);
    // Nothing has been collected, as the writebuffer call above was refused, and sending nothing
    // counts as success.
    EXPECT_EQ(Penlink().sendbuffer(), 0);
}

} // namespace
