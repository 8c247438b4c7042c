/*
 * Drives the start page window through its host inside a shown QMdiArea, using small HTML pages
 * written to a temporary folder. The fixture loads the language table and routes five URL schemes
 * to a recorder, so a followed link can be checked without a real browser or mail program. Tests
 * open the page, follow links by keyboard, then read the browser's text and the status label. The
 * host asks a callback for its folder, so a test changes the folder first and then calls the host
 * again. The closing tests need no window: they check folder names and the links of the shipped
 * pages.
 */
#include "mainwin/start_page/frm_start.h"
#include "mainwin/start_page/start_page_host.h"

#include "foundation/program/language_table.h"
#include "platform/files/program_folder.h"

#include "qt_app.h"
#include "temp_folder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Stands in for the desktop's handlers of the schemes it is registered for.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by the name given at registration, so it has to stay a slot
    // taking one QUrl, and a rename must also change the string "Open".
    void Open(const QUrl& url) { opened.push_back(url); }
};

// An existing page of that name is overwritten, which lets a test change a page between two
// openings.
void WritePage(const std::string& folder, const std::string& name, const std::string& body) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name) << "<html><body>" << body << "</body></html>";
}

// The application, made before any widget of the fixture.
struct WithApplication {
    WithApplication() { EnsureQApplication(); }
};

