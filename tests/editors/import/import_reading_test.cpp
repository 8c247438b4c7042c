// One import run through a module: a scripted fixture filter for every outcome, and the
// delivered filters on small files, their dialogs driven as a user would, the records fed into
// a strip.

#include "import_fakes.h"

#include "foundation/modules/import_host_services.h"
#include "foundation/modules/module_entry_ref.h"
#include "marking/contents/content.h"
#include "marking/strips/continuous_strip.h"
#include "qt_app.h"
#include "temp_folder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <dlfcn.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Runs import filters through ReadImportRecords and checks what comes back. Request points a
// request at a test's bytes and a module entry; Read makes the run and leaves code, list, kind and
// the fate of the module reference in an ImportRun, which frees the list at the end of its scope.
// Filters with a dialog go through ReadWithDialog, whose timer works the dialog while Read is
// still blocked in it. The fields start at -1 and 0xFFFF, so a kind of 0 after a failed run was
// really written.
struct ImportRun {
    int32_t code = -1;
    ImportRecordList* list = nullptr;
    uint16_t kind = 0xFFFF;
    bool moduleFreed = false;

    ImportRun() = default;
    // A copy would hold the same list and free it a second time.
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;
    ~ImportRun() { FreeImportRecords(&list); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // Without a list the result is empty; a null text becomes "<null>", which keeps it apart
        // from an empty one.
        for (int32_t i = 0; list && i < list->count; ++i)
            texts.emplace_back(list->records[i].text ? list->records[i].text : "<null>");
        return texts;
    }
};

// The request keeps a bare pointer into data, so the string must stay alive and unchanged until
// the run is over; a temporary passed here would dangle.
TDImportRequest Request(const std::string& data, const char* module, int32_t entry = 0) {
    TDImportRequest request;
    request.Data = reinterpret_cast<const uint8_t*>(data.data());
    request.Size = int32_t(data.size());
    request.Module = ModuleEntryRef::CreateForFile(module, entry);
    request.Language = 2000;
    return request;
}

void Read(TDImportRequest& request, ImportRun& run) {
    run.code = ReadImportRecords(&request, &run.list, &run.kind);
    // A finished run clears the caller's pointer, and that null is the only sign of the release
    // seen here.
    run.moduleFreed = request.Module == nullptr;
}

// The context must point to an int, which counts the calls. 0x100 is not zero as a whole, but
// 0x100 & 0xFF is 0, which the scripted filter takes as a stop.
int32_t StopAtOnce(const ImportProgress*, void* context) {
    ++*static_cast<int*>(context);
    return 0x100; // the low byte decides
}

TEST(ImportReading, TheFiltersOutcomeIsTheResult) {
    struct Case {
        const char* source;
        int32_t language;
        int32_t code;
        std::vector<std::string> texts;
        int32_t listVersion;
    };
    // "done" alone splits into one line, so no records follow. "nomem" fails only after its
    // records are made, so A is still delivered. "cancel" returns before the filter sets the
    // version, which therefore stays 0.
    const Case cases[] = {
        {"done\nA\nB", 2000, kImportDone, {"A", "B"}, 1},
        {"done", 2000, kImportDone, {}, 1},
        {"nomem\nA", 2000, kImportFailed, {"A"}, 1},
        {"cancel\nA", 2000, kImportCancelled, {}, 0},
    };
    for (const Case& c : cases) {
        std::string data = c.source;
        TDImportRequest request = Request(data, SCRIPTED_FILTER);
        request.Language = c.language;
        ImportRun run;
        Read(request, run);
        EXPECT_EQ(run.code, c.code) << c.source;
        EXPECT_TRUE(run.moduleFreed);
        ASSERT_NE(run.list, nullptr) << c.source;
        EXPECT_EQ(run.Texts(), c.texts) << c.source;
        EXPECT_EQ(run.list->version, c.listVersion) << c.source;
        EXPECT_EQ(run.kind, IMPORT_FILTER_KIND);
    }
}

TEST(ImportReading, AFilterRefusingTheHostGivesFailed) {
    std::string data = "done\nA";
    TDImportRequest request = Request(data, SCRIPTED_FILTER);
    // The scripted GetInfo returns false for -1, so its Run is not reached: no list, and kind 0.
    request.Language = -1;
    ImportRun run;
    Read(request, run);
    EXPECT_EQ(run.code, kImportFailed);
    EXPECT_TRUE(run.moduleFreed);
    EXPECT_EQ(run.list, nullptr);
    EXPECT_EQ(run.kind, 0);
}

TEST(ImportReading, TheProgressCallbackStopsTheRun) {
    std::string data = "done\nA\nB\nC";
    TDImportRequest request = Request(data, SCRIPTED_FILTER);
    int calls = 0;
    request.Progress = StopAtOnce;
    request.ProgressContext = &calls;
    ImportRun run;
    Read(request, run);
    // The callback comes after a record is counted: A is in the list, the first call stops the
    // run, and B and C are never made.
    EXPECT_EQ(run.code, kImportStopped);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"A"}));
}

