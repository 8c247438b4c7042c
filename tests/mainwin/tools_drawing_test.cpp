/*
 * Drives the drawing tools through a real MDI area, real drawing windows and simulated keys and
 * mouse, then checks the editor, the tool windows and the document. The fixture opens a document
 * in a hooked window; commands act on the current child, which the host looks up. Tool activity
 * reaches the host as numbered update requests, which are just recorded until a test plays them
 * back through UpdateUi. A test therefore runs the updates before it reads a field or clicks a
 * button that depends on them. The language table and the font manager are global, so the fixture
 * sets them up and frees them around each test.
 */
#include "mainwin/tools/drawing_tools.h"
#include "mainwin/tools/shape_tool_windows.h"
#include "mainwin/tools/vec_text_window.h"

#include "foundation/program/language_table.h"
#include "foundation/program/ptl_main_interface.h"
#include "foundation/units/length_units.h"
#include "platform/types/win_types.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_line.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"
#include "view/operations/tool_ids.h"
#include "view/screen_engine.h"
#include "view/tools/create_polyline_curve.h"
#include "view/tools/create_round_rectangle.h"
#include "view/tools/create_text.h"
#include "view/tools/modify_vec_text.h"
#include "view/tools/rotate_object_active_point.h"
#include "view/ui/vector_view_widget.h"
#include "view/zoom_steps.h"
#include "windows/drawings/frm_edit_vector.h"

#include "qt_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Stands in for the program behind a drawing window. The two text callbacks leave the font
// selection exactly as the caller passed it, so the defaults seen by the tests come from
// elsewhere.
class FakeMain : public TDPtlMainInterface {
public:
    int32_t GetUndoDepth() override { return 20; }
    void GetDefaultTextAttributes(TDFontSelection&) override {}
    void GetDefaultStripTextAttributes(TDFontSelection&) override {}
};

// The main window as the drawing tools see it: the area's current child, the requests recorded.
class Host : public TDDrawingToolsHost {
public:
    explicit Host(QMdiArea& area) : area_(area) {}
    // Null both when the area has no current child and when that child holds another kind of
    // widget; commands then have no drawing to act on. currentSubWindow also answers while the
    // application itself is not the active one, which activeSubWindow does not promise.
    TfrmVecEdit* ActiveDrawing() override {
        QMdiSubWindow* sub = area_.currentSubWindow();
        return sub ? dynamic_cast<TfrmVecEdit*>(sub->widget()) : nullptr;
    }
    // Children that are not drawings are skipped, so the result can be shorter than the area's
    // list. CloseAll uses it as well.
    std::vector<TfrmVecEdit*> DrawingWindows() override {
        std::vector<TfrmVecEdit*> windows;
        for (QMdiSubWindow* sub : area_.subWindowList())
            if (auto* drawing = dynamic_cast<TfrmVecEdit*>(sub->widget()))
                windows.push_back(drawing);
        return windows;
    }
    // Recorded, not carried out. Repeats and their order are kept here; RunUpdates is what merges
    // them.
    void RequestUiUpdate(int flag) override { requested.push_back(flag); }
    const UnitContext* Units() override { return &units; }
    bool IsDevelopmentMode() override { return develop; }
    void ShowObjectRectangle(const RECT& rect) override { rectangles.push_back(rect); }
    void SelectedToolChanged(int16_t tool) override { selectedTools.push_back(tool); }

    std::vector<int> requested;
    // Newest last, so a test reads back() for the present state after checking that the list is
    // not empty.
    std::vector<RECT> rectangles;
    std::vector<int16_t> selectedTools;
    // Units() hands out the address of this member, so the host has to outlive whatever keeps it.
    UnitContext units = UnitContextFromMetric(1);
    // Read when the tool windows are updated: the line window appears for the line tool only while
    // this is true.
    bool develop = false;

private:
    // Not owned. In the fixture the area is declared before the host, so it is still there when
    // the host goes.
    QMdiArea& area_;
};

// A base class rather than a member, because bases are constructed before members: the fixture's
// QMdiArea and QWidget may not be created until a QApplication exists.
struct WithApplication {
    WithApplication() { EnsureQApplication(); }
};

// Builds expected field text with the separator in force, so Decimal("10", "00") is 10.00 or 10,00
// and the checks do not depend on the machine's regional settings.
QString Decimal(const char* whole, const char* decimals) {
    return QString::fromLatin1(whole) + QString::fromLatin1(GetDecimalSeparator()) +
           QString::fromLatin1(decimals);
}

class DrawingTools : public ::testing::Test, private WithApplication {
protected:
    // The members, the tools among them, are already constructed when this body starts, so the
    // tool windows are built before the language table and the font are loaded.
    DrawingTools() {
        LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
        // Dropping the old manager first gives each test a new one holding what the next line
        // loads, whatever an earlier test left in it.
        TDFontManager::DeleteInstance();
        LoadBuiltInVectorFont();
        area.resize(800, 600);
        area.show();
    }
    // The drawings are closed first because their texts carry a font taken from the font manager.
    // The members, tools included, are destroyed after this body.
    ~DrawingTools() override {
        CloseAll();
        TDFontManager::DeleteInstance();
        FreeLanguageTable();
    }

