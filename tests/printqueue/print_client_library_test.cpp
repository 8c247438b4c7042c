#include "printqueue/print_client_library.h"

#include <gtest/gtest.h>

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

} // namespace
