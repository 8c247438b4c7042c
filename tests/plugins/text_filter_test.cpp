// The text filter as the host uses it: found beside the program by the host's discovery, run on
// a file with its dialog driven by a timer, its records read and freed by the host.

#include "foundation/import_filters.h"
#include "foundation/import_host_services.h"
#include "foundation/memory.h"
#include "foundation/preferences.h"
#include "platform/registry.h"
#include "qt_app.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Found {
    ModuleEntryRef* entry = nullptr; // a clone, closed
    ImportFilterInfo info{};
    int32_t recordVersion = 0;
};

bool KeepTextFilter(const ImportFilterInfo* info, ModuleEntryRef* entry, void* userData) {
    auto* found = static_cast<Found*>(userData);
    if (std::strcmp(entry->name, "velk_ascii2") != 0)
        return true;
    found->info = *info;
    found->recordVersion = ModuleEntryRef::GetInterface(entry)->GetRecordVersion();
    found->entry = ModuleEntryRef::Clone(entry);
    return false;
}

// What the test does inside the modal dialog.
using Driver = std::function<void(QDialog*)>;

struct RunResult {
    int32_t code = -1;
    std::vector<std::string> texts;
    std::vector<QString> errorBoxes;
    int32_t listVersion = -1;
};

class TextFilter : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        platform::SetRegistryFolders(settings.path(), settings.path());
    }
    void TearDown() override { platform::SetRegistryFolders("", ""); }

    static Found Discover(int32_t language = 2000) {
        Found found;
        ImportFilterRequest request{}; // no folder: the program's own
        request.callback = KeepTextFilter;
        request.userData = &found;
        request.language = language;
        EnumImportFilters(&request);
        return found;
    }

    // One import run as the host makes it. The driver gets the dialog once it is shown; error
    // boxes on the way are noted and closed.
    RunResult Import(const std::string& bytes, const Driver& driver, int32_t language = 2000,
                     ImportProgressCallback progress = nullptr, void* progressContext = nullptr) {
        RunResult run;
        Found found = Discover(language);
        EXPECT_NE(found.entry, nullptr);
        if (!found.entry || !ModuleEntryRef::Open(found.entry, nullptr)) {
            ModuleEntryRef::Free(&found.entry);
            return run;
        }
        ModuleInterface* functions = ModuleEntryRef::GetInterface(found.entry);
        HKEY key = OpenPrefImportKey();
        ImportHostData host{language, nullptr, progress, progressContext, key,
                            GetImportHostServices()};
        ImportFilterInfo info{};
        EXPECT_TRUE(functions->GetInfo(&host, &info));
        ImportSource source{};
        source.data = reinterpret_cast<const uint8_t*>(bytes.data());
        source.size = int32_t(bytes.size());
        std::strcpy(source.path, "/tmp/source.txt");
        auto* list = static_cast<ImportRecordList*>(MemAlloc(sizeof(ImportRecordList)));

        bool driven = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                run.errorBoxes.push_back(box->text());
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal);
                       dialog && dialog->objectName() == "dlgConfig" && dialog->isVisible() &&
                       !driven) {
                driven = true;
                driver(dialog);
            }
        });
        timer.start();
        run.code = functions->Run(&source, list);
        timer.stop();
        functions->Finish();
        ModuleEntryRef::Free(&found.entry);

        for (int32_t i = 0; i < list->count; ++i) {
            const ImportRecord& r = list->records[i];
            run.texts.emplace_back(r.text ? r.text : "<null>");
            EXPECT_STREQ(r.key1, "");
            EXPECT_EQ(r.orientation, -1);
        }
        run.listVersion = list->version;
        FreeImportRecordStrings(list);
        MemFreeT(list);
        ClosePrefKey(key);
        return run;
    }

    static DWORD Setting(const char* name, DWORD missing = 0xFFFFFFFF) {
        std::string path = std::string(PREF_PROGRAM_KEY) + "\\Import\\velk_ascii2";
        platform::RegistryKey key;
        DWORD value = missing;
        if (RegOpenKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, key.out()) == ERROR_SUCCESS)
            RegReadDword(key.get(), name, &value);
        return value;
    }
    static void WriteSetting(const char* name, DWORD value) {
        std::string path = std::string(PREF_PROGRAM_KEY) + "\\Import\\velk_ascii2";
        platform::RegistryKey key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path.c_str(), key.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegWriteDword(key.get(), name, value), ERROR_SUCCESS);
    }

    TempFolder settings;
};

