// A new user's first steps with the files the program ships beside itself: the series tables of
// the new continuous strip, the templates of the system library behind New marking and New from
// template, and the recognition table of New by automatic recognition.

#include "answered_file_dialogs.h"
#include "main_window_fixture.h"

#include "dialogs/forms/dlg_automatic_recognition.h"
#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_stencil.h"
#include "platform/files/program_folder.h"
#include "windows/markings/frm_edit_marking.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>

namespace {

class ShippedFiles : public MainWindowFixture {
protected:
    static std::string Library() { return platform::ProgramFolder() + "/SysLib"; }
    TfrmBesEdit* ActiveMarking() { return dynamic_cast<TfrmBesEdit*>(Window().ActiveChild()); }
};

// Each language's series table lists terminal blocks the dialog can take its widths from.
TEST_F(ShippedFiles, NewContinuousStripOffersTheSeriesOfTheLanguage) {
    const struct {
        int language;
        const char* first; // the first series, as the list shows it
    } cases[] = {{LANGUAGE_ENGLISH, "Feed-through terminal 1.5 mm\u00B2"},
                 {LANGUAGE_GERMAN, "Durchgangsklemme 1,5 mm\u00B2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        WritePrefLanguage(c.language);
        window_.reset();
        const bool ran =
            RunWithDialog<TdlgNewBlock>("mnuFileNewContinuousStrip", [&](TdlgNewBlock& dialog) {
                ASSERT_GE(dialog.cboSeries->count(), 20);
                EXPECT_EQ(dialog.cboSeries->itemText(0).toStdString(), c.first);
                dialog.cboSeries->setCurrentIndex(1);
                dialog.cboSeries->activated(1);
                // 2.5 mm²: terminals 5.2 mm wide, 1.5 mm trailing on a 6 mm strip.
                const UnitContext units = Window().GetUnitContext();
                EXPECT_EQ(dialog.edtTerminalWidth->text().toStdString(), LengthText(units, 5200));
                EXPECT_EQ(dialog.edtTrailing->text().toStdString(), LengthText(units, 1500));
                EXPECT_EQ(dialog.edtStripWidth->text().toStdString(), LengthText(units, 6000));
                dialog.done(kNewBlockClosed);
            });
        EXPECT_TRUE(ran);
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    }
}

// Without the assistant module, New marking asks for a template where the shipped ones are; each
// makes a marking of its frame with a stencil in every space.
TEST_F(ShippedFiles, NewMarkingStartsFromTheShippedTemplates) {
    AnsweredFileDialogs dialogs;
    const std::string templates = Library() + "/Templates";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(templates))
        names.push_back(entry.path().string());
    ASSERT_GE(names.size(), 2u);
    for (const std::string& path : names) {
        SCOPED_TRACE(path);
        dialogs.answers.push_back(path);
        Command("cmdNew")->trigger();
        ASSERT_FALSE(dialogs.requests.empty());
        EXPECT_EQ(dialogs.requests.back().folder.toStdString(), templates);
        TfrmBesEdit* window = ActiveMarking();
        ASSERT_NE(window, nullptr);
        const TDMarking* marking = window->GetEditor()->GetMarking();
        ASSERT_GT(marking->GetSpaceCount(), 1);
        for (int space = 0; space < marking->GetSpaceCount(); ++space)
            ASSERT_EQ(marking->GetStencilCount(space), 1) << space;
        EXPECT_TRUE(boxes_.empty());
        window->close();
        Settle();
    }
}

// The recognition table names a shipped template for each page size and a shipped stencil for
// each fixture code it knows; in development mode ("1.12 A3", fixtures 24 0 260 384) the new
// marking gets the A3 template and the stencils of the three fixtures.
TEST_F(ShippedFiles, AutomaticRecognitionFindsTheShippedTemplateAndStencils) {
    Window().ProcessCommandLine("ptl --develop");
    std::string chosen;
    const bool ran = RunWithDialog<TdlgAutomaticRecognition>(
        "mnuFileNewAutomaticRecognition", [&](TdlgAutomaticRecognition& dialog) {
            chosen = dialog.cboType->currentText().toStdString();
            EXPECT_FALSE(dialog.cboPlace[0]->currentText().isEmpty());
            EXPECT_TRUE(dialog.cboPlace[1]->currentText().isEmpty()); // fixture 0: none
            EXPECT_FALSE(dialog.cboPlace[2]->currentText().isEmpty());
            EXPECT_FALSE(dialog.cboPlace[3]->currentText().isEmpty());
            for (QComboBox* box :
                 {dialog.cboType, dialog.cboPlace[0], dialog.cboPlace[2], dialog.cboPlace[3]})
                for (int i = 0; i < box->count(); ++i)
                    EXPECT_TRUE(std::filesystem::is_regular_file(Library() + "/" +
                                                                 box->itemText(i).toStdString()))
                        << box->itemText(i).toStdString();
            dialog.cmdOK->click();
        });
    ASSERT_TRUE(ran);
    EXPECT_EQ(chosen.rfind("Templates/A3", 0), 0u) << chosen;
    EXPECT_TRUE(boxes_.empty());
    TfrmBesEdit* window = ActiveMarking();
    ASSERT_NE(window, nullptr);
    const TDMarking* marking = window->GetEditor()->GetMarking();
    // The template's own stencil and the three fixtures' in the first space.
    EXPECT_EQ(marking->GetStencilCount(0), 4);
}

// The file dialogs that name no folder of their own open in the work folder.
TEST_F(ShippedFiles, FileDialogsOpenInTheWorkFolder) {
    AnsweredFileDialogs dialogs;
    Command("mnuFileOpen")->trigger();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].folder.toStdString(), Window().WorkFolder());
    EXPECT_EQ(Window().WorkFolder(), isolated_->DocumentsFolder() + "/WorkSpace");
    FileDialogRequest request;
    RunFileDialog(request);
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].folder.toStdString(), Window().WorkFolder());
}

