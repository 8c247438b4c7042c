// The explorer in the main window: its dock, its roots from the settings, the project menu, the
// files it hands to the window and the stencils it drops onto marking windows.

#include "main_window_fixture.h"

#include "dialogs/conventions/file_dialogs.h"
#include "editors/markings/marking_editor.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_views.h"
#include "marking/template/page_format.h"
#include "output/printers/system_printers.h"
#include "platform/files/safe_file_writer.h"
#include "temp_folder.h"
#include "view/ui/graphic_edit.h"
#include "windows/markings/frm_edit_marking.h"

#include <QAction>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class MainWindowExplorer : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        std::filesystem::create_directory(Work());
        std::ofstream(Work() + "/m.lqc") << "x";
        std::ofstream(Work() + "/s.lqs") << "x";
        WritePrefWorkDir(Work());
        window_ = std::make_unique<TfrmMain>();
        window_->SetOpenDocumentHook([this](const std::string& path) { opened_.push_back(path); });
        window_->show();
    }

    std::string Work() const { return files_.path() + "/work"; }
    TDExplorer* Explorer() const { return window_->Explorer(); }
    void SelectFile(const char* name) {
        QListWidget* list = Explorer()->lstPrjFiles;
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.front());
    }
    // A new A4 marking in a window of its own, which becomes the active one; null when the
    // marking could not be made.
    TfrmBesEdit* AddMarkingWindow() {
        TDPageFormat format;
        std::strcpy(format.Name, "A4");
        format.Width = 210000;
        format.Height = 297000;
        auto* marking = new TfrmBesEdit(window_.get(), window_.get());
        if (!marking->NewDocument(format)) {
            delete marking;
            return nullptr;
        }
        PresentDocumentWindow(*window_, marking);
        return marking;
    }

    TempFolder files_;
    std::vector<std::string> opened_;
};

TEST_F(MainWindowExplorer, SitsInTheLeftDockOverTheStoredWorkSpace) {
    auto* dock = window_->findChild<QDockWidget*>("dockExplorer");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), Explorer());
    EXPECT_EQ(window_->ExplorerTabs(), Explorer());
    EXPECT_EQ(window_->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Explorer()->GetNodePath(Explorer()->PrjRoot()), Work());
    EXPECT_EQ(Explorer()->lstPrjFiles->count(), 2);
    EXPECT_EQ(Explorer()->tabText(Explorer()->indexOf(Explorer()->tabPrj)),
              GetUiTextQ("IDS_MAIN_tabPrj"));
    // The status bar's first panel shows the chosen folder.
    Explorer()->trePrj->setCurrentItem(nullptr);
    Explorer()->trePrj->setCurrentItem(Explorer()->PrjRoot());
    EXPECT_EQ(window_->StatusPanel(0)->text().toStdString(), Work());

    // Opening from the explorer goes the window's way of opening documents.
    SelectFile("m.lqc");
    Explorer()->popPrjFilesOpen->trigger();
    EXPECT_EQ(opened_, std::vector<std::string>{Work() + "/m.lqc"});
}

// A save writes its content into a temporary file beside the document first: what a killed save
// left in the work folder goes when the program starts, and a save in progress is not listed.
TEST_F(MainWindowExplorer, FilesOfSavesAreRemovedAtTheStartOrNotListed) {
    window_.reset();
    const std::string stale = Work() + "/m.lqc.~k3v9q2x7m1c8d0za.tmp";
    const std::string running = Work() + "/s.lqs.~0123456789abcdef.tmp";
    std::ofstream(stale) << "left by a killed save";
    std::ofstream(running) << "being written";
    const int held = open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0); // as a save in progress holds it

    window_ = std::make_unique<TfrmMain>();
    window_->show();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running));
    QListWidget* list = Explorer()->lstPrjFiles;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "m.lqc");
    EXPECT_EQ(list->item(1)->text(), "s.lqs");
    close(held);
}

