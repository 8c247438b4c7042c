// What the program has loaded by the time its main window shows, read from the running
// process's own memory map: the libraries only printing needs are not among them.

#include "program_journey.h"

#include <fstream>
#include <string>

namespace {

// The paths of the files the process has mapped (its program, the libraries it loaded).
std::string MappedFiles(qint64 process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/maps");
    std::string files;
    for (std::string line; std::getline(in, line);) {
        const size_t path = line.find('/');
        if (path != std::string::npos)
            files += line.substr(path) + "\n";
    }
    return files;
}

} // namespace

// The print system's client library (and the score of libraries it pulls in) is loaded when the
// program first lists queues or prints, not to show the main window.
TEST_F(ProgramJourney, TheMainWindowShowsWithoutThePrintSystemsClientLibrary) {
    QProcess* program = Start();
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    const std::string files = MappedFiles(program->processId());
    ASSERT_NE(files.find("/ptl\n"), std::string::npos) << files;
    EXPECT_EQ(files.find("/libcups.so"), std::string::npos) << files;

    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
}
