// Journeys a user makes through the program on a private X server: keys and clicks go through
// the server, and each step waits (bounded) for what the program shows next.

#include "program_journey.h"

#include <filesystem>

namespace {

// The file dialog asked for a file to open, under the toolkit's own caption.
constexpr const char* kOpenDialog = "^Open$";

std::string Fixture(const std::string& name) {
    return std::string(PTL_TEST_DATA) + "/journeys/" + name;
}

} // namespace

class MarkingJourney : public ProgramJourney {
protected:
    // File > Exit from the keyboard: Alt moves to the menu bar, Down opens the File menu on its
    // first item, Up wraps round to its last, Exit.
    bool Exit(const std::string& window) {
        return user->Keys(window, {"alt", "Down", "Up", "Return"});
    }

    // Waits until the program has ended on its own.
    static bool Ended(QProcess* program) { return program->waitForFinished(30000); }
};

// A document given on the command line opens in the window the program shows; File > Exit
// ends the program with nothing to ask about an unchanged document.
TEST_F(MarkingJourney, AFileOnTheCommandLineOpensAndTheProgramEndsThroughTheFileMenu) {
    const std::string path = sandbox.Folder() + "/home/Cabinet.lqcx";
    std::filesystem::copy_file(Fixture("plate.lqtx"), path);
    QProcess* program = Start({QString::fromStdString(path)});
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(user->WaitForCaption(window, "[Cabinet.lqcx]")) << user->Caption(window);

    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(user->Windows(kMainWindow).empty());
}

// File > New from template: the file dialog takes the template's path as typed, and a new,
// untitled marking opens from it; the template itself stays as it was.
TEST_F(MarkingJourney, ANewMarkingFromATemplateChosenInTheFileDialog) {
    const std::string path = sandbox.Folder() + "/home/plate.lqtx";
    std::filesystem::copy_file(Fixture("plate.lqtx"), path);
    const auto before = std::filesystem::last_write_time(path);
    QProcess* program = Start();
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());

    // The File menu opens on "New marking...", the next item is "New from template...".
    ASSERT_TRUE(user->Keys(window, {"alt", "Down", "Down", "Return"}));
    const std::string dialog = user->WaitForWindow(kOpenDialog);
    ASSERT_FALSE(dialog.empty()) << user->Tree();
    ASSERT_TRUE(user->Type(dialog, path));
    ASSERT_TRUE(user->Keys(dialog, {"Return"}));
    ASSERT_TRUE(user->WaitForNoWindow(kOpenDialog));
    EXPECT_TRUE(user->WaitForCaption(window, "[" + Caption("IDS_NEWNAME_DOC") + "]"))
        << user->Caption(window);

    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}
