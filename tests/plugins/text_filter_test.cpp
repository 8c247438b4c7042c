// The text filter run by the host on files, its dialog driven as a user would.

#include "failing_allocation.h"
#include "filter_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <dlfcn.h>

#include <optional>

namespace {

// Names the entry that the harness looks up. The function a test hands to Import works on the open
// dialog; the returned run then holds the result code, list texts and error boxes to check.
class TextFilter : public FilterHarness {
protected:
    TextFilter() : FilterHarness("velk_ascii2") {}
};

// Typing a separator is not enough: the sheet is parsed anew only on the button's click.
void Apply(QDialog* dialog, const QString& separator) {
    Child<QComboBox>(dialog, "cboSeparator")->setEditText(separator);
    Child<QPushButton>(dialog, "cmdApplay")->click();
}

// Three rows of three, with B3 empty for the tests of empty cells. The default separator is a
// comma, so tests without a stored one must apply ";" to get three columns.
const std::string kSheet = "A1;B1;C1\r\nA2;B2;C2\r\nA3;;C3\r\n";

// Discovery hands out a clone of the entry that belongs to the caller, hence the Free at the end.
TEST_F(TextFilter, DiscoveryFindsItBesideTheProgram) {
    FoundFilter found = Discover();
    ASSERT_NE(found.entry, nullptr);
    EXPECT_STREQ(found.info.name, "VELK ASCII2 Import");
    EXPECT_STREQ(found.info.fileMask, "*.*");
    EXPECT_EQ(found.info.version, 0x0102);
    EXPECT_EQ(found.info.kind, 2);
    EXPECT_EQ(found.recordVersion, 1);
    EXPECT_TRUE(std::string(found.entry->library.path).ends_with("/imptext.so"));
    // A filter that uses Qt stays loaded once loaded: Qt may hold objects of its own.
    void* handle = dlopen(found.entry->library.path, RTLD_NOW | RTLD_NOLOAD);
    // With RTLD_NOLOAD, dlopen gives a handle only if the library is already in the process, so it
    // cannot load the filter itself. The handle counts as one more use, which dlclose gives back.
    EXPECT_NE(handle, nullptr);
    if (handle)
        dlclose(handle);
    ModuleEntryRef::Free(&found.entry);
}

TEST_F(TextFilter, AMillionCellsOpenAndOneIsTaken) {
    std::string text;
    for (int row = 0; row < 100000; ++row) {
        for (int column = 0; column < 10; ++column) {
            // The comma goes before each column but the first, so a row has ten fields and no
            // empty eleventh.
            text += column ? "," : "";
            text += std::to_string(row * 10 + column);
        }
        text += "\n";
    }
    ImportRun run = Import(text, [](QDialog* dialog) {
        QAbstractItemModel* model = Child<QTableView>(dialog, "Data")->model();
        EXPECT_EQ(model->rowCount(), 100000);
        EXPECT_EQ(model->columnCount(), 10);
        // Rows and columns count from 0. The cell holds row * 10 + column, so 76543 and 7 give
        // "765437".
        Select(dialog, 76543, 7, 76543, 7);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"765437"}));
}

