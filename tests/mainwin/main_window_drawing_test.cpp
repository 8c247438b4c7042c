// The main window with its drawing tools and start page: the drawing commands reach the active
// drawing window, its tool windows follow the current tool, and the start page opens once.

#include "main_window_fixture.h"
#include "temp_folder.h"

#include "foundation/documents/document_file.h"
#include "foundation/program/language_table.h"
#include "mainwin/start_page/frm_start.h"
#include "mainwin/tools/vec_text_window.h"
#include "platform/process/clipboard.h"
#include "platform/types/win_types.h"
#include "vector/fonts/font_manager.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "vector/texts/vec_text.h"
#include "view/operations/tool_ids.h"
#include "view/ui/vector_view_widget.h"
#include "windows/drawings/frm_edit_vector.h"

#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

namespace {

class MainWindowDrawing : public MainWindowFixture {
protected:
    // The drawing opened as the main window opens one.
    TfrmVecEdit* NewDrawing(TDVecDocument* document) {
        auto* drawing = new TfrmVecEdit(nullptr, &Window());
        drawing->SetDocument(std::unique_ptr<TDVecDocument>(document));
        AddChild(drawing);
        drawing->GetEditor()->SetOperation(drawing->GetEditor()->GetSelectedToolId());
        Settle();
        return drawing;
    }
    // A drawing with a selected line.
    TfrmVecEdit* NewDrawing() {
        auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(50000, 50000));
        line->SetSelected(true);
        document->GetModel()->AddObject(line);
        return NewDrawing(document);
    }
    QDockWidget* Dock(const char* name) { return Window().findChild<QDockWidget*>(name); }
    // The main window shown over the whole screen, with a drawing window in it.
    QMdiSubWindow* ShownDrawing() {
        Window().setGeometry(Screen());
        Window().show();
        NewDrawing();
        Settle();
        return Window().MdiClient()->activeSubWindow();
    }
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static QRect OnScreen(const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }
    // The text tool's window as the text command shows it.
    QRect TextWindowShown() {
        Command("cmdVecText")->trigger();
        Settle();
        EXPECT_TRUE(Dock("tlwVecText")->isVisible());
        return Dock("tlwVecText")->frameGeometry();
    }
    // Whether the rectangle covers none of the menu bar and the tool bars.
    bool ClearOfTheBars(const QRect& rect) {
        for (const QWidget* bar : std::initializer_list<const QWidget*>{
                 Window().menuBar(), Window().ToolBar("tlbMain"), Window().ToolBar("tlbDraw")})
            if (bar->isVisible() && rect.intersects(OnScreen(bar)))
                return false;
        return true;
    }
    std::vector<TfrmStart*> StartPages() {
        std::vector<TfrmStart*> pages;
        for (QMdiSubWindow* sub : Window().MdiClient()->subWindowList())
            if (auto* page = dynamic_cast<TfrmStart*>(sub->widget()))
                pages.push_back(page);
        return pages;
    }
};

// The tool windows are made with the first drawing window, with the captions and the
// development tools of the mode the command line gave before.
TEST_F(MainWindowDrawing, ToolWindowsAreMadeWithTheFirstDrawingInTheModeGivenBefore) {
    const char* names[] = {"tlwCurve", "tlwLineInfo", "tlwRoundRect", "tlwRotate", "tlwVecText"};
    for (const char* name : names)
        EXPECT_EQ(Dock(name), nullptr) << name;
    Window().ProcessCommandLine("ptl --develop");
    NewDrawing();
    for (const char* name : names) {
        ASSERT_NE(Dock(name), nullptr) << name;
        EXPECT_TRUE(Dock(name)->isFloating()) << name;
        EXPECT_FALSE(Dock(name)->isVisible()) << name;
    }
    auto* text = dynamic_cast<TDVecTextWindow*>(Dock("tlwVecText")->widget());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->cmbVecTextFont->isHidden());
    EXPECT_FALSE(text->lblVecTextFont->isHidden());
    EXPECT_EQ(text->lblVecTextFont->text(), GetUiTextQ("IDS_VECTEXT_lblFont"));
    EXPECT_EQ(Window().ColorBox()->count(), 15);
    EXPECT_FALSE(Window().ColorBox()->itemIcon(0).isNull());
}

