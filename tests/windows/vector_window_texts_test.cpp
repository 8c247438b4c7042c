/*
 * Drives a vector drawing window's text commands, pop-up menu and keyboard shortcuts and checks
 * what they do to the drawing. The fixture builds three objects in an order the tests rely on: the
 * line is 0, the plain text 1 and the framed text 2. A test chooses a selection, acts through the
 * window, its editor, its pop-up or its view, and reads the result from the editor, the model or
 * the menu items. An undo replaces the drawing, so objects have to be fetched by index afterwards
 * and not through the fixture's pointers.
 */
#include "windows/drawings/frm_edit_vector.h"

#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "platform/process/clipboard.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"
#include "vector/geometry/name_tables.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "vector/texts/vec_frame_text.h"
#include "vector/texts/vec_text.h"
#include "view/clipboard_formats.h"
#include "view/operations/tool_ids.h"
#include "view/ui/vector_view_widget.h"

#include "vector_window_fixture.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace windows_test {
namespace {

// A drawing with a selected plain text of the built-in font at (20, 20) mm, a framed text at
// (20, 50) mm and a line, the last two not selected.
class VectorWindowTexts : public VectorWindow {
protected:
    void SetUp() override {
        // Drops a font manager left from before, so that the font loaded next is the default one
        // AddText() asks for. If loading fails, the ASSERT ends SetUp() and Google Test skips the
        // test body.
        TDFontManager::DeleteInstance();
        ASSERT_TRUE(LoadBuiltInVectorFont());
        auto* document = TwoLines();
        TDVecModel* model = document->GetModel();
        // Removes the second of the two lines and packs the model, which leaves one line at index
        // 0. The texts added next therefore land at 1 and 2, the indices the tests use.
        model->DeleteObject(1);
        model->Pack();
        text = AddText(*model, new TDVecText, 20000);
        text->SetSelected(true);
        framed = static_cast<TDVecFrameText*>(AddText(*model, new TDVecFrameText, 50000));
        Open(document);
    }
    void TearDown() override {
        area.closeAllSubWindows();
        // Closed windows are deleted through deferred-delete events, which no event loop would
        // deliver here. Sending them now destroys the windows while the font manager that supplied
        // their texts' font still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TDFontManager::DeleteInstance();
    }
    static TDVecText* AddText(TDVecModel& model, TDVecText* text, double y) {
        // A framed text needs its rectangle as well, given in thousandths of a millimetre: y =
        // 50000 makes a frame from (20000, 50000) to (60000, 60000), 40 mm wide and 10 mm high.
        if (auto* frame = dynamic_cast<TDVecFrameText*>(text)) {
            TDMatQuad quad;
            quad.SetRect(TDMatPoint(20000, y), TDMatPoint(60000, y + 10000));
            frame->SetFrame(quad);
        }
        TDVecTextAttributes attributes;
        text->GetAttributes(attributes);
        attributes.Font = TDFontManager::GetInstance()->GetDefaultFont();
        attributes.ScaleX = attributes.ScaleY = 100;
        text->SetAttributes(attributes);
        text->SetText(u"AB");
        text->SetOrigin(20000, y);
        text->Update();
        model.AddObject(text);
        return text;
    }
    // The model's object at the index after an undo replaced the drawing.
    const TDVecObject* At(int index) const {
        return window->GetDocument()->GetModel()->GetObject(index);
    }
    void SelectOnly(int index) {
        Arrange([index](TDVecModel& model) { model.SelectOnly(index); });
    }
    // A second drawing beside the window's, which stays the active one with the keyboard in its
    // view; the second window.
    TfrmVecEdit* OpenSecondDrawing() {
        auto* second = new TfrmVecEdit(nullptr, &main, &dialogs);
        area.addSubWindow(second)->show();
        second->SetDocument(std::unique_ptr<TDVecDocument>(TwoLines()));
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        window->GetView()->setFocus();
        // Delivers the pending activation and focus events, so that keys pressed right after this
        // call find the focus settled.
        QCoreApplication::processEvents();
        return second;
    }