// Two copies of the same block in different orders, then one empty cell, make nine entries, and
// removing the first and last leaves seven.
TEST_F(TextFilter, ChosenCellsBecomeRecordsInListOrder) {
    ImportRun run = Import(kSheet, [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "VELK ASCII2 Import");
        EXPECT_EQ(dialog->size(), QSize(851, 489));
        EXPECT_TRUE(Child<QPushButton>(dialog, "cmdOK")->isEnabled());
        EXPECT_EQ(Child<QComboBox>(dialog, "cboSeparator")->currentText(), ",");
        Apply(dialog, ";");
        EXPECT_EQ(Child<QTableView>(dialog, "Data")->model()->columnCount(), 3);
        Select(dialog, 0, 1, 1, 2); // B1:C2
        // Row by row: B1, C1, B2, C2.
        Click(dialog, "cmdCopy");
        // The box affects only later copies: the next one goes down the columns and appends B1,
        // B2, C1, C2.
        Child<QCheckBox>(dialog, "chkColAfterRows")->setChecked(true);
        Click(dialog, "cmdCopy");
        // Re-parsing keeps the list; the empty B3 is taken as an empty entry.
        Apply(dialog, "Tab");
        // The name is accepted in other letter case and shown in its own spelling.
        EXPECT_EQ(Child<QComboBox>(dialog, "cboSeparator")->currentText(), "TAB");
        Apply(dialog, ";");
        Select(dialog, 2, 1, 2, 1);
        Click(dialog, "cmdCopy");
        QListWidget* list = Child<QListWidget>(dialog, "lstSelected");
        ASSERT_EQ(list->count(), 9);
        // Entry 0 is the first B1 and entry 8 the empty B3. One click removes both, so removal
        // must cope with positions that shift.
        list->item(0)->setSelected(true);
        list->item(8)->setSelected(true);
        Click(dialog, "cmdRemove");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.listVersion, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"C1", "B2", "C2", "B1", "B2", "C1", "C2"}));
    EXPECT_TRUE(run.errorBoxes.empty());
    // The separator applied last is stored, not the tab tried in between.
    EXPECT_EQ(Setting("Separator"), DWORD(';'));
    EXPECT_EQ(Setting("ColumnAfterRows"), 1u);
    EXPECT_EQ(Setting("IgnoreEmpty"), 0u);
}

TEST_F(TextFilter, SettingsAreShownAndIgnoreEmptyLeavesOutEmptyCells) {
    WriteSetting("Separator", 0x100 | ';'); // the low byte counts
    WriteSetting("IgnoreEmpty", 1);
    WriteSetting("ColumnAfterRows", 0);
    ImportRun run = Import(kSheet, [](QDialog* dialog) {
        // The stored separator is already used for the first parse, so this test needs no Apply.
        EXPECT_EQ(Child<QComboBox>(dialog, "cboSeparator")->currentText(), ";");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "chkIgnoreEmpty")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "chkColAfterRows")->isChecked());
        // Six cells from A2 to C3; the empty B3 is left out, which leaves five.
        Select(dialog, 1, 0, 2, 2);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"A2", "B2", "C2", "A3", "C3"}));
    // Saving writes the plain character, without the extra 0x100 that was read.
    EXPECT_EQ(Setting("Separator"), DWORD(';'));
}

// The separator is saved once applied, even on Cancel, whereas the check boxes are stored only on
// OK.
TEST_F(TextFilter, CancelKeepsTheListAndSavesWhatWasReadAndApplied) {
    WriteSetting("IgnoreEmpty", 1);
    ImportRun run = Import(kSheet, [](QDialog* dialog) {
        Child<QCheckBox>(dialog, "chkIgnoreEmpty")->setChecked(false); // not stored on Cancel
        Apply(dialog, "space");
        Select(dialog, 0, 0, 0, 0);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdCancel");
    });
    // 3 is the answer to Cancel, and the copied cell never reaches the host's list.
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.listVersion, 0); // the host's zero fill
    EXPECT_TRUE(run.texts.empty());
    EXPECT_EQ(Setting("IgnoreEmpty"), 1u);
    EXPECT_EQ(Setting("ColumnAfterRows"), 0u);
    EXPECT_EQ(Setting("Separator"), DWORD(' '));
}

TEST_F(TextFilter, NoEntriesGiveAnEmptyListAndOtherLanguagesSpeakEnglish) {
    ImportRun run = Import(
        kSheet,
        [](QDialog* dialog) {
            EXPECT_EQ(Child<QPushButton>(dialog, "cmdCancel")->text(), "Cancel");
            EXPECT_EQ(Child<QCheckBox>(dialog, "chkColAfterRows")->text(), "Line Serially");
            EXPECT_EQ(Child<QPushButton>(dialog, "cmdApplay")->text(), "Apply");
            Click(dialog, "cmdOK");
        },
        4000);
    // OK with nothing chosen is a success: code 1 and a list with its version set but no records,
    // unlike Cancel, which leaves the version at 0.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.listVersion, 1);
    EXPECT_TRUE(run.texts.empty());

    run = Import(
        kSheet,
        [](QDialog* dialog) {
            EXPECT_EQ(Child<QPushButton>(dialog, "cmdCancel")->text(), "Abbrechen");
            EXPECT_EQ(Child<QLabel>(dialog, "lblSeparator")->text(),
                      QString::fromUtf8("Trennzeichen:"));
            Click(dialog, "cmdCancel");
        },
        1000);
    EXPECT_EQ(run.code, 3);
}