TEST_F(MainWindowDrawing, ToolCommandsStartToolsAndTheirWindowsFollow) {
    TfrmVecEdit* drawing = NewDrawing();
    EXPECT_EQ(drawing->GetEditor()->GetSelectedToolId(), Window().DefaultDrawingTool());
    Command("cmdVecText")->trigger();
    Settle();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), kToolVecText);
    ASSERT_NE(Dock("tlwVecText"), nullptr);
    EXPECT_TRUE(Dock("tlwVecText")->isVisible());
    EXPECT_TRUE(Dock("tlwVecText")->isFloating());
    EXPECT_TRUE(Window().tabifiedDockWidgets(Dock("tlwVecText")).isEmpty());
    auto* text = dynamic_cast<TDVecTextWindow*>(Dock("tlwVecText")->widget());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->edtVecTextHeight->text().isEmpty());
    EXPECT_EQ(Dock("tlwVecText")->windowTitle(), GetUiTextQ("IDS_VECTEXT_CreateText"));

    Command("mnuGraphicsRect")->trigger();
    Settle();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), kToolRectangleNotRotated);
    EXPECT_FALSE(Dock("tlwVecText")->isVisible());

    Command("cmdRoundRect")->trigger();
    Settle();
    EXPECT_TRUE(Dock("tlwRoundRect")->isVisible());
    // Closing a tool window returns to the chosen tool; hiding it by tool does not.
    Dock("tlwRoundRect")->close();
    Settle();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), Window().DefaultDrawingTool());
    EXPECT_FALSE(Dock("tlwRoundRect")->isVisible());
}

TEST_F(MainWindowDrawing, FrameSelectionSetsTheDefaultToolOfEveryDrawing) {
    TfrmVecEdit* first = NewDrawing();
    TfrmVecEdit* second = NewDrawing();
    ASSERT_TRUE(Command("cmdFrameSelect")->isChecked());
    Command("cmdFrameSelect")->trigger();
    Settle();
    EXPECT_EQ(Window().DefaultDrawingTool(), kToolSelectMoveNodeObject);
    for (TfrmVecEdit* drawing : {first, second})
        EXPECT_EQ(drawing->GetEditor()->GetOperation(), kToolSelectMoveNodeObject);
    EXPECT_FALSE(Command("mnuGraphicsFrameSelect")->isChecked());
    Command("mnuGraphicsFrameSelect")->trigger();
    Settle();
    EXPECT_EQ(Window().DefaultDrawingTool(), kToolSelectMoveObjectScaleFrame);
    EXPECT_EQ(first->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);
}

TEST_F(MainWindowDrawing, TheColourBoxColoursTheSelection) {
    TfrmVecEdit* drawing = NewDrawing();
    QComboBox* box = Window().ColorBox();
    ASSERT_EQ(box->count(), 15);
    EXPECT_FALSE(box->itemIcon(0).isNull());
    EXPECT_TRUE(box->isEnabled());
    box->setCurrentIndex(11);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier); // the user picks entry 12
    QCoreApplication::sendEvent(box, &down);
    Settle();
    EXPECT_EQ(drawing->GetEditor()->GetSelectionColor(), int32_t(RGB(0, 0, 255)));
    EXPECT_EQ(box->currentIndex(), 12);
}

TEST_F(MainWindowDrawing, TheGridCommandsSetTheDrawingsView) {
    TfrmVecEdit* drawing = NewDrawing();
    TDVecView& view = drawing->GetView()->View();
    ASSERT_TRUE(view.GetShowGrid());
    ASSERT_FALSE(view.GetUseGrid());
    Command("cmdUseGrid")->trigger();
    Settle();
    EXPECT_TRUE(view.GetUseGrid());
    EXPECT_TRUE(Command("mnuViewUseGrid")->isChecked());
    Command("mnuViewUseGrid")->trigger();
    Settle();
    EXPECT_FALSE(view.GetUseGrid());
    EXPECT_FALSE(Command("cmdUseGrid")->isChecked());
    Command("mnuViewShowGrid")->trigger(); // checked by the update: shown, so it hides
    Settle();
    EXPECT_FALSE(view.GetShowGrid());
    EXPECT_FALSE(Command("cmdShowGrid")->isChecked());
}

