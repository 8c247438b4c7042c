// The marking window driven through its events: page tabs, stencils added from files, and the
// marking properties panel bound to it.

#include "marking_window_fixture.h"
#include "named_file_message.h"

#include "dialogs/forms/dlg_font.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "dialogs/side/fra_marking_properties.h"
#include "foundation/documents/document_file.h"
#include "foundation/persistence/font_selection.h"
#include "foundation/program/preferences.h"
#include "foundation/units/length_units.h"
#include "marking/contents/content.h"
#include "marking/pages/marking_page.h"
#include "platform/files/program_folder.h"
#include "platform/settings/registry.h"
#include "windows/markings/frm_edit_marking.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

namespace {

using namespace windows_test;

// Pages and tabs both count from 0 while the tab texts count from 1, so "Page 1" is index 0 and
// the third page is index 2.
TEST_F(MarkingWindowTest, TheTabsShowThePagesAndChangeTheCurrentPage) {
    OpenPlanned(3);
    Show(window);
    ASSERT_TRUE(window->tabPages->isVisible());
    ASSERT_EQ(window->tabPages->count(), 3);
    EXPECT_EQ(window->tabPages->tabText(0), "Page 1");
    EXPECT_EQ(window->tabPages->currentIndex(), Editor()->GetCurrentPage());
    // Calls recorded while the window opened are dropped, so the last check sees only what the
    // click on the tab caused.
    main.calls.clear();
    QTest::mouseClick(window->tabPages, Qt::LeftButton, {}, window->tabPages->tabRect(2).center());
    EXPECT_EQ(Editor()->GetCurrentPage(), 2);
    EXPECT_EQ(window->tabPages->currentIndex(), 2);
    EXPECT_FALSE(main.calls.empty());
}

// The frame of 200 x 100 mm is 756 x 378 pixels at 96 dots per inch and 100 %.
TEST_F(MarkingWindowTest, ZoomToFitTakesTheTighterDirectionWithMargins) {
    struct Case {
        int width, height, zoom;
    };
    delete window;                                // one window a case
    // Zoom counts in tenths of a percent, so 1000 is 100 %. At 600 x 600 the height would allow
    // 520 * 1000 / 378 = 1375, so the width decides; at 1200 x 300 the width would allow 1120 *
    // 1000 / 756 = 1481, so the height does. Divisions drop the fraction before the one is taken
    // off.
    for (const Case& c : {Case{600, 600, 686},    // (600 - 80) * 1000 / 756 - 1
                          Case{1200, 300, 581},   // (300 - 80) * 1000 / 378 - 1
                          Case{836, 458, 999}}) { // both exactly 100 %, less one
        SCOPED_TRACE(c.width);
        window = new TfrmBesEdit(nullptr, &main, &fonts, &services);
        OpenPlanned(1);
        QMdiSubWindow* sub = Show(window, c.width, c.height);
        // The expected zooms hold only at 96 dots per inch and with a viewport of exactly the
        // case's size, so both are settled before zooming.
        ASSERT_EQ(window->GetSurface()->DpiX(), 96);
        ASSERT_EQ(Viewport(window)->size(), QSize(c.width, c.height));
        window->ZoomToFit();
        EXPECT_EQ(Editor()->GetZoom(), c.zoom);
        sub->close();
        DeletePending();
    }
}

// A child widget of a hidden window is never visible, so the window has to be shown first for the
// hidden tabs to mean anything.
TEST_F(MarkingWindowTest, AMarkingOfAutomaticSpacesShowsNoTabs) {
    ASSERT_TRUE(window->NewInkjetDocument());
    Show(window);
    EXPECT_TRUE(window->IsInkjet());
    EXPECT_FALSE(window->tabPages->isVisible());
}

TEST_F(MarkingWindowTest, AStencilFileIsAddedOrItsReadersMessageShown) {
    OpenPlanned(1);
    Show(window);
    TDMarkingStencil stencil;
    // Lengths are in thousandths of a millimetre: the stencil is 40 x 10 mm.
    stencil.SetWidth(40000);
    stencil.SetHeight(10000);
    const std::string good = folder.path() + "/good.lqsx";
    ASSERT_TRUE(SaveDocumentXml(good.c_str(), &stencil));
    std::ifstream in(good, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* name;
        std::string bytes;
        const char* key;
    };
    // An empty file and one with a foreign root element fail on the signature. The half file still
    // begins as a stencil does, so it gets past that and is reported as corrupt.
    const Case cases[] = {
        {"empty.lqsx", "", "IDS_ERR_FILE_SIG"},
        {"cut.lqsx", text.substr(0, text.size() / 2), "IDS_ERR_FILE_CORRUPT"},
        {"other.lqsx", "<Frame/>", "IDS_ERR_FILE_SIG"},
    };
    // Counted before any file is tried: the final count of one more shows both that the three bad
    // files added nothing and that the good one added a single carrier.
    const int carriers =
        Editor()->GetMarking()->GetPage(0)->GetCarrierLocation(0)->GetCarrierCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path() + "/" + c.name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the window reads the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        messages.shown.clear();
        window->AddStencilFromFile(path);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, NamedFileMessage(path, GetUiText(c.key)));
    }
    // Has to be checked before the good file is added, while only refused files have been tried.
    EXPECT_FALSE(Editor()->IsModified());
    messages.shown.clear();
    window->AddStencilFromFile(good);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Editor()->GetMarking()->GetPage(0)->GetCarrierLocation(0)->GetCarrierCount(),
              carriers + 1);
}

