/*
 * Runs the import dialog and its progress window against import filters that live in the test
 * program. Register describes the filters as entries of one built-in module, the dialog lists them
 * through each entry's GetInfo, and OK hands the chosen entry on in an ImportRequest. For the
 * progress test a filter's Run makes records and reports each one to the window, whose answer
 * decides whether it goes on. The module tables are globals because the filter functions are plain
 * function pointers without a context; SetUp and TearDown put back what a test changes in them.
 */
#include "dialogs/forms/dlg_import.h"

#include "dialogs/conventions/file_dialogs.h"
#include "editors/import/import_reading.h"
#include "foundation/modules/module_entry_ref.h"

#include "dialog_test_support.h"
#include "platform/text/code_page.h"
#include "shared_program_folder.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The import filters compiled into the test program as one built-in module: an entry a filter,
// described by the test before the dialog lists them.
struct FixtureFilter {
    std::string name; // UTF-8
    std::string mask; // UTF-8
    // With 0 the dialog disables the project text box; the tests expect it enabled for 1 and 3.
    int32_t recordVersion = 1;
    bool infoOnce = false; // GetInfo answers only its first call
};

// The tables refer to each other by address: the descriptor to g_entries, and the entries to
// g_interfaces. While a module is registered, none of these vectors may grow or shrink.
std::vector<FixtureFilter> g_filters;
std::vector<ModuleEntry> g_entries;
ModuleDescriptor g_descriptor{};
// Counts calls for infoOnce filters only, as the test of the flag comes first in the condition.
// All such filters share the one counter, so a test can use just one of them.
int g_infoCalls = 0;
int32_t g_recordsToMake = 0;
std::vector<int32_t> g_answers;

// A filter function receives nothing that tells which filter is meant. The template parameter
// makes a separate set of functions for each index, and N picks the description from g_filters.
template <int N> struct Functions {
    static bool GetInfo(const ImportHostData*, ImportFilterInfo* info) {
        const FixtureFilter& filter = g_filters[N];
        if (filter.infoOnce && g_infoCalls++ > 0)
            return false;
        info->kind = IMPORT_FILTER_KIND;
        // The dialog prints the high byte, a point and the low byte in decimal: filter 0 gives
        // 1.00, and filter 63 has 0x013F and gives 1.63. The version thus shows which filter a row
        // belongs to.
        info->version = uint16_t(0x0100 + N);
        std::strncpy(info->name, filter.name.c_str(), sizeof(info->name) - 1);
        std::strncpy(info->fileMask, filter.mask.c_str(), sizeof(info->fileMask) - 1);
        return true;
    }
    static void Finish() {}
    static int32_t Run(const ImportSource*, ImportRecordList*);
    static int32_t GetRecordVersion() { return g_filters[N].recordVersion; }
};

// Run is not given the host data, so RunRecords takes the allocator and the progress callback from
// this copy.
ImportHostData g_host{};

// Stands in slot 0 in place of the plain GetInfo when a test runs the filter. It has to be called
// before Run, or g_host is still empty.
bool RememberingGetInfo(const ImportHostData* host, ImportFilterInfo* info) {
    g_host = *host;
    return Functions<0>::GetInfo(host, info);
}

// Makes g_recordsToMake records, reporting each to the host; a stop ends the run with 4.
int32_t RunRecords(const ImportSource*, ImportRecordList* list) {
    list->version = 1;
    // Records and texts are allocated with the host's MemAlloc because the host releases them,
    // here through FreeImportRecords.
    list->records = static_cast<ImportRecord*>(
        g_host.services->MemAlloc(size_t(g_recordsToMake) * sizeof(ImportRecord)));
    for (int32_t i = 0; i < g_recordsToMake; ++i) {
        list->records[i].text = static_cast<char*>(g_host.services->MemAlloc(2));
        list->records[i].text[0] = 'a';
        // The count grows before the report, so the record just made is part of the list even if
        // the answer stops the run.
        ++list->count;
        ImportProgress progress{g_recordsToMake, i + 1, list->count, 0};
        const int32_t answer = g_host.progressCallback(&progress, g_host.progressContext);
        g_answers.push_back(answer);
        // Only the low byte of the answer counts; an answer of 0x100 would stop the run as well.
        if ((answer & 0xFF) == 0)
            return 4;
    }
    return 1;
}