TEST_F(MainWindowDrawing, TheEditModeShowsTheSelectedTextsValues) {
    auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    auto* text = new TDVecText;
    TDVecTextAttributes attributes;
    text->GetAttributes(attributes);
    attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
    text->SetAttributes(attributes);
    text->SetText(u"Plate");
    text->SetOrigin(20000, 20000);
    text->Update();
    text->SetSelected(true);
    document->GetModel()->AddObject(text);
    TfrmVecEdit* drawing = NewDrawing(document);
    Command("cmdEdit")->trigger();
    Settle();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), kToolModifyVecText);
    EXPECT_TRUE(Dock("tlwVecText")->isVisible());
    auto* window = dynamic_cast<TDVecTextWindow*>(Dock("tlwVecText")->widget());
    EXPECT_EQ(window->edtVecText->toPlainText(), "Plate");
    EXPECT_EQ(Dock("tlwVecText")->windowTitle(), GetUiTextQ("IDS_VECTEXT_ModifyText"));
}

// Paste follows what the clipboard holds whoever put it there: the drawing's own copy command,
// its keys or another program.
TEST_F(MainWindowDrawing, PasteFollowsTheClipboardInEveryDrawing) {
    platform::OpenClipboard();
    platform::EmptyClipboard();
    platform::CloseClipboard();
    TfrmVecEdit* first = NewDrawing();
    auto pasteShown = [this] {
        Settle();
        return std::pair{Command("cmdPaste")->isEnabled(), Command("mnuEditPaste")->isEnabled()};
    };
    ASSERT_EQ(pasteShown(), (std::pair{false, false}));
    first->popDocCopy->trigger(); // the drawing's own menu
    EXPECT_EQ(pasteShown(), (std::pair{true, true}));
    NewDrawing();
    EXPECT_EQ(pasteShown(), (std::pair{true, true}));
    QGuiApplication::clipboard()->clear(); // as another program takes the clipboard
    EXPECT_EQ(pasteShown(), (std::pair{false, false}));
}

// Once the placing click has put the pasted copy down, the commands on a selection act on it:
// the tool bar's, the grid's and the colour box are on, as they were for the original.
TEST_F(MainWindowDrawing, AfterAPasteIsPlacedTheSelectionCommandsAreOn) {
    TfrmVecEdit* drawing = NewDrawing();
    const char* const commands[] = {"cmdCut", "cmdCopy", "cmdDelete", "cmdShowGrid"};
    auto on = [&] {
        Settle();
        std::vector<bool> states;
        for (const char* name : commands)
            states.push_back(Command(name)->isEnabled());
        states.push_back(Window().ColorBox()->isEnabled());
        return states;
    };
    const std::vector<bool> before = on();
    ASSERT_EQ(before, std::vector<bool>(5, true));
    Command("cmdCopy")->trigger();
    Settle(); // paste comes on with the clipboard's objects
    Command("cmdPaste")->trigger();
    Settle();
    ASSERT_EQ(drawing->GetEditor()->GetOperation(), kToolInsertObjects);
    QWidget* viewport = drawing->GetView()->viewport();
    QTest::mouseMove(viewport, QPoint(200, 150));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(on(), before);
    EXPECT_EQ(drawing->GetEditor()->GetSelectedCount(), 1);
    EXPECT_TRUE(drawing->GetDocument()->GetModel()->GetObject(1)->IsSelected());
}

// The start page holds no document: the document commands cannot act on it and are off.
TEST_F(MainWindowDrawing, WithTheStartPageActiveTheDocumentCommandsAreOff) {
    TfrmVecEdit* drawing = NewDrawing();
    Command("mnuHelpStart")->trigger();
    Settle();
    ASSERT_EQ(StartPages().size(), 1u);
    ASSERT_EQ(Window().MdiClient()->activeSubWindow()->widget(), StartPages().front());
    for (const char* name : {"mnuFileSaveAs", "mnuFileProp"})
        EXPECT_FALSE(Command(name)->isEnabled()) << name;
    EXPECT_TRUE(Command("mnuWndCascade")->isEnabled());
    Window().MdiClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(drawing->parentWidget()));
    Settle();
    for (const char* name : {"mnuFileSaveAs", "mnuFileProp"})
        EXPECT_TRUE(Command(name)->isEnabled()) << name;
}

