/*
 * Runs the file search dialog over a small real folder tree and checks which files it reports, in
 * what order, and how its buttons and message behave meanwhile. The FileSearch fixture builds the
 * tree and hooks both closures of the dialog, which write a start mark and then the relative file
 * names into events. A click on Start returns when the search is over, but the search lets queued
 * events run between files, which is how Stop takes effect. A test steps into a running search
 * through onFile.
 */
#include "dialogs/forms/dlg_file_search.h"

#include "dialog_test_support.h"
#include "temp_folder.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of two files and a sub-folder of three, with a link that loops back to the folder.
class FileSearch : public DialogTest {
protected:
    // root is initialised from folder and must stay declared after it. The link in parts leads
    // back to root, so a walk that followed it would find the same files again and again.
    FileSearch() : root(folder.path()) {
        for (const char* name : {"a.mrk", "b.mrk"})
            std::ofstream(root / name) << "x";
        fs::create_directory(root / "parts");
        for (const char* name : {"c.mrk", "d.mrk", "e.mrk"})
            std::ofstream(root / "parts" / name) << "x";
        fs::create_directory_symlink(root, root / "parts" / "loop");
        dialog.OnSearchStart = [this](TdlgFileSearch& d) {
            EXPECT_EQ(&d, &dialog);
            events.push_back("start");
        };
        // Runs once for a found file, and the label must already show the name by then. onFile
        // comes last, so it finds the current file at the back of events.
        dialog.OnFileFound = [this](TdlgFileSearch& d, const QString& relative,
                                    const QString& what) {
            EXPECT_EQ(&d, &dialog);
            EXPECT_EQ(what, "needle");
            // Start and Close are off and Stop on while the search runs.
            EXPECT_FALSE(dialog.cmdStart->isEnabled());
            EXPECT_FALSE(dialog.cmdClose->isEnabled());
            EXPECT_TRUE(dialog.cmdStop->isEnabled());
            EXPECT_EQ(dialog.lblMsg->text(), relative);
            events.push_back(relative.toStdString());
            if (onFile)
                onFile();
        };
    }

    // The search text must be needle, as the closure above expects it for every file.
    void SetData(uint8_t noSubFolders) {
        dialog.SetData({noSubFolders, "needle", QString::fromStdString(root.string())});
    }

    // The state before and after a search, the reverse of what OnFileFound checks during one.
    void ExpectIdle() const {
        EXPECT_TRUE(dialog.cmdStart->isEnabled());
        EXPECT_TRUE(dialog.cmdClose->isEnabled());
        EXPECT_FALSE(dialog.cmdStop->isEnabled());
    }

    TempFolder folder;
    fs::path root;
    // Built after the base class has created the application, without which no widget can exist.
    TdlgFileSearch dialog{nullptr};
    std::vector<std::string> events;
    // Optional step of a test, run in the middle of the search after a file has been recorded.
    std::function<void()> onFile;
};

TEST_F(FileSearch, SetDataFillsTheEditsAndTheTexts) {
    SetData(0);
    EXPECT_EQ(dialog.windowTitle(), "Search files");
    EXPECT_EQ(dialog.chkSubPrj->text(), "Include s&ub-folders");
    EXPECT_EQ(dialog.cmdStart->text(), "&Start");
    EXPECT_EQ(dialog.cmdClose->text(), "&Close");
    EXPECT_EQ(dialog.edtWhat->text(), "needle");
    EXPECT_TRUE(dialog.edtWhere->isReadOnly());
    EXPECT_TRUE(dialog.chkSubPrj->isEnabled());
    ExpectIdle();
    // Changes the field after SetData, so GetData has to read the edit and not the data it was
    // given.
    dialog.edtWhat->setText("other");
    TDDlgFileSearch data{};
    dialog.GetData(data);
    EXPECT_EQ(data.What, "other");
    EXPECT_EQ(data.Where, QString::fromStdString(root.string()));
}

TEST_F(FileSearch, LibraryFolderOffersNoSubFolders) {
    // Ticked beforehand to show that SetData clears the box as well as disabling it; the search
    // then stays with the two files at the top.
    dialog.chkSubPrj->setChecked(true);
    SetData(1);
    EXPECT_FALSE(dialog.chkSubPrj->isChecked());
    EXPECT_FALSE(dialog.chkSubPrj->isEnabled());
    dialog.cmdStart->click();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "a.mrk", "b.mrk"}));
}