template <typename T> T* Child(QDialog* dialog, const char* name) {
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Select(QDialog* dialog, int top, int left, int bottom, int right) {
    QTableView* grid = Child<QTableView>(dialog, "Data");
    QAbstractItemModel* model = grid->model();
    grid->selectionModel()->select(
        QItemSelection(model->index(top, left), model->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
}

void Apply(QDialog* dialog, const QString& separator) {
    Child<QComboBox>(dialog, "cboSeparator")->setEditText(separator);
    Child<QPushButton>(dialog, "cmdApplay")->click();
}

void Click(QDialog* dialog, const char* button) {
    Child<QPushButton>(dialog, button)->click();
}

const std::string kSheet = "A1;B1;C1\r\nA2;B2;C2\r\nA3;;C3\r\n";

TEST_F(TextFilter, DiscoveryFindsItBesideTheProgram) {
    Found found = Discover();
    ASSERT_NE(found.entry, nullptr);
    EXPECT_STREQ(found.info.name, "VELK ASCII2 Import");
    EXPECT_STREQ(found.info.fileMask, "*.*");
    EXPECT_EQ(found.info.version, 0x0102);
    EXPECT_EQ(found.info.kind, 2);
    EXPECT_EQ(found.recordVersion, 1);
    EXPECT_TRUE(std::string(found.entry->library.path).ends_with("/imptext.so"));
    ModuleEntryRef::Free(&found.entry);
}

TEST_F(TextFilter, ChosenCellsBecomeRecordsInListOrder) {
    RunResult run = Import(kSheet, [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "VELK ASCII2 Import");
        EXPECT_EQ(dialog->size(), QSize(851, 489));
        EXPECT_TRUE(Child<QPushButton>(dialog, "cmdOK")->isEnabled());
        EXPECT_EQ(Child<QComboBox>(dialog, "cboSeparator")->currentText(), ",");
        Apply(dialog, ";");
        EXPECT_EQ(Child<QTableView>(dialog, "Data")->model()->columnCount(), 3);
        Select(dialog, 0, 1, 1, 2); // B1:C2
        Click(dialog, "cmdCopy");
        Child<QCheckBox>(dialog, "chkColAfterRows")->setChecked(true);
        Click(dialog, "cmdCopy");
        // Re-parsing keeps the list; the empty B3 is taken as an empty entry.
        Apply(dialog, "Tab");
        EXPECT_EQ(Child<QComboBox>(dialog, "cboSeparator")->currentText(), "TAB");
        Apply(dialog, ";");
        Select(dialog, 2, 1, 2, 1);
        Click(dialog, "cmdCopy");
        QListWidget* list = Child<QListWidget>(dialog, "lstSelected");
        ASSERT_EQ(list->count(), 9);
        list->item(0)->setSelected(true);
        list->item(8)->setSelected(true);
        Click(dialog, "cmdRemove");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.listVersion, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"C1", "B2", "C2", "B1", "B2", "C1", "C2"}));
    EXPECT_TRUE(run.errorBoxes.empty());
    EXPECT_EQ(Setting("Separator"), DWORD(';'));
    EXPECT_EQ(Setting("ColumnAfterRows"), 1u);
    EXPECT_EQ(Setting("IgnoreEmpty"), 0u);
}

TEST_F(TextFilter, SettingsAreShownAndIgnoreEmptyLeavesOutEmptyCells) {
    WriteSetting("Separator", 0x100 | ';'); // the low byte counts
    WriteSetting("IgnoreEmpty", 1);
    WriteSetting("ColumnAfterRows", 0);
    RunResult run = Import(kSheet, [](QDialog* dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, "cboSeparator")->currentText(), ";");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "chkIgnoreEmpty")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "chkColAfterRows")->isChecked());
        Select(dialog, 1, 0, 2, 2);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"A2", "B2", "C2", "A3", "C3"}));
    EXPECT_EQ(Setting("Separator"), DWORD(';'));
}