TEST_F(MainWindowDrawing, TheStartPageOpensOnceAndAgainAfterClosing) {
    Command("mnuHelpStart")->trigger();
    Settle();
    ASSERT_EQ(StartPages().size(), 1u);
    TfrmStart* page = StartPages().front();
    EXPECT_EQ(page->windowTitle(), GetUiTextQ("IDS_START_Title"));
    EXPECT_EQ(page->GetStartFolder(), Window().GetStartPageDir());
    EXPECT_FALSE(page->Browser->toPlainText().isEmpty());
    Command("mnuHelpStart")->trigger();
    Settle();
    ASSERT_EQ(StartPages().size(), 1u);
    EXPECT_EQ(StartPages().front(), page);
    Window().MdiClient()->currentSubWindow()->close();
    Settle();
    EXPECT_TRUE(StartPages().empty());
    // A new language reaches no closed page.
    Window().ApplyLanguage();
    Command("mnuHelpStart")->trigger();
    Settle();
    EXPECT_EQ(StartPages().size(), 1u);
}

} // namespace

namespace {

// A drawing opened as a file, not added by the test: its tool windows follow its tools like those
// of any other drawing window, and it reaches the label printer through the main window.
TEST_F(MainWindowDrawing, AnOpenedDrawingTakesTheToolWindows) {
    TempFolder folder;
    const std::string path = folder.path() + "/d.lqdx";
    TDVecDocument file(TDMatPoint(0, 0), TDMatPoint(60000, 40000));
    ASSERT_TRUE(SaveDocumentXml(path.c_str(), &file));
    Window().OpenDocument(path);
    Settle();
    auto* drawing = dynamic_cast<TfrmVecEdit*>(Window().ActiveChild());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(&drawing->Services(), Window().WindowServices());
    Command("cmdVecText")->trigger();
    Settle();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), kToolVecText);
    ASSERT_NE(Dock("tlwVecText"), nullptr);
    EXPECT_TRUE(Dock("tlwVecText")->isVisible());
}

// The text tool's window opens beside a drawing window that leaves room beside it, level with its
// top, inside the screen and clear of the menus and tool bars.
TEST_F(MainWindowDrawing, AToolWindowOpensBesideTheDrawingWindow) {
    QMdiSubWindow* sub = ShownDrawing();
    sub->showNormal();
    sub->setGeometry(0, 0, 120, 100);
    Settle();
    const QRect drawing = OnScreen(sub);
    const QRect shown = TextWindowShown();
    ASSERT_LE(drawing.right() + shown.width(), Screen().right()) << "no room beside the drawing";
    EXPECT_GT(shown.left(), drawing.right());
    EXPECT_EQ(shown.top(), drawing.top());
    EXPECT_TRUE(Screen().contains(shown));
    EXPECT_TRUE(ClearOfTheBars(shown));
}

// A drawing as wide as the screen (the docked windows closed, the drawing maximized) leaves no
// room beside it: the window opens inside its content, still inside the screen and clear of the
// menus and tool bars.
TEST_F(MainWindowDrawing, ATooWideDrawingTakesTheToolWindowInsideItsContent) {
    QMdiSubWindow* sub = ShownDrawing();
    for (QDockWidget* dock : Window().findChildren<QDockWidget*>())
        dock->hide();
    sub->showMaximized();
    Settle();
    const QRect shown = TextWindowShown();
    EXPECT_TRUE(OnScreen(sub->widget()).contains(shown));
    EXPECT_TRUE(Screen().contains(shown));
    EXPECT_TRUE(ClearOfTheBars(shown));
}

// Where the user moved it the window opens again; a place outside the screen (a screen since
// made smaller) is moved inside it.
TEST_F(MainWindowDrawing, AToolWindowOpensAgainWhereTheUserMovedIt) {
    ShownDrawing();
    TextWindowShown();
    QDockWidget* dock = Dock("tlwVecText");
    const QPoint moved = Screen().topLeft() + QPoint(30, 40);
    dock->move(moved);
    Command("mnuGraphicsRect")->trigger();
    Settle();
    ASSERT_FALSE(dock->isVisible());
    EXPECT_EQ(TextWindowShown().topLeft(), moved);

    dock->move(Screen().right() + 200, Screen().bottom() + 200);
    Command("mnuGraphicsRect")->trigger();
    Settle();
    EXPECT_TRUE(Screen().contains(TextWindowShown()));
}

} // namespace