    // Both pointers refer to the drawing built in SetUp() and must not be used once an undo has
    // replaced it.
    TDVecText* text = nullptr;
    TDVecFrameText* framed = nullptr;
};

TEST_F(VectorWindowTexts, StretchingWidensAPlainTextAboutItsFirstCornerOnly) {
    const TDMatQuad before = text->GetBoundingCorners();
    ASSERT_TRUE(window->GetEditor()->StretchText(100));
    const TDMatQuad after = text->GetBoundingCorners();
    EXPECT_NEAR(after.P1.X, before.P1.X, 1);
    EXPECT_NEAR(after.P1.Y, before.P1.Y, 1);
    // An argument of 100 adds a tenth to the width: a text 8000 units wide has to come out at
    // 8800, give or take 2. The first corner and the height may differ by no more than 1 unit.
    EXPECT_NEAR(after.P2.X - after.P1.X, 1.1 * (before.P2.X - before.P1.X), 2);
    EXPECT_NEAR(after.P4.Y - after.P1.Y, before.P4.Y - before.P1.Y, 1);
    EXPECT_TRUE(window->GetEditor()->CanUndo());

    SelectOnly(2); // the framed text
    // The stretch above left the drawing modified. Marking it as saved gives a new baseline, so
    // IsModified() below tells about the refused call.
    window->GetEditor()->GetEditJournal().Saved();
    EXPECT_FALSE(window->GetEditor()->StretchText(100));
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(VectorWindowTexts, EachCommandIsOneUndoStepThatUndoTakesBack) {
    struct Case {
        const char* name;
        std::function<bool(TfrmVecEdit&)> run;
        // Called twice: it must hold after the command and fail after the undo. It has to look
        // objects up through the window, since the undo puts another drawing in place.
        std::function<bool(TfrmVecEdit&)> changed; // on the window after the command
    };
    const Case cases[] = {
        {"group", [](TfrmVecEdit& w) { return w.GetEditor()->GroupSelection(); },
         [](TfrmVecEdit& w) { return w.GetEditor()->GetCountOfType(kVecGroup) == 1; }},
        {"rotate", [](TfrmVecEdit& w) { return w.GetEditor()->RotateSelection(-90.0); },
         [](TfrmVecEdit& w) {
             return std::abs(
                        static_cast<const TDVecText*>(w.GetDocument()->GetModel()->GetObject(1))
                            ->GetAngle()) > 1;
         }},
        {"delete", [](TfrmVecEdit& w) { return w.GetEditor()->DeleteSelection(); },
         [](TfrmVecEdit& w) { return w.GetDocument()->GetModel()->GetObjectCount() < 3; }},
        {"colour", [](TfrmVecEdit& w) { return w.GetEditor()->SetSelectionColor(0x0000FF); },
         [](TfrmVecEdit& w) { return w.GetEditor()->GetSelectionColor() == 0x0000FF; }},
        {"lock resize", [](TfrmVecEdit& w) { return w.SetLockResize(true); },
         [](TfrmVecEdit& w) { return w.GetEditor()->GetLockResizeCount() == 3; }},
        {"lock size", [](TfrmVecEdit& w) { return w.SetLockSize(true); },
         [](TfrmVecEdit& w) { return w.GetEditor()->GetLockSizeCount() == 3; }},
        {"align right", [](TfrmVecEdit& w) { return w.GetEditor()->AlignSelectionHorizontal(2); },
         [](TfrmVecEdit& w) { return w.GetEditor()->GetSelectedTextHorizontalAlign() == 2; }},
        {"align bottom", [](TfrmVecEdit& w) { return w.GetEditor()->AlignSelectionVertical(2); },
         [](TfrmVecEdit& w) { return w.GetEditor()->GetSelectedTextVerticalAlign() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->GetEditor()->SelectAll();
        // The line leads the selection for the text values; the texts alone for alignment.
        if (std::string(c.name).rfind("align", 0) == 0)
            Arrange([](TDVecModel& model) {
                model.SelectOnly(1);
                model.ToggleSelection(2);
            });
        ASSERT_FALSE(window->GetEditor()->CanUndo());
        ASSERT_TRUE(c.run(*window));
        EXPECT_TRUE(c.changed(*window));
        EXPECT_TRUE(window->GetEditor()->IsModified());
        ASSERT_TRUE(window->GetEditor()->Undo());
        EXPECT_FALSE(c.changed(*window));
        // One Undo() has to take back the whole command; a command recorded as several steps would
        // still have one left here.
        EXPECT_FALSE(window->GetEditor()->CanUndo());
        EXPECT_EQ(window->GetDocument()->GetModel()->GetObjectCount(), 3);
    }
}

TEST_F(VectorWindowTexts, CommandsWithoutWhatTheyNeedTakeNoStep) {
    EXPECT_FALSE(window->GetEditor()->GroupSelection()); // one selected
    EXPECT_FALSE(window->GetEditor()->UngroupSelection());
    Arrange([](TDVecModel& model) { model.DeselectAll(); });
    window->GetEditor()->GetEditJournal().Saved();
    EXPECT_FALSE(window->SetLockSize(true));
    EXPECT_FALSE(window->SetLockResize(true));
    EXPECT_FALSE(window->GetEditor()->RotateSelection(90));
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(VectorWindowTexts, TheSharedAlignmentNeedsATextFirstAndAgreeingTexts) {
    EXPECT_EQ(window->GetEditor()->GetSelectedTextHorizontalAlign(), text->GetJustification());
    window->GetEditor()->SelectAll(); // the line comes first
    // 255 is the answer when no shared alignment can be given, here because the first selected
    // object is the line at index 0.
    EXPECT_EQ(window->GetEditor()->GetSelectedTextHorizontalAlign(), 255);
    SelectOnly(2);
    EXPECT_EQ(window->GetEditor()->GetSelectedTextVerticalAlign(), framed->GetVerticalAlignment());
    EXPECT_TRUE(window->GetEditor()->IsSelectedObjectOfType(TDVecFrameText::kClassTag));
    // The type test is exact: TDVecFrameText derives from TDVecText, yet a selected framed text
    // does not count as a plain one.
    EXPECT_FALSE(window->GetEditor()->IsSelectedObjectOfType(TDVecText::kClassTag));
}

TEST_F(VectorWindowTexts, TheRightButtonOpensThePopUpOnlyUnderTheChosenTool) {
    QWidget* viewport = window->GetView()->viewport();
    // The same click is sent twice at the same point, so the tool in use makes the difference: no
    // pop-up under the rectangle tool, a pop-up after RestoreSelectedTool().
    window->GetEditor()->SetOperation(kToolRectangleNotRotated);
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(300, 300));
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(300, 300));
    EXPECT_FALSE(window->popDoc->isVisible());
    window->GetEditor()->RestoreSelectedTool();
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(300, 300));
    QTest::mouseRelease(viewport, Qt::RightButton, {}, QPoint(300, 300));
    ASSERT_TRUE(window->popDoc->isVisible());
    EXPECT_EQ(window->popDocSelectAll->text(), "Select all");
    window->popDoc->close();
}

TEST_F(VectorWindowTexts, PopUpItemsFollowTheSelectionAndTheReadOnlyFlag) {
    struct Case {
        const char* name;
        std::vector<int> selected; // object indices
        bool readOnly;
        // cut, copy, delete, align, vertical align, rotate, make group, resolve group, object
        // properties
        std::vector<bool> enabled;
    };
    // Comparing rows shows the rules. A plain text enables align but not vertical align, a framed
    // text both. For {0, 1} the line comes first, so align is off although a text is selected too;
    // make group comes on with the second object, and object properties goes off.
    const Case cases[] = {
        {"plain text", {1}, false, {true, true, true, true, false, true, false, false, true}},
        {"framed text", {2}, false, {true, true, true, true, true, true, false, false, true}},
        {"line", {0}, false, {true, true, true, false, false, true, false, false, true}},
        {"two", {0, 1}, false, {true, true, true, false, false, true, true, false, false}},
        {"nothing", {}, false, {false, false, false, false, false, false, false, false, false}},
        {"read-only", {0, 1}, true, {false, true, false, false, false, false, false, false, false}},
    };
    platform::OpenClipboard();
    platform::EmptyClipboard();
    platform::CloseClipboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange([&c](TDVecModel& model) {
            model.DeselectAll();
            for (int index : c.selected)
                model.ToggleSelection(index);
        });
        window->GetEditor()->SetReadOnly(c.readOnly);
        window->popDoc->popup(QPoint(10, 10));
        // The order must match the columns of Case::enabled. Align is a submenu, so its state is
        // read from its menuAction(); the top item stands in for the vertical alignment items.
        const std::vector<bool> enabled = {
            window->popDocCut->isEnabled(),       window->popDocCopy->isEnabled(),
            window->popDocDelete->isEnabled(),    window->popDocAlign->menuAction()->isEnabled(),
            window->popDocAlignTop->isEnabled(),  window->popDocRotate->isEnabled(),
            window->popDocMakeGroup->isEnabled(), window->popDocResolveGroup->isEnabled(),
            window->popDocObjProps->isEnabled()};
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_TRUE(window->popDocSelectAll->isEnabled());
        EXPECT_FALSE(window->popDocPaste->isEnabled()); // an empty clipboard
        window->popDoc->close();
    }
    window->GetEditor()->SetReadOnly(false);
    SelectOnly(0);
    // Copying the line fills the clipboard, so paste comes on. Making the drawing read-only then
    // turns it off although the clipboard is still full.
    ASSERT_TRUE(window->Copy());
    window->popDoc->popup(QPoint(10, 10));
    EXPECT_TRUE(window->popDocPaste->isEnabled());
    window->popDoc->close();
    window->GetEditor()->SetReadOnly(true);
    window->popDoc->popup(QPoint(10, 10));
    EXPECT_FALSE(window->popDocPaste->isEnabled());
    window->popDoc->close();
    window->GetEditor()->SetReadOnly(false);
    window->GetEditor()->SelectAll();
    // Grouping leaves one selected object, the group. Resolve group therefore comes on, and make
    // group goes off for want of a second object.
    ASSERT_TRUE(window->GetEditor()->GroupSelection());
    window->popDoc->popup(QPoint(10, 10));
    EXPECT_TRUE(window->popDocResolveGroup->isEnabled());
    EXPECT_FALSE(window->popDocMakeGroup->isEnabled());
    window->popDoc->close();
}

// The keys of the pop-up's cut, copy and paste work while it is closed, as its items would at
// that moment, and only in the window that has the keys.
TEST_F(VectorWindowTexts, CtrlXCAndVCutCopyAndPasteInTheWindowWithTheKeys) {
    platform::OpenClipboard();
    platform::EmptyClipboard();
    platform::CloseClipboard();
    // A second drawing beside it: the keys are not shared between the two.
    TfrmVecEdit* second = OpenSecondDrawing();
    QWidget* view = window->GetView();
    ASSERT_TRUE(view->hasFocus());
    // The pop-up last seen with nothing selected leaves no stale state behind.
    Arrange([](TDVecModel& model) { model.DeselectAll(); });
    // Opening the pop-up with nothing selected leaves its cut and copy items disabled. The keys
    // pressed next must go by the current selection, object 1, and not by that earlier state.
    window->popDoc->popup(QPoint(10, 10));
    window->popDoc->close();
    SelectOnly(1);

    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(GetClipboardKinds() & kClipboardKindVectorObjects, 0u);
    EXPECT_EQ(ObjectCount(), 3);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ObjectCount(), 2);
    // Paste starts the insert tool and adds no object by itself, which is why the count is still 2
    // further down.
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolInsertObjects);
    EXPECT_NE(second->GetEditor()->GetOperation(), kToolInsertObjects);

    // A read-only drawing copies but is not cut.
    window->GetEditor()->RestoreSelectedTool();
    window->GetEditor()->SetReadOnly(true);
    window->GetEditor()->SelectAll();
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ObjectCount(), 2);
    EXPECT_EQ(second->GetDocument()->GetModel()->GetObjectCount(), 2);
}

