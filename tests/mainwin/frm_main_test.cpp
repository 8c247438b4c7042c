/*
 * Checks the main window from its start to its destruction: the resources it loads and frees, its
 * first paint, its language and text defaults, and its handling of command lines. The fixture
 * isolates the settings before a window is made, and the window's open hook collects paths instead
 * of opening documents. Command lines reach the window directly or as copied data from another
 * sender, and both ways end in the same modes and the same list of opened paths. Tests that depend
 * on painting run the event loop themselves until the event comes or a deadline passes. The last
 * test needs no window, as it only turns arguments into a command line.
 */
#include "mainwin/window/frm_main.h"

#include "dialogs/side/dlg_edit_properties.h"
#include "editors/core/shared_editor_resources.h"
#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/instance_window.h"
#include "foundation/ui/prog_instance.h"
#include "foundation/ui/shared_gdi_resources.h"
#include "isolated_settings.h"
#include "platform/input/screen_cursors.h"
#include "platform/process/clipboard.h"
#include "platform/process/window_messages.h"
#include "platform/resources/cursor_resource.h"
#include "platform/settings/registry.h"
#include "qt_app.h"
#include "temp_folder.h"
#include "temp_runtime_dir.h"
#include "vector/fonts/font_manager.h"
#include "vector/texts/vec_text.h"
#include "view/clipboard_formats.h"

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

const QString kCaption = "VELK MARQWELL";

// The open hook captures the fixture, so a window must not outlive its test. The tests keep their
// windows in locals, which are gone before TearDown gives the settings back.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        isolated_.emplace();
    }
    void TearDown() override { isolated_.reset(); }

    // A main window whose opened documents are collected.
    std::unique_ptr<TfrmMain> MakeWindow() {
        auto window = std::make_unique<TfrmMain>();
        window->SetOpenDocumentHook([this](const std::string& path) { opened_.push_back(path); });
        return window;
    }

    // Runs a command line whose handling may show a message box; the box is closed at once and
    // its text kept.
    void ProcessWithBoxes(TfrmMain& window, const std::string& commandLine) {
        // A modal box runs its own event loop inside ProcessCommandLine, which does not return
        // until the box is closed. The timer therefore has to be started before the call; it fires
        // within that loop and ends with this method.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            // The cast gives null when no modal window is open or when it is not a message box,
            // and the tick then does nothing. Several boxes in a row are closed one by one, each
            // adding its text.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes_.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        closer.start();
        window.ProcessCommandLine(commandLine);
    }

    std::optional<IsolatedSettings> isolated_;
    TempFolder files_;
    std::vector<std::string> opened_;
    std::vector<std::string> boxes_;
};

} // namespace

TEST_F(MainWindow, IsAnMdiFrameCaptionedFromTheEnglishTableByDefault) {
    auto window = MakeWindow();
    EXPECT_EQ(GetLanguageId(), LANGUAGE_ENGLISH);
    EXPECT_EQ(window->windowTitle(), kCaption);
    EXPECT_EQ(qobject_cast<QMdiArea*>(window->centralWidget()), window->MdiClient());
    EXPECT_NE(window->MdiClient(), nullptr);
    // This is the undo depth with fresh settings, read through the interface that the editors use.
    EXPECT_EQ(static_cast<TDPtlMainInterface*>(window.get())->GetUndoDepth(), 20);
}

