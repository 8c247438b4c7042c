/*
 * Checks when the link library may be loaded and bound as a port, and that the bound calls reach a
 * simulated printer. The tests put a complete or an incomplete library into the fixture's folder
 * and then ask a holder, or the port itself, to bind it. A refusal must leave neither a usable
 * port nor, where that is checked, a library loaded in the process.
 */
#include "output/labelprinter/qp770_port.h"

#include "child_process.h"
#include "penlink_folder.h"
#include "simulated_label_printer.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace usblink::sim;

namespace {

namespace fs = std::filesystem;

// Whether a library at the path is loaded in the process now.
bool IsLoaded(const std::string& path) {
    // RTLD_NOLOAD never loads the library: it yields a handle only if it is loaded already. That
    // handle adds a reference, which must be given back or the check itself would keep the library
    // in the process.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

using Qp770Port = PenlinkFolder;

// One holder serves all three stages, which shows that a failed attempt is not remembered: the
// next Get looks at the folder again. Once bound, it hands out the same port.
TEST_F(Qp770Port, AMissingThenIncompleteThenCompleteLibrary) {
    TDQp770PortHolder holder(Folder.path());
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_FALSE(IsLoaded(Library()));

    Place(PENLINK_INCOMPLETE);
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_FALSE(IsLoaded(Library())) << "a library lacking an entry point stays loaded";

    Place(PENLINK_MODULE);
    TDQp770Port* port = holder.Get();
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->IsBound());
    EXPECT_TRUE(IsLoaded(Library()));
    EXPECT_EQ(holder.Get(), port);
}

TEST_F(Qp770Port, BindRefusesWhatItCannotLoadAndUnbindsOnFailure) {
    TDQp770Port port;
    EXPECT_FALSE(port.Bind(nullptr));
    // A bare name would let dlopen search the system's library directories, so it is refused like
    // a null path.
    EXPECT_FALSE(port.Bind("Penlink.so"));
    EXPECT_FALSE(port.Bind((Folder.path() + "/none.so").c_str()));
    Place(PENLINK_INCOMPLETE);
    EXPECT_FALSE(port.Bind(Library().c_str()));
    EXPECT_FALSE(port.IsBound());
    // The incomplete library does export these two entry points, so null here means that a failed
    // Bind leaves no pointer into it.
    EXPECT_EQ(port.Open, nullptr);
    EXPECT_EQ(port.GetInfo, nullptr);
}

// The library runs inside the program: as the import plug-ins, it is loaded only when no other
// user may change it or its folder.
TEST_F(Qp770Port, ALibraryAnotherUserMayChangeIsNotLoaded) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    // Each case breaks one condition alone: the first has a foreign owner but no write access for
    // others, the second belongs to root but is open to all. The folder itself is accessible to
    // its owner only.
    const struct {
        const char* what;
        uid_t owner;
        fs::perms mode;
    } cases[] = {
        {"a library of another user", kUnprivilegedUser, fs::perms(0755)},
        {"a library everybody may write", 0, fs::perms(0777)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Place(PENLINK_MODULE);
        ASSERT_EQ(::chown(Library().c_str(), c.owner, c.owner), 0);
        fs::permissions(Library(), c.mode);
        TDQp770PortHolder holder(Folder.path());
        EXPECT_EQ(holder.Get(), nullptr);
        EXPECT_FALSE(IsLoaded(Library()));
    }
}

// The calls of the label-printer dialog's Reset and Start through the real library, on a
// simulated printer.
TEST_F(Qp770Port, TheDialogsCallsReachThePrinter) {
    Place(PENLINK_MODULE);
    TDQp770PortHolder holder(Folder.path());
    TDQp770Port* port = holder.Get();
    ASSERT_NE(port, nullptr);
    const auto [device, peer] = AttachLabelPrinter(true);
    peer->answers["\x1b.4"] = "1 2 256";

    EXPECT_EQ(port->Abort(), 0);
    char version[256] = {};
    EXPECT_GT(port->DllVersion(version), 0);
    unsigned code = 5;
    char reply[256] = {};
    EXPECT_EQ(port->GetInfo(&code, reply), 5);
    EXPECT_STREQ(reply, "LP770");
    EXPECT_EQ(port->Close(), 0);

    // Drops what the queries above put on the wire, so that only the plot is examined.
    device->ClearLog();
    char first[] = "IN;", second[] = "PU0,0;PD100,0;";
    char* text = first;
    // WriteBuffer takes the address of a pointer to the text. The two texts are expected without a
    // gap between them, since they are collected until SendBuffer.
    EXPECT_EQ(port->WriteBuffer(&text), 0);
    text = second;
    EXPECT_EQ(port->WriteBuffer(&text), 0);
    EXPECT_EQ(port->SendBuffer(), 0);
    EXPECT_EQ(port->Close(), 0);
    const std::vector<std::uint8_t> written = device->WrittenTo(kSimBulkOut);
    std::string bytes(written.begin(), written.end());
    EXPECT_NE(bytes.find("IN;PU0,0;PD100,0;"), std::string::npos);
}

} // namespace
