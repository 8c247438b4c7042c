// Journeys a user makes through the program on a private X server: keys and clicks go through
// the server, and each step waits (bounded) for what the program shows next.

#include "program_journey.h"

#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* kSaveDialog = "^Save As$";

std::string Fixture(const std::string& name) {
    return std::string(PTL_TEST_DATA) + "/journeys/" + name;
}

} // namespace

class MarkingJourney : public ProgramJourney {
protected:
    // The fixture template in the sandbox's home, where the user chooses it.
    std::string HomeTemplate() {
        const std::string path = sandbox.Folder() + "/home/plate.lqtx";
        std::filesystem::copy_file(Fixture("plate.lqtx"), path);
        return path;
    }
    // A click on the drawing gives it the keyboard; Tab makes the element the current one, the
    // menu key opens its pop-up menu, whose third item is the text editing; Escape ends the
    // editing, which makes the marking modified.
    void TypeIntoTheElement(const std::string& window, const std::string& text) {
        const auto size = user->Size(window);
        ASSERT_TRUE(size);
        ASSERT_TRUE(user->Click(window, size->first / 2, size->second / 2));
        ASSERT_TRUE(Choose(window, {"Tab", "Menu"}, {"Down", "Down", "Down", "Return"}));
        ASSERT_TRUE(user->Type(window, text));
        ASSERT_TRUE(user->Keys(window, {"Escape"}));
    }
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

// A second start with a file hands it to the program already running and ends: the file opens
// in the first program's window, and there is still one main window.
TEST_F(MarkingJourney, ASecondStartHandsItsFileToTheRunningProgram) {
    const std::string path = sandbox.Folder() + "/home/Second.lqcx";
    std::filesystem::copy_file(Fixture("plate.lqtx"), path);
    QProcess* first = Start();
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());

    QProcess* second = Start({QString::fromStdString(path)});
    ASSERT_TRUE(Ended(second)) << user->Tree();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(user->WaitForCaption(window, "[Second.lqcx]")) << user->Caption(window);
    EXPECT_EQ(user->Windows(kMainWindow).size(), 1u) << user->Tree();

    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(first)) << user->Tree();
    EXPECT_EQ(first->exitCode(), 0);
}