TEST_F(MainWindow, StartUpLoadsTheCursorsTheSharedResourcesAndTheBuiltInFont) {
    struct Slot {
        int slot;
        int resource;
    };
    // The first ten slots follow no single rule and are written out; 11 to 31 lie at a fixed
    // distance of 289, so slot 11 takes resource 300 and slot 31 takes 320.
    std::vector<Slot> table = {{1, 200}, {2, 205}, {3, 206}, {4, 207}, {5, 208},
                               {6, 202}, {7, 203}, {8, 210}, {9, 211}, {10, 212}};
    for (int slot = 11; slot <= 31; ++slot)
        table.push_back({slot, slot + 289});
    {
        auto window = MakeWindow();
        for (const Slot& s : table) {
            ASSERT_TRUE(platform::HasScreenCursor(s.slot)) << s.slot;
            // The pixels are compared, so a slot filled with the wrong cursor fails as well as an
            // empty one.
            EXPECT_EQ(platform::ScreenCursor(s.slot).pixmap().toImage(),
                      platform::LoadCursorResource(s.resource)->pixmap().toImage())
                << s.slot;
        }
        // Slot 31 is the last one filled.
        EXPECT_FALSE(platform::HasScreenCursor(32));
        EXPECT_EQ(GetSharedGdiUsers(), 1);
        // The shared resources and the stencil and strip editors' sets each hold the editors'
        // pens.
        EXPECT_EQ(GetEditorGdiResourceUsers(), 3);
        EXPECT_TRUE(StencilEditorResources().IsAcquired());
        EXPECT_TRUE(StripEditorResources().IsAcquired());
        EXPECT_NE(GetSharedScratchRegion(0), nullptr);
        EXPECT_EQ(GetSharedResourceCursor().pixmap().toImage(),
                  platform::LoadCursorResource(200)->pixmap().toImage());
        ASSERT_NE(TDFontManager::GetInstance()->GetDefaultFont(), nullptr);
    }
    // The window was the only user, so the counts fall back to 0 when the scope above destroys it.
    // A count left over here would mean an acquire without its release.
    EXPECT_EQ(GetSharedGdiUsers(), 0);
    EXPECT_EQ(GetEditorGdiResourceUsers(), 0);
    EXPECT_FALSE(StencilEditorResources().IsAcquired());
    EXPECT_FALSE(StripEditorResources().IsAcquired());
    EXPECT_EQ(GetSharedScratchRegion(0), nullptr);
}

// The program's clipboard formats are registered when its main window starts, before any editor
// takes the shared drawing resources.
TEST_F(MainWindow, StartUpRegistersTheProgramsClipboardFormats) {
    auto registered = [](const char* name) {
        // Walks up from the first registered number until a number has no name. This relies on the
        // numbers being given out without gaps.
        for (uint32_t format = platform::kFirstRegisteredClipboardFormat;
             !platform::GetClipboardFormatName(format).isEmpty(); ++format)
            if (platform::GetClipboardFormatName(format) == QString::fromLatin1(name))
                return true;
        return false;
    };
    auto window = MakeWindow();
    EXPECT_TRUE(registered(kContentClipboardFormatName));
    EXPECT_TRUE(registered(kVectorClipboardFormatName));
}

// What a window saw of the program's services when it was destroyed.
struct ServicesSeen {
    // The defaults are the failing values, so a child window that is never destroyed fails the
    // checks too.
    bool font = false;
    int glyphs = 0;
    bool language = false;
    bool shared = false;
};

// A child window that, as a document window does when it closes, lays out a text in the
// built-in font, reads the language table and uses the shared drawing resources.
class ServiceUser : public QWidget {
public:
    ServiceUser(ServicesSeen& seen, QWidget* parent, Qt::WindowFlags flags = {})
        : QWidget(parent, flags), seen_(seen) {
        TDVecTextAttributes attributes;
        // The current attributes are read first so that only the font changes.
        text_.GetAttributes(attributes);
        attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
        text_.SetAttributes(attributes);
    }
    // All readings are taken in the destructor, because the question is what still works at that
    // moment and not what worked when the widget was made.
    ~ServiceUser() override {
        seen_.font = TDFontManager::GetInstance()->GetDefaultFont() != nullptr;
        // Setting the text only now forces a new layout during destruction; two letters must give
        // two glyphs, which needs a usable font.
        text_.SetText(u"AB");
        seen_.glyphs = text_.GetGlyphCount();
        seen_.language = IsLanguageTableLoaded() && GetUiText("IDS_MSGBOX_Yes") == u"Yes";
        seen_.shared = GetSharedGdiUsers() > 0 && GetSharedScratchRegion(0) != nullptr;
    }

private:
    // Must outlive the widget, as the destructor writes into it. The test declares both records
    // outside the window's scope for this reason.
    ServicesSeen& seen_;
    TDVecText text_;
};

TEST_F(MainWindow, ClosingDestroysTheChildWindowsBeforeTheServicesTheyUse) {
    ServicesSeen document, tool;
    {
        auto window = MakeWindow();
        ASSERT_NE(TDFontManager::GetInstance()->GetDefaultFont(), nullptr);
        // The two children hang on the window in different ways: one sits inside the MDI area, the
        // other is a tool window whose parent is the main window. Both have to go before the
        // services do.
        window->MdiClient()->addSubWindow(new ServiceUser(document, nullptr));
        new ServiceUser(tool, window.get(), Qt::Tool);
    }
    for (const ServicesSeen* seen : {&document, &tool}) {
        EXPECT_TRUE(seen->font);
        EXPECT_EQ(seen->glyphs, 2);
        EXPECT_TRUE(seen->language);
        EXPECT_TRUE(seen->shared);
    }
    EXPECT_FALSE(IsLanguageTableLoaded());
    EXPECT_EQ(GetSharedGdiUsers(), 0);
    // The font manager is shared by the whole process, so it is dropped here, after the texts that
    // used its font are gone.
    TDFontManager::DeleteInstance();
}