TEST(ImportReading, AModuleThatCannotBeOpenedGivesNoModule) {
    TempFolder folder;
    const std::string noLibrary = folder.path() + "/impnothing.so";
    std::ofstream(noLibrary) << "not a library\n";
    const std::string missing = folder.path() + "/impmissing.so";
    struct Case {
        // In order: no file, a file that is plain text, an index past the filter's two entries (0
        // and 1), and entry 1, whose function table is null.
        std::string path;
        int32_t entry;
    } cases[] = {{missing, 0}, {noLibrary, 0}, {SCRIPTED_FILTER, 2}, {SCRIPTED_FILTER, 1}};
    for (const Case& c : cases) {
        std::string data = "done\nA";
        TDImportRequest request = Request(data, c.path.c_str(), c.entry);
        // Making the reference succeeds even for a missing file; the failure belongs to the run.
        ASSERT_NE(request.Module, nullptr);
        ImportRun run;
        Read(request, run);
        EXPECT_EQ(run.code, kImportNoModule) << c.path << " " << c.entry;
        EXPECT_TRUE(run.moduleFreed);
        EXPECT_EQ(run.list, nullptr);
        EXPECT_EQ(run.kind, 0);
    }
}

TEST(ImportReading, ANullArgumentKeepsTheModule) {
    std::string data = "done\nA";
    TDImportRequest request = Request(data, SCRIPTED_FILTER);
    ImportRecordList* list = nullptr;
    // 7 is an arbitrary mark: finding it afterwards shows that the refused calls left the output
    // alone.
    uint16_t kind = 7;
    EXPECT_EQ(ReadImportRecords(nullptr, &list, &kind), kImportFailed);
    EXPECT_EQ(ReadImportRecords(&request, nullptr, &kind), kImportFailed);
    EXPECT_EQ(ReadImportRecords(&request, &list, nullptr), kImportFailed);
    EXPECT_NE(request.Module, nullptr);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(kind, 7);
    // The refused calls did not take the module reference, so it has to be freed here.
    ModuleEntryRef::Free(&request.Module);
    // Both a null argument and a pointer to a null list must be accepted.
    FreeImportRecords(nullptr);
    FreeImportRecords(&list);
}

TEST(ImportReading, TheFilterGetsTheHostsDataAndABoundedPath) {
    // Kept loaded across the run, so that what the filter saw can be asked afterwards.
    void* library = dlopen(SCRIPTED_FILTER, RTLD_NOW);
    ASSERT_NE(library, nullptr);
    using Seen = void (*)(ImportHostData*, char*, int32_t*, int*);
    auto seen = reinterpret_cast<Seen>(dlsym(library, "scripted_filter_seen"));
    ASSERT_NE(seen, nullptr);
    ImportHostData host{};
    char path[256];
    int32_t size = 0;
    int finishBefore = 0, finishAfter = 0;
    // Finish calls add up in the library's globals, so the count before the run is the baseline
    // for the difference checked below.
    seen(&host, path, &size, &finishBefore);

    std::string data = "done\nA";
    TDImportRequest request = Request(data, SCRIPTED_FILTER);
    std::memset(request.Path, 'p', sizeof(request.Path) - 1);
    int owner = 0, context = 0;
    request.Language = 1000;
    request.OwnerWindow = &owner;
    request.Progress = StopAtOnce;
    request.ProgressContext = &context;
    // The addresses of owner only serve as recognisable values to compare.
    request.SettingsKey = reinterpret_cast<ImportSettingsKey>(&owner);
    ImportRun run;
    Read(request, run);
    seen(&host, path, &size, &finishAfter);
    // Closed only after the last call of seen, which points into the library.
    dlclose(library);

    EXPECT_EQ(run.code, kImportStopped);
    EXPECT_EQ(host.language, 1000);
    EXPECT_EQ(host.ownerWindow, &owner);
    EXPECT_EQ(host.progressCallback, &StopAtOnce);
    EXPECT_EQ(host.progressContext, &context);
    EXPECT_EQ(host.settingsKey, reinterpret_cast<ImportSettingsKey>(&owner));
    EXPECT_EQ(host.services, GetImportHostServices());
    // The filter copies 256 bytes of path: 255 characters and the terminating zero, without which
    // this string would read on past the buffer.
    EXPECT_EQ(std::string(path), std::string(255, 'p'));
    EXPECT_EQ(size, int32_t(data.size()));
    EXPECT_EQ(finishAfter - finishBefore, 1);
}

// The delivered filters show their dialog; the driver plays the user once it is up.
using DialogDriver = std::function<void(QDialog*)>;

// Read blocks in the dialog's own event loop, so the driver has to run from a timer firing inside
// that loop. The driver must close the dialog, or Read does not return.
void ReadWithDialog(TDImportRequest& request, ImportRun& run, const DialogDriver& driver) {
    EnsureQApplication();
    bool driven = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == "dlgConfig" && dialog->isVisible() && !driven) {
            // Set before the driver runs, so that a tick during its clicks cannot start it again.
            driven = true;
            driver(dialog);
        }
    });
    timer.start();
    Read(request, run);
    timer.stop();
    EXPECT_TRUE(driven);
}