// Counts its calls through the context and answers 0, which asks to stop.
int32_t StopAtOnce(const ImportProgress*, void* context) {
    ++*static_cast<int*>(context);
    return 0;
}

TEST_F(TextFilter, ProgressThatAsksToStopEndsTheRun) {
    int calls = 0;
    ImportRun run = Import(
        kSheet,
        [](QDialog* dialog) {
            Apply(dialog, ";");
            Select(dialog, 0, 0, 2, 2);
            Click(dialog, "cmdCopy");
            Click(dialog, "cmdOK");
        },
        2000, StopAtOnce, &calls);
    // 4 tells the host of the stop. Nine cells were chosen, but the callback is asked after the
    // first record, so only A1 is in the list.
    EXPECT_EQ(run.code, 4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"A1"}));
}

TEST_F(TextFilter, TextInBothEncodingsArrivesAsUtf8) {
    // The three fields of the only row, split by the default comma.
    auto takeAll = [](QDialog* dialog) {
        Select(dialog, 0, 0, 0, 2);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    };
    // UTF-8 with its mark. The quoted comma belongs to the field and does not split it, and a
    // doubled quote inside quotes stands for one. The literal is broken before "e", which would
    // otherwise extend the hex escape.
    ImportRun run = Import("\xEF\xBB\xBF\"Stra\xC3\x9F"
                           "e, 1\",\xE2\x82\xAC,\"\"\"x\"\"\"",
                           takeAll);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"Stra\xC3\x9F"
                                                   "e, 1",
                                                   "\xE2\x82\xAC", "\"x\""}));
    // Without a mark, and not valid as UTF-8, the bytes are read as Windows-1252, where 0x80 is
    // the euro sign.
    run = Import("Stra\xDF"
                 "e,\x80,\xE4",
                 takeAll);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"Stra\xC3\x9F"
                                                   "e",
                                                   "\xE2\x82\xAC", "\xC3\xA4"}));
}

TEST_F(TextFilter, ASheetTooLargeShowsTheErrorBoxAndTheDialogStaysUsable) {
    // 20000 commas make 20001 columns, of which the sheet keeps 16384.
    std::string wide(20000, ',');
    wide += "\nlast";
    ImportRun run = Import(wide, [](QDialog* dialog) {
        QTableView* grid = Child<QTableView>(dialog, "Data");
        EXPECT_EQ(grid->model()->columnCount(), 16384);
        // The row after the one cut short is still read, and its first cell can be chosen.
        Select(dialog, 1, 0, 1, 0);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.errorBoxes.size(), 1u);
    EXPECT_TRUE(run.errorBoxes[0].contains("16384 columns")) << run.errorBoxes[0].toStdString();
    EXPECT_EQ(run.texts, (std::vector<std::string>{"last"}));
}

TEST_F(TextFilter, Utf16TextWithItsMarkArrivesAsUtf8) {
    // "Unicode text" as spreadsheet programs save it: UTF-16 after a byte-order mark, tabs.
    const std::u16string text = u"Stra\u00DFe\t\u20AC 5\t\U0001F600\r\n";
    for (bool bigEndian : {false, true}) {
        // The mark alone tells the byte order: FE FF for big-endian, FF FE for little-endian.
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t unit : text) {
            // Writes each 16-bit unit as two bytes in the chosen order. The emoji is two units,
            // which the filter must join into one character of four UTF-8 bytes.
            bytes += char(bigEndian ? unit >> 8 : unit & 0xFF);
            bytes += char(bigEndian ? unit & 0xFF : unit >> 8);
        }
        ImportRun run = Import(bytes, [](QDialog* dialog) {
            Apply(dialog, "TAB");
            Select(dialog, 0, 0, 0, 2);
            Click(dialog, "cmdCopy");
            Click(dialog, "cmdOK");
        });
        EXPECT_EQ(run.texts, (std::vector<std::string>{"Stra\xC3\x9F"
                                                       "e",
                                                       "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80"}))
            << (bigEndian ? "big-endian" : "little-endian");
    }
}