// The side window's panel reads the window's selection and writes changes back into it.
TEST_F(MarkingWindowTest, ThePropertiesPanelShowsAndChangesTheSelection) {
    OpenPlanned(1);
    Show(window);
    window->SelectAll();
    ASSERT_EQ(Editor()->GetSelectedCount(), 2);
    // Declared before the panel, which keeps working with it through a pointer, so that it
    // outlives the panel.
    UnitContext context{kUnitMillimetre, 2};
    TfraMarkingProperties panel(nullptr);
    panel.SetUnitContext(&context);
    // Set before the panel is bound, so the panel has to read it from the selection. Alignments
    // count from 1 and list entries from 0: alignment 1 is entry 0, and one step down gives
    // alignment 2.
    Editor()->SetSelectionHorizontalAlign(1);
    panel.SetEditor(window);
    EXPECT_EQ(panel.cboHorz->currentIndex(), 0);
    QTest::keyClick(panel.cboHorz, Qt::Key_Down);
    EXPECT_EQ(Editor()->GetSelectionHorizontalAlign(), 2);
    panel.edtBorder->setText("1.5");
    // Return commits the field: 1.5 mm becomes 1500 on all four sides of the selection.
    QTest::keyClick(panel.edtBorder, Qt::Key_Return);
    for (int side : {kMarginTop, kMarginLeft, kMarginBottom, kMarginRight})
        EXPECT_EQ(Editor()->GetSelectionMargin(side), 1500) << side;
    EXPECT_TRUE(Editor()->IsModified());
}

TEST_F(MarkingWindowTest, TheFontDialogStartsFromTheSelectionAndSetsItOnOK) {
    OpenPlanned(1);
    Show(window);
    window->SelectAll();
    window->ChooseFont(); // cancelled
    ASSERT_EQ(fonts.shownFonts.size(), 1u);
    EXPECT_FALSE(Editor()->IsModified());
    // With a face to answer, the scripted dialog confirms instead of cancelling.
    fonts.faceAnswer = "Arial";
    window->ChooseFont();
    EXPECT_EQ(std::string(Editor()->GetSelectionFontRecord().LogFont.lfFaceName), "Arial");
    EXPECT_TRUE(Editor()->IsModified());
}

// The font of a shipped template's text, as the window hands it to the font dialog, shows the
// face it is drawn in, its style and its size; confirmed, it keeps the face the template names.
TEST_F(MarkingWindowTest, TheFontDialogShowsAShippedTemplatesFont) {
    const std::string path =
        platform::ProgramFolder() + "/SysLib/Templates/A4 labels 70 x 37 mm.lqtx";
    int code = -1;
    ASSERT_TRUE(window->NewFromTemplate(path, DetectDocumentKind(path.c_str()), &code));
    Show(window);
    window->ChooseFont(); // the scripted dialog records the record and cancels
    ASSERT_EQ(fonts.shownFonts.size(), 1u);
    // A copy, because the dialog writes its result into the record it is given; the recorded one
    // stays untouched for the height comparison at the end.
    TDFontSelection font = fonts.shownFonts[0];
    ASSERT_STREQ(font.LogFont.lfFaceName, "Arial");
    TdlgFont dialog(nullptr, &font);
    EXPECT_EQ(dialog.cboFace->currentText(), "Liberation Sans");
    EXPECT_EQ(dialog.cboStyle->currentText(), "Regular");
    EXPECT_EQ(dialog.cboSize->currentText(), "13");
    // Confirmed with nothing changed: neither the substitute face in the list nor the rounded size
    // shown may find its way back into the record.
    dialog.cmdOK->click();
    EXPECT_STREQ(font.LogFont.lfFaceName, "Arial");
    EXPECT_EQ(font.LogFont.lfHeight, fonts.shownFonts[0].LogFont.lfHeight);
}