// Takes the cells top..bottom of the first column into the list and confirms.
void TakeFirstColumn(QDialog* dialog, int rows) {
    auto* grid = dialog->findChild<QTableView*>("Data");
    ASSERT_NE(grid, nullptr);
    QAbstractItemModel* model = grid->model();
    // Both corners are included: 3 rows select rows 0 to 2. ClearAndSelect drops whatever the
    // dialog had selected.
    grid->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(rows - 1, 0)),
                                   QItemSelectionModel::ClearAndSelect);
    // The copy must come before OK, which ends the dialog with the records taken so far.
    dialog->findChild<QPushButton*>("cmdCopy")->click();
    dialog->findChild<QPushButton*>("cmdOK")->click();
}

class StripOnly : public TDImportStripTarget {
public:
    explicit StripOnly(TDStrip* strip) : strip_(strip) {}
    void BeginImportStep() override {}
    void EndImportStep() override {}
    TDStrip* GetStrip() override { return strip_; }
    void Invalidate() override {}

private:
    // Not owned; the strip must outlive this target.
    TDStrip* strip_;
};

// A strip of one block with one row of two cells.
std::unique_ptr<TDStrip> SmallStrip() {
    auto strip = std::make_unique<TDContinuousStrip>(6000);
    auto* block = TDStripBlock::New(strip.get(), 0, 2, 5000);
    auto* row = TDStripRow::New(strip.get(), 6000);
    row->AddCell(TDStripCell::New(strip.get(), 5000));
    row->AddCell(TDStripCell::New(strip.get(), 5000));
    block->AddRow(row);
    strip->InsertBlock(block, -1);
    return strip;
}

std::u16string CellText(const TDStrip& strip, int block, int cell) {
    TDStripIndices place;
    // The row is always 0, as SmallStrip gives its block a single row.
    place.InitCell(block, 0, cell);
    return strip.GetCell(place)->GetContent()->GetText();
}

TEST(ImportReading, TheTextFilterFeedsAStrip) {
    // The literal is split because the "e" would otherwise be read as a further digit of the hex
    // escape \x9F.
    const std::string file = "Gr\xC3\xBC\xC3\x9F"
                             "e,x\r\nb,y\r\nc,z\r\n";
    TDImportRequest request = Request(file, TEXT_FILTER);
    ImportRun run;
    ReadWithDialog(request, run, [](QDialog* dialog) { TakeFirstColumn(dialog, 3); });
    ASSERT_EQ(run.code, kImportDone);
    EXPECT_EQ(run.kind, IMPORT_FILTER_KIND);
    ASSERT_EQ(run.Texts().size(), 3u);
    auto strip = SmallStrip();
    StripOnly editor(strip.get());
    FeedStrip(&editor, {}, run.list);
    // Two cells a block: the first two records fill block 0, the third needs a second block, whose
    // other cell stays empty.
    ASSERT_EQ(strip->GetBlockCount(), 2);
    EXPECT_EQ(CellText(*strip, 0, 0), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(CellText(*strip, 0, 1), u"b");
    EXPECT_EQ(CellText(*strip, 1, 0), u"c");
    EXPECT_EQ(CellText(*strip, 1, 1), u"");
}

TEST(ImportReading, TheGridFilterReadsAWorkbook) {
    std::ifstream in(std::string(PTL_TEST_DATA) + "/workbooks/two_sheets.xlsx", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    // An unreadable workbook leaves the string empty and stops the test here, before any dialog
    // opens.
    ASSERT_FALSE(file.empty());
    TDImportRequest request = Request(file, GRID_FILTER);
    ImportRun run;
    QString shown;
    ReadWithDialog(request, run, [&shown](QDialog* dialog) {
        auto* grid = dialog->findChild<QTableView*>("Data");
        ASSERT_NE(grid, nullptr);
        // Read while the dialog is still open, since TakeFirstColumn closes it.
        shown = grid->model()->index(0, 0).data().toString();
        TakeFirstColumn(dialog, 1);
    });
    ASSERT_EQ(run.code, kImportDone);
    ASSERT_EQ(run.Texts().size(), 1u);
    // Without this check, an empty cell and a null or empty record text would compare equal below.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(QString::fromUtf8(run.list->records[0].text), shown);
}

TEST(ImportReading, CancellingTheTextFilterGivesCancelled) {
    const std::string file = "a,b\r\n";
    TDImportRequest request = Request(file, TEXT_FILTER);
    ImportRun run;
    ReadWithDialog(request, run, [](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(run.code, kImportCancelled);
    EXPECT_TRUE(run.moduleFreed);
    // Cancelling still delivers a list, only one without records.
    ASSERT_NE(run.list, nullptr);
    EXPECT_EQ(run.list->count, 0);
}

} // namespace
