#include "main_window_fixture.h"

#include "dialogs/forms/dlg_options.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/ptl_tool_form_interface.h"
#include "foundation/units/length_units.h"
#include "mainwin/window/support_address.h"
#include "output/labelprinter/qp770_port.h"
#include "platform/files/program_folder.h"
#include "shared_program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Settings = MainWindowFixture;

QSize Screen() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Whether the user's settings hold a value below the program's key.
bool Stored(const char* subKey, const char* name) {
    const std::string path = std::string(PREF_PROGRAM_KEY) + "\\" + subKey;
    HKEY key = nullptr;
    if (RegOpenKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    const bool found = RegQueryValueInfo(key, name, &type, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

void StoreText(const char* subKey, const char* name, const std::string& text) {
    const std::string path = std::string(PREF_PROGRAM_KEY) + "\\" + subKey;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_SUCCESS);
    RegWriteTextA(key, name, text.c_str());
    RegCloseKey(key);
}

// A child window that records what the main window tells it.
struct ToolFormRecorder : TDPtlToolFormInterface {
    QWidget* GetForm() override { return nullptr; }
    void UpdateLanguage() override { ++languages; }
    void SetUnitContext(const UnitContext& context) override { units.push_back(context.unit); }
    int languages = 0;
    std::vector<uint8_t> units;
};

// Opens a file with the File menu's Open and answers what Qt's own file dialog shows: the caption
// of its folder box and of its Cancel button; the dialog is then cancelled.
std::pair<std::string, std::string> FileDialogTexts(TfrmMain& window) {
    std::pair<std::string, std::string> texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        if (auto* label = dialog->findChild<QLabel*>("lookInLabel"))
            texts.first = label->text().toStdString();
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
                texts.second = cancel->text().toStdString();
        dialog->reject();
    });
    poll.start(0);
    window.Command("mnuFileOpen")->trigger();
    return texts;
}

} // namespace

// The dialogs Qt draws itself speak the interface's language, and change with it.
TEST_F(Settings, QtsOwnFileDialogSpeaksTheChosenLanguage) {
    TfrmMain& window = Window();
    window.show();
    RunOptions(window, [](TdlgOption& dialog) { dialog.cboLang->setCurrentIndex(0); });
    ASSERT_EQ(GetLanguageId(), LANGUAGE_GERMAN);
    EXPECT_EQ(FileDialogTexts(window),
              std::make_pair(std::string("Suchen in:"), std::string("Abbrechen")));
    RunOptions(window, [](TdlgOption& dialog) { dialog.cboLang->setCurrentIndex(1); });
    ASSERT_EQ(GetLanguageId(), LANGUAGE_ENGLISH);
    EXPECT_EQ(FileDialogTexts(window),
              std::make_pair(std::string("Look in:"), std::string("Cancel")));
}

TEST_F(Settings, ThePlacementStoredIsAppliedOnlyInsideTheScreen) {
    const QSize screen = Screen();
    const struct {
        const char* name;
        std::optional<TDPrefWindowPlacement> stored;
        QRect expected; // empty: the system's placement
    } cases[] = {
        {"nothing stored", std::nullopt,
         QRect(50, 50, screen.width() - 100, screen.height() - 100)},
        {"inside", TDPrefWindowPlacement{1, {}, 20, 30, 400, 300}, QRect(20, 30, 400, 300)},
        {"wider than the screen", TDPrefWindowPlacement{1, {}, 10, 10, screen.width() + 500, 200},
         QRect(10, 10, screen.width(), 200)},
        {"top above the screen", TDPrefWindowPlacement{1, {}, 10, -10, 400, 300}, QRect()},
        {"left too far right", TDPrefWindowPlacement{1, {}, screen.width() - 60, 10, 400, 300},
         QRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            WritePrefMainWindow(*c.stored);
        window_.reset();
        const QRect placed = Window().geometry();
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(placed, c.expected);
        } else {
            EXPECT_NE(placed.topLeft(),
                      c.stored->left == 10 ? QPoint(10, -10) : QPoint(screen.width() - 60, 10));
        }
    }
    // A maximized window is stored as maximized, and starts so.
    WritePrefMainWindow({3, {}, 0, 0, 0, 0});
    window_.reset();
    EXPECT_TRUE(Window().windowState() & Qt::WindowMaximized);
}

// A small placement holds once the window shows, and is written back as it was read: the window
// asks for no more room than a small screen has, whatever page its side windows show.
TEST_F(Settings, ASmallPlacementOpensAndIsStoredAsItWas) {
    WritePrefMainWindow(TDPrefWindowPlacement{1, {}, 20, 30, 640, 480});
    TfrmMain& window = Window();
    window.show();
    Settle();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(20, 30));
    EXPECT_EQ(window.size(), QSize(640, 480));
    window.close();
    TDPrefWindowPlacement placement{};
    ReadPrefMainWindow(placement);
    EXPECT_EQ(placement.width, 640);
    EXPECT_EQ(placement.height, 480);
}

