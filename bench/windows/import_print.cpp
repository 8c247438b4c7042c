// A merge job as a user runs it: 1,000 rows of three fields from a CSV file imported through the
// text filter beside the program into a marking of 30 labels a page (its dialog driven as a user
// would: the first column taken, OK), then the marking's 34 pages printed to a PDF file; against
// glabels-3-batch merging the same file into the same 30-up sheet (US Letter, 3 x 10) and
// printing its 34 pages to PDF. The runs are paired: each iteration runs both, in alternating
// order; the iteration's time is the program's, the counters give both means and their ratio.
// Without glabels-3-batch on the path the pairing is skipped with a message.

#include "offscreen_editor_form.h"
#include "qt_app.h"
#include "temp_folder.h"

#include "dialogs/forms/dlg_import.h"
#include "editors/import/import_feeding.h"
#include "editors/markings/marking_editor.h"
#include "editors/markings/marking_import_target.h"
#include "foundation/documents/document_file.h"
#include "foundation/modules/import_filters.h"
#include "foundation/modules/module_entry_ref.h"
#include "foundation/persistence/font_selection.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "output/print/print_job.h"
#include "platform/settings/registry.h"
#include "windows/common/window_import.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 3, kLines = 10; // labels of a page
// The sheet in micrometres: US Letter; labels of 2.625 x 1 in, from (0.15625, 0.5) in,
// 2.78125 in apart across.
constexpr int32_t kPaperWidth = 215900, kPaperLength = 279400;
constexpr int32_t kLabelWidth = 66675, kLabelHeight = 25400;
constexpr int32_t kLeft = 3969, kTop = 12700, kPitch = 70644;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void EnsureApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureQApplication();
}

// The files of one benchmark run in its temporary folder: the CSV file, the marking, both label
// documents and PDF files, the settings.
std::string File(const TempFolder& folder, const char* name) {
    return folder.path() + "/" + name;
}

void WriteRows(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    for (int row = 0; row < kRows; ++row)
        file << "Klemme " << row + 1 << ",X" << row % 40 << ",24 V\n";
}

// One page of the 30 one-element labels in one space over the whole sheet.
void WriteMarking(const std::string& path) {
    auto* frame = new TDMarkingFrame(kPaperWidth, kPaperLength);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(0, 0, kPaperWidth, kPaperLength));
    frame->AddSpace(space);
    TDMarking marking(frame);
    TDFontSelection selection;
    selection.LogFont.lfHeight = 16;
    std::strcpy(selection.LogFont.lfFaceName, "DejaVu Sans");
    marking.SetDefaultTextAttributes(selection);
    marking.InsertPage(0);
    TDMarkingStencil stencil;
    stencil.SetWidth(kLabelWidth);
    stencil.SetHeight(kLabelHeight);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, kLabelWidth, kLabelHeight));
    stencil.AddElement(element);
    for (int line = 0; line < kLines; ++line)
        for (int column = 0; column < kColumns; ++column)
            marking.PlaceStencil(&stencil, 0, kLeft + column * kPitch, kTop + line * kLabelHeight);
    SaveDocumentBinary(path.c_str(), &marking);
}

// The same sheet and merge as a label document of glabels.
void WriteLabelDocument(const std::string& path, const std::string& rows) {
    std::ofstream file(path, std::ios::binary);
    file << R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="5160" size="US-Letter" description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in">
      <Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="10" x0="0.15625in" y0="0.5in" dx="2.78125in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="9pt" y="9pt" w="170pt" h="20pt" justify="Left" valign="Top"
        auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans" font_size="10" font_weight="Regular"
          font_italic="False" line_spacing="1"><Field name="1"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma" src=")"
         << rows << R"("/>
</Glabels-document>
)";
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Runs glabels-3-batch on the document, its output silenced; the seconds it took, 0 on failure.
double RunLabelBatch(const std::string& document, const std::string& pdf) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "glabels-3-batch", output = "--output=" + pdf, input = document;
    char* argv[] = {program.data(), output.data(), input.data(), nullptr};
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return 0;
    return Seconds(started);
}

