// The pictures of the main window: every tool bar button shows one, its caption as its tip, and
// the bars fit a screen 1280 pixels wide; the menu items that do what a button does show the
// button's picture; the main window and each document window carry the program's and the
// document kind's icons.

#include "answered_file_dialogs.h"
#include "main_window_fixture.h"

#include "dialogs/forms/dlg_new_continuous_strip.h"
#include "foundation/program/language_table.h"
#include "mainwin/commands/main_commands.h"
#include "platform/files/program_folder.h"
#include "vector/model/vec_document.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/strips/frm_edit_strip.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cstring>
#include <map>

namespace {

// The picture at the tool bars' size; the pixels that are not transparent.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}
int InkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0;
    return inked;
}

class CommandPictures : public MainWindowFixture {
protected:
    void ShowAtWidth(int width) {
        Window().resize(width, 900);
        Window().show();
        Settle();
    }
    // A drawing window, which shows the drawing tool bar.
    void OpenDrawing() {
        auto* drawing = new TfrmVecEdit(nullptr, &Window());
        drawing->SetDocument(
            std::make_unique<TDVecDocument>(TDMatPoint(0, 0), TDMatPoint(100000, 80000)));
        AddChild(drawing);
        Settle();
    }
    // The icon of the document window that is active.
    QImage ActiveWindowPicture() {
        QMdiSubWindow* sub = Window().MdiClient()->activeSubWindow();
        return sub ? Picture(sub->windowIcon()) : QImage();
    }
    static QImage Own(const char* name) {
        return Picture(QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg")));
    }
};

TEST_F(CommandPictures, EveryButtonShowsAPictureWithItsCaptionAsTip) {
    for (const MainCommand& row : MainCommands()) {
        const std::string parent = row.parent;
        if (parent != "tlbMain" && parent != "tlbDraw")
            continue;
        SCOPED_TRACE(row.name);
        QAction* action = Command(row.name);
        EXPECT_GT(InkedPixels(Picture(action->icon())), 10);
        if (row.key) {
            EXPECT_EQ(action->toolTip(), GetUiTextQ(row.key));
        }
        auto* button =
            qobject_cast<QToolButton*>(Window().ToolBar(row.parent)->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
}

// A menu item with the caption of a button, and the file and edit commands, show a picture.
TEST_F(CommandPictures, TheMenuItemsOfTheButtonsShowTheirPictures) {
    std::map<std::string, const MainCommand*> buttons;
    for (const MainCommand& row : MainCommands())
        if (row.key &&
            (std::strcmp(row.parent, "tlbMain") == 0 || std::strcmp(row.parent, "tlbDraw") == 0))
            buttons[row.key] = &row;
    int items = 0;
    for (const MainCommand& row : MainCommands()) {
        if (!row.key || std::strncmp(row.name, "mnu", 3) != 0 || (row.flags & kCommandMenu))
            continue;
        if (!buttons.count(row.key))
            continue;
        SCOPED_TRACE(row.name);
        ++items;
        EXPECT_EQ(Picture(Command(row.name)->icon()),
                  Picture(Command(buttons[row.key]->name)->icon()));
    }
    EXPECT_GE(items, 20);
    for (const char* name : {"mnuFileOpen", "mnuFileSave", "mnuFilePrint", "mnuEditCut",
                             "mnuEditCopy", "mnuEditPaste", "mnuViewFit"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(InkedPixels(Picture(Command(name)->icon())), 10);
    }
}

// At 1280 pixels no button of either bar is pushed into its overflow, with the tools of the
// development mode shown as well.
TEST_F(CommandPictures, BothToolBarsFitAScreen1280PixelsWide) {
    for (const char* commandLine : {"ptl", "ptl --develop"}) {
        SCOPED_TRACE(commandLine);
        window_.reset();
        ShowAtWidth(1280);
        Window().ProcessCommandLine(commandLine);
        OpenDrawing();
        for (const char* bar : {"tlbMain", "tlbDraw"}) {
            SCOPED_TRACE(bar);
            QToolBar* toolBar = Window().ToolBar(bar);
            ASSERT_TRUE(toolBar->isVisible());
            int shown = 0;
            for (QAction* action : toolBar->actions()) {
                if (!action->isVisible() || action->isSeparator())
                    continue;
                QWidget* widget = toolBar->widgetForAction(action);
                ASSERT_NE(widget, nullptr);
                EXPECT_TRUE(widget->isVisible()) << action->objectName().toStdString();
                ++shown;
            }
            EXPECT_GT(shown, 10);
        }
    }
}

TEST_F(CommandPictures, TheWindowsCarryTheProgramsAndTheDocumentKindsIcons) {
    // The program's icon comes once the window is up.
    ShowAtWidth(1280);
    EXPECT_EQ(Picture(Window().windowIcon()), Own("ptl"));
    EXPECT_EQ(Picture(QApplication::windowIcon()), Own("ptl"));
    EXPECT_GT(InkedPixels(Own("ptl")), 10);

    Command("mnuExtraLibNewSch")->trigger();
    EXPECT_EQ(ActiveWindowPicture(), Own("stencil"));
    Command("mnuExtraLibNewUni")->trigger();
    EXPECT_EQ(ActiveWindowPicture(), Own("frame"));
    OpenDrawing();
    EXPECT_EQ(ActiveWindowPicture(), Own("drawing"));

    AnsweredFileDialogs dialogs;
    dialogs.answers.push_back(platform::ProgramFolder() +
                              "/SysLib/Templates/A4 labels 70 x 37 mm.lqtx");
    Command("mnuFileNewFromTempl")->trigger();
    EXPECT_EQ(ActiveWindowPicture(), Own("document"));

    // The empty document of a strip 9 mm wide.
    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<TdlgNewBlock*>(QApplication::activeModalWidget())) {
            dialog->edtStripWidth->setText(QStringLiteral("9"));
            dialog->cmdCreateEmpty->click();
        }
    });
    Command("mnuFileNewContinuousStrip")->trigger();
    ASSERT_NE(dynamic_cast<TfrmStripEdit*>(Window().ActiveChild()), nullptr);
    EXPECT_EQ(ActiveWindowPicture(), Own("document"));
}

} // namespace