TEST_F(TextFilter, ANulInsideAFieldBecomesABlankAndCutsNothing) {
    // The length is given because a string built from the literal alone would end at the first
    // NUL. The 14 bytes count all three NULs and the line break.
    ImportRun run = Import(std::string("ab\0cd,\0x\0\nlast", 14), [](QDialog* dialog) {
        Select(dialog, 0, 0, 1, 1);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    // The second row has one field only; its missing second cell is taken as an empty entry.
    EXPECT_EQ(run.texts, (std::vector<std::string>{"ab cd", " x ", "last", ""}));
}

TEST_F(TextFilter, AHugeCellShowsItsStartAndBecomesOneWholeRecord) {
    std::string big(4 << 20, 'z');
    // Marks the beginning, so that the shortened text can be told from a piece further in.
    big[0] = 'a';
    ImportRun run = Import(big + ",b", [](QDialog* dialog) {
        QAbstractItemModel* model = Child<QTableView>(dialog, "Data")->model();
        // The grid and the list show 4096 characters of the 4194304, but the record below must
        // hold them all: shortening is for display only.
        EXPECT_EQ(model->data(model->index(0, 0)).toString().size(), 4096);
        Select(dialog, 0, 0, 0, 1);
        Click(dialog, "cmdCopy");
        QListWidget* list = Child<QListWidget>(dialog, "lstSelected");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text().size(), 4096);
        EXPECT_TRUE(list->item(0)->text().startsWith("azz"));
        EXPECT_EQ(list->item(1)->text(), "b");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.texts.size(), 2u);
    EXPECT_EQ(run.texts[0], big);
    EXPECT_EQ(run.texts[1], "b");
}

// Lets memory run out at three stages: reading the file, copying cells and making the records. The
// first two are survived inside the dialog, the last ends the run.
TEST_F(TextFilter, MemoryRunningOutAnswersTheFailureResult) {
    // Reading: the sheet's buffer cannot be had; the error box, then an empty sheet.
    std::string big(2 << 20, 'x');
    {
        // The text of 2 MiB is over the 1 MiB given here. The braces end the failures before the
        // next stage.
        FailingAllocations failing(1 << 20);
        ImportRun run = Import(big, [](QDialog* dialog) {
            EXPECT_EQ(Child<QTableView>(dialog, "Data")->model()->rowCount(), 0);
            Click(dialog, "cmdOK");
        });
        // The dialog stays open after the box, and OK on the empty sheet is still a success.
        EXPECT_EQ(run.code, 1);
        ASSERT_EQ(run.errorBoxes.size(), 1u);
        EXPECT_EQ(run.errorBoxes[0], "The file is too large to be read.");
        // Shows that an allocation really failed, so the box did not come from some other limit.
        EXPECT_GT(FailingAllocations::Failed(), 0u);
    }
    // Copying cells: the box, the list as it was.
    std::string sheet;
    // 10000 cells, so that copying them needs noticeable memory.
    for (int row = 0; row < 1000; ++row)
        sheet += "a,b,c,d,e,f,g,h,i,j\n";
    ImportRun run = Import(sheet, [](QDialog* dialog) {
        CopyCellsWhileMemoryRunsOut(dialog);
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"a"}));
    // Making the records: Run answers 2 instead of throwing into the host.
    std::optional<FailingAllocations> failing;
    run = Import(big + ",y", [&failing](QDialog* dialog) {
        Select(dialog, 0, 0, 0, 1);
        Click(dialog, "cmdCopy");
        // Set only after reading and copying have succeeded, so that making the records is what
        // fails.
        failing.emplace(1 << 20);
        Click(dialog, "cmdOK");
    });
    // Ends the failures before the checks, which may need memory themselves.
    failing.reset();
    EXPECT_EQ(run.code, 2);
}

} // namespace