template <int N> int32_t Functions<N>::Run(const ImportSource* source, ImportRecordList* list) {
    return RunRecords(source, list);
}

// The pack expands to one ModuleInterface per index, in order, so element i of the vector serves
// g_filters[i].
template <int... N> std::vector<ModuleInterface> MakeInterfaces(std::integer_sequence<int, N...>) {
    return {ModuleInterface{Functions<N>::GetInfo, Functions<N>::Finish, Functions<N>::Run,
                            Functions<N>::GetRecordVersion}...};
}

// More than the 64 filters the dialog lists, so that its limit can be tested. It is also the most
// that Register can take, since every entry needs an interface of its own.
constexpr int kMostFixtures = 70;
// Not const, because the progress test exchanges the GetInfo of slot 0; TearDown puts it back.
std::vector<ModuleInterface> g_interfaces =
    MakeInterfaces(std::make_integer_sequence<int, kMostFixtures>{});

int32_t FixtureModule(int32_t request, void** out) {
    if (request != MODULE_REQUEST_LOAD)
        return 0;
    *out = &g_descriptor;
    return MODULE_ANSWER_LOADED;
}

const BuiltInModuleRow kRows[] = {{FixtureModule, 0}};
const BuiltInModuleTable kTable = {1, kRows};

class ImportDialogs : public DialogTest {
protected:
    void SetUp() override {
        g_infoCalls = 0;
        g_answers.clear();
    }
    void TearDown() override {
        ClearBuiltInModules();
        SetFileDialogHook(nullptr);
        // The interfaces outlive the test, so an exchanged GetInfo would otherwise stay in place
        // for the tests that follow.
        g_interfaces[0].GetInfo = Functions<0>::GetInfo;
    }

    // Registers the filters as the built-in module's entries.
    static void Register(const std::vector<FixtureFilter>& filters) {
        g_filters = filters;
        // The entries are laid out before the descriptor takes their address, since assign may
        // move the vector's storage.
        g_entries.assign(filters.size(), ModuleEntry{});
        for (size_t i = 0; i < filters.size(); ++i) {
            std::strcpy(g_entries[i].identity, IMPORT_FILTER_IDENTITY);
            std::snprintf(g_entries[i].name, sizeof(g_entries[i].name), "fixture%zu", i);
            g_entries[i].version = 1;
            g_entries[i].interface = &g_interfaces[i];
        }
        g_descriptor = {int32_t(g_entries.size()), g_entries.data()};
        ASSERT_TRUE(RegisterBuiltInModules(&kTable));
    }

    // The dialog once its filters are listed.
    static void WaitForFilters(TdlgImport& dialog) {
        // The dialog lists its filters after the constructor has returned, while events are
        // processed. Cancel stays disabled until the listing is done and so serves as the signal.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.cmdCancel->isEnabled(); }, 5000));
    }

    static QStringList Listed(const TdlgImport& dialog) {
        QStringList texts;
        for (int i = 0; i < dialog.lstFilters->count(); ++i)
            texts << dialog.lstFilters->item(i)->text();
        return texts;
    }
};

TEST_F(ImportDialogs, ListsTheFixturesAndThePlugInsBesideTheProgram) {
    Register({{"Z\xC3\xBCrich Import", "*.z\xC3\xBC", 0, false}, {"Plain", "*.pl", 1, false}});
    TdlgImport dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), GetUiTextQ("IDS_IMPORT_Title"));
    // No event has been processed yet, so the dialog is still in its state before the listing.
    EXPECT_FALSE(dialog.cmdCancel->isEnabled());
    EXPECT_FALSE(dialog.cmdBrowse->isEnabled());
    EXPECT_FALSE(dialog.edtFileName->isEnabled());
    WaitForFilters(dialog);
    const QStringList texts = Listed(dialog);
    // Two fixtures and at least the two plug-ins beside the program; the fixtures come first, in
    // the order of their registration.
    ASSERT_GE(texts.size(), 4);
    // The name is UTF-8: the u with diaeresis is one character, not two.
    EXPECT_EQ(texts[0], QString::fromUtf8(u8"Z\u00FCrich Import, (v 1.00)"));
    EXPECT_EQ(texts[1], "Plain, (v 1.01)");
    EXPECT_TRUE(texts.contains("VELK ASCII2 Import, (v 1.02)"));
    EXPECT_TRUE(texts.contains("VELK EXCEL Import, (v 1.02)"));
    EXPECT_TRUE(dialog.cmdBrowse->isEnabled());
    EXPECT_TRUE(dialog.edtFileName->isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
}

