#include "printqueue/print_client_library.h"

#include "child_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using printqueue::LoadPrintClientLibrary;

// The print system's own library gives every function; a name no library has, or a library
// without the functions, gives nothing rather than a table with holes.
TEST(PrintClientLibrary, LoadsOnlyALibraryWithEveryFunction) {
    const std::optional<printqueue::PrintClientFunctions> client =
        LoadPrintClientLibrary("libcups.so.2");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->cupsCreateJob, &cupsCreateJob);
    EXPECT_EQ(client->cupsWriteRequestData, &cupsWriteRequestData);
    EXPECT_EQ(client->ippGetString, &ippGetString);
    for (const char* absent : {"libptl-no-such-library.so.2", "libm.so.6"})
        EXPECT_FALSE(LoadPrintClientLibrary(absent)) << absent;
}

// Given by path, the library is loaded only when no other user may change it.
TEST(PrintClientLibrary, ALibraryGivenByPathLoadsOnlyWhenNoOtherUserMayChangeIt) {
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&cupsPrintFile2), &info), 0);
    TempFolder temp;
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    const std::string copy = temp.path() + "/libcups.so.2";
    std::filesystem::copy_file(info.dli_fname, copy);
    EXPECT_TRUE(LoadPrintClientLibrary(copy.c_str()));
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    ASSERT_EQ(chown(copy.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);
    EXPECT_FALSE(LoadPrintClientLibrary(copy.c_str()));
}

} // namespace