    // A drawing window opened as the main window opens one, shown and active.
    TfrmVecEdit* Open(TDVecDocument* document) {
        // The document passed in is owned by the window from SetDocument on, so a caller must not
        // delete it. Its pointers into the document last until the window is closed.
        auto* window = new TfrmVecEdit(nullptr, &main);
        window->SetDocument(std::unique_ptr<TDVecDocument>(document));
        // The document is already set when the tools prepare and hook the window, and both happen
        // before the first tool starts.
        tools.PrepareDrawingWindow(window);
        tools.HookDrawingWindow(window);
        // Starts the selected tool as the running operation; until then the id is merely the
        // editor's choice.
        window->GetEditor()->SetOperation(window->GetEditor()->GetSelectedToolId());
        // The area wraps the window in a subwindow of its own, which takes over the window and
        // deletes itself on close.
        QMdiSubWindow* sub = area.addSubWindow(window);
        sub->resize(620, 440);
        sub->show();
        // Makes this the current child, so of several windows opened in a test the last one is the
        // one commands reach.
        area.setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        // Opening raises requests of its own. They are dropped here so that a later Requested()
        // speaks only of what the test did.
        host.requested.clear();
        return window;
    }
    // Closes every child without the close question of a changed drawing.
    void CloseAll() {
        // Works per window on the edit journal, so it has to come before the close: the question
        // depends on the changed state at that moment.
        for (TfrmVecEdit* window : host.DrawingWindows())
            window->GetEditor()->GetEditJournal().Saved();
        area.closeAllSubWindows();
        // Closed children are deleted by a posted event that waits for an event loop. Sending it
        // here means the windows are gone on return, and pointers to them or into their documents
        // must not be used again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The page is 100000 by 80000 world units. A text height of 10.00 mm corresponds to 10000
    // units in these tests, so this is 100 by 80 mm. The caller holds the raw pointer until Open
    // takes it.
    static TDVecDocument* Empty() {
        return new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    }
    // A diagonal whose midpoint is (25000, 20000) and whose bounding rectangle is given by its two
    // end points; the selection test relies on both.
    static TDVecLine* AddLine(TDVecDocument* document, bool selected) {
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(40000, 30000));
        line->SetSelected(selected);
        document->GetModel()->AddObject(line);
        return line;
    }
    static TDVecText* AddText(TDVecDocument* document, TDVecText* text, double scale, double y) {
        if (auto* frame = dynamic_cast<TDVecFrameText*>(text)) {
            TDMatQuad quad;
            quad.SetRect(TDMatPoint(20000, y), TDMatPoint(60000, y + 10000));
            frame->SetFrame(quad);
        }
        // The attributes are read before they are changed, so the ones not named here keep the
        // text's own values. The font must come from the manager, which therefore has to be loaded
        // already.
        TDVecTextAttributes attributes;
        text->GetAttributes(attributes);
        attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
        attributes.ScaleX = attributes.ScaleY = scale;
        text->SetAttributes(attributes);
        text->SetText(u"AB");
        text->SetOrigin(20000, y);
        text->Update();
        // Selected before the drawing is opened, since the modify tools need a selection when they
        // start.
        text->SetSelected(true);
        document->GetModel()->AddObject(text);
        return text;
    }
    // The main window's update: every group requested so far, once.
    void RunUpdates() {
        // The set merges repeats and sorts them: requests 40, 36, 40 run as 36 and then 40.
        const std::set<int> flags(host.requested.begin(), host.requested.end());
        // Cleared before the loop, so a request raised during an update stays in the list for the
        // next call instead of being lost.
        host.requested.clear();
        for (int flag : flags)
            tools.UpdateUi(flag);
    }
    // A drawing of one selected text, opened under the text-changing tool with its window
    // filled.
    TfrmVecEdit* EditOneText() {
        // The text is object 0 of the model, which is how callers find it again after an Apply.
        // The order matters: the tool needs the selected text in an active window, and the updates
        // need the tool running.
        TDVecDocument* document = Empty();
        AddText(document, new TDVecText, 100, 20000);
        TfrmVecEdit* window = Open(document);
        tools.StartTool(kToolModifyVecText);
        RunUpdates();
        return window;
    }
    // Runs the groups whether or not they were requested, for tests that set the operation
    // directly on the editor. Among them, 36 serves the curve window, 37 the line window, 39 the
    // rotate window, 40 the text window and 41 the colour box. Each has to report itself handled.
    void UpdateToolWindows() {
        for (int flag = 36; flag <= 41; ++flag)
            EXPECT_TRUE(tools.UpdateUi(flag));
    }
    // Covers the time since the list was last emptied, so ask before RunUpdates, which clears it.
    bool Requested(int flag) const {
        return std::count(host.requested.begin(), host.requested.end(), flag) > 0;
    }
    // Uses key events because setText does not count as an edit by the user: QLineEdit then emits
    // no textEdited. Deleting first means that an empty text leaves the field empty.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void Click(QAbstractButton* button) {
        // A disabled button would swallow the click silently, so that is reported by name. The
        // assertion leaves this helper only; the calling test carries on.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A scroll area receives its mouse input on the viewport, so simulated clicks have to be sent
    // there and in its coordinates.
    static QWidget* Viewport(TfrmVecEdit* window) { return window->GetView()->viewport(); }
    TDVecTextWindow& TextWindow() { return *tools.tlwVecText; }

    // Declaration order matters from here on: the host refers to the area, and the tools to the
    // parent widget and the host. Destruction runs backwards, so the tools go first.
    FakeMain main;
    QMdiArea area;
    QWidget toolParent;
    Host host{area};
    TDDrawingTools tools{&toolParent, host};
};

TEST_F(DrawingTools, ANewDrawingWindowTakesTheSelectedToolAndTheViewsLook) {
    TfrmVecEdit* window = Open(Empty());
    EXPECT_EQ(tools.GetSelectedTool(), kToolSelectMoveObjectScaleFrame);
    EXPECT_EQ(window->GetEditor()->GetSelectedToolId(), kToolSelectMoveObjectScaleFrame);
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);
    TDVecView& view = window->GetView()->View();
    EXPECT_TRUE(view.GetShowGrid());
    // Cursor slots up to 5 are checked to hold the shape of their own number, while from 6 on the
    // shape is five higher: 6 holds 11 and 26 holds 31.
    for (int slot : {0, 5})
        EXPECT_EQ(view.GetCursorShape(slot), slot);
    EXPECT_EQ(view.GetCursorShape(6), 11);
    EXPECT_EQ(view.GetCursorShape(26), 31);
}