// A print spools its pages into a locked file of the user's spool folder until the queue has
// them: what a killed print left there goes when the program starts, a print under way keeps
// its file.
TEST_F(MainWindowExplorer, SpoolFilesOfKilledPrintsAreRemovedAtTheStart) {
    window_.reset();
    TempFolder cache;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const std::string spool = PrintSpoolFolder().Path;
    EXPECT_EQ(spool, cache.path() + "/ptl/spool");
    struct stat info {};
    ASSERT_EQ(stat(spool.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string stale = spool + "/print.~k3v9q2x7m1c8d0za.tmp";
    std::ofstream(stale) << "pages of a killed print";
    std::string running;
    const int held = platform::CreateSaveTemporary(spool + "/print", &running);
    ASSERT_GE(held, 0);

    window_ = std::make_unique<TfrmMain>();
    window_->show();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running));
    close(held);
    if (kept)
        setenv("XDG_CACHE_HOME", kept->c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

TEST_F(MainWindowExplorer, TheProjectMenuShowsTheExplorerAndRunsItsCommands) {
    auto* dock = window_->findChild<QDockWidget*>("dockExplorer");
    Command("mnuViewExplorer")->trigger();
    ASSERT_FALSE(dock->isVisible());
    SelectFile("m.lqc");
    window_->Command("mnuPrjFilesCopy")->trigger();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(window_->Command("mnuViewExplorer")->isChecked());
    window_->Command("mnuPrjFilesPaste")->trigger();
    EXPECT_EQ(Explorer()->lstPrjFiles->count(), 3);
}

TEST_F(MainWindowExplorer, AWorkSpaceChosenInTheExplorerBecomesTheWindowsWorkFolder) {
    const std::string other = files_.path() + "/other";
    std::filesystem::create_directory(other);
    SetFileDialogHook([&other](const FileDialogRequest&) -> std::optional<QString> {
        return QString::fromStdString(other);
    });
    Explorer()->popPrjChangeWorkSpace->trigger();
    SetFileDialogHook(nullptr);
    EXPECT_EQ(window_->WorkFolder(), other);
    EXPECT_EQ(ReadPrefWorkDir(), other);
}

TEST_F(MainWindowExplorer, AStencilDroppedOntoAMarkingWindowGoesInAtTheDropPoint) {
    TfrmBesEdit* marking = AddMarkingWindow();
    ASSERT_NE(marking, nullptr);
    std::vector<std::pair<std::string, int>> inserted;
    Explorer()->Host().insertStencilFile = [&inserted](const std::string& path, int how) {
        inserted.emplace_back(path, how);
    };
    QWidget* viewport = marking->GetSurface()->viewport();
    auto drop = [viewport](QMimeData* data, const QPoint& at) {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };
    QListWidget* list = Explorer()->lstPrjFiles;
    SelectFile("m.lqc");
    std::unique_ptr<QMimeData> file(list->model()->mimeData({list->currentIndex()}));
    EXPECT_FALSE(drop(file.get(), QPoint(20, 30)));
    SelectFile("s.lqs");
    std::unique_ptr<QMimeData> stencil(list->model()->mimeData({list->currentIndex()}));
    EXPECT_TRUE(drop(stencil.get(), QPoint(40, 50)));
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0], std::pair(Work() + "/s.lqs", kInsertStencilDropped));
    EXPECT_EQ(marking->GetEditor()->GetLastHitInfo().DeviceX, 40);
    EXPECT_EQ(marking->GetEditor()->GetLastHitInfo().DeviceY, 50);
}

// With two marking windows open, a stencil dropped onto the inactive one goes into that one: it
// becomes the active window before the insertion, which works on the active window, and only its
// editor takes the drop point.
TEST_F(MainWindowExplorer, AStencilDroppedOntoAnInactiveWindowGoesIntoThatWindow) {
    TfrmBesEdit* target = AddMarkingWindow();
    TfrmBesEdit* other = AddMarkingWindow();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(window_->ActiveChild(), other);
    const TDHitInfo otherHit = other->GetEditor()->GetLastHitInfo();
    std::vector<QWidget*> insertedInto;
    Explorer()->Host().insertStencilFile = [this, &insertedInto](const std::string&, int) {
        insertedInto.push_back(window_->ActiveChild());
    };
    QListWidget* list = Explorer()->lstPrjFiles;
    SelectFile("s.lqs");
    std::unique_ptr<QMimeData> stencil(list->model()->mimeData({list->currentIndex()}));
    QWidget* viewport = target->GetSurface()->viewport();
    QDragEnterEvent enter(QPoint(40, 50), Qt::CopyAction, stencil.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent dropped(QPointF(40, 50), Qt::CopyAction, stencil.get(), Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_EQ(insertedInto, std::vector<QWidget*>{target});
    EXPECT_EQ(window_->ActiveChild(), target);
    EXPECT_EQ(target->GetEditor()->GetLastHitInfo().DeviceX, 40);
    EXPECT_EQ(target->GetEditor()->GetLastHitInfo().DeviceY, 50);
    EXPECT_EQ(other->GetEditor()->GetLastHitInfo().DeviceX, otherHit.DeviceX);
    EXPECT_EQ(other->GetEditor()->GetLastHitInfo().DeviceY, otherHit.DeviceY);
}

} // namespace