// A program folder that others may write (a copy in /tmp, an installation gone wrong): the
// plug-ins there are not loaded, and the dialog names them once it has listed the others.
TEST_F(ImportDialogs, PlugInsInAFolderOthersMayWriteAreNotLoadedAndNamed) {
    // The test runs twice. The outer run copies the program with the named files into a shared
    // folder and starts the test there; the inner run finds itself in that folder and goes on to
    // the real checks. A negative result means the copy could not be run, and the test is skipped
    // with the reason.
    if (!test_support::InSharedProgramFolder()) {
        std::string skip;
        const int result =
            test_support::RunInSharedProgramFolder({"languages", "imptext.so", "impgrid.so"}, skip);
        if (result < 0)
            GTEST_SKIP() << skip;
        EXPECT_EQ(result, 0) << "the test failed in the program's copy in a shared folder";
        return;
    }
    Register({{"Plain", "*.pl", 1, false}});
    TdlgImport dialog(nullptr);
    WaitForFilters(dialog);
    EXPECT_EQ(Listed(dialog), QStringList{"Plain, (v 1.00)"});
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string folder = platform::ProgramFolder();
    // One warning names both plug-ins, a path on each line, with impgrid.so before imptext.so.
    EXPECT_EQ(Utf8(messages.shown[0].text),
              Utf8(GetUiTextChecked(
                  "IDS_ERR_MODULE_UNSAFE",
                  platform::Utf8ToWide(folder + "/impgrid.so\n" + folder + "/imptext.so"))));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_ICONWARNING));
}

TEST_F(ImportDialogs, ListsAtMostSixtyFourFilters) {
    std::vector<FixtureFilter> filters(kMostFixtures);
    for (int i = 0; i < kMostFixtures; ++i)
        filters[size_t(i)] = {"F" + std::to_string(i), "*.f", 1, false};
    Register(filters);
    TdlgImport dialog(nullptr);
    WaitForFilters(dialog);
    const QStringList texts = Listed(dialog);
    ASSERT_EQ(texts.size(), TdlgImport::kMaxFilters);
    EXPECT_EQ(texts.front(), "F0, (v 1.00)");
    // The first 64 entries are kept and F64 to F69 are dropped.
    EXPECT_EQ(texts.back(), "F63, (v 1.63)");
}

TEST_F(ImportDialogs, OkNeedsAFilterAndANameThatIsNotBlank) {
    Register({{"A", "*.a", 1, false}});
    TdlgImport dialog(nullptr);
    WaitForFilters(dialog);
    struct Case {
        int row;
        const char* name;
        bool ok;
    } cases[] = {{-1, "/tmp/a.txt", false}, {0, "", false},   {0, "   ", false},
                 {0, " \t ", false},        {0, " x ", true}, {0, "/tmp/a.txt", true}};
    for (const Case& c : cases) {
        // Row -1 takes the selection away, so the first case fails for want of a filter although
        // its name is good.
        dialog.lstFilters->setCurrentRow(c.row);
        Type(dialog.edtFileName, c.name);
        EXPECT_EQ(dialog.cmdOK->isEnabled(), c.ok) << c.row << " '" << c.name << "'";
    }
}