// File > New from template: the file dialog takes the template's path as typed, and a new,
// untitled marking opens from it; the template itself stays as it was.
TEST_F(MarkingJourney, ANewMarkingFromATemplateChosenInTheFileDialog) {
    const std::string path = HomeTemplate();
    const auto before = std::filesystem::last_write_time(path);
    QProcess* program = Start();
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_NO_FATAL_FAILURE(NewFromTemplate(window, path));

    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

// The whole round of a marking: a new one from a template, a text typed into its element, saved
// under a new name, its window closed, the file opened again and printed; the printer's file
// holds the text. Menus are walked from the keyboard (Alt, then the arrows over the enabled
// items), dialogs answered by typing, as a user without a mouse would.
TEST_F(MarkingJourney, ATextTypedIntoANewMarkingIsSavedReopenedAndPrinted) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    StartPrintServer();
    // The template's element holds an empty text, which the user types into.
    const std::string templatePath = HomeTemplate();
    const std::string saved = sandbox.Folder() + "/home/Journey.lqcx";
    const std::string text = "JOURNEY 42";
    QProcess* program = Start();
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_NO_FATAL_FAILURE(NewFromTemplate(window, templatePath));

    ASSERT_NO_FATAL_FAILURE(TypeIntoTheElement(window, text));

    // File > Save (the eleventh enabled item, after the nine new-document items and Open) asks
    // for a name, the document having none.
    ASSERT_TRUE(ChooseFileItem(window, 10));
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(kSaveDialog, saved));
    ASSERT_TRUE(user->WaitForCaption(window, "[Journey.lqcx]")) << user->Caption(window);
    EXPECT_NE(ReadAll(saved).find(text), std::string::npos) << ReadAll(saved);

    // Window > Close all (the menu left of Help, its sixth item).
    ASSERT_TRUE(Choose(window, {"alt", "Left", "Left", "Down"},
                       {"Down", "Down", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(ProgramSandbox::WaitFor([&] {
        return user->Caption(window).find('[') == std::string::npos;
    })) << user->Caption(window);

    // File > Open (the tenth item).
    ASSERT_TRUE(ChooseFileItem(window, 9));
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(kOpenDialog, saved));
    ASSERT_TRUE(user->WaitForCaption(window, "[Journey.lqcx]")) << user->Caption(window);

    // File > Print (up from Exit past the label printer, Engrave and Measure); the print dialog
    // of a new user has the contents ticked, and Return, OK, prints on the default printer.
    ASSERT_TRUE(Choose(window, {"alt", "Down"}, {"Up", "Up", "Up", "Up", "Up", "Return"}));
    const std::string dialog = user->WaitForWindow("^" + Caption("IDS_COMDLG_PRINT_Title") + "$");
    ASSERT_FALSE(dialog.empty()) << user->Tree();
    ASSERT_TRUE(user->Keys(dialog, {"Return"}));
    ASSERT_TRUE(ProgramSandbox::WaitFor(
        [&] { return std::filesystem::exists(printer->OutputPath()); }, 60000))
        << "nothing was printed\n"
        << user->Tree();
    const auto printed =
        user->Run("pdftotext", {QString::fromStdString(printer->OutputPath()), "-"});
    ASSERT_TRUE(printed) << "the printer's file is no PDF document";
    EXPECT_NE(printed->find(text), std::string::npos) << *printed;

    // Printing recorded the marking as printed: leaving asks to save it, and Yes, the default
    // button, does.
    ASSERT_TRUE(Exit(window));
    const std::string question = user->WaitForWindow("^VELK MARQWELL$");
    ASSERT_FALSE(question.empty()) << user->Tree();
    ASSERT_TRUE(user->Keys(question, {"Return"}));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_NE(ReadAll(saved).find(text), std::string::npos);
}

// After File > Save the marking keeps the keyboard: Ctrl+A and Ctrl+X cut its text at once,
// without a click into it first, and leaving asks to save that change; Yes writes it.
TEST_F(MarkingJourney, AfterSaveTheEditKeysActAtOnce) {
    const std::string path = sandbox.Folder() + "/home/Keys.lqcx";
    std::filesystem::copy_file(Fixture("plate.lqtx"), path);
    const std::string text = "KEYS 7";
    QProcess* program = Start({QString::fromStdString(path)});
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(user->WaitForCaption(window, "[Keys.lqcx]")) << user->Caption(window);

    ASSERT_NO_FATAL_FAILURE(TypeIntoTheElement(window, text));

    // File > Save: the document has its name, so no dialog asks for one.
    ASSERT_TRUE(ChooseFileItem(window, 10));
    ASSERT_TRUE(ProgramSandbox::WaitFor(
        [&] { return ReadAll(path).find(text) != std::string::npos; }, 30000))
        << user->Tree();

    ASSERT_TRUE(user->Keys(window, {"ctrl+a", "ctrl+x"}));
    ASSERT_TRUE(Exit(window));
    const std::string question = user->WaitForWindow("^VELK MARQWELL$");
    ASSERT_FALSE(question.empty()) << "the cut did not change the marking\n" << user->Tree();
    ASSERT_TRUE(user->Keys(question, {"Return"}));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(ReadAll(path).find(text), std::string::npos);
}

// File > New continuous strip (the fifth item): the dialog takes the keyboard, Tab goes from Apply,
// where it starts, past Close, the series, the strip width, the trailing length and its box to the
// terminals, and Return applies what was typed there: a new, untitled strip opens while the
// dialog stays for the next block; Escape closes it, and the program ends with nothing to ask.
TEST_F(MarkingJourney, ANewContinuousStripIsMadeFromTheTerminalsTypedIntoItsDialog) {
    QProcess* program = Start();
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(ChooseFileItem(window, 4));
    const std::string strip = "^" + Caption("IDS_DLG_STRIP_Title") + "$";
    const std::string dialog = user->WaitForWindow(strip);
    ASSERT_FALSE(dialog.empty()) << user->Tree();

    ASSERT_TRUE(user->Keys(dialog, {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "8", "Return"}));
    EXPECT_TRUE(user->WaitForCaption(window, "[" + Caption("IDS_NEWNAME_DOC") + "]"))
        << user->Caption(window) << "\n"
        << user->Tree();
    EXPECT_EQ(user->Windows(strip), std::vector<std::string>{dialog}) << user->Tree();

    ASSERT_TRUE(user->Keys(dialog, {"Escape"}));
    ASSERT_TRUE(user->WaitForNoWindow(strip)) << user->Tree();
    ASSERT_TRUE(Exit(window));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
}