// Clicks Help in the menu bar, then Contents in the menu that opens.
void ClickHelpContents(TfrmMain& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenuBar* bar = window.menuBar();
    QMenu* help = window.Menu("mnuHelp");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QAction* contents = window.Command("mnuHelpContent");
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(contents).center());
    for (int i = 0; i < 100 && help->isVisible(); ++i)
        QTest::qWait(50);
    ASSERT_FALSE(help->isVisible());
}

// Help > Contents opens the manual of the language the options chose, as the desktop's handler
// of files receives it; each manual names the command by the menus of its own language.
TEST_F(ShippedFiles, HelpContentsOpensTheManualOfTheChosenLanguage) {
    const bool canRead = !QStandardPaths::findExecutable("pdftotext").isEmpty();
    const struct {
        int comboIndex; // of the language the options choose; -1: the default, English
        const char* file;
    } cases[] = {{-1, "lqs_en.pdf"}, {0, "lqs_de.pdf"}};
    TfrmMain& window = Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.comboIndex >= 0)
            RunOptions(window,
                       [&](TdlgOption& dialog) { dialog.cboLang->setCurrentIndex(c.comboIndex); });
        const std::string manual = platform::ProgramDataFolder() + "/" + c.file;
        QTextBrowser opened; // stands for the desktop's handler of files
        QDesktopServices::setUrlHandler("file", &opened, "setSource");
        ClickHelpContents(window);
        QDesktopServices::unsetUrlHandler("file");
        EXPECT_EQ(opened.source(), QUrl::fromLocalFile(QString::fromStdString(manual)));
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
        if (!canRead)
            continue;
        QProcess reader;
        reader.start("pdftotext", {QString::fromStdString(manual), "-"});
        ASSERT_TRUE(reader.waitForFinished(30000));
        ASSERT_EQ(reader.exitCode(), 0) << "the manual is no PDF document";
        const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
        const QString command = GetUiTextQ("IDS_MAIN_mnuHelp").remove('&') + " > " +
                                GetUiTextQ("IDS_MAIN_mnuHelpContent").remove('&');
        EXPECT_TRUE(text.contains(command)) << command.toStdString();
    }
}

} // namespace