TEST_F(Settings, ClosingStoresThePlacementAndTheExplorer) {
    TfrmMain& window = Window();
    window.show();
    window.move(40, 60); // the frame's corner, as the placement is stored and restored
    window.resize(window.width() + 10, window.height() + 20);
    const QSize size = window.size();
    window.close();
    TDPrefWindowPlacement placement{};
    ReadPrefMainWindow(placement);
    EXPECT_EQ(placement.showState, 1);
    EXPECT_EQ(placement.left, 40);
    EXPECT_EQ(placement.top, 60);
    EXPECT_EQ(placement.width, size.width());
    EXPECT_EQ(placement.height, size.height());
    TDPrefExplorer explorer{};
    EXPECT_TRUE(ReadPrefExplorer(explorer));

    window.showMinimized();
    window.close();
    ReadPrefMainWindow(placement);
    EXPECT_EQ(placement.showState, 255);
}

TEST_F(Settings, TheUnitAndTheLanguageHaveTheirDefaults) {
    const struct {
        int metric; // -1: not stored
        uint8_t unit;
        int16_t decimals;
    } cases[] = {{-1, kUnitMillimetre, 2},
                 {0, kUnitMillimetre, 2},
                 {1, kUnitMillimetre, 2},
                 {2, kUnitInch, 4},
                 {7, kUnitMillimetre, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metric);
        if (c.metric >= 0)
            WritePrefMetric(c.metric);
        window_.reset();
        EXPECT_EQ(Window().GetUnitContext().unit, c.unit);
        EXPECT_EQ(Window().GetUnitContext().decimals, c.decimals);
        EXPECT_EQ(GetLanguageId(), LANGUAGE_ENGLISH); // neither the user nor the machine has one
    }
}

// A root that is unset or no folder falls back on the user's own folders, made at the start, and
// on the system library the program ships; never on the root of the file system.
TEST_F(Settings, AnExplorerRootThatIsNoFolderFallsBackOnTheUsersAndTheShippedFolders) {
    TempFolder work;
    WritePrefWorkDir(work.path());
    WritePrefSysTemplateDir(work.path() + "/deleted");
    EXPECT_EQ(Window().WorkFolder(), work.path());
    EXPECT_EQ(Window().SystemLibraryFolder(), platform::ProgramFolder() + "/SysLib");
    const std::string own = isolated_->DesktopFolder() + "/ptl/UsrLib";
    EXPECT_EQ(Window().UserLibraryFolder(), own);
    EXPECT_TRUE(std::filesystem::is_directory(own));
    // The path found is not written back.
    EXPECT_EQ(ReadPrefSysTemplateDir(), work.path() + "/deleted");
    EXPECT_EQ(ReadPrefUsrTemplateDir(), "");

    std::filesystem::remove_all(work.path());
    window_.reset();
    EXPECT_EQ(Window().WorkFolder(), isolated_->DocumentsFolder() + "/WorkSpace");
    EXPECT_TRUE(std::filesystem::is_directory(Window().WorkFolder()));
}

TEST_F(Settings, TheOutputValuesAreReadAtTheStartAndWrittenWhenSet) {
    WritePrefDistance(700);
    TfrmMain& window = Window();
    TDPtlMainInterface& main = window;
    EXPECT_EQ(main.GetDistance(), 700);
    EXPECT_EQ(main.GetUndoDepth(), 20);
    main.SetDistance(1500);
    main.SetCorrection(990);
    main.SetVectorFontLineWidth(250);
    window.SetDeviceCorrection(1010);
    EXPECT_EQ(main.GetDistance(), 1500);
    EXPECT_EQ(ReadPrefDistance(), 1500);
    EXPECT_EQ(ReadPrefCorrection(), 990);
    EXPECT_EQ(ReadPrefVectorFontLineWidth(), 250);
    EXPECT_EQ(ReadPrefDeviceCorrection(), 1010);
}