TEST_F(MainWindow, ItsFirstPaintEndsTheSplash) {
    TempRuntimeDir runtime;
    TDProgInstance::SetClassName("MainWindowSplashTestInterface");
    TDProgInstance* own = TDProgInstance::GetOwn(&platform::ApplicationWindow::Instance());
    // The interval of 3600 * 1000 milliseconds is one hour, far longer than the test runs.
    own->OpenInstanceWindow(true, 100, 3600 * 1000); // ticks are driven by hand
    TDInstanceWindow* splash = GetInstanceWindow();
    ASSERT_NE(splash, nullptr);
    splash->WindowProc(WM_TIMER, 1); // once a tick has passed, a dismissal ends the splash
    ASSERT_TRUE(splash->IsSplashShown());

    auto window = MakeWindow();
    // Making the window is not enough to end the splash; it has to be shown and painted.
    EXPECT_TRUE(splash->IsSplashShown());
    window->show();
    // Paint events arrive through the event loop, so the loop is run in short turns. The deadline
    // of five seconds turns a paint that never comes into a failed check instead of a hang.
    const QDeadlineTimer deadline(5000);
    while (splash->IsSplashShown() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(splash->IsSplashShown());
    // Still the single tick sent by hand above, so no later tick had a part in ending the splash.
    EXPECT_EQ(splash->TickCount(), 1);
}

// The window's first paint shows it as it stays: the Properties' page that the first command-state
// update shows is laid out before that paint, so that the page is not drawn with scroll bars the
// layout then takes away.
TEST_F(MainWindow, ItsFirstPaintShowsThePropertiesPageLaidOutAsItStays) {
    auto window = MakeWindow();
    TdlgEditProperties* side = window->PropertySideWindow();
    ASSERT_NE(side, nullptr);
    auto* page = qobject_cast<QAbstractScrollArea*>(side->tabInfo);
    ASSERT_NE(page, nullptr);
    // isVisibleTo asks whether a bar would show if the page did, so the answer does not depend on
    // the page or the window being on screen yet.
    auto barsShown = [page] {
        return page->verticalScrollBar()->isVisibleTo(page) ||
               page->horizontalScrollBar()->isVisibleTo(page);
    };
    // An event filter sees the paint before the window handles it, so the callback reads the state
    // that the first frame is about to be drawn from. The base class's result lets the event go on
    // to the window.
    struct FirstPaint : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && painted) {
                painted();
                // Clearing the callback limits it to the first paint; later ones pass without
                // changing the readings.
                painted = nullptr;
            }
            return QObject::eventFilter(watched, event);
        }
    } firstPaint;
    bool painted = false, shownAtPaint = false, barsAtPaint = false;
    // The readings are only stored here and are checked after the loop, outside the event
    // handling.
    firstPaint.painted = [&] {
        painted = true;
        shownAtPaint = side->Page->currentWidget() == side->tabInfo;
        barsAtPaint = barsShown();
    };
    window->installEventFilter(&firstPaint);
    window->show();
    const QDeadlineTimer deadline(5000);
    while (!painted && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(painted);
    EXPECT_TRUE(shownAtPaint);
    EXPECT_FALSE(barsAtPaint);
    // A few more turns of the loop let late layout work finish, so bars that only appear after the
    // first frame are found too.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(barsShown());
}