TEST_F(VectorWindowTexts, CtrlASelectsEveryObjectOfTheWindowWithTheKeys) {
    TfrmVecEdit* second = OpenSecondDrawing();
    QWidget* view = window->GetView();
    Arrange([](TDVecModel& model) { model.DeselectAll(); });
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->GetEditor()->GetSelectedCount(), 3);
    EXPECT_EQ(second->GetEditor()->GetSelectedCount(), 0);
}

TEST_F(VectorWindowTexts, ThePopUpMarksTheSharedAlignment) {
    SelectOnly(2);
    ASSERT_TRUE(window->GetEditor()->AlignSelectionHorizontal(2));
    ASSERT_TRUE(window->GetEditor()->AlignSelectionVertical(1));
    window->popDoc->popup(QPoint(10, 10));
    EXPECT_TRUE(window->popDocAlignRight->isChecked());
    EXPECT_TRUE(window->popDocAlignMiddle->isChecked());
    window->popDoc->close();
    SelectOnly(1); // a plain text has no vertical alignment
    // The pop-up has just shown the middle item checked for the framed text, so this also tests
    // that an old mark is taken away.
    window->popDoc->popup(QPoint(10, 10));
    EXPECT_FALSE(window->popDocAlignTop->isChecked() || window->popDocAlignMiddle->isChecked() ||
                 window->popDocAlignBottom->isChecked());
    window->popDoc->close();
}

} // namespace
} // namespace windows_test
