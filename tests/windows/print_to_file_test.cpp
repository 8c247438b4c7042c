// Printing to a PDF file on a machine without a print queue: the marking, strip and drawing
// windows through the program's print dialog ("print to file", the file chosen with the file
// dialog), the print-progress window and the print routines, with the copies asked for.

#include "marking_window_fixture.h"
#include "strip_test_cells.h"
#include "window_print_support.h"

#include "dialogs/conventions/file_dialogs.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "output/printers/system_printer_back_end.h"
#include "platform/settings/registry.h"
#include "platform/text/code_page.h"
#include "print_server_address.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/output/window_print_routines.h"
#include "windows/strips/frm_edit_strip.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace windows_test;

class PrintToFileTest : public MarkingWindowTest {
protected:
    PrintToFileTest() : pdfPath(folder.path() + "/printed.pdf") {
        // A print system that is not there: the machine has no print queue.
        noServer.Use(folder.path() + "/no-server.sock");
        platform::SetRegistryFolders(settings.path(), settings.path());
        services.printers = &printers;
        services.routines = &routines;
        SetFileDialogHook([this](const FileDialogRequest& request) -> std::optional<QString> {
            fileRequests.push_back(request);
            return QString::fromStdString(folder.path() + "/printed");
        });
        fonts.realPrint = true;
        fonts.realPrintDialog = true;
    }
    ~PrintToFileTest() override {
        SetFileDialogHook(nullptr);
        platform::SetRegistryFolders("", "");
    }

    // Answers the print dialog when it shows: borders on, the copies given, OK.
    void AnswerPrintDialog(int copies) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [this, timer, copies] {
            auto* dialog = dynamic_cast<TdlgPrint*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            printToFileShown = dialog->chkPrintToFile->isChecked();
            printDialogOwner = dialog->parentWidget();
            dialog->chkBorder->setChecked(true);
            dialog->edtCopies->setText(QString::number(copies));
            dialog->cmdOK->click();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the print dialog refused its fields: "
                              << dialog->edtLineWidth->text().toStdString() << " "
                              << dialog->edtDistance->text().toStdString() << " "
                              << dialog->edtCorrection->text().toStdString() << " "
                              << dialog->edtFrom->text().toStdString() << " "
                              << dialog->edtTo->text().toStdString();
                dialog->reject();
            }
        });
        timer->start(0);
    }
    // The pages of the PDF file printed; -1 when there is none.
    int PrintedPages() const { return PdfPageCount(pdfPath); }

    std::string pdfPath;
    PrintServerAddress noServer;
    TempFolder settings;
    SystemPrinterBackEnd printers;
    TDWindowPrintRoutines routines{printers.Devices()};
    std::vector<FileDialogRequest> fileRequests;
    bool printToFileShown = false;
    QWidget* printDialogOwner = nullptr;
    UnitContext units{kUnitMillimetre, 2};
};

// The marking's print dialog is one of the program's: its owner is the services' dialog owner.
TEST_F(PrintToFileTest, AMarkingPrintsItsPagesAndCopiesToAFile) {
    ASSERT_TRUE(printers.Names().empty());
    QWidget programWindow;
    services.owner = &programWindow;
    OpenPlanned(3);
    Show(window);
    window->SetUnitContext(&units);
    AnswerPrintDialog(2);
    window->Print(); // the current page, twice
    services.owner = nullptr;
    EXPECT_TRUE(printToFileShown);
    EXPECT_EQ(printDialogOwner, &programWindow);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].kind, FileDialogKind::Save);
    EXPECT_EQ(PrintedPages(), 2);
    EXPECT_TRUE(Editor()->IsModified());
}

// The marking's print dialog of a new user shows the contents ticked, the line width with its
// caption and unit, and neither the distance nor the correction factor it does not offer; the
// file proposed is named by the document's file, beside it (not in the work folder).
TEST_F(PrintToFileTest, AMarkingsPrintDialogShowsOnlyItsFieldsAndProposesTheDocumentsName) {
    const std::string work = folder.path() + "/work";
    WritePrefWorkDir(work);
    OpenPlanned(1);
    Show(window);
    window->setWindowTitle("Cabinet 3.mrk");
    window->SetUnitContext(&units);
    std::vector<std::pair<const char*, bool>> shown;
    bool contentTicked = false;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* dialog = dynamic_cast<TdlgPrint*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        for (const auto& [name, widget] : std::vector<std::pair<const char*, QWidget*>>{
                 {"lblLineWidth", dialog->lblLineWidth},
                 {"edtLineWidth", dialog->edtLineWidth},
                 {"lblLineWidthUnit", dialog->lblLineWidthUnit},
                 {"lblDistance", dialog->lblDistance},
                 {"edtDistance", dialog->edtDistance},
                 {"lblDistanceUnit", dialog->lblDistanceUnit},
                 {"lblCorrection", dialog->lblCorrection},
                 {"edtCorrection", dialog->edtCorrection}})
            shown.emplace_back(name, widget->isVisible());
        contentTicked = dialog->chkContent->isChecked();
        dialog->chkBorder->setChecked(true);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    timer->start(0);
    window->Print();
    EXPECT_EQ(shown, (std::vector<std::pair<const char*, bool>>{{"lblLineWidth", true},
                                                                {"edtLineWidth", true},
                                                                {"lblLineWidthUnit", true},
                                                                {"lblDistance", false},
                                                                {"edtDistance", false},
                                                                {"lblDistanceUnit", false},
                                                                {"lblCorrection", false},
                                                                {"edtCorrection", false}}));
    EXPECT_TRUE(contentTicked); // a new user's first print prints the contents
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].folder.toStdString(), folder.path());
    EXPECT_EQ(fileRequests[0].fileName, "planned.pdf");
    EXPECT_EQ(PrintedPages(), 1);
}