// The import dialog as the user fills it: the text filter and the CSV file.
class TextFilterChosen : public TDImportDialogs {
public:
    explicit TextFilterChosen(std::string file) : file_(std::move(file)) {}
    bool ChooseImport(QWidget*, ImportRequest& request) override {
        ImportFilterRequest filters{}; // the program's own folder
        filters.callback = [](const ImportFilterInfo*, ModuleEntryRef* entry, void* data) {
            if (std::strcmp(entry->name, "velk_ascii2") != 0)
                return true;
            *static_cast<ModuleEntryRef**>(data) = ModuleEntryRef::Clone(entry);
            return false;
        };
        filters.userData = &request.entry;
        filters.language = 2000;
        EnumImportFilters(&filters);
        std::snprintf(request.fileName, sizeof request.fileName, "%s", file_.c_str());
        return request.entry != nullptr;
    }

private:
    std::string file_;
};

// Takes the first column of every row in the filter's dialog and confirms it, once it shows.
class FirstColumnTaken : public QObject {
public:
    FirstColumnTaken() {
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("dlgConfig") ||
                !dialog->isVisible())
                return;
            timer_.stop();
            auto* grid = dialog->findChild<QTableView*>("Data");
            QAbstractItemModel* model = grid->model();
            grid->selectionModel()->select(
                QItemSelection(model->index(0, 0), model->index(model->rowCount() - 1, 0)),
                QItemSelectionModel::ClearAndSelect);
            dialog->findChild<QPushButton*>("cmdCopy")->click();
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Imports the rows into the marking and prints it; the seconds it took, 0 on failure.
double ImportAndPrint(const TempFolder& folder) {
    const auto started = std::chrono::steady_clock::now();
    OffscreenEditorForm form(800, 600);
    TDPtlMarkingEditor editor(&form);
    int code = 0;
    if (!editor.LoadMarkingFile(File(folder, "labels.mrk").c_str(),
                                DocumentKind{TDMarking::kClassTag, 0}, &code))
        return 0;
    editor.SetCurrentContent(0, 0, 0);
    TextFilterChosen dialogs(File(folder, "rows.csv"));
    TDImportSteps steps;
    int fed = 0;
    steps.Apply = [&](const ImportRecordList& records) {
        TDMarkingImportTarget target(editor);
        FeedMarking(&target, {}, &records);
        fed = records.count;
    };
    {
        FirstColumnTaken user;
        RunImport(nullptr, dialogs, steps);
    }
    if (fed != kRows)
        return 0;
    PdfPrintDevices pdf(File(folder, "program.pdf"), 600);
    PrintJob job;
    job.Devices = &pdf;
    job.FirstPage = 0;
    job.LastPage = editor.GetPageCount() - 1;
    job.DrawContent = true;
    job.Setup.PaperWidth = kPaperWidth;
    job.Setup.PaperLength = kPaperLength;
    if (job.LastPage != (kRows + kColumns * kLines - 1) / (kColumns * kLines) - 1 ||
        !PrintMarkingPages(&job, editor.GetMarking()))
        return 0;
    return Seconds(started);
}

void BM_ImportAndPrintAgainstLabelBatch(benchmark::State& state) {
    EnsureApplication();
    if (!OnPath("glabels-3-batch")) {
        state.SkipWithError("glabels-3-batch is not installed (Debian package glabels): "
                            "no pairing to measure against");
        return;
    }
    TempFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::create_directory(File(folder, "config"));
    platform::SetRegistryFolders(File(folder, "config"), File(folder, "machine"));
    WriteRows(File(folder, "rows.csv"));
    WriteMarking(File(folder, "labels.mrk"));
    WriteLabelDocument(File(folder, "labels.glabels"), File(folder, "rows.csv"));
    double program = 0, batch = 0;
    bool programFirst = true;
    for (auto _ : state) {
        double times[2] = {};
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == programFirst)
                times[0] = ImportAndPrint(folder);
            else
                times[1] = RunLabelBatch(File(folder, "labels.glabels"), File(folder, "batch.pdf"));
        }
        programFirst = !programFirst;
        if (times[0] <= 0 || times[1] <= 0) {
            state.SkipWithError(times[0] <= 0 ? "the import or the printing failed"
                                              : "glabels-3-batch failed");
            break;
        }
        state.SetIterationTime(times[0]);
        program += times[0];
        batch += times[1];
    }
    platform::SetRegistryFolders("", "");
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && batch > 0) {
        state.counters["program_ms"] = program / n * 1e3;
        state.counters["batch_ms"] = batch / n * 1e3;
        state.counters["ratio"] = program / batch;
    }
}
BENCHMARK(BM_ImportAndPrintAgainstLabelBatch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