// Showing the window shows no Properties page but the one its first frame keeps: a page shown at
// the window's show and switched away before its first paint is laid out for nothing.
TEST_F(MainWindow, ShowingItShowsNoPropertiesPageButTheOneItsFirstFrameKeeps) {
    auto window = MakeWindow();
    TdlgEditProperties* side = window->PropertySideWindow();
    ASSERT_NE(side, nullptr);
    // One filter watches the window and all the pages. A show counts only for a page and a paint
    // only for the window, so painting a page does not end the wait early.
    struct Shown : QObject {
        QObject* window = nullptr;
        std::vector<QObject*> pages;
        bool painted = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched != window)
                pages.push_back(watched);
            if (event->type() == QEvent::Paint && watched == window)
                painted = true;
            return QObject::eventFilter(watched, event);
        }
    } shown;
    shown.window = window.get();
    // The filters go in before the window is shown, because the pages get their show events in the
    // course of that.
    for (int i = 0; i < side->Page->count(); ++i)
        side->Page->widget(i)->installEventFilter(&shown);
    window->installEventFilter(&shown);
    window->show();
    const QDeadlineTimer deadline(5000);
    while (!shown.painted && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(shown.painted);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The list is compared whole: another page fails it, and so does tabInfo being hidden and
    // shown a second time, which would enter it twice.
    EXPECT_EQ(shown.pages, std::vector<QObject*>{side->tabInfo});
    EXPECT_EQ(side->Page->currentWidget(), side->tabInfo);
}

