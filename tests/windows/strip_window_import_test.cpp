// The strip window's import: the file chosen read whole and run through the filter, its records
// poured into the cells as one undo step, and the failures that fill nothing.

#include "strip_test_cells.h"
#include "window_test_support.h"

#include "foundation/program/preferences.h"
#include "import_script.h"
#include "marking/contents/content.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"
#include "windows/strips/frm_edit_strip.h"

#include <QString>

#include <fstream>

using namespace windows_test;

namespace {

// Preferences are kept in a temporary folder while a test runs, and the destructor resets the
// folders, so a file name remembered by an import does not reach other tests.
class StripImportTest : public WindowTest {
protected:
    StripImportTest() {
        // The folders are redirected before the window is built, so that a setting it reads on
        // creation would come from the temporary folder too.
        platform::SetRegistryFolders(settings.path(), settings.path());
        window = new TfrmStripEdit(nullptr, &main, &dialogs);
        window->SetImportDialogs(&imports);
        NewThreeCellStrip(*window);
        source = folder.path() + "/list.txt";
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before a test imports it.
        std::ofstream(source) << "source bytes";
    }
    ~StripImportTest() override { platform::SetRegistryFolders("", ""); }

    const TDStrip* Strip() { return window->GetEditor()->GetStrip(); }
    std::vector<std::string> Texts() { return CellTexts(*Strip()); }

    TempFolder settings, folder;
    ScriptedImport imports;
    std::string source;
    QPointer<TfrmStripEdit> window;
};

TEST_F(StripImportTest, TheRecordsFillTheCellsFromTheMarkedOneAsOneUndoStep) {
    WritePrefImportFileName("/earlier/list.csv");
    imports.file = source;
    // Four records for three cells make the strip grow, and the umlaut and sharp s show that the
    // texts keep their characters on the way into the cells.
    imports.texts = {"a", "Größe", "c", "d"};
    window->Import();
    EXPECT_EQ(imports.shownNames, std::vector<std::string>{"/earlier/list.csv"});
    EXPECT_EQ(imports.shownProjectText, std::vector<bool>{true});
    EXPECT_EQ(imports.sources, std::vector<std::string>{"source bytes"});
    EXPECT_EQ(imports.paths, std::vector<std::string>{source});
    EXPECT_EQ(ReadPrefImportFileName(), source);
    // The strip grew by an emptied copy of its block for the fourth record.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "Größe", "c", "d", "", ""}));
    EXPECT_TRUE(window->GetEditor()->IsModified());
    // One undo takes back the texts and the added block together: six cells become three empty
    // ones.
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(StripImportTest, NothingIsFilledWithoutRecordsOfAFinishedFilter) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        int32_t result;
        size_t runs; // filter runs
        size_t messages;
    };
    // This file is never created. Its name has letters outside ASCII because the message must show
    // it unharmed.
    const std::string missing = folder.path() + "/missing Größe.txt";
    // The first two cases end before the filter runs, and just the unreadable file makes the
    // window report something. The last two run the filter once, but its result forbids using the
    // records x and y.
    for (const Case& c : {Case{"cancelled", std::nullopt, kImportDone, 0, 0},
                          Case{"unreadable", missing, kImportDone, 0, 1},
                          Case{"stopped", source, kImportStopped, 1, 0},
                          Case{"failed", source, kImportFailed, 1, 0}}) {
        // The strip is not renewed between the cases, since none may change it; the recorders are
        // cleared so that the counts belong to one case.
        imports.sources.clear();
        messages.shown.clear();
        imports.file = c.file;
        imports.result = c.result;
        imports.texts = {"x", "y"};
        window->Import();
        EXPECT_EQ(imports.sources.size(), c.runs) << c.name;
        EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", ""})) << c.name;
        EXPECT_FALSE(window->GetEditor()->IsModified()) << c.name;
        ASSERT_EQ(messages.shown.size(), c.messages) << c.name;
        if (c.messages) {
            EXPECT_EQ(messages.shown[0].text,
                      GetUiTextChecked("IDS_IMPORT_CantOpenFile", QString::fromStdString(missing)))
                << c.name;
        }
    }
}

} // namespace