TEST_F(Settings, TheOptionsWriteOnlyWhatChangedAndTellTheWindowsOfIt) {
    TfrmMain& window = Window();
    ToolFormRecorder tool;
    window.AddToolForm(&tool);
    RunOptions(window, [&](TdlgOption& dialog) {
        dialog.edtDistance->setText(
            QString::fromStdString(LengthText(window.GetUnitContext(), 1500)));
    });
    EXPECT_EQ(window.GetDistance(), 1500);
    EXPECT_EQ(ReadPrefDistance(), 1500);
    EXPECT_TRUE(Stored("Options", "Correction")); // the four output values go together
    for (const char* name : {"Metric", "Language", "DefFontFace"})
        EXPECT_FALSE(Stored("Options", name)) << name;
    EXPECT_FALSE(Stored("Path", "WorkDir"));
    EXPECT_FALSE(Stored("MiscPrefs", "WarnProps"));
    EXPECT_EQ(tool.languages, 0);
    EXPECT_TRUE(tool.units.empty());

    // The unit alone: Metric 2 and the tool windows told, no language.
    RunOptions(window, [](TdlgOption& dialog) { dialog.rdoInch->click(); });
    EXPECT_EQ(ReadPrefMetric(), 2);
    EXPECT_EQ(window.GetUnitContext().unit, kUnitInch);
    EXPECT_EQ(tool.units, std::vector<uint8_t>{kUnitInch});
    EXPECT_EQ(tool.languages, 0);
    EXPECT_FALSE(Stored("Options", "Language"));

    // The language: the table of the new one, every caption again, the tool windows told.
    RunOptions(window, [](TdlgOption& dialog) { dialog.cboLang->setCurrentIndex(0); });
    EXPECT_EQ(GetLanguageId(), LANGUAGE_GERMAN);
    EXPECT_EQ(ReadPrefLanguage(), LANGUAGE_GERMAN);
    EXPECT_EQ(window.Menu("mnuFile")->title(), "&Datei");
    EXPECT_EQ(tool.languages, 1);
    EXPECT_EQ(tool.units.size(), 1u);
}

TEST_F(Settings, ALanguageChangeKeepsAMaximizedChildMaximized) {
    TfrmMain& window = Window();
    window.show();
    QMdiSubWindow* sub = AddChild(new QWidget);
    sub->showMaximized();
    SetLanguageId(LANGUAGE_GERMAN);
    window.ApplyLanguage();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(window.Command("mnuEditUndo")->text(), "&Rückgängig");
}

TEST_F(Settings, OnlyAnHttpOrHttpsSupportAddressIsOpened) {
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"https://support.example.org/help", true},
        {"HTTP://support.example.org", true},
        {"http://support.example.org:8080/a?b=c", true},
        {"", false},
        {"support.example.org", false}, // a file name to the desktop
        {"/usr/bin/xterm", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:help@example.org", false},
        {"https://", false},
        {"https:relative", false},
        {"ftp://files.example.org", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;

    // Through the Help menu: the desktop is asked to open only the web address.
    const char* schemes[] = {"http", "https", "file", "javascript", "mailto", "ftp"};
    TfrmMain& window = Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        QTextBrowser opened; // stands for the desktop's handler of every scheme
        for (const char* scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &opened, "setSource");
        StoreText("Options", "SupportAddress", c.address);
        window.Command("mnuHelpSupport")->trigger();
        if (c.web)
            EXPECT_EQ(opened.source(), QUrl(c.address));
        else
            EXPECT_TRUE(opened.source().isEmpty()) << opened.source().toString().toStdString();
        for (const char* scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
}

// Without a manual or a support address the Help menu says why nothing opens. The build puts the
// manuals beside the program, so the test runs in a copy of it beside the languages alone.
TEST_F(Settings, HelpSaysWhyWithoutAManualOrASupportAddress) {
    if (std::filesystem::exists(platform::ProgramFolder() + "/lqs_en.pdf")) {
        std::string skip;
        const int result = test_support::RunInProgramCopy({"languages"}, false, skip);
        if (result < 0)
            GTEST_SKIP() << skip;
        EXPECT_EQ(result, 0) << "the test failed in the program's copy without the manuals";
        return;
    }
    TfrmMain& window = Window();
    QTextBrowser opened; // stands for the desktop's handler
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(scheme, &opened, "setSource");
    ASSERT_FALSE(std::filesystem::exists(platform::ProgramFolder() + "/lqs_en.pdf"));
    ASSERT_FALSE(std::filesystem::exists(platform::ProgramFolder() + "/lqs_de.pdf"));
    window.Command("mnuHelpContent")->trigger();
    window.Command("mnuHelpSupport")->trigger();
    StoreText("Options", "SupportAddress", "file:///etc/passwd");
    window.Command("mnuHelpSupport")->trigger();
    EXPECT_EQ(boxes_,
              (std::vector<std::string>{GetUiTextQ("IDS_MAIN_NoManual").toStdString(),
                                        GetUiTextQ("IDS_MAIN_NoSupportAddress").toStdString(),
                                        GetUiTextQ("IDS_MAIN_NoSupportAddress").toStdString()}));
    EXPECT_TRUE(opened.source().isEmpty());
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(Settings, TheLabelPrinterPortIsBoundOnceFromTheLibraryBesideTheProgram) {
    const std::string library = platform::ProgramFolder() + "/" + TDQp770PortHolder::kLibraryName;
    if (!std::filesystem::exists(library))
        GTEST_SKIP() << "the link library is not built beside the tests";
    TfrmMain& window = Window();
    TDQp770Port* port = window.GetQp770Port();
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->IsBound());
    EXPECT_EQ(window.GetQp770Port(), port);
}