// Which tool window each tool shows; every other one is hidden.
TEST_F(DrawingTools, EachToolShowsItsOwnToolWindow) {
    // A null window in shown means that all five must be hidden.
    struct Case {
        int16_t tool;
        bool develop;
        QWidget* shown;
    };
    // The line tool appears twice to show that development mode decides about its window. The
    // order matters too: a tool without a window follows ones that have one, so hiding is tested
    // as well as showing.
    const Case cases[] = {
        {kToolLine, false, nullptr},
        {kToolLine, true, tools.tlwLineInfo},
        {kToolBSplineControlPoint, false, tools.tlwCurve},
        {kToolPolyCurve, false, tools.tlwCurve},
        {kToolRoundRectangleNotRotated, false, tools.tlwRoundRect},
        {kToolVecText, false, tools.tlwVecText},
        {kToolVecFrameTextEmpty, false, nullptr},
        {kToolRectangleNotRotated, false, nullptr},
        {kToolZoomInOut, false, nullptr},
        {kToolSelectMoveNodeObject, false, nullptr},
        {kToolSelectMoveObjectScaleFrame, false, nullptr},
    };
    TfrmVecEdit* window = Open(Empty());
    for (const Case& c : cases) {
        host.develop = c.develop;
        // Set on the editor directly, not through the tools object, so the update groups are run
        // by hand below.
        window->GetEditor()->SetOperation(c.tool);
        ASSERT_EQ(window->GetEditor()->GetOperation(), c.tool);
        UpdateToolWindows();
        // Checks all five windows after each tool, so a window left over from the previous case
        // fails here.
        for (QWidget* w :
             std::initializer_list<QWidget*>{tools.tlwVecText, tools.tlwCurve, tools.tlwRotate,
                                             tools.tlwRoundRect, tools.tlwLineInfo})
            EXPECT_EQ(w->isVisible(), w == c.shown)
                << c.tool << " " << w->objectName().toStdString();
    }
}

// The modify tools run only with something to modify.
TEST_F(DrawingTools, TheModifyToolsShowTheirWindowsOverASelection) {
    TDVecDocument* document = Empty();
    AddText(document, new TDVecText, 100, 20000);
    TfrmVecEdit* window = Open(document);
    window->GetEditor()->SetOperation(kToolModifyVecText);
    ASSERT_EQ(window->GetEditor()->GetOperation(), kToolModifyVecText);
    UpdateToolWindows();
    EXPECT_TRUE(tools.tlwVecText->isVisible());
    // The same window serves creating and changing a text; the title tells which of the two is
    // running.
    EXPECT_EQ(tools.tlwVecText->windowTitle(), GetUiTextQ("IDS_VECTEXT_ModifyText"));
    // The text is still selected, so the rotate tool can start. One window has to give way to the
    // other in the same round of updates.
    window->GetEditor()->SetOperation(kToolRotateObjectActivePoint);
    ASSERT_EQ(window->GetEditor()->GetOperation(), kToolRotateObjectActivePoint);
    UpdateToolWindows();
    EXPECT_FALSE(tools.tlwVecText->isVisible());
    EXPECT_TRUE(tools.tlwRotate->isVisible());
}

TEST_F(DrawingTools, WithoutADrawingWindowEveryToolWindowIsHiddenAndCommandsDoNothing) {
    // The text window is brought up first so that there is something to hide later.
    TfrmVecEdit* window = Open(Empty());
    window->GetEditor()->SetOperation(kToolVecText);
    UpdateToolWindows();
    ASSERT_TRUE(tools.tlwVecText->isVisible());
    // Another kind of child window becomes active.
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    // The drawing stays open but is no longer current, so the host now reports no active drawing.
    area.setActiveSubWindow(other);
    host.requested.clear();
    tools.StartTool(kToolLine);
    tools.StartTextTool(false);
    tools.StartCurveTool(kCurveDrawBSpline);
    tools.ChooseColor(3);
    tools.SetObjectsLocked(true);
    tools.SetDrawingGridVisible(false);
    tools.ApplyTextPanel();
    // Checked before the updates below, so an empty list shows that none of the commands above
    // asked for anything.
    EXPECT_TRUE(host.requested.empty());
    // The drawing in the background still runs the tool it had, and its grid is still visible.
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolVecText);
    EXPECT_TRUE(window->GetView()->View().GetShowGrid());
    UpdateToolWindows();
    for (QWidget* w :
         std::initializer_list<QWidget*>{tools.tlwVecText, tools.tlwCurve, tools.tlwRotate,
                                         tools.tlwRoundRect, tools.tlwLineInfo})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(tools.cmbColor->currentIndex(), -1);
    EXPECT_FALSE(tools.cmbColor->isEnabled());
}

TEST_F(DrawingTools, TheToolCommandsReachOnlyTheActiveDrawing) {
    TfrmVecEdit* first = Open(Empty());
    TfrmVecEdit* second = Open(Empty());
    // The window opened last is the active one, so the command has to reach the second drawing and
    // leave the first on its selection tool.
    tools.StartTool(kToolRectangleNotRotated);
    EXPECT_EQ(second->GetEditor()->GetOperation(), kToolRectangleNotRotated);
    EXPECT_EQ(first->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);
    tools.StartCurveTool(kCurveDrawPolyCurve);
    EXPECT_EQ(second->GetEditor()->GetOperation(), kToolPolyCurve);
    EXPECT_EQ(tools.tlwCurve->GetForm(), kCurveDrawPolyCurve);
    tools.StartCurveTool(kCurveDrawBSpline);
    EXPECT_EQ(second->GetEditor()->GetOperation(), kToolBSplineControlPoint);
    // Ends the curve tool by going back to the tool chosen for selecting.
    tools.StartSelectedTool();
    EXPECT_EQ(second->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);
}