class MarkingPrintTest : public MarkingWindowTest {
protected:
    MarkingPrintTest() {
        // The registry folders are redirected before the preference is written, so that it lands
        // in the temporary folder and not in the user's own settings.
        platform::SetRegistryFolders(settings.path(), settings.path());
        // Borders on, so that a print has something to draw.
        WritePrefPrintDrawBorder(true);
    }
    // A year of 0 means that no print has been recorded.
    const SYSTEMTIME& PrintTime() {
        return Editor()->GetMarking()->GetMetaInformation()->PrintTime;
    }
    TempFolder settings;
};

TEST_F(MarkingPrintTest, TheDialogProposesTheCurrentPageAlone) {
    OpenPlanned(3);
    Show(window);
    // The editor's page index 1 is page 2 in the dialog, which counts from 1.
    ASSERT_TRUE(window->SetPage(1));
    window->Print(); // cancelled
    ASSERT_EQ(fonts.shownPrints.size(), 1u);
    const PrintDialogOptions& shown = fonts.shownPrints[0];
    EXPECT_EQ(shown.maxPage, 3);
    EXPECT_EQ(shown.fromPage, 2);
    EXPECT_EQ(shown.toPage, 2);
    EXPECT_EQ(shown.copies, 1);
    EXPECT_EQ(shown.lineWidth, 200);
    EXPECT_EQ(shown.distance, 0);
    EXPECT_EQ(shown.correctionFactor, 1000);
    EXPECT_EQ(shown.hiddenItems, 0x0340);
    EXPECT_TRUE(fonts.printed.empty());
    EXPECT_FALSE(Editor()->IsModified());
}

TEST_F(MarkingPrintTest, OnlyChangedCorrectionsGoToTheMainWindow) {
    OpenPlanned(1);
    Show(window);
    // Setting a distance also makes the scripted dialog confirm; without one it cancels.
    fonts.printDistance = 0; // as the main window has it
    main.calls.clear();
    window->Print();
    ASSERT_EQ(fonts.printed.size(), 1u);
    // A search limited to position 0 finds only names that begin with "Set", so any setter called
    // on the main window fails here.
    for (const std::string& call : main.calls)
        EXPECT_EQ(call.rfind("Set", 0), std::string::npos) << call;
    // Only the distance differs now, so it alone is passed on, and once.
    fonts.printDistance = 3000;
    main.calls.clear();
    window->Print();
    EXPECT_EQ(main.distance, 3000);
    EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "SetDistance"), 1);
    EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "SetCorrection"), 0);
}

// A print that failed shows its error and leaves the document as it was; one that succeeded
// stamps the print time and marks the document modified.
TEST_F(MarkingPrintTest, OnlyASuccessfulPrintIsRecordedAsPrinted) {
    OpenPlanned(1);
    Show(window);
    fonts.printDistance = 0;
    fonts.printError = 5;
    window->Print();
    // The attempt is recorded even though it fails, which shows that the error came from printing
    // and not from a cancelled dialog.
    ASSERT_EQ(fonts.printed.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(5));
    EXPECT_EQ(PrintTime().wYear, 0);
    EXPECT_FALSE(Editor()->IsModified());

    fonts.printError = 0;
    messages.shown.clear();
    window->Print();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_NE(PrintTime().wYear, 0);
    EXPECT_TRUE(Editor()->IsModified());
}

// Without the program's print routines nothing is printed and the failure is reported.
TEST_F(MarkingPrintTest, WithoutPrintRoutinesThePrintFails) {
    OpenPlanned(1);
    Show(window);
    PrintJobProgress job{1, 1, {}};
    PrintRequest request{Editor()->GetMarking(), nullptr, nullptr, &job, nullptr, 0};
    // Calls the real dialogs directly, past the window and its scripted ones; the failure comes
    // back in the request itself.
    TDWindowDialogs().PrintDocument(window, request);
    EXPECT_NE(request.errorCode, 0);
}

// The window's print without routines says that printing is not supported.
TEST_F(MarkingPrintTest, WithoutPrintRoutinesTheMessageSaysPrintingIsNotSupported) {
    OpenPlanned(1);
    Show(window);
    services.routines = nullptr;
    fonts.printDistance = 0;
    // The choice stays scripted, but the print is really carried out and so meets the missing
    // routines.
    fonts.realPrint = true;
    window->Print();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, FormatSystemError(EOPNOTSUPP));
    EXPECT_FALSE(Editor()->IsModified());
}

} // namespace