TEST_F(FileSearch, WalksWithAndWithoutSubFoldersNeverThroughTheLink) {
    struct Case {
        bool subFolders;
        std::vector<std::string> events;
        const char* message;
    };
    // A folder's own files come before those of its sub-folder. The counts are 2 + 3 files with
    // the sub-folder and 2 without, so the second run must start again from zero.
    const Case cases[] = {
        {true,
         {"start", "a.mrk", "b.mrk", "parts/c.mrk", "parts/d.mrk", "parts/e.mrk"},
         "5 files searched."},
        {false, {"start", "a.mrk", "b.mrk"}, "2 files searched."},
    };
    SetData(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subFolders);
        events.clear();
        dialog.chkSubPrj->setChecked(c.subFolders);
        dialog.cmdStart->click();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(dialog.lblMsg->text(), c.message);
        ExpectIdle();
    }
}

TEST_F(FileSearch, StopEndsTheSearchAfterTheCurrentFile) {
    SetData(0);
    dialog.chkSubPrj->setChecked(true);
    // The press waits in the event queue, which the search lets run after the file.
    onFile = [this] {
        // Queued, the click waits until this callback has returned. The search then handles it
        // before going on to parts/d.mrk, so the count ends at a, b and c.
        if (events.back() == "parts/c.mrk")
            QMetaObject::invokeMethod(
                &dialog, [this] { dialog.cmdStop->click(); }, Qt::QueuedConnection);
    };
    dialog.cmdStart->click();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "a.mrk", "b.mrk", "parts/c.mrk"}));
    EXPECT_EQ(dialog.lblMsg->text(), "3 files searched.");
    ExpectIdle();
    // The next search starts afresh.
    onFile = nullptr;
    // Emptied so that the six entries counted below, the start mark and five files, come from the
    // second search alone.
    events.clear();
    dialog.cmdStart->click();
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(dialog.lblMsg->text(), "5 files searched.");
}

// A folder that is missing, or no folder at all (never the working folder), counts nothing and
// says nothing.
TEST_F(FileSearch, MissingFolderCountsNothing) {
    // The start closure is still called for these, and the message reports 0 files. The check of
    // the recorded message boxes after the loop shows that no error box came up.
    for (const QString& where : {QString::fromStdString((root / "gone").string()), QString()}) {
        SCOPED_TRACE(where.toStdString());
        events.clear();
        dialog.SetData({0, "needle", where});
        dialog.chkSubPrj->setChecked(true);
        dialog.cmdStart->click();
        EXPECT_EQ(events, std::vector<std::string>{"start"});
        EXPECT_EQ(dialog.lblMsg->text(), "0 files searched.");
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FileSearch, UnsetClosuresOnlyCount) {
    SetData(0);
    // Both closures may be empty, so the search has to test them before calling. The count does
    // not depend on them.
    dialog.OnSearchStart = nullptr;
    dialog.OnFileFound = nullptr;
    dialog.chkSubPrj->setChecked(true);
    dialog.cmdStart->click();
    EXPECT_EQ(dialog.lblMsg->text(), "5 files searched.");
}

TEST_F(FileSearch, FileNamesShowAsTheyAre) {
    // Read as rich text, the name would lose its tag and show the entity as a plain ampersand.
    std::ofstream(root / "<i>bold&amp;x") << "x";
    SetData(1);
    QString shown;
    onFile = [&] {
        // The name is caught during the search, because the label shows the count once it is over.
        if (events.back().front() == '<')
            shown = dialog.lblMsg->text();
    };
    dialog.cmdStart->click();
    EXPECT_EQ(shown, "<i>bold&amp;x");
    EXPECT_EQ(dialog.lblMsg->textFormat(), Qt::PlainText);
}

// The modal run: Escape during the search leaves the dialog open, Close ends it with 2.
TEST_F(FileSearch, CannotCloseDuringASearchAndClosesWithTwo) {
    SetData(0);
    // Escape is pressed once for a file while the search is running.
    onFile = [this] { QTest::keyClick(&dialog, Qt::Key_Escape); };
    // Set up before ShowModal, which does not return until the dialog closes. The timer fires
    // inside its event loop, so the search runs in a truly modal dialog.
    QTimer::singleShot(0, &dialog, [this] {
        dialog.cmdStart->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.cmdClose->click();
    });
    EXPECT_EQ(dialog.ShowModal(), kModalCancel);
    // The start mark and both files are there, so Escape did not cut the search short either.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(FileSearch, HelpAsksForItsContext) {
    SetData(0);
    ASSERT_NE(dialog.cmdHelp, nullptr);
    dialog.SetHelp(help.Handler());
    dialog.cmdHelp->click();
    QTest::keyClick(&dialog, Qt::Key_F1);
    // The button and F1 ask for the same context, one entry for each.
    EXPECT_EQ(help.contexts, (std::vector<int>{2003, 2003}));
    // The dialog itself is not shown here, so isVisible would be false for every child.
    // isVisibleTo tells whether the button would appear with the dialog.
    EXPECT_FALSE(dialog.cmdOK->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cmdCancel->isVisibleTo(&dialog));
}

} // namespace