TEST_F(DrawingTools, SwitchingFrameSelectionOffChangesEveryOpenDrawingAtOnce) {
    TfrmVecEdit* first = Open(Empty());
    TfrmVecEdit* second = Open(Empty());
    // Puts one window on an unrelated tool to show that the switch replaces that too, not just a
    // running selection tool.
    second->GetEditor()->SetOperation(kToolLine);
    tools.SetFrameSelection(false);
    EXPECT_EQ(tools.GetSelectedTool(), kToolSelectMoveNodeObject);
    for (TfrmVecEdit* window : {first, second}) {
        EXPECT_EQ(window->GetEditor()->GetSelectedToolId(), kToolSelectMoveNodeObject);
        EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveNodeObject);
    }
    EXPECT_TRUE(Requested(46));
    // Compares the whole list: two drawings changed, yet the host was told once, and opening the
    // windows told it nothing.
    EXPECT_EQ(host.selectedTools, std::vector<int16_t>{kToolSelectMoveNodeObject});
    tools.SetFrameSelection(true);
    EXPECT_EQ(first->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);
    // A window opened later takes the selected tool.
    tools.SetFrameSelection(false);
    EXPECT_EQ(Open(Empty())->GetEditor()->GetOperation(), kToolSelectMoveNodeObject);
}

TEST_F(DrawingTools, TheTextToolStartsWithTheDefaultValues) {
    TfrmVecEdit* window = Open(Empty());
    // A leftover value that starting the tool has to replace with the default.
    TextWindow().edtVecTextHeight->setText("3");
    tools.StartTextTool(false);
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolVecText);
    EXPECT_TRUE(Requested(40));
    RunUpdates();
    TDVecTextWindow& w = TextWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), GetUiTextQ("IDS_VECTEXT_CreateText"));
    EXPECT_EQ(w.edtVecTextHeight->text(), Decimal("10", "00")); // millimetres, two decimals
    EXPECT_EQ(w.edtVecTextWidth->text(), Decimal("100", "0"));
    EXPECT_EQ(w.cmbVecTextAngle->currentIndex(), 0);
    EXPECT_EQ(w.cmbVecTextResolution->currentIndex(), 3);
    EXPECT_EQ(w.cmbVecTextJust->currentIndex(), 0);
    EXPECT_TRUE(w.edtVecText->toPlainText().isEmpty());
    EXPECT_FALSE(w.edtVecText->isReadOnly());
    EXPECT_FALSE(w.cmbVecTextVAlign->isEnabled());
    // While a text is being created the window's values go straight to the tool, so there is
    // nothing to apply.
    EXPECT_FALSE(w.cmdVecTextApply->isEnabled());
    tools.StartTextTool(true);
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolVecFrameTextEmpty);
}

TEST_F(DrawingTools, TypingWhilePlacingATextUpdatesTheToolAtOnce) {
    TfrmVecEdit* window = Open(Empty());
    tools.StartTextTool(false);
    RunUpdates();
    QTest::keyClicks(TextWindow().edtVecText, "AB");
    // The variables object has a type belonging to the running tool, so the cast also proves which
    // tool is active.
    auto* options =
        dynamic_cast<const TDVOCVecTextExtVar*>(window->GetEditor()->GetOperationVariables());
    ASSERT_NE(options, nullptr);
    // Needed before the next line: building a string from a null pointer is undefined.
    ASSERT_NE(options->GetText(), nullptr);
    EXPECT_EQ(std::u16string(options->GetText()), u"AB");
    EXPECT_TRUE(Requested(40));
    // The text is placed with the window's height.
    TDVecTextAttributes attributes;
    options->GetAttributes(attributes);
    // The attributes hold a scale, not a height. Scale times the font's line height gives world
    // units, and the default of 10.00 mm has to come out as 10000, hence the tolerance for
    // rounding.
    const double lineHeight = TDFontManager::GetInstance()->GetDefaultFont()->GetLineHeight();
    EXPECT_NEAR(attributes.ScaleY * lineHeight, 10000, 1e-6);
}

TEST_F(DrawingTools, TypingWhileEditingATextOnlyEnablesApply) {
    TDVecDocument* document = Empty();
    TDVecText* text = AddText(document, new TDVecText, 100, 20000);
    TfrmVecEdit* window = Open(document);
    tools.StartTool(kToolModifyVecText);
    ASSERT_EQ(window->GetEditor()->GetOperation(), kToolModifyVecText);
    RunUpdates();
    TDVecTextWindow& w = TextWindow();
    EXPECT_EQ(w.edtVecText->toPlainText(), "AB");
    EXPECT_FALSE(w.cmdVecTextApply->isEnabled());
    // Puts the caret behind the existing text; otherwise the C would land wherever the caret
    // happens to be.
    QTest::keyClick(w.edtVecText, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.edtVecText, "C");
    // The document still has the old text. The typed one waits in the panel, marked by Modified,
    // until Apply.
    EXPECT_EQ(text->GetText(), u"AB");
    EXPECT_EQ(tools.TextPanel().Modified, 1);
    // This update is what enables Apply, and Click fails on a disabled button.
    RunUpdates();
    Click(w.cmdVecTextApply);
    // Read back from the model instead of through the earlier pointer, so the check does not
    // depend on Apply having kept the same object.
    const auto* changed =
        dynamic_cast<const TDVecText*>(window->GetDocument()->GetModel()->GetObject(0));
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetText(), u"ABC");
    EXPECT_EQ(tools.TextPanel().Modified, 0);
    RunUpdates();
    EXPECT_FALSE(w.cmdVecTextApply->isEnabled());
}