// The application is a base class because bases are constructed before members; as a member
// declared after the area, it would come too late for that widget.
class StartPage : public ::testing::Test, private WithApplication {
protected:
    StartPage() {
        for (const char* scheme : {"http", "https", "mailto", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(scheme, &desktop, "Open");
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
        // The order of the links matters, since Follow counts them from 0: second is 0, web 1,
        // mail 2, ftp 3, script 4 and upper 5.
        WritePage(english, "index.htm",
                  "<p>English</p><a href=\"second.htm\">second</a> "
                  "<a href=\"https://example.org/help\">web</a> "
                  "<a href=\"mailto:office@example.org\">mail</a> "
                  "<a href=\"ftp://example.org/x\">ftp</a> "
                  "<a href=\"javascript:alert(1)\">script</a> "
                  "<a href=\"HTTP://example.org/upper\">upper</a>");
        WritePage(english, "second.htm", "<p>Second</p>");
        WritePage(german, "index.htm", "<p>Deutsch</p>");
        area.resize(800, 600);
        area.show();
    }
    ~StartPage() override {
        area.closeAllSubWindows();
        // Closed windows are deleted by a posted event; it is delivered here, while the host, the
        // recorder and the language table still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The handlers point at the member recorder, which is destroyed right after this body, so
        // no scheme may stay registered.
        for (const char* scheme : {"http", "https", "mailto", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(scheme);
        FreeLanguageTable();
    }

    static QString Shown(TfrmStart* page) { return page->Browser->toPlainText(); }
    static QString Status(TfrmStart* page) {
        return page->StatusBar1->findChild<QLabel*>()->text();
    }
    // The link-th link of the page followed from the keyboard, as the user can.
    static void Follow(TfrmStart* page, int link) {
        page->Browser->setFocus();
        // Takes link + 1 Tab presses: link 0 needs one, link 2 needs three. The count is right
        // only if no link has the focus yet, as on a freshly loaded page.
        for (int i = 0; i <= link; ++i)
            QTest::keyClick(page->Browser, Qt::Key_Tab);
        QTest::keyClick(page->Browser, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    TempFolder pages;
    std::string english = pages.path() + "/en", german = pages.path() + "/de";
    std::string folder = english;
    DesktopRecorder desktop;
    QMdiArea area;
    // Declared last, so it is destroyed before the area it points to. The callback reads the
    // folder member at the time of the call, so later assignments take effect.
    TDStartPageHost host{&area, [this] { return folder; }};
};

TEST_F(StartPage, OpensTheIndexPageOfTheFolderMaximisedWithItsCaption) {
    TfrmStart* page = host.Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(host.Current(), page);
    EXPECT_TRUE(Shown(page).contains("English"));
    EXPECT_EQ(page->GetStartFolder(), english);
    EXPECT_EQ(page->windowTitle(), GetUiTextQ("IDS_START_Title"));
    // The comparison above accepts whatever the lookup returns; this line rules out a text that
    // starts with "##".
    EXPECT_FALSE(page->windowTitle().startsWith("##"));
    EXPECT_EQ(Status(page), QString::fromStdString(english + "/index.htm"));
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(area.subWindowList().front()->isMaximized());
}

TEST_F(StartPage, OpeningAgainShowsTheSameWindowWithTheIndexPageAfresh) {
    TfrmStart* page = host.Open();
    Follow(page, 0);
    ASSERT_TRUE(Shown(page).contains("Second"));
    // The index page changed on disk: the second opening reads it again.
    WritePage(english, "index.htm", "<p>Changed</p>");
    EXPECT_EQ(host.Open(), page);
    EXPECT_TRUE(Shown(page).contains("Changed"));
    EXPECT_EQ(area.subWindowList().size(), 1);
    // This time the index page is already showing, so the opening has to reload the same address,
    // not merely navigate back to it.
    WritePage(english, "index.htm", "<p>Again</p>");
    EXPECT_EQ(host.Open(), page);
    EXPECT_TRUE(Shown(page).contains("Again"));
}

TEST_F(StartPage, AfterClosingTheNextOpeningMakesANewWindow) {
    QPointer<TfrmStart> first = host.Open();
    area.subWindowList().front()->close();
    // Without this the deferred deletion would stay pending and the QPointer would not yet be
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(host.Current(), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    TfrmStart* second = host.Open();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Shown(second).contains("English"));
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(StartPage, ALocalLinkNavigatesAndShowsItsAddress) {
    TfrmStart* page = host.Open();
    Follow(page, 0);
    EXPECT_TRUE(Shown(page).contains("Second"));
    EXPECT_EQ(Status(page), QString::fromStdString(english + "/second.htm"));
    EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(StartPage, OnlyHttpAndHttpsLinksGoToTheDesktop) {
    struct Case {
        int link;
        QString address;
        bool handedOver;
    };
    // Link 0 is missing because it is local. Link 5 is written with "HTTP" in the page but
    // expected in lower case, as QUrl normalises the scheme.
    const Case cases[] = {
        {1, "https://example.org/help", true}, {2, "mailto:office@example.org", false},
        {3, "ftp://example.org/x", false},     {4, "javascript:alert(1)", false},
        {5, "http://example.org/upper", true},
    };
    TfrmStart* page = host.Open();
    for (const Case& c : cases) {
        desktop.opened.clear();
        // Loads the index page afresh, so that Follow counts its Tab presses from the first link
        // again instead of from the link of the previous case.
        host.Open();
        Follow(page, c.link);
        EXPECT_EQ(Status(page), c.address) << c.link;
        // Has to be an assertion that stops the test, because front() below is undefined on an
        // empty vector.
        ASSERT_EQ(desktop.opened.size(), c.handedOver ? 1u : 0u) << c.link;
        if (c.handedOver) {
            EXPECT_EQ(desktop.opened.front().toString(), c.address);
        }
        // The page stays where it was.
        EXPECT_TRUE(Shown(page).contains("English")) << c.link;
    }
}

TEST_F(StartPage, ALanguageChangeShowsTheNewFoldersIndexAndCaption) {
    TfrmStart* page = host.Open();
    LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN));
    // Both the table and the folder are switched before the host is told, since the update is
    // expected to pick up the new caption and the new page together.
    folder = german;
    host.UpdateLanguage();
    EXPECT_TRUE(Shown(page).contains("Deutsch"));
    EXPECT_EQ(page->GetStartFolder(), german);
    EXPECT_EQ(page->windowTitle(), GetUiTextQ("IDS_START_Title"));
    EXPECT_FALSE(page->windowTitle().startsWith("##"));
}

TEST_F(StartPage, AMissingIndexPageLeavesAnEmptyPage) {
    folder = pages.path() + "/none";
    TfrmStart* page = host.Open();
    EXPECT_EQ(host.Current(), page);
    EXPECT_FALSE(Shown(page).contains("English"));
    // The status label names the index page that was asked for, even though no such file exists.
    EXPECT_EQ(Status(page), QString::fromStdString(folder + "/index.htm"));
}

TEST_F(StartPage, WithoutAFolderThePageStaysEmpty) {
    TfrmStart* page = host.Open();
    // Makes sure there was content to lose; otherwise the emptiness checked below would prove
    // nothing.
    ASSERT_TRUE(Shown(page).contains("English"));
    folder.clear();
    host.UpdateLanguage();
    EXPECT_TRUE(Shown(page).isEmpty());
    EXPECT_TRUE(Status(page).isEmpty());
}

TEST(StartPageFolder, IsTheLanguagesFolderBelowPages) {
    EXPECT_EQ(StartPageFolder("/opt/ptl", LANGUAGE_GERMAN), "/opt/ptl/pages/de");
    EXPECT_EQ(StartPageFolder("/opt/ptl", LANGUAGE_ENGLISH), "/opt/ptl/pages/en");
}

// The pages shipped beside the program: an index page in both languages, whose local links all
// lead to pages that are there.
TEST(StartPageFolder, TheShippedPagesAreBesideTheProgramAndTheirLinksResolve) {
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        const std::string folder = StartPageFolder(platform::ProgramFolder(), language);
        ASSERT_TRUE(std::filesystem::exists(folder + "/index.htm")) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            for (size_t at = text.find("href=\""); at != std::string::npos;
                 at = text.find("href=\"", at + 1)) {
                // The marker href=" is 6 characters long, so the target starts at at + 6 and runs
                // to the next quote. For href="second.htm" found at 0, the closing quote is at 16
                // and the length is 16 - 6 - 0 = 10.
                const std::string target = text.substr(at + 6, text.find('"', at + 6) - at - 6);
                // Links of other kinds, such as web addresses, are skipped because they name no
                // file in the folder.
                if (ClassifyStartPageLink(QUrl(QString::fromStdString(target))) ==
                    TDStartPageLink::Page) {
                    EXPECT_TRUE(std::filesystem::exists(folder + "/" + target))
                        << entry.path() << " " << target;
                }
            }
        }
    }
}

} // namespace

#include "start_page_test.moc"