// The registration follows the window's first paint, so that showing it does not wait for it.
TEST_F(MainWindow, RegistersTheDocumentKindsWithTheDesktopOnEveryStart) {
    const std::filesystem::path data = isolated_->DesktopFolder();
    // Runs the event loop until the folder appears, for at most five seconds, and then looks once
    // more, so that a folder made in the last turn still counts.
    auto registered = [&data] {
        const QDeadlineTimer deadline(5000);
        while (!std::filesystem::exists(data / "applications") && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return std::filesystem::exists(data / "applications");
    };
    auto window = MakeWindow();
    window->show();
    EXPECT_TRUE(registered());
    EXPECT_TRUE(std::filesystem::exists(data / "mime" / "packages"));
    // The desktop's cache tools, started by the first window, may still write into the folder.
    std::error_code error;
    // A tool writing at the same time can make the removal fail or bring the folder back. The
    // comma expression tests the error after each attempt and waits 50 ms if there was one, so 100
    // failing attempts take about five seconds.
    for (int i = 0; i < 100 && std::filesystem::exists(data / "applications"); ++i)
        if (std::filesystem::remove_all(data / "applications", error), error)
            QThread::msleep(50);
    // If the folder were still there, the second check below would pass without a new
    // registration.
    ASSERT_FALSE(std::filesystem::exists(data / "applications"));
    // The new window is made before the assignment destroys the old one, so for a moment both
    // exist.
    window = MakeWindow();
    window->show();
    EXPECT_TRUE(registered());
}

TEST_F(MainWindow, TheLanguagePreferenceChoosesTheTableAndDestroyingFreesIt) {
    // Written before the window is made, since the window picks its language table when it starts.
    WritePrefLanguage(LANGUAGE_GERMAN);
    {
        auto window = MakeWindow();
        EXPECT_EQ(GetLanguageId(), LANGUAGE_GERMAN);
        EXPECT_EQ(GetUiText("IDS_MSGBOX_Yes"), u"Ja");
    }
    EXPECT_FALSE(IsLanguageTableLoaded());
}

// The documents its editor windows read take the main window's own default text attributes.
TEST_F(MainWindow, TheDocumentsItsWindowsReadTakeItsDefaults) {
    auto window = MakeWindow();
    TDPtlMainInterface& editors = *window;
    TDDataMainInterface& data = *window;
    // The window is reached through two of its interfaces. Comparing addresses shows that the
    // defaults come from this very object and not from an equal copy.
    EXPECT_EQ(editors.GetReadingDefaults(), &data);
}

TEST_F(MainWindow, DataInterfaceGivesTheStripDefaultsFirstAndTheMarkingDefaultsSecond) {
    auto window = MakeWindow();
    TDDataMainInterface& data = *window;
    TDFontSelection strip;
    TDFontSelection marking;
    data.GetStripTextDefaults(strip);
    data.GetMarkingTextDefaults(marking);
    // The two sets differ in height and in PlotterFont, so swapping them would fail. A negative
    // lfHeight asks for the character height, as in the Windows LOGFONT.
    EXPECT_EQ(strip.LogFont.lfHeight, -11);
    EXPECT_EQ(strip.PlotterFont, 0);
    EXPECT_EQ(marking.LogFont.lfHeight, -12);
    EXPECT_EQ(marking.PlotterFont, 1);
    EXPECT_STREQ(marking.LogFont.lfFaceName, "markaFont");
    EXPECT_EQ(marking.WidthFactor, 0);
    // One sum covers the five flags: 0 means that none of these attributes is marked as mixed.
    EXPECT_EQ(marking.FaceMixed + marking.StyleMixed + marking.HeightMixed + marking.ColorMixed +
                  marking.WidthMixed,
              0);
    // The editors get the same defaults.
    TDPtlMainInterface& editors = *window;
    TDFontSelection editorStrip;
    TDFontSelection editorMarking;
    editors.GetDefaultStripTextAttributes(editorStrip);
    editors.GetDefaultTextAttributes(editorMarking);
    for (const auto& [mine, theirs] :
         {std::pair{&editorStrip, &strip}, {&editorMarking, &marking}}) {
        EXPECT_EQ(mine->LogFont.lfHeight, theirs->LogFont.lfHeight);
        EXPECT_STREQ(mine->LogFont.lfFaceName, theirs->LogFont.lfFaceName);
        EXPECT_EQ(mine->Color, theirs->Color);
        EXPECT_EQ(mine->PlotterFont, theirs->PlotterFont);
    }
}

TEST_F(MainWindow, SwitchesSetTheModesAndTheCaptionFollowsInternalMode) {
    auto window = MakeWindow();
    // The cases run in order on one window, so each starts with the modes the one before it left.
    // The third names only --develop and must therefore also end the internal mode of the second.
    // In "-v -v-" the later switch wins.
    const struct {
        std::string commandLine;
        bool internal;
        bool development;
    } cases[] = {
        {"ptl --velk", true, false},
        {"ptl -v", true, false}, // a second time: the suffix is not doubled
        {"ptl --develop", false, true},
        {"ptl -v --develop", true, true},
        {"ptl --no-velk --no-develop", false, false},
        {"ptl -v -v-", false, false},
        {"ptl", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        window->ProcessCommandLine(c.commandLine);
        EXPECT_EQ(window->IsInternalMode(), c.internal);
        EXPECT_EQ(window->IsDevelopmentMode(), c.development);
        EXPECT_EQ(window->windowTitle(), c.internal ? kCaption + " [INTERNAL]" : kCaption);
    }
    // Switches, and the leading program name, must not be taken for files.
    EXPECT_TRUE(opened_.empty());
}

TEST_F(MainWindow, NamedFilesOpenFromTheirFolderAndAMissingOneStopsTheRest) {
    const std::string dir = files_.path();
    // The files are written with b.lqc first, so the order in which they were made cannot explain
    // that a.lqc is opened.
    for (const char* name : {"b.lqc", "a.lqc", "plate one.lqs"})
        std::ofstream(dir + "/" + name) << "x";
    auto window = MakeWindow();

    // The pattern fits a.lqc and b.lqc but opens just one file, a.lqc. The doubled slash comes out
    // as a single one, and the quotes keep the name with a blank in one piece.
    ProcessWithBoxes(*window, "ptl " + dir + "//*.lqc \"" + dir + "/plate one.lqs\" -v");
    EXPECT_EQ(opened_, (std::vector<std::string>{dir + "/a.lqc", dir + "/plate one.lqs"}));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(window->IsInternalMode());

    opened_.clear();
    // b.lqc exists but stands after the missing file, so it must not be opened; a.lqc stands
    // before it and stays opened.
    ProcessWithBoxes(*window,
                     "ptl " + dir + "/a.lqc " + dir + "/missing.lqc " + dir + "/b.lqc --develop");
    EXPECT_EQ(opened_, std::vector<std::string>{dir + "/a.lqc"});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("[2]"), std::string::npos) << boxes_[0];
    // The handling ended at the missing file: the modes were reset, the caption kept.
    EXPECT_FALSE(window->IsDevelopmentMode());
    EXPECT_EQ(window->windowTitle(), kCaption + " [INTERNAL]");
}

TEST_F(MainWindow, HandedOverCommandLinesOfKindOneAreProcessedAndAnswered0) {
    auto window = MakeWindow();
    const std::string document = files_.path() + "/x.lqd";
    std::ofstream(document) << "x";
    // The text ends at its zero; what follows is not read.
    EXPECT_EQ(platform::SendCopyData(window.get(), 0, kCopyDataCommandLine,
                                     std::string("ptl --velk ") + document + '\0' + "--develop"),
              0);
    EXPECT_TRUE(window->IsInternalMode());
    // The zero was appended as a single character and lies inside the bytes sent, with "--develop"
    // behind it. Reading on past it would have switched this mode on.
    EXPECT_FALSE(window->IsDevelopmentMode());
    EXPECT_EQ(opened_, std::vector<std::string>{document});
    // Without a zero the text is bounded by the bytes received.
    EXPECT_EQ(platform::SendCopyData(window.get(), 0, kCopyDataCommandLine, "ptl --develop"), 0);
    EXPECT_TRUE(window->IsDevelopmentMode());
    // Other kinds are ignored.
    EXPECT_EQ(platform::SendCopyData(window.get(), 0, 2, std::string("ptl --velk\0", 11)), 0);
    // The length of 11 counts the ten characters of "ptl --velk" and the zero. Had the message
    // been handled, internal mode would be on, as the one before it had left it off.
    EXPECT_FALSE(window->IsInternalMode());
}

TEST_F(MainWindow, AnyNameTheFileSystemHoldsOpensExactlyThatFileAndShowsInMessages) {
    const std::string dir = files_.path();
    const std::string russian = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.lqc"; // Пример
    // The byte FF never occurs in UTF-8, so the last name survives only if paths are handled as
    // bytes and are not converted to text on the way. Budget.lqc is not named in the command line
    // and must stay unopened.
    for (const std::string& name : {std::string("Budget.lqc"), russian, std::string("x\xFF.lqc")})
        std::ofstream(dir + "/" + name) << "x";
    auto window = MakeWindow();
    ProcessWithBoxes(*window, "ptl \"" + dir + "/" + russian + "\" \"" + dir + "/x\xFF.lqc\"");
    EXPECT_EQ(opened_, (std::vector<std::string>{dir + "/" + russian, dir + "/x\xFF.lqc"}));
    EXPECT_TRUE(boxes_.empty());

    // A missing file is named in the message as the user gave it.
    opened_.clear();
    const std::string missing = dir + "/\xD0\x9D\xD0\xB5\xD1\x82.lqc"; // Нет
    ProcessWithBoxes(*window, "ptl \"" + missing + "\"");
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(boxes_.size(), 1u);
    // The box's text comes back from a QString as UTF-8, so this comparison works for a name that
    // is valid UTF-8, as this one is.
    EXPECT_NE(boxes_[0].find("\"" + missing + "\""), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find("[2]"), std::string::npos) << boxes_[0];
}

// The folder is put in front of a name as plain text: a pattern is not expanded, ".." is not
// resolved, and the files need not exist. The result has to be a line that can be split into the
// same arguments again.
TEST(HandOverCommandLine, RelativeNamesAreMadeAbsoluteInTheSendersFolder) {
    const struct {
        // The first argument is the program's name and is passed on unchanged, although it looks
        // like a relative file name.
        std::vector<std::string> arguments;
        // A folder that already ends in a slash gets no second one: "/" and "x.lqc" give "/x.lqc".
        std::string folder;
        // Quotes are put around the finished path, so "a b.lqc" in "/w" becomes "/w/a b.lqc"
        // within one pair of quotes. An empty argument is written as a bare pair.
        std::string line;
    } cases[] = {
        {{"ptl", "plan.lqc", "-v", "sub/*.lqs", "/abs/x.lqc", "../up.lqd"},
         "/home/b",
         "ptl /home/b/plan.lqc -v /home/b/sub/*.lqs /abs/x.lqc /home/b/../up.lqd"},
        // Switches and their forms stay as they are; "--" makes every token a name until "-+".
        {{"ptl", "--velk", "--no-develop", "-v-", "--", "-v", "-+", "-v", "a b.lqc"},
         "/w",
         "ptl --velk --no-develop -v- -- /w/-v -+ -v \"/w/a b.lqc\""},
        // "-" and "-+" alone are plain arguments; an empty argument is no token at all.
        {{"ptl", "-", "-+", ""}, "/w", "ptl /w/- /w/-+ \"\""},
        {{"ptl", "x.lqc"}, "/", "ptl /x.lqc"},
        {{"ptl", "\xD0\x9F.lqc"}, "/d\xFF", "ptl /d\xFF/\xD0\x9F.lqc"},
        // Without a known folder names stay as given.
        {{"ptl", "x.lqc"}, "", "ptl x.lqc"},
    };
    for (const auto& c : cases) {
        // The expected line names the failing case in the test's output.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TfrmMain::HandOverCommandLine(c.arguments, c.folder), c.line);
    }
}