TEST_F(DrawingTools, AnAppliedAngleRotatesTheSelectionInWholeDegrees) {
    // One row of the table: what is typed, the angle the text then has, and the entry the angle
    // box shows, with -1 for none.
    struct Case {
        const char* typed;
        double angle; // of the text afterwards, degrees
        int item;     // of the angle box afterwards
    };
    // The text's angle runs opposite to the typed one: 90 gives 360 - 90 = 270. A fraction is cut
    // off, so 45.5 counts as 45 and gives 315, for which the box has no entry.
    const Case cases[] = {{"90", 270.0, 1}, {"45.5", 315.0, -1}, {"0", 0.0, 0}};
    for (const Case& c : cases) {
        TfrmVecEdit* window = EditOneText();
        TDVecTextWindow& w = TextWindow();
        Type(w.cmbVecTextAngle->lineEdit(), c.typed);
        RunUpdates();
        Click(w.cmdVecTextApply);
        const auto* text =
            dynamic_cast<const TDVecText*>(window->GetDocument()->GetModel()->GetObject(0));
        ASSERT_NE(text, nullptr);
        // Brings the angle into the range from 0 to 360 before comparing: -90 + 720 = 630, and 630
        // modulo 360 is 270.
        EXPECT_NEAR(std::fmod(text->GetAngle() + 720.0, 360.0), c.angle, 1e-6) << c.typed;
        EXPECT_EQ(w.cmbVecTextAngle->currentIndex(), c.item) << c.typed;
        // Each case starts from a fresh text at its original angle; window and text are invalid
        // after this.
        CloseAll();
    }
}

// One Apply is one undo step, however many of the text's values it changes.
TEST_F(DrawingTools, OneApplyOfTheTextWindowIsOneStep) {
    struct Case {
        const char* height; // typed, or null to leave it
        const char* angle;
    };
    // The third row is the decisive one: height and angle change together and still have to make a
    // single step.
    const Case cases[] = {{"5", nullptr}, {nullptr, "90"}, {"5", "90"}};
    for (const Case& c : cases) {
        TfrmVecEdit* window = EditOneText();
        TDVecTextWindow& w = TextWindow();
        if (c.height)
            Type(w.edtVecTextHeight, c.height);
        if (c.angle)
            Type(w.cmbVecTextAngle->lineEdit(), c.angle);
        RunUpdates();
        // A reference into the editor, so it shows the count as it moves, and it ends with
        // CloseAll.
        const TDPtlUndoRedoBuffer& history = window->GetEditor()->GetUndoBuffer();
        // Typing alone must not have recorded a step.
        EXPECT_EQ(history.GetIndex(), 0);
        Click(w.cmdVecTextApply);
        EXPECT_EQ(history.GetIndex(), 1)
            << (c.height ? c.height : "-") << (c.angle ? c.angle : "-");
        EXPECT_TRUE(window->GetEditor()->IsModified());
        // The tool going on and ending adds none.
        window->GetEditor()->RestoreSelectedTool();
        EXPECT_EQ(history.GetIndex(), 1);
        CloseAll();
    }
}

TEST_F(DrawingTools, TextsOfDifferentHeightsShowNoHeightAndKeepTheirSizes) {
    TDVecDocument* document = Empty();
    AddText(document, new TDVecText, 100, 20000);
    AddText(document, new TDVecText, 200, 50000);
    // Both texts are selected, one twice the size of the other, so no single height fits them.
    TfrmVecEdit* window = Open(document);
    tools.StartTool(kToolModifyVecText);
    ASSERT_EQ(window->GetEditor()->GetOperation(), kToolModifyVecText);
    RunUpdates();
    TDVecTextWindow& w = TextWindow();
    EXPECT_TRUE(w.edtVecTextHeight->text().isEmpty());
    EXPECT_TRUE(w.edtVecTextWidth->text().isEmpty());
    EXPECT_TRUE(w.edtVecText->isReadOnly());
    EXPECT_EQ(w.edtVecText->toPlainText(), GetUiTextQ("IDS_VECTEXT_MultipleObjectsSelected"));
    // Apply is offered for a frame text or a text typed; here a resolution is chosen and the
    // memo holds the message.
    w.cmbVecTextResolution->setFocus();
    // A key press counts as a choice by the user, which setting the index from code does not.
    QTest::keyClick(w.cmbVecTextResolution, Qt::Key_Down);
    RunUpdates();
    Click(w.cmdVecTextApply);
    const TDVecModel* model = window->GetDocument()->GetModelConst();
    // Expected scales in model order, the order in which the texts were added.
    const double scales[] = {100, 200};
    for (int i = 0; i < 2; ++i) {
        auto* text = dynamic_cast<const TDVecText*>(model->GetObject(i));
        ASSERT_NE(text, nullptr);
        // The empty height and width fields must leave both sizes alone, and the message in the
        // memo must not become the content of the texts. Only the resolution reaches both.
        EXPECT_DOUBLE_EQ(text->GetScaleY(), scales[i]) << i;
        EXPECT_DOUBLE_EQ(text->GetScaleX(), scales[i]) << i;
        EXPECT_EQ(text->GetResolution(), 5) << i;
        EXPECT_EQ(text->GetText(), u"AB") << i;
    }
}

TEST_F(DrawingTools, AHeightLeftEmptyChangesNeitherHeightNorWidth) {
    TfrmVecEdit* window = EditOneText();
    TDVecTextWindow& w = TextWindow();
    // Makes sure the field was filled at first, so that the emptiness tested below comes from the
    // typing.
    ASSERT_FALSE(w.edtVecTextHeight->text().isEmpty());
    Type(w.edtVecTextHeight, "");
    Type(w.edtVecTextWidth, "50");
    RunUpdates();
    Click(w.cmdVecTextApply);
    auto* text =
        dynamic_cast<const TDVecText*>(window->GetDocument()->GetModelConst()->GetObject(0));
    ASSERT_NE(text, nullptr);
    // The typed width of 50 has no effect without a height: both scales stay at 100 instead of the
    // horizontal one changing.
    EXPECT_DOUBLE_EQ(text->GetScaleY(), 100);
    EXPECT_DOUBLE_EQ(text->GetScaleX(), 100);
}