TEST_F(TextFilter, CancelKeepsTheListAndSavesWhatWasReadAndApplied) {
    WriteSetting("IgnoreEmpty", 1);
    RunResult run = Import(kSheet, [](QDialog* dialog) {
        Child<QCheckBox>(dialog, "chkIgnoreEmpty")->setChecked(false); // not stored on Cancel
        Apply(dialog, "space");
        Select(dialog, 0, 0, 0, 0);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdCancel");
    });
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.listVersion, 0); // the host's zero fill
    EXPECT_TRUE(run.texts.empty());
    EXPECT_EQ(Setting("IgnoreEmpty"), 1u);
    EXPECT_EQ(Setting("ColumnAfterRows"), 0u);
    EXPECT_EQ(Setting("Separator"), DWORD(' '));
}

TEST_F(TextFilter, NoEntriesGiveAnEmptyListAndOtherLanguagesSpeakEnglish) {
    RunResult run = Import(kSheet, [](QDialog* dialog) {
        EXPECT_EQ(Child<QPushButton>(dialog, "cmdCancel")->text(), "Cancel");
        EXPECT_EQ(Child<QCheckBox>(dialog, "chkColAfterRows")->text(), "Line Serially");
        EXPECT_EQ(Child<QPushButton>(dialog, "cmdApplay")->text(), "Applay");
        Click(dialog, "cmdOK");
    }, 4000);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.listVersion, 1);
    EXPECT_TRUE(run.texts.empty());

    run = Import(kSheet, [](QDialog* dialog) {
        EXPECT_EQ(Child<QPushButton>(dialog, "cmdCancel")->text(), "Abbrechen");
        EXPECT_EQ(Child<QLabel>(dialog, "lblSeparator")->text(), QString::fromUtf8("Trennzeichen:"));
        Click(dialog, "cmdCancel");
    }, 1000);
    EXPECT_EQ(run.code, 3);
}

int32_t StopAtOnce(const ImportProgress*, void* context) {
    ++*static_cast<int*>(context);
    return 0;
}

TEST_F(TextFilter, ProgressThatAsksToStopEndsTheRun) {
    int calls = 0;
    RunResult run = Import(kSheet, [](QDialog* dialog) {
        Apply(dialog, ";");
        Select(dialog, 0, 0, 2, 2);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    }, 2000, StopAtOnce, &calls);
    EXPECT_EQ(run.code, 4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"A1"}));
}

TEST_F(TextFilter, TextInBothEncodingsArrivesAsUtf8) {
    auto takeAll = [](QDialog* dialog) {
        Select(dialog, 0, 0, 0, 2);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    };
    RunResult run = Import("\xEF\xBB\xBF\"Stra\xC3\x9F" "e, 1\",\xE2\x82\xAC,\"\"\"x\"\"\"", takeAll);
    EXPECT_EQ(run.texts, (std::vector<std::string>{"Stra\xC3\x9F" "e, 1", "\xE2\x82\xAC", "\"x\""}));
    run = Import("Stra\xDF" "e,\x80,\xE4", takeAll);
    EXPECT_EQ(run.texts,
              (std::vector<std::string>{"Stra\xC3\x9F" "e", "\xE2\x82\xAC", "\xC3\xA4"}));
}

TEST_F(TextFilter, ASheetTooLargeShowsTheErrorBoxAndTheDialogStaysUsable) {
    std::string wide(20000, ',');
    wide += "\nlast";
    RunResult run = Import(wide, [](QDialog* dialog) {
        QTableView* grid = Child<QTableView>(dialog, "Data");
        EXPECT_EQ(grid->model()->columnCount(), 16384);
        Select(dialog, 1, 0, 1, 0);
        Click(dialog, "cmdCopy");
        Click(dialog, "cmdOK");
    });
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.errorBoxes.size(), 1u);
    EXPECT_TRUE(run.errorBoxes[0].contains("16384 columns")) << run.errorBoxes[0].toStdString();
    EXPECT_EQ(run.texts, (std::vector<std::string>{"last"}));
}

} // namespace