// A drawing without a file proposes its PDF in the work folder, named by its window; once saved
// elsewhere, beside its file, named by it.
TEST_F(PrintToFileTest, TheFileProposedIsBesideTheDocumentsFileElseInTheWorkFolder) {
    const std::string work = folder.path() + "/work";
    WritePrefWorkDir(work);
    const auto drawing =
        std::make_unique<TfrmVecEdit>(nullptr, &main, &dialogs, nullptr, &services);
    drawing->NewDocument(100000, 80000);
    drawing->setWindowTitle("Sketch 2");
    drawing->SetUnitContext(&units);
    AnswerPrintDialog(1);
    drawing->Print();
    const std::string elsewhere = folder.path() + "/plans";
    ASSERT_TRUE(std::filesystem::create_directory(elsewhere));
    ASSERT_TRUE(drawing->SaveXmlAs(elsewhere + "/Hall 7.lqdx"));
    AnswerPrintDialog(1);
    drawing->Print();
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[0].folder.toStdString(), work);
    EXPECT_EQ(fileRequests[0].fileName, "Sketch 2.pdf");
    EXPECT_EQ(fileRequests[1].folder.toStdString(), elsewhere);
    EXPECT_EQ(fileRequests[1].fileName, "Hall 7.pdf");
}

// A print to a file that cannot be made (its folder missing, or a file where a folder should be)
// starts no document: each window says which file and why, draws nothing (a drawing's ellipse
// among it) and leaves its document as it was.
TEST_F(PrintToFileTest, AFileThatCannotBeMadeIsReportedAndTheDocumentStaysAsItWas) {
    std::ofstream(folder.path() + "/a file") << "not a folder";
    const auto drawing =
        std::make_unique<TfrmVecEdit>(nullptr, &main, &dialogs, nullptr, &services);
    drawing->NewDocument(100000, 80000);
    auto* ellipse = new TDVecEllipse;
    ellipse->SetCenter(50000, 40000);
    ellipse->SetRadiusX(30000);
    ellipse->SetRadiusY(10);
    drawing->GetEditor()->Edit(
        [&](TDVecDocument& d) { return d.GetModel()->AddObject(ellipse) != nullptr; });
    drawing->SetUnitContext(&units);
    auto* strip = new TfrmStripEdit(nullptr, &main, &dialogs, nullptr, &services);
    NewThreeCellStrip(*strip);
    Show(strip);
    strip->SetUnitContext(&units);
    OpenPlanned(1);
    Show(window);
    window->SetUnitContext(&units);
    const auto windows = PrintingWindows(window, strip, drawing.get());
    for (const auto& [place, error] :
         {std::pair<std::string, int>{"/missing/printed", ENOENT}, {"/a file/printed", ENOTDIR}}) {
        SetFileDialogHook([&](const FileDialogRequest&) -> std::optional<QString> {
            return QString::fromStdString(folder.path() + place);
        });
        for (const PrintingWindow& c : windows) {
            SCOPED_TRACE(c.what + place);
            messages.shown.clear();
            const bool modified = c.modified();
            AnswerPrintDialog(2);
            c.print();
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text,
                      GetUiTextFormat("IDS_PRINT_FileNotStarted",
                                      platform::Utf8ToWide(folder.path() + place + ".pdf")) +
                          u"\n\n" + FormatSystemError(error));
            EXPECT_EQ(c.modified(), modified);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing"));
    EXPECT_EQ(PrintedPages(), -1);
}

TEST_F(PrintToFileTest, AStripPrintsToAFile) {
    auto* strip = new TfrmStripEdit(nullptr, &main, &dialogs, nullptr, &services);
    NewThreeCellStrip(*strip);
    Show(strip);
    strip->SetUnitContext(&units);
    AnswerPrintDialog(3);
    strip->Print();
    EXPECT_TRUE(printToFileShown);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(PrintedPages(), 3); // the band once a copy
    EXPECT_TRUE(strip->GetEditor()->IsModified());
}

TEST_F(PrintToFileTest, ADrawingPrintsToAFile) {
    const auto drawing =
        std::make_unique<TfrmVecEdit>(nullptr, &main, &dialogs, nullptr, &services);
    drawing->NewDocument(100000, 80000);
    auto* line = new TDVecLine;
    line->SetPoints(TDMatPoint(0, 0), TDMatPoint(30000, 0));
    drawing->GetEditor()->Edit(
        [&](TDVecDocument& d) { return d.GetModel()->AddObject(line) != nullptr; });
    drawing->SetUnitContext(&units);
    drawing->GetEditor()->GetEditJournal().Saved();
    AnswerPrintDialog(2);
    drawing->Print();
    EXPECT_TRUE(printToFileShown);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(PrintedPages(), 2);
    EXPECT_TRUE(drawing->GetEditor()->IsModified());
}

} // namespace