TEST_F(DrawingTools, TheColourBoxColoursTheSelectionOrNewObjects) {
    TDVecDocument* document = Empty();
    AddLine(document, false);
    TfrmVecEdit* window = Open(document);
    // Nothing is selected, so the value goes to the default for new objects, and the box finds no
    // entry to show for it.
    tools.ChooseColor(-1);
    EXPECT_EQ(window->GetEditor()->GetDefaultColor(), -1);
    EXPECT_TRUE(Requested(41));
    RunUpdates();
    EXPECT_TRUE(tools.cmbColor->isEnabled());
    EXPECT_EQ(tools.cmbColor->currentIndex(), -1);

    window->GetEditor()->SelectAll();
    // Only places the box one entry above the wanted one. The Down key then moves from 8 to 9 as a
    // user would, and that is what sets the colour.
    tools.cmbColor->setCurrentIndex(8);
    tools.cmbColor->setFocus();
    QTest::keyClick(tools.cmbColor, Qt::Key_Down); // the user picks entry 9
    EXPECT_EQ(window->GetEditor()->GetSelectionColor(), int32_t(RGB(255, 0, 0)));
    // With a selection the pick colours the objects, and the default for new ones stays as it was.
    EXPECT_EQ(window->GetEditor()->GetDefaultColor(), -1);
    RunUpdates();
    EXPECT_EQ(tools.cmbColor->currentIndex(), 9);
    // A colour that matches none of the box's entries, so the box shows none.
    window->GetEditor()->SetSelectionColor(int32_t(RGB(1, 2, 3)));
    tools.UpdateUi(41);
    EXPECT_EQ(tools.cmbColor->currentIndex(), -1);
    // Off while another tool than the selected one runs.
    window->GetEditor()->SetOperation(kToolLine);
    tools.UpdateUi(41);
    EXPECT_FALSE(tools.cmbColor->isEnabled());
}

// With nothing selected the colour box sets the colour of new objects, which the drawing keeps:
// one undo step, and the drawing modified.
TEST_F(DrawingTools, TheColourBoxWithNothingSelectedMarksTheDrawing) {
    TDVecDocument* document = Empty();
    AddLine(document, false);
    TfrmVecEdit* window = Open(document);
    RunUpdates();
    // A disabled box would ignore the key press, so the test stops here rather than fail further
    // down.
    ASSERT_TRUE(tools.cmbColor->isEnabled());
    tools.cmbColor->setCurrentIndex(8);
    tools.cmbColor->setFocus();
    QTest::keyClick(tools.cmbColor, Qt::Key_Down); // the user picks entry 9
    EXPECT_EQ(window->GetEditor()->GetDefaultColor(), int32_t(RGB(255, 0, 0)));
    EXPECT_TRUE(window->GetEditor()->IsModified());
    EXPECT_EQ(window->GetEditor()->GetUndoBuffer().GetIndex(), 1);
    // Undo also reverses the default colour, although no object was changed by it.
    ASSERT_TRUE(window->GetEditor()->Undo());
    // The starting colour is not known to the test, so it checks just that the picked one is gone.
    EXPECT_NE(window->GetEditor()->GetDefaultColor(), int32_t(RGB(255, 0, 0)));
}

TEST_F(DrawingTools, AGivenColourBoxTakesTheFifteenColours) {
    // Declared before the tools object that uses it, so it is destroyed after it.
    QComboBox box;
    for (int i = 0; i < 15; ++i)
        box.addItem(QString());
    // A second tools object on the same host. It uses the entries it finds, adding none and giving
    // them icons.
    TDDrawingTools own(&toolParent, host, &box);
    EXPECT_EQ(own.cmbColor, &box);
    EXPECT_EQ(box.count(), 15);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_FALSE(box.itemIcon(9).isNull());
    // Open hooks the window to the fixture's tools, not to this second object, which still reaches
    // it by asking the host for the active drawing.
    TfrmVecEdit* window = Open(Empty());
    box.setCurrentIndex(11);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(window->GetEditor()->GetDefaultColor(), int32_t(RGB(0, 0, 255)));
}

TEST_F(DrawingTools, ClosingOrCancellingAToolWindowReturnsToTheChosenTool) {
    TfrmVecEdit* window = Open(Empty());
    window->GetEditor()->SetOperation(kToolRoundRectangleNotRotated);
    UpdateToolWindows();
    ASSERT_TRUE(tools.tlwRoundRect->isVisible());
    // Closing the window by its frame has to end the tool in the same way as the Cancel buttons
    // below.
    tools.tlwRoundRect->close();
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);

    tools.StartTextTool(false);
    RunUpdates();
    Click(TextWindow().cmdVecTextCancel);
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);

    tools.StartCurveTool(kCurveDrawBSpline);
    UpdateToolWindows();
    Click(tools.tlwCurve->cmdCurveCancel);
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);
}

TEST_F(DrawingTools, TheCurveWindowsValuesReachTheCurveTools) {
    TfrmVecEdit* window = Open(Empty());
    tools.StartCurveTool(kCurveDrawBSpline);
    UpdateToolWindows();
    TDCurveWindow& w = *tools.tlwCurve;
    EXPECT_EQ(w.windowTitle(), GetUiTextQ("IDS_CURVE_DrawBSpline"));
    // Copying makes sense only when an existing curve is changed, so the box is hidden while
    // drawing.
    EXPECT_FALSE(w.chkCurveCopy->isVisible());
    EXPECT_TRUE(w.edtCurveOrder->isEnabled());
    // The order, the resolution and the polygon switch are set in the window first and reach the
    // tool together on Apply.
    Type(w.edtCurveOrder, "3");
    Type(w.edtCurveRes, "x"); // no number: the tool's default
    w.chkCurveShowPolygon->setChecked(false);
    Click(w.cmdCurveApply);
    auto* spline = dynamic_cast<const TDVOCBSPLineControlPtExtVar*>(
        window->GetEditor()->GetOperationVariables());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->GetOrder(), 3);
    EXPECT_EQ(spline->GetResolution(), 50);
    EXPECT_FALSE(spline->GetShowPolygon());
    // Left untouched in the window, so it shows that Apply does not alter the neighbouring switch.
    EXPECT_TRUE(spline->GetShowControls());
    EXPECT_TRUE(Requested(36));

    // The same window changes over to the other curve: new title, no order, and its own resolution
    // of 5 instead of the text typed before.
    tools.StartCurveTool(kCurveDrawPolyCurve);
    UpdateToolWindows();
    EXPECT_EQ(w.windowTitle(), GetUiTextQ("IDS_CURVE_DrawPolyCurve"));
    EXPECT_FALSE(w.edtCurveOrder->isEnabled());
    EXPECT_EQ(w.edtCurveRes->text(), "5");
    Type(w.edtCurveRes, "12");
    Click(w.cmdCurveApply);
    auto* curve =
        dynamic_cast<const TDVOCPolyCurveExtVar*>(window->GetEditor()->GetOperationVariables());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetResolution(), 12);
}

