// The spreadsheet filter run by the host on workbooks, its dialog driven as a user would.

#include "filter_harness.h"
#include "zip_builder.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTabBar>

#include "child_process.h"
#include "platform/files/program_folder.h"
#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entry name picks the filter in discovery and also names its settings key. Each test gets a
// new fixture with its own settings folder, so settings last from one Import to the next within a
// test but not into another test.
class GridFilter : public FilterHarness {
protected:
    GridFilter() : FilterHarness("velk_excel") {}
};

// Read in binary, as workbooks are not text. A file that cannot be opened gives an empty string
// rather than an error here.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(PTL_TEST_DATA) + "/workbooks/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(GridFilter, DiscoveryFindsItBesideTheProgram) {
    FoundFilter found = Discover();
    ASSERT_NE(found.entry, nullptr);
    EXPECT_STREQ(found.info.name, "VELK EXCEL Import");
    EXPECT_STREQ(found.info.fileMask, "*.*");
    EXPECT_EQ(found.info.version, 0x0102);
    EXPECT_EQ(found.info.kind, 2);
    EXPECT_TRUE(std::string(found.entry->library.path).ends_with("/impgrid.so"));
    // A found entry has to be freed by whoever asked for it; Import does the same for its own.
    ModuleEntryRef::Free(&found.entry);
}

// The same cells are expected from both file formats. The driver is called once for each run, so
// it must close the dialog itself, with cmdOK or cmdCancel.
TEST_F(GridFilter, CellsFromTwoSheetsKeepTheirOrder) {
    for (const char* name : {"two_sheets.xlsx", "two_sheets.xls"}) {
        ImportRun run = Import(Fixture(name), [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "VELK EXCEL Import");
            EXPECT_EQ(dialog->size(), QSize(873, 496));
            QTabBar* tabs = Child<QTabBar>(dialog, "TabControl");
            ASSERT_EQ(tabs->count(), 2);
            EXPECT_GE(tabs->height(), tabs->sizeHint().height()); // the tabs show whole
            EXPECT_EQ(tabs->tabText(0), "Terminals");
            EXPECT_EQ(tabs->tabText(1), "Wires");
            EXPECT_EQ(tabs->currentIndex(), 0);
            Child<QCheckBox>(dialog, "chkColAfterRows")
                ->setChecked(false);    // kept from the last run
            Select(dialog, 1, 0, 2, 1); // A2:B3, row by row
            Click(dialog, "cmdCopy");
            // Changing the sheet replaces the table but leaves the cells already taken in the
            // list, so the order of the result is the order of the clicks.
            tabs->setCurrentIndex(1);
            EXPECT_EQ(Child<QTableView>(dialog, "Data")->model()->rowCount(), 4);
            Child<QCheckBox>(dialog, "chkColAfterRows")->setChecked(true);
            Select(dialog, 1, 0, 3, 1); // A2:B4, column by column, A3 and B3 empty
            Click(dialog, "cmdCopy");
            // Four cells from the first sheet and 3 rows of 2 from the second. Empty cells count
            // as well, as IgnoreEmpty is off.
            EXPECT_EQ(Child<QListWidget>(dialog, "lstSelected")->count(), 10);
            Click(dialog, "cmdOK");
        });
        EXPECT_EQ(run.code, 1) << name;
        EXPECT_EQ(run.texts, (std::vector<std::string>{"X1:1", "W-101", "X1:2", "W-102", "K1", "",
                                                       "K3", "0.25", "", "1000000"}))
            << name;
        EXPECT_TRUE(run.errorBoxes.empty()) << name;
    }
    // OK stores the boxes as they stood last, which is why the second pass of the loop has to
    // clear chkColAfterRows first.
    EXPECT_EQ(Setting("ColumnAfterRows"), 1u);
    EXPECT_EQ(Setting("IgnoreEmpty"), 0u);
}

// After the error box the dialog still opens, with no tabs and no rows. Copying there does
// nothing, and OK ends the run as usual with an empty list.
TEST_F(GridFilter, AFileThatIsNoWorkbookShowsTheErrorBoxAndGivesNoRecords) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Cutting off 100 bytes removes the end record by which a zip file's directory is found, while
    // the start of the file stays intact.
    std::string xlsx = Fixture("two_sheets.xlsx");
    const Case cases[] = {
        {"text", "Terminal;Wire\r\n", "The file is not a workbook that can be read."},
        {"truncated", xlsx.substr(0, xlsx.size() - 100),
         "The workbook is damaged and cannot be read."},
    };
    for (const Case& c : cases) {
        ImportRun run = Import(c.bytes, [](QDialog* dialog) {
            EXPECT_EQ(Child<QTabBar>(dialog, "TabControl")->count(), 0);
            EXPECT_EQ(Child<QTableView>(dialog, "Data")->model()->rowCount(), 0);
            Click(dialog, "cmdCopy");
            Click(dialog, "cmdOK");
        });
        EXPECT_EQ(run.code, 1) << c.name;
        EXPECT_EQ(run.listVersion, 1) << c.name;
        EXPECT_TRUE(run.texts.empty()) << c.name;
        ASSERT_EQ(run.errorBoxes.size(), 1u) << c.name;
        EXPECT_EQ(run.errorBoxes[0], c.message) << c.name;
    }
}