TEST_F(ImportDialogs, ProjectTextFollowsTheRecordVersion) {
    Register({{"Keys", "*.k", 1, false}, {"NoKeys", "*.n", 0, false}, {"Odd", "*.o", 3, false}});
    ImportRequest request{};
    request.projectText = true;
    std::strcpy(request.fileName, "/in/last.k");
    TdlgImport dialog(nullptr);
    dialog.SetData(&request);
    // SetData checks the box before a filter is listed, so the caller's wish is shown from the
    // start.
    EXPECT_TRUE(dialog.chkPrjText->isChecked());
    WaitForFilters(dialog);
    dialog.lstFilters->setCurrentRow(1);
    EXPECT_FALSE(dialog.chkPrjText->isEnabled());
    dialog.lstFilters->setCurrentRow(0);
    EXPECT_TRUE(dialog.chkPrjText->isEnabled());
    dialog.lstFilters->setCurrentRow(2);
    EXPECT_TRUE(dialog.chkPrjText->isEnabled());
    // Without a selection the box is offered and cleared.
    dialog.lstFilters->setCurrentRow(-1);
    EXPECT_TRUE(dialog.chkPrjText->isEnabled());
    EXPECT_FALSE(dialog.chkPrjText->isChecked());
}

TEST_F(ImportDialogs, OkHandsOnTheFilterTheUtf8NameAndTheOption) {
    Register({{"A", "*.a", 1, false}, {"B", "*.b", 1, false}});
    ImportRequest request{};
    std::strcpy(request.fileName, "/data/\xC3\xA4lter.txt");
    TdlgImport dialog(nullptr);
    dialog.SetData(&request);
    EXPECT_EQ(dialog.edtFileName->text(), QString::fromUtf8(u8"/data/\u00E4lter.txt"));
    WaitForFilters(dialog);
    dialog.lstFilters->setCurrentRow(1);
    dialog.chkPrjText->setChecked(true);
    // 258 ASCII characters and a two-byte one: the cut keeps no half character.
    const QString longName = QString(258, 'n') + QChar(0x00E4);
    Type(dialog.edtFileName, longName);
    // ShowModal does not return until the dialog is closed, so the click is queued first and runs
    // inside the modal loop.
    QTimer::singleShot(0, &dialog, [&] { dialog.cmdOK->click(); });
    EXPECT_EQ(dialog.ShowModal(), kModalOk);
    // The name typed is 258 + 2 = 260 bytes in UTF-8. The two-byte letter goes as a whole, and the
    // 258 letters before it remain.
    EXPECT_EQ(std::string(request.fileName), std::string(258, 'n'));
    ASSERT_NE(request.entry, nullptr);
    EXPECT_STREQ(request.entry->name, "fixture1");
    EXPECT_TRUE(request.projectText);
    // OK gives the caller a reference to the entry. It is released here because the second run of
    // the dialog fills the same request again.
    ModuleEntryRef::Free(&request.entry);

    Type(dialog.edtFileName, QString::fromUtf8(u8"/data/\u00E4lter.txt"));
    QTimer::singleShot(0, &dialog, [&] { dialog.cmdOK->click(); });
    EXPECT_EQ(dialog.ShowModal(), kModalOk);
    EXPECT_STREQ(request.fileName, "/data/\xC3\xA4lter.txt");
    ModuleEntryRef::Free(&request.entry);
}

TEST_F(ImportDialogs, BrowseOffersTheFiltersMaskAndAllFiles) {
    // Flaky answers GetInfo while the dialog lists it and fails when Browse asks a second time.
    Register({{"M\xC3\xA4sk", "*.m\xC3\xA4", 1, false}, {"Flaky", "*.f", 1, true}});
    std::vector<FileDialogRequest> asked;
    SetFileDialogHook([&](const FileDialogRequest& request) -> std::optional<QString> {
        asked.push_back(request);
        // The first request picks a file; later ones return no value, which is a cancelled dialog.
        return asked.size() == 1 ? std::optional<QString>("/in/picked.m") : std::nullopt;
    });
    TdlgImport dialog(nullptr);
    WaitForFilters(dialog);
    dialog.lstFilters->setCurrentRow(0);
    Type(dialog.edtFileName, "/old/folder/last.m");
    Click(dialog.cmdBrowse);
    ASSERT_EQ(asked.size(), 1u);
    const QString all = GetUiTextQ("IDS_DOCNAME_ALL");
    EXPECT_EQ(asked[0].kind, FileDialogKind::Open);
    // The file dialog opens in the folder of the name typed, not in a fixed one.
    EXPECT_EQ(asked[0].folder, "/old/folder");
    EXPECT_EQ(
        asked[0].filters,
        ConvertFileFilter(QString::fromUtf8(u8"M\u00E4sk (*.m\u00E4)|*.m\u00E4|").toStdU16String() +
                          (all + " (*.*)|*.*").toStdU16String()));
    EXPECT_EQ(dialog.edtFileName->text(), "/in/picked.m");

    // A filter whose information fails now gives only the all-files line; Cancel keeps the name.
    dialog.lstFilters->setCurrentRow(1);
    Click(dialog.cmdBrowse);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].filters, ConvertFileFilter((all + " (*.*)|*.*").toStdU16String()));
    EXPECT_EQ(dialog.edtFileName->text(), "/in/picked.m");
}

