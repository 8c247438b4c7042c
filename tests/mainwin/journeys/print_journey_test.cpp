// Prints that cannot start, as a user meets them: a print to a file in a folder that is not there
// or that the user may not write, and a drawing's print whose spool folder cannot be had.
// Each ends with the program's message, and the program goes on with the document as it was.

#include "program_journey.h"

#include "child_process.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The program's own message boxes carry its name alone.
constexpr const char* kMessage = "^VELK MARQWELL$";

std::string Fixture(const std::string& name) {
    return std::string(PTL_TEST_DATA) + "/journeys/" + name;
}

} // namespace

class PrintJourney : public ProgramJourney {
protected:
    // File > Print (up from Exit past the label printer, Engrave and Measure): the print dialog.
    std::string OpenPrintDialog(const std::string& window) {
        if (!Choose(window, {"alt", "Down"}, {"Up", "Up", "Up", "Up", "Up", "Return"}))
            return {};
        const std::string dialog =
            user->WaitForWindow("^" + Caption("IDS_COMDLG_PRINT_Title") + "$");
        EXPECT_FALSE(dialog.empty()) << user->Tree();
        return dialog;
    }
    // Print to file (its mnemonic ticks it where a printer is there; without one it is ticked
    // already), OK, and the file's path typed into the file dialog.
    void PrintToFile(const std::string& window, const std::string& path) {
        const std::string dialog = OpenPrintDialog(window);
        ASSERT_FALSE(dialog.empty());
        ASSERT_TRUE(user->Keys(dialog, {"alt+o", "Return"}));
        ASSERT_NO_FATAL_FAILURE(
            ChooseInFileDialog("^" + Caption("IDS_COMDLG_PRINT_AusgabeInDatei") + "$", path));
    }
    // The program's message shows, and Return closes it.
    void AnswerMessage() {
        const std::string message = user->WaitForWindow(kMessage);
        ASSERT_FALSE(message.empty()) << "no message\n" << user->Tree();
        ASSERT_TRUE(user->Keys(message, {"Return"}));
        ASSERT_TRUE(user->WaitForNoWindow(kMessage)) << user->Tree();
    }
};

// The program runs as a user who may not write the folder (root may write any).
TEST_F(PrintJourney, APrintToAFileThatCannotBeMadeEndsWithAMessageAndTheProgramGoesOn) {
    const std::string home = sandbox.Folder() + "/home";
    const std::string document = home + "/Cabinet.lqcx";
    std::filesystem::copy_file(Fixture("plate.lqtx"), document);
    unprivileged = true;
    ASSERT_TRUE(sandbox.GiveToUnprivileged());
    // Root's folder where the program runs unprivileged, else one the user made read-only.
    const std::string locked = home + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), geteuid() == 0 ? 0755 : 0555), 0);
    QProcess* program = Start({QString::fromStdString(document)});
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(user->WaitForCaption(window, "[Cabinet.lqcx]")) << user->Caption(window);

    for (const std::string& path : {home + "/missing/out.pdf", locked + "/out.pdf"}) {
        SCOPED_TRACE(path);
        ASSERT_NO_FATAL_FAILURE(PrintToFile(window, path));
        ASSERT_NO_FATAL_FAILURE(AnswerMessage());
        EXPECT_EQ(program->state(), QProcess::Running);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(home + "/missing"));

    // Nothing changed the document: the program ends without a question.
    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
}

// A file or a link at the spool folder's name, or (as root) a cache folder that another user
// owns: the drawing's print on the queue ends with a message and nothing reaches the queue; the
// start's clean-up and the print follow no link, so a stale spool file's name behind it stays.
// With the file gone, the same print goes through.
TEST_F(PrintJourney, ADrawingPrintWhoseSpoolFolderCannotBeHadEndsWithAMessage) {
    StartPrintServer();
    const std::string home = sandbox.Folder() + "/home";
    const std::string document = home + "/Ellipse.lqdx";
    std::filesystem::copy_file(Fixture("ellipse.lqdx"), document);
    const std::string elsewhere = sandbox.Folder() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    // What a killed print would have left: stale, were it in the spool folder.
    const std::string stale = elsewhere + "/print.~k3v9q2x7m1c8d0za.tmp";
    std::ofstream(stale) << "not the spool's";
    const std::string theirs = sandbox.Folder() + "/theirs";
    std::filesystem::create_directories(theirs + "/cache/ptl");
    struct Case {
        const char* what;
        std::string cache;
        std::function<void(const std::string& spool)> plant;
    };
    std::vector<Case> cases = {
        {"a file", home + "/.cache",
         [](const std::string& spool) { std::ofstream(spool) << "a file at the spool's name"; }},
        {"a link", home + "/.cache",
         [&](const std::string& spool) {
             std::filesystem::remove(spool);
             std::filesystem::create_directory_symlink(elsewhere, spool);
         }},
    };
    if (geteuid() == 0)
        cases.push_back({"another user's cache folder", theirs + "/cache", [&](const std::string&) {
                             ASSERT_EQ(chown((theirs + "/cache").c_str(), kUnprivilegedUser,
                                             kUnprivilegedGroup),
                                       0);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string spool = c.cache + "/ptl/spool";
        std::filesystem::create_directories(c.cache + "/ptl");
        c.plant(spool);
        QProcessEnvironment env = sandbox.Environment("xcb");
        env.insert("XDG_CACHE_HOME", QString::fromStdString(c.cache));
        QProcess* program = StartProgram(platform::ProgramFolder() + "/ptl", env,
                                         {QString::fromStdString(document)});
        const std::string window = MainWindow();
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(user->WaitForCaption(window, "[Ellipse.lqdx]")) << user->Caption(window);

        const std::string dialog = OpenPrintDialog(window);
        ASSERT_FALSE(dialog.empty());
        ASSERT_TRUE(user->Keys(dialog, {"Return"}));
        ASSERT_NO_FATAL_FAILURE(AnswerMessage());
        EXPECT_EQ(program->state(), QProcess::Running);
        EXPECT_EQ(printer->Jobs("all"), 0);
        EXPECT_TRUE(std::filesystem::exists(stale));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere),
                                std::filesystem::directory_iterator()),
                  1);
        EXPECT_FALSE(std::filesystem::exists(theirs + "/cache/ptl/spool"));

        // Nothing changed the drawing: the program ends without a question.
        ASSERT_TRUE(Exit(window));
        ASSERT_TRUE(Ended(program)) << user->Tree();
        EXPECT_EQ(program->exitCode(), 0);
    }

    // The spool folder free again, the print goes through.
    std::filesystem::remove(home + "/.cache/ptl/spool");
    QProcess* program = Start({QString::fromStdString(document)});
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(user->WaitForCaption(window, "[Ellipse.lqdx]")) << user->Caption(window);
    const std::string dialog = OpenPrintDialog(window);
    ASSERT_FALSE(dialog.empty());
    ASSERT_TRUE(user->Keys(dialog, {"Return"}));
    ASSERT_TRUE(ProgramSandbox::WaitFor(
        [&] { return std::filesystem::exists(printer->OutputPath()); }, 60000))
        << "nothing was printed\n"
        << user->Tree();
    // Printed, the drawing is recorded as such: leaving asks to save it, and Yes does.
    ASSERT_TRUE(Exit(window));
    ASSERT_NO_FATAL_FAILURE(AnswerMessage());
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
}