TEST_F(GridFilter, ADamagedWorkbookShowsWhatCouldBeReadAndTheError) {
    // two_sheets.xlsx with its first sheet's part damaged: the second sheet's cells are taken.
    ImportRun run = Import(DamagePart(Fixture("two_sheets.xlsx"), "xl/worksheets/sheet1.xml"),
                           [](QDialog* dialog) {
                               QTabBar* tabs = Child<QTabBar>(dialog, "TabControl");
                               // The damaged sheet keeps its tab, so the other sheet stays at
                               // index 1.
                               ASSERT_EQ(tabs->count(), 2);
                               EXPECT_EQ(Child<QTableView>(dialog, "Data")->model()->rowCount(), 0);
                               tabs->setCurrentIndex(1);
                               EXPECT_EQ(Child<QTableView>(dialog, "Data")->model()->rowCount(), 4);
                               Child<QCheckBox>(dialog, "chkColAfterRows")->setChecked(false);
                               Select(dialog, 1, 0, 1, 1);
                               Click(dialog, "cmdCopy");
                               Click(dialog, "cmdOK");
                           });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"K1", "0.25"}));
    EXPECT_EQ(run.errorBoxes,
              (std::vector<QString>{
                  "The workbook is damaged. The sheets and cells that could be read are shown."}));
}

TEST_F(GridFilter, CancelSavesTheSettingsReadAndIgnoreEmptyLeavesOutEmptyCells) {
    // Written before the run, because the dialog takes its boxes from the settings when it opens.
    WriteSetting("IgnoreEmpty", 1);
    ImportRun run = Import(
        Fixture("two_sheets.xlsx"),
        [](QDialog* dialog) {
            EXPECT_TRUE(Child<QCheckBox>(dialog, "chkIgnoreEmpty")->isChecked());
            Child<QCheckBox>(dialog, "chkColAfterRows")->setChecked(true); // not kept on Cancel
            Click(dialog, "cmdCancel");
        },
        1000);
    // Cancel ends with 3, where OK gives 1.
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(Setting("IgnoreEmpty"), 1u);
    // The setting did not exist before, and Setting would return 0xFFFFFFFF for a missing one. The
    // 0 therefore shows that Cancel wrote the value that was read, not the box ticked in the
    // dialog.
    EXPECT_EQ(Setting("ColumnAfterRows"), 0u);

    run = Import(
        Fixture("two_sheets.xlsx"),
        [](QDialog* dialog) {
            EXPECT_EQ(Child<QPushButton>(dialog, "cmdCancel")->text(), "Abbrechen");
            // IgnoreEmpty is still 1 from the run before, so four selected cells give three texts.
            // Date and time arrive as formatted text, not as the numbers a workbook stores for
            // them.
            Select(dialog, 3, 0, 3, 3); // X1:3, empty, a date, a time
            Click(dialog, "cmdCopy");
            Click(dialog, "cmdOK");
        },
        1000);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"X1:3", "03-15-24", "12:00:00"}));
}

TEST_F(GridFilter, ASheetNameShowsAsWritten) {
    ZipParts parts = MinimalWorkbook("<row><c><v>1</v></c></row>");
    size_t name = parts[1].second.find("name=\"Data\"");
    // The 11 characters are exactly name="Data". The part has to contain them: otherwise find
    // gives npos and replace throws. The ampersand is escaped because the part is XML.
    parts[1].second.replace(name, 11, "name=\"Rack A&amp;B\"");
    ImportRun run = Import(MakeZip(parts), [](QDialog* dialog) {
        QTabBar* tabs = Child<QTabBar>(dialog, "TabControl");
        ASSERT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0), "Rack A&&B"); // "&" shown, not taken as a shortcut mark
        Click(dialog, "cmdCancel");
    });
    EXPECT_EQ(run.code, 3);
}

// Each cell holds its row number, so the first cell taken is "1". The block of 10,000 cells that
// fails afterwards must add nothing, not even a part of itself, and OK then returns that single
// text.
TEST_F(GridFilter, CopyingWhenMemoryRunsOutShowsTheBoxAndKeepsTheList) {
    std::string rows;
    for (int row = 1; row <= 1000; ++row) {
        rows += "<row>";
        for (int column = 0; column < 10; ++column)
            rows += "<c><v>" + std::to_string(row) + "</v></c>";
        rows += "</row>";
    }
    ImportRun run = Import(MakeZip(MinimalWorkbook(rows)), [](QDialog* dialog) {
        CopyCellsWhileMemoryRunsOut(dialog);
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"1"}));
}

// The helper that reads .xls workbooks runs in the user's name: like the plug-in, it is started
// only when no other user may change it.
TEST_F(GridFilter, TheWorkbookHelperRunsOnlyWhenNoOtherUserMayChangeIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    // The filter and its helper are copied to a folder of their own, so the change of owner does
    // not touch the program's files.
    TempFolder temp;
    const std::string program = platform::ProgramFolder();
    for (const char* name : {"impgrid.so", "impgrid_xls"})
        std::filesystem::copy_file(program + "/" + name, temp.path() + "/" + name);
    // With 0755 only the folder's owner may create or replace files in it, which leaves the
    // helper's owner as the one thing that differs between the passes.
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    LookIn(temp.path());
    const std::string helper = temp.path() + "/impgrid_xls";
    for (const uid_t owner : {uid_t(0), uid_t(kUnprivilegedUser)}) {
        ASSERT_EQ(chown(helper.c_str(), owner, owner), 0);
        // Starts at -1 so that a dialog that never opened is not mistaken for one without sheets.
        int sheets = -1;
        ImportRun run = Import(Fixture("two_sheets.xls"), [&](QDialog* dialog) {
            sheets = Child<QTabBar>(dialog, "TabControl")->count();
            Click(dialog, "cmdCancel");
        });
        // The test runs as root here, so owner 0 is the user himself. With the other owner the
        // filter is still found and its dialog opens, but the .xls file gives no sheets and one
        // error box.
        const bool ours = owner == 0;
        EXPECT_EQ(sheets, ours ? 2 : 0) << owner;
        EXPECT_EQ(run.errorBoxes.size(), ours ? 0u : 1u) << owner;
    }
}

} // namespace