TEST_F(ImportDialogs, ProgressShowsThePositionAndTheRecords) {
    TdlgImportProgress window(nullptr);
    EXPECT_EQ(window.windowTitle(), GetUiTextQ("IDS_MAIN_mnuFileImport"));
    EXPECT_FALSE(window.isVisible());
    // Without a report the answer is 0, which tells a filter to stop.
    EXPECT_EQ(TdlgImportProgress::Progress(nullptr, &window), 0);
    // Position 5 of 10 is half of the bar's range of 1000, hence 500; the label shows the 7
    // records, not the position.
    ImportProgress half{10, 5, 7, 0};
    EXPECT_EQ(TdlgImportProgress::Progress(&half, &window), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.proImport->minimum(), 0);
    EXPECT_EQ(window.proImport->maximum(), 1000);
    EXPECT_EQ(window.proImport->value(), 500);
    EXPECT_EQ(window.lblProgress->text(), "7");
    ImportProgress start{3, 0, 0, 0};
    EXPECT_EQ(TdlgImportProgress::Progress(&start, &window), 1);
    EXPECT_EQ(window.proImport->value(), 0);
    // A total of 0 gives no position: the bar keeps the one it shows.
    ImportProgress noTotal{0, 4, 1, 0};
    EXPECT_EQ(TdlgImportProgress::Progress(&noTotal, &window), 1);
    EXPECT_EQ(window.proImport->value(), 0);
    EXPECT_EQ(window.lblProgress->text(), "1");
    // A position of -1 hides the window, but the count of records is still taken over and the
    // filter may go on.
    ImportProgress hide{3, -1, 2, 0};
    EXPECT_EQ(TdlgImportProgress::Progress(&hide, &window), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.lblProgress->text(), "2");
    // Escape cancels as the button does.
    window.reject();
    // The same report was answered with 1 above; once cancelled, the window answers 0.
    EXPECT_EQ(TdlgImportProgress::Progress(&half, &window), 0);
}

TEST_F(ImportDialogs, CancelStopsTheFilterAtTheNextReport) {
    Register({{"Runs", "*.r", 1, false}});
    // The entry holds the address of slot 0, so the exchange still takes effect after Register.
    g_interfaces[0].GetInfo = RememberingGetInfo;
    g_recordsToMake = 5;
    TdlgImportProgress window(nullptr);
    auto* cancel = window.findChild<QPushButton*>("cmdCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), GetUiTextQ("IDS_Abbrechen"));
    // Pressed while the first report lets the queue run.
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });

    static const uint8_t data[] = {'x'};
    TDImportRequest request;
    request.Data = data;
    request.Size = 1;
    std::strcpy(request.Path, "/in/x.r");
    request.Module = ModuleEntryRef::CreateForBuiltIn(0, 0);
    request.Language = LANGUAGE_ENGLISH;
    request.Progress = TdlgImportProgress::Progress;
    request.ProgressContext = &window;
    ImportRecordList* list = nullptr;
    uint16_t kind = 0;
    const int32_t result = ReadImportRecords(&request, &list, &kind);
    EXPECT_EQ(result, kImportStopped);
    // The click was handled during the first report, which therefore already answered 0, and the
    // filter made no second one.
    EXPECT_EQ(g_answers, (std::vector<int32_t>{0}));
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(window.lblProgress->text(), "1");
    // One of five records: 1 * 1000 / 5.
    EXPECT_EQ(window.proImport->value(), 200);
    FreeImportRecords(&list);
    EXPECT_EQ(list, nullptr);
}

} // namespace