TEST_F(DrawingTools, ChangingACurveShowsItsValuesAndAppliesTheWindows) {
    TDVecDocument* document = Empty();
    auto* curve = new TDVecBSpline;
    for (const TDMatPoint& p : {TDMatPoint(10000, 40000), TDMatPoint(20000, 10000),
                                TDMatPoint(40000, 10000), TDMatPoint(50000, 40000)})
        curve->AddControlPoint(p);
    // Degree and control points come first because the knot vector depends on both, and the curve
    // is then calculated from the knots.
    curve->SetDegree(2);
    curve->SetResolution(30);
    curve->BuildKnotVector();
    curve->CalculateCurve();
    curve->Update();
    curve->SetSelected(true);
    document->GetModel()->AddObject(curve);
    TfrmVecEdit* window = Open(document);
    tools.StartTool(kToolModifyCurveAttribute);
    ASSERT_EQ(window->GetEditor()->GetOperation(), kToolModifyCurveAttribute);
    // Starting the tool raises the request by itself, so RunUpdates is enough and the groups need
    // not be forced.
    EXPECT_TRUE(Requested(36));
    RunUpdates();
    TDCurveWindow& w = *tools.tlwCurve;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.GetForm(), kCurveChangeBSpline);
    EXPECT_EQ(w.windowTitle(), GetUiTextQ("IDS_CURVE_ChangeBSpline"));
    EXPECT_TRUE(w.chkCurveCopy->isVisible());
    // The field shows the degree as it is stored, without adding one: degree 2 reads as 2.
    EXPECT_EQ(w.edtCurveOrder->text(), "2");
    EXPECT_EQ(w.edtCurveRes->text(), "30");
    Type(w.edtCurveRes, "40");
    w.chkCurveCopy->setChecked(false);
    Click(w.cmdCurveApply);
    auto* changed =
        dynamic_cast<const TDVecBSpline*>(window->GetDocument()->GetModelConst()->GetObject(0));
    ASSERT_NE(changed, nullptr);
    // With the copy box off the change lands on the existing curve, so the count stays at 1.
    EXPECT_EQ(window->GetDocument()->GetModelConst()->GetObjectCount(), 1);
    EXPECT_EQ(changed->GetResolution(), 40);
}

TEST_F(DrawingTools, TheRotateWindowsAngleTurnsTheSelectionAboutThePointer) {
    TDVecDocument* document = Empty();
    AddLine(document, true);
    TfrmVecEdit* window = Open(document);
    TDRotateWindow& w = *tools.tlwRotate;
    // Typed before the tool starts, to show that the start itself takes over the window's angle.
    Type(w.edtRotateActiveAngle, "30");
    tools.StartRotateTool();
    ASSERT_EQ(window->GetEditor()->GetOperation(), kToolRotateObjectActivePoint);
    auto* options = dynamic_cast<const TDVOMRotateObjectActPtExtVar*>(
        window->GetEditor()->GetOperationVariables());
    ASSERT_NE(options, nullptr);
    // The tool turns the opposite way to the typed angle, so 30 arrives as -30 and, after the next
    // Apply, 45 as -45.
    EXPECT_DOUBLE_EQ(options->GetAngle(), -30);
    EXPECT_TRUE(options->GetApplied());
    // Moving over the view sets the pivot. The labels follow at once, without an update being run;
    // they hold the world coordinates with six decimals.
    QTest::mouseMove(Viewport(window), QPoint(200, 150));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.lblRotatePivotX->text(), QString::asprintf("%f", options->GetActivePoint().X));
    EXPECT_EQ(w.lblRotatePivotY->text(), QString::asprintf("%f", options->GetActivePoint().Y));
    EXPECT_TRUE(Requested(39));
    Type(w.edtRotateActiveAngle, "45");
    w.chkRotateCopy->setChecked(true);
    RunUpdates();
    Click(w.cmdRotateApply);
    // Read through the pointer fetched earlier: Apply changes the running tool's variables in
    // place.
    EXPECT_DOUBLE_EQ(options->GetAngle(), -45);
    EXPECT_TRUE(options->GetCopy());
    // The information button shows the pivot part.
    host.requested.clear();
    EXPECT_FALSE(w.lblRotatePivotX->isVisible());
    // The click just raises a request; the pivot part appears or disappears when the update runs,
    // so each click is followed by one.
    Click(w.cmdRotateInfo);
    EXPECT_TRUE(Requested(39));
    RunUpdates();
    EXPECT_TRUE(w.lblRotatePivotX->isVisible());
    Click(w.cmdRotateInfo);
    RunUpdates();
    EXPECT_FALSE(w.lblRotatePivotX->isVisible());
    // Cancel returns to the chosen tool.
    Click(w.cmdRotateCancel);
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveObjectScaleFrame);
}

