// The edit keys after a command that opens a dialog of its own: once the dialog is closed the
// document has the keyboard again, whenever the window manager activates the main window, so
// that the edit keys act at once, without a click into the document first.

#include "program_journey.h"

#include <QStringList>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

namespace {

constexpr const char* kSaveDialog = "^Save As$";
// The program's own message boxes carry its name alone.
constexpr const char* kMessage = "^VELK MARQWELL$";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& name) {
    return std::string(PTL_TEST_DATA) + "/journeys/" + name;
}

// A document of the journey: its fixture, the extension it is saved under, and the edit keys
// that change it: a marking cuts all its elements; a drawing copies all its objects and pastes
// them, and a click places the copy (away from the object, so that it alone changes nothing).
struct Document {
    const char* fixture;
    const char* extension;
    QStringList editKeys;
    bool clickPlaces;
};
const Document kMarking{"plate.lqtx", ".lqcx", {"ctrl+a", "ctrl+x"}, false};
const Document kDrawing{"ellipse.lqdx", ".lqdx", {"ctrl+a", "ctrl+c", "ctrl+v"}, true};

// How the user gives the command, and how its dialog is answered: the save dialog with the file
// named (without an extension, the document's), which the document then has or not, or, without
// a file, the dialog of the caption key given closed with Escape.
struct Command {
    const char* name;
    QStringList open;  // the keys that open the menu
    QStringList items; // the keys in the menu
    const char* file;
    bool documentTakesFile;
    const char* dialog;
};
// With the document unchanged Save is off: Save as is the eleventh enabled item, after the nine
// new-document items and Open. Print is up from Exit past the label printer, Engrave and Measure.
const Command kSaveAsByMenu{
    "SaveAsByMenu",
    {"alt", "Down"},
    {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"},
    "Renamed",
    true,
    nullptr};
const Command kSaveAsByKeys{"SaveAsByKeys", {"alt+f"}, {"a"}, "Renamed", true, nullptr};
const Command kSaveAsTemplate{"SaveAsTemplate", {"alt+f"}, {"m"}, "Template.lqtx", true, nullptr};
const Command kGenerateInkjet{"GenerateInkjet", {"alt+f"}, {"k"}, "Inkjet.lqix", false, nullptr};
const Command kPrintCancelled{
    "PrintCancelled", {"alt", "Down"}, {"Up", "Up", "Up", "Up", "Up", "Return"},
    nullptr,          false,           "IDS_COMDLG_PRINT_Title"};
const Command kOptionsClosed{"OptionsClosed", {"alt+x"}, {"o"}, nullptr, false, "IDS_OPTION_Title"};
const Command kAboutClosed{"AboutClosed", {"alt+h"}, {"a"}, nullptr, false, "IDS_INFO_Title"};

struct Case {
    const char* name;
    Document document;
    Command command;
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class KeyboardJourney : public ProgramJourney, public ::testing::WithParamInterface<Case> {};

// The document opens from the command line; the command runs from the keyboard and its dialog is
// answered; then the edit keys change the document at once, so leaving asks to save it, and Yes,
// the default button, writes the change.
TEST_P(KeyboardJourney, TheEditKeysActAtOnceAfterTheDialogCloses) {
    const Case& c = GetParam();
    const std::string home = sandbox.Folder() + "/home/";
    const std::string path = home + "Keys" + c.document.extension;
    std::filesystem::copy_file(Fixture(c.document.fixture), path);
    QProcess* program = Start({QString::fromStdString(path)});
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(user->WaitForCaption(window, "[Keys")) << user->Caption(window);

    ASSERT_TRUE(Choose(window, c.command.open, c.command.items)) << user->Tree();
    std::string written = path;
    if (c.command.file) {
        // The name field holds the document's name: it is replaced by the path typed.
        const std::string dialog = user->WaitForWindow(kSaveDialog);
        ASSERT_FALSE(dialog.empty()) << user->Tree();
        ASSERT_TRUE(user->Keys(dialog, {"ctrl+a"}));
        std::string file = c.command.file;
        if (file.find('.') == std::string::npos)
            file += c.document.extension;
        file = home + file;
        ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(kSaveDialog, file));
        ASSERT_TRUE(ProgramSandbox::WaitFor([&] { return std::filesystem::exists(file); }))
            << user->Tree();
        if (c.command.documentTakesFile)
            written = file;
    } else {
        const std::string caption = "^" + Caption(c.command.dialog) + "$";
        const std::string dialog = user->WaitForWindow(caption);
        ASSERT_FALSE(dialog.empty()) << user->Tree();
        ASSERT_TRUE(user->Keys(dialog, {"Escape"}));
        ASSERT_TRUE(user->WaitForNoWindow(caption)) << user->Tree();
    }
    const std::string before = ReadAll(written);

    ASSERT_TRUE(user->Keys(window, c.document.editKeys));
    if (c.document.clickPlaces) {
        const auto size = user->Size(window);
        ASSERT_TRUE(size);
        ASSERT_TRUE(user->Click(window, size->first / 2, size->second / 4));
    }
    ASSERT_TRUE(Exit(window));
    const std::string question = user->WaitForWindow(kMessage, 10000);
    ASSERT_FALSE(question.empty()) << "the edit keys did not change the document\n" << user->Tree();
    ASSERT_TRUE(user->Keys(question, {"Return"}));
    ASSERT_TRUE(Ended(program)) << user->Tree();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_NE(ReadAll(written), before);
}

INSTANTIATE_TEST_SUITE_P(, KeyboardJourney,
                         ::testing::Values(Case{"MarkingSaveAsByMenu", kMarking, kSaveAsByMenu},
                                           Case{"MarkingSaveAsByKeys", kMarking, kSaveAsByKeys},
                                           Case{"DrawingSaveAsByMenu", kDrawing, kSaveAsByMenu},
                                           Case{"DrawingSaveAsByKeys", kDrawing, kSaveAsByKeys},
                                           Case{"MarkingSaveAsTemplate", kMarking, kSaveAsTemplate},
                                           Case{"MarkingGenerateInkjet", kMarking, kGenerateInkjet},
                                           Case{"MarkingPrintCancelled", kMarking, kPrintCancelled},
                                           Case{"MarkingOptionsClosed", kMarking, kOptionsClosed},
                                           Case{"DrawingAboutClosed", kDrawing, kAboutClosed}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });
