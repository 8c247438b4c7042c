// The queue list and a print submission where the print system's client library on the library
// path lacks its functions, against the same program with the real library: a program of its own
// (print_client_user.cpp) started with the path, as the library is looked up when first used.

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The program's output, run with the library path and print server given.
std::string RunClientUser(const std::string& libraryPath, const std::string& server,
                          const std::string& fallback, const std::string& file) {
    std::string command = "env CUPS_SERVER='" + server + "'";
    if (!libraryPath.empty())
        command += " LD_LIBRARY_PATH='" + libraryPath + "'";
    command += " '" PRINT_CLIENT_USER "' '" + fallback + "' '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "not started";
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    return pclose(pipe) == 0 ? output : output + "failed";
}

// No server answers either way. With the real library a submission is refused by the print
// system; without the functions the queues come from the configuration file all the same and a
// submission fails as one that needs a library that is not there, not as a success.
TEST(PrintWithoutClientLibrary, QueuesComeFromTheFileAndASubmissionFails) {
    TempFolder folder;
    const std::string fallback = folder.path() + "/printers.conf";
    std::ofstream(fallback) << "<Printer FromTheFile>\nDeviceURI parallel:/dev/lp0\n</Printer>\n";
    const std::string file = folder.path() + "/plate.pdf";
    std::ofstream(file) << "%PDF-1.4\n";
    const std::string server = folder.path() + "/no-server.sock";

    EXPECT_EQ(RunClientUser("", server, fallback, file),
              "library found\nqueue FromTheFile\nsubmission " + std::to_string(EIO) + "\n");
    EXPECT_EQ(RunClientUser(PRINT_CLIENT_STAND_IN_FOLDER, server, fallback, file),
              "library missing\nqueue FromTheFile\nsubmission " + std::to_string(ELIBACC) + "\n");
}

} // namespace