TEST_F(DrawingTools, TheRoundRectangleWindowShowsTheSizeAndGivesItsValues) {
    TfrmVecEdit* window = Open(Empty());
    TDRoundRectWindow& w = *tools.tlwRoundRect;
    // Given in world units, so 2000 reaches the tool as 2000 with no conversion.
    Type(w.edtRoundRectRadius, "2000");
    Type(w.edtRoundRectRes, "8");
    w.chkRoundRectShowControls->setChecked(true);
    tools.StartTool(kToolRoundRectangleNotRotated);
    QWidget* viewport = Viewport(window);
    // The button stays down until the last line, because the window shows the size while the
    // rectangle is being drawn.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(viewport, QPoint(150, 130));
    QTest::mouseMove(viewport, QPoint(200, 160));
    QCoreApplication::processEvents();
    auto* options = dynamic_cast<const TDVOCRoundRectNotRotExtVar*>(
        window->GetEditor()->GetOperationVariables());
    ASSERT_NE(options, nullptr);
    EXPECT_DOUBLE_EQ(options->GetRadius(), 2000);
    EXPECT_EQ(options->GetResolution(), 8);
    EXPECT_TRUE(options->GetShowControls());
    // The size in world units depends on the zoom, so it is tested against zero and against the
    // labels, not against fixed numbers.
    EXPECT_GT(options->GetWidth(), 0);
    EXPECT_EQ(w.lblRoundRectWidth->text(), QString::asprintf("%f", options->GetWidth()));
    EXPECT_EQ(w.lblRoundRectHeight->text(), QString::asprintf("%f", options->GetHeight()));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 160));
}

TEST_F(DrawingTools, TheLineWindowShowsTheLineInDevelopmentMode) {
    // Set before the tool starts, as the line window would otherwise stay hidden.
    host.develop = true;
    TfrmVecEdit* window = Open(Empty());
    tools.StartTool(kToolLine);
    QWidget* viewport = Viewport(window);
    // The drag keeps to one height, y = 100, so the line is horizontal and its angle has to read
    // zero. Its length depends on the zoom, so that field is just required to hold something.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(viewport, QPoint(150, 100));
    QTest::mouseMove(viewport, QPoint(200, 100));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Requested(37));
    RunUpdates();
    TDLineInfoWindow& w = *tools.tlwLineInfo;
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.edtLineInfoLen->text().isEmpty());
    EXPECT_FALSE(w.lblLineInfoX->text().isEmpty());
    EXPECT_EQ(w.edtLineInfoAngle->text(), Decimal("0", "0"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 100));
}

TEST_F(DrawingTools, TheZoomToolMovesOneZoomStepPerClick) {
    TfrmVecEdit* window = Open(Empty());
    tools.StartTool(kToolZoomInOut);
    const int32_t before = window->GetEditor()->GetZoom();
    QTest::mouseClick(Viewport(window), Qt::LeftButton, {}, QPoint(200, 150));
    const int32_t in = window->GetEditor()->GetZoom();
    // The left button goes one step up and the right button one step down, each counted from the
    // zoom in force at the click.
    EXPECT_EQ(in, GetZoomStep(before, 1));
    // Guards against a start at the upper end, where a step up might change nothing and the check
    // above would still pass.
    EXPECT_GT(in, before);
    QTest::mouseClick(Viewport(window), Qt::RightButton, {}, QPoint(200, 150));
    EXPECT_EQ(window->GetEditor()->GetZoom(), GetZoomStep(in, -1));
}

TEST_F(DrawingTools, TheSelectionToolReportsTheObjectsRectangle) {
    TDVecDocument* document = Empty();
    AddLine(document, false);
    TfrmVecEdit* window = Open(document);
    TDGraphicEngineScreen& engine = window->GetView()->View().Engine();
    // Turns world coordinates into pixels with the view's own engine, so the clicks hit the
    // intended spot at whatever zoom the window opened.
    const auto device = [&](double x, double y) {
        return QPoint(engine.WorldToDeviceX(x), engine.WorldToDeviceY(y));
    };
    // The midpoint of the line: (10000 + 40000) / 2 = 25000 and (10000 + 30000) / 2 = 20000.
    QTest::mouseClick(Viewport(window), Qt::LeftButton, {}, device(25000, 20000));
    ASSERT_EQ(window->GetEditor()->GetSelectedCount(), 1);
    ASSERT_FALSE(host.rectangles.empty());
    const RECT rect = host.rectangles.back();
    EXPECT_EQ(rect.left, 10000);
    EXPECT_EQ(rect.top, 10000);
    EXPECT_EQ(rect.right, 40000);
    EXPECT_EQ(rect.bottom, 30000);
    // On the page but well away from the line, so the click clears the selection.
    QTest::mouseClick(Viewport(window), Qt::LeftButton, {}, device(90000, 70000));
    ASSERT_EQ(window->GetEditor()->GetSelectedCount(), 0);
    const RECT none = host.rectangles.back();
    // The four values joined by OR give 0 only if each is 0: an empty selection is reported as an
    // all-zero rectangle, not left unreported.
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
}

TEST_F(DrawingTools, LockingGroupingAndTheGridActOnTheDrawing) {
    TDVecDocument* document = Empty();
    AddLine(document, true);
    AddLine(document, true);
    TfrmVecEdit* window = Open(document);
    tools.SetObjectsLocked(true);
    // Both lines are selected, and the one command sets both kinds of lock on each.
    EXPECT_EQ(window->GetEditor()->GetLockResizeCount(), 2);
    EXPECT_EQ(window->GetEditor()->GetLockSizeCount(), 2);
    // Locking touches many parts of the interface at once, so each of these groups has to be asked
    // for.
    for (int flag : {42, 11, 25, 26, 27, 28, 29, 30, 33})
        EXPECT_TRUE(Requested(flag)) << flag;
    tools.SetObjectsLocked(false);
    EXPECT_EQ(window->GetEditor()->GetLockResizeCount(), 0);
    // The two lines are still selected and unlocked again; grouping works on that selection.
    tools.GroupSelection();
    EXPECT_TRUE(window->GetEditor()->HasSelectedGroup());
    tools.UngroupSelection();
    EXPECT_FALSE(window->GetEditor()->HasSelectedGroup());
    // Emptied so that the request checked at the end comes from the grid commands.
    host.requested.clear();
    tools.SetDrawingGridVisible(false);
    EXPECT_FALSE(window->GetView()->View().GetShowGrid());
    // Showing the grid and snapping to it are separate settings: snapping goes on while the grid
    // is hidden.
    tools.SetDrawingGridSnap(true);
    EXPECT_TRUE(window->GetView()->View().GetUseGrid());
    EXPECT_TRUE(Requested(31));
}

} // namespace
