/*
 * Runs the vector-drawing window through opening, editing, undoing, saving and closing, with mouse
 * and key events sent to its view and with scripted or real dialogs. A test opens a small drawing,
 * acts through the window or its editor, and then looks at the model, the undo buffer, the
 * modified flag and the notices counted by the fake main window. These are separate results: a
 * change can mark the drawing modified without taking an undo step. Undo puts another document
 * into the window, so tests fetch the model again after it. Where notices are counted from a
 * certain point, the recorded calls are cleared just before the action.
 */
#include "windows/drawings/frm_edit_vector.h"

#include "dialogs/conventions/modal_form.h"
#include "dialogs/forms/dlg_drawing_dialogs.h"
#include "foundation/persistence/binary_writer.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/tool_ids.h"
#include "view/ui/vector_view_widget.h"

#include "temp_folder.h"
#include "vector_window_fixture.h"
#include "window_test_support.h"

#include <sys/stat.h>

#include <fstream>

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

// The editor exists before a document does, so its commands must answer false here. The name "..."
// stands for no drawing at all, in contrast to the empty name of a new drawing that has not been
// saved.
TEST_F(VectorWindow, BeforeADrawingTheFileNameReadsDotsAndNothingIsEdited) {
    EXPECT_EQ(window->GetFileName(), "...");
    EXPECT_EQ(window->GetEditor()->GetOperation(), 0);
    EXPECT_FALSE(window->GetEditor()->Undo());
    EXPECT_FALSE(window->GetEditor()->DeleteSelection());
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(VectorWindow, ANewDrawingHasTheGivenExtentAndNoFileName) {
    // Lengths are micrometres, so this is a page of 210 x 297 mm.
    ASSERT_TRUE(window->NewDocument(210000, 297000));
    EXPECT_EQ(window->GetFileName(), "");
    const TDVecModel* model = window->GetDocument()->GetModelConst();
    EXPECT_EQ(model->GetBottomRight().X, 210000);
    EXPECT_EQ(model->GetBottomRight().Y, 297000);
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(VectorWindow, ChoosingToolsWithoutDrawingTakesNoSnapshot) {
    Open(TwoLines());
    // Goes through several drawing and moving tools without touching the view. Switching may
    // notify the main window, but the undo buffer and the modified flag belong to real changes.
    for (int16_t id : {kToolRectangleNotRotated, kToolLine, kToolCircleDiagonal, kToolMoveObject,
                       kToolSelectMoveNodeObject})
        window->GetEditor()->SetOperation(id);
    window->GetEditor()->RestoreSelectedTool();
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    EXPECT_FALSE(window->GetEditor()->IsModified());
    EXPECT_GT(main.Count("ViewStateChanged"), 0);
}

// The objects keep their selection in the drawing's file: selecting marks the drawing modified
// and tells the main window, but takes no undo step.
TEST_F(VectorWindow, SelectingMarksModifiedAndTellsTheMainWindowButTakesNoStep) {
    Open(TwoLines());
    ASSERT_TRUE(window->GetEditor()->SelectAll());
    EXPECT_EQ(window->GetEditor()->GetSelectedCount(), 2);
    EXPECT_TRUE(window->GetEditor()->IsModified());
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    // Two objects were selected, yet the main window hears of one change and not of one per
    // object.
    EXPECT_EQ(main.Count("DocumentChanged"), 1);
    EXPECT_EQ(main.Count("ModifiedChanged"), 1);
}

// A click that moves the selection from one line to the other is no step and leaves the clicked
// line selected; dragging it then is one step, whose undo keeps that selection.
TEST_F(VectorWindow, AClickMovingTheSelectionIsNoStepAndTheDragAfterItIsOne) {
    Open(TwoLines());
    Arrange([](TDVecModel& model) { model.GetObject(0)->SetSelected(true); });
    // The arrangement itself selects a line, so the modified flag and the recorded calls are
    // reset. What is counted below then comes from the click alone.
    window->GetEditor()->GetEditJournal().Saved();
    main.calls.clear();
    TDVecView& view = window->GetView()->View();
    // The view is scrolled to the page origin before positions are converted, so that the device
    // coordinates are points the mouse can hit in the viewport.
    view.ScrollToPageOrigin();
    const QPoint second(view.Engine().WorldToDeviceX(32500), view.Engine().WorldToDeviceY(27500));
    const TDVecModel& model = *window->GetDocument()->GetModel();

    // A drag that ends where it started is a plain click.
    Drag(second, second);
    EXPECT_EQ(model.GetSelectedIndex(), 1);
    EXPECT_TRUE(window->GetEditor()->IsModified());
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    EXPECT_EQ(main.Count("DocumentChanged"), 1);

    // Far enough, at 30 pixels, to count as a move and not as another click.
    Drag(second, second + QPoint(0, 30));
    const TDVecModel& moved = *window->GetDocument()->GetModel();
    EXPECT_EQ(moved.GetSelectedIndex(), 1);
    EXPECT_NE(moved.GetObject(1)->GetBoundingCorners().P1.Y, 25000);
    ASSERT_TRUE(window->GetEditor()->CanUndo());
    ASSERT_TRUE(window->GetEditor()->Undo());
    // The model is fetched again, because the references taken before the Undo belong to a
    // document the window no longer shows.
    const TDVecModel& undone = *window->GetDocument()->GetModel();
    EXPECT_EQ(undone.GetSelectedIndex(), 1);
    EXPECT_EQ(undone.GetObject(1)->GetBoundingCorners().P1.Y, 25000); // where it lay
    // One Undo empties the buffer, so neither the click nor the selecting left a step of its own.
    EXPECT_FALSE(window->GetEditor()->CanUndo());
}

TEST_F(VectorWindow, DrawingWithAToolIsOneUndoStepAndUndoLeavesACurrentTool) {
    window->NewDocument(100000, 80000);
    // The selected tool is the one to fall back to, the operation is the one active now. The
    // rectangle is set as operation alone, so after the Undo the editor must be back at the
    // selecting tool.
    window->GetEditor()->SetSelectedToolId(kToolSelectMoveNodeObject);
    window->GetEditor()->SetOperation(kToolSelectMoveNodeObject);
    window->GetEditor()->SetOperation(kToolRectangleNotRotated);
    Drag(QPoint(40, 40), QPoint(160, 120));
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_TRUE(window->GetEditor()->IsModified());
    ASSERT_TRUE(window->GetEditor()->CanUndo());

    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveNodeObject);
    ASSERT_TRUE(window->GetEditor()->CanRedo());
    ASSERT_TRUE(window->GetEditor()->Redo());
    EXPECT_EQ(ObjectCount(), 1);
}

TEST_F(VectorWindow, DeletingIsOneStepAndUndoRebindsTheObserverAndTheManager) {
    Open(TwoLines());
    window->GetEditor()->SelectAll();
    ASSERT_TRUE(window->GetEditor()->DeleteSelection());
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_TRUE(window->GetEditor()->IsModified());

    // Kept for comparing addresses and not read through, since the Undo replaces the document.
    const TDVecDocument* before = window->GetDocument();
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_NE(window->GetDocument(), before);
    EXPECT_EQ(ObjectCount(), 2);
    EXPECT_EQ(window->GetEditor()->GetSelectedCount(), 2); // the selection is part of the drawing
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    // The tools work on a document, so the editor must have a set for the restored one, with the
    // default operation active.
    ASSERT_TRUE(window->GetEditor()->HasTools());
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveNodeObject);

    // The view's events reach the restored model: a click on nothing deselects, which tells the
    // window once and is no step.
    window->GetEditor()->GetEditJournal().Saved();
    // Undoing and saving may have sent notices of their own. Clearing them lets the count below
    // belong to the click.
    main.calls.clear();
    Drag(QPoint(560, 380), QPoint(560, 380));
    EXPECT_EQ(window->GetEditor()->GetSelectedCount(), 0);
    EXPECT_EQ(main.Count("DocumentChanged"), 1);
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    window->GetEditor()->SelectAll();
    ASSERT_TRUE(window->GetEditor()->DeleteSelection());
    EXPECT_TRUE(window->GetEditor()->IsModified());
    // A new deletion after an Undo ends the redo branch: the step taken back earlier can no longer
    // be repeated.
    EXPECT_FALSE(window->GetEditor()->CanRedo());
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(ObjectCount(), 2);
}

TEST_F(VectorWindow, TheSelectedObjectsRectangleAndTheZoom) {
    // The line of this drawing comes selected. The rectangle is in drawing units and not in
    // pixels, so it equals the end points given here.
    Open(OneLine(10000, 12000, 30000, 20000));
    const RECT rect = window->GetEditor()->GetSelectedObjectRect();
    EXPECT_EQ(rect.left, 10000);
    EXPECT_EQ(rect.top, 12000);
    EXPECT_EQ(rect.right, 30000);
    EXPECT_EQ(rect.bottom, 20000);
    Arrange([](TDVecModel& model) { model.DeselectAll(); });
    const RECT none = window->GetEditor()->GetSelectedObjectRect();
    // The four sides joined by OR give 0 when all of them are 0, so this checks the whole empty
    // rectangle at once.
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
    // The zoom is given in thousandths, so 1500 is one and a half times the size.
    window->SetZoom(1500);
    EXPECT_EQ(window->GetEditor()->GetZoom(), 1500);
}

TEST_F(VectorWindow, UndoOnAnEmptyBufferChangesNothing) {
    Open(TwoLines());
    const TDVecDocument* before = window->GetDocument();
    EXPECT_FALSE(window->GetEditor()->Undo());
    EXPECT_FALSE(window->GetEditor()->Redo());
    // A successful Undo replaces the document. The same address here shows that a refused one
    // leaves it in place.
    EXPECT_EQ(window->GetDocument(), before);
    EXPECT_FALSE(window->GetEditor()->IsModified());
    EXPECT_EQ(main.Count("ModifiedChanged"), 0);
}

TEST_F(VectorWindow, WhileUndoIsSuspendedCommandsTakeNoSnapshot) {
    Open(TwoLines());
    // Between suspending and resuming, commands work as usual and mark the drawing modified, but
    // nothing is kept for Undo. Resuming does not bring the missed step back.
    window->SuspendUndo();
    window->GetEditor()->SelectAll();
    window->GetEditor()->DeleteSelection();
    window->ResumeUndo();
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    EXPECT_TRUE(window->GetEditor()->IsModified());
}

TEST_F(VectorWindow, ClosingSendsNoToolNotification) {
    Open(TwoLines());
    window->GetEditor()->SetOperation(kToolLine);
    // Choosing the tool above may send notices, so they are dropped and the count covers the
    // closing alone.
    main.calls.clear();
    area.closeAllSubWindows();
    // Objects given to deleteLater go away when the event loop handles the deferred deletion. No
    // loop runs here, so the event is delivered by hand, and the guarded window pointer then turns
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(main.Count("ViewStateChanged"), 0);
}

// A drawing opened from its XML file takes a deletion back with Undo, and saved in the binary
// form it opens again with its objects.
TEST_F(VectorWindow, ADrawingOpenedFromXmlUndoesAndSavesInTheBinaryForm) {
    Open(TwoLines());
    TempFolder folder;
    const std::string xml = folder.path() + "/drawing.lqdx";
    const std::string binary = folder.path() + "/drawing.lqd";
    ASSERT_TRUE(window->SaveXmlAs(xml));
    int code = -1;
    // An XML file is opened with class tag 0, while a binary one is opened with the tag of its
    // document class.
    ASSERT_TRUE(window->OpenFile(xml, {0, kDocumentFormXml}, &code));
    window->GetEditor()->SelectAll();
    ASSERT_TRUE(window->GetEditor()->DeleteSelection());
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(ObjectCount(), 2);
    ASSERT_TRUE(window->SaveBinaryAs(binary));
    // This window has no parent and is in no area, so the test deletes it itself.
    QPointer<TfrmVecEdit> other = new TfrmVecEdit(nullptr, &main);
    ASSERT_TRUE(other->OpenFile(binary, {TDVecDocument::kClassTag, kDocumentFormBinary}, &code));
    EXPECT_EQ(other->GetDocument()->GetModelConst()->GetObjectCount(), 2);
    delete other;
}

TEST_F(VectorWindow, SavedDrawingsOpenAgainInBothFormsAndKeepTheFilesReadOnlyFlag) {
    Open(TwoLines());
    // The drawing is emptied before saving, so a count of 0 after reopening shows that the files
    // hold the edited state and not the two lines it began with.
    window->GetEditor()->SelectAll();
    window->GetEditor()->DeleteSelection();
    TempFolder folder;
    const std::string binary = folder.path() + "/drawing.bin";
    const std::string xml = folder.path() + "/drawing.xml";
    ASSERT_TRUE(window->SaveXmlAs(xml));
    EXPECT_FALSE(window->GetEditor()->IsModified());
    EXPECT_EQ(window->GetFileName(), xml);
    // The successful save cleared the modified flag. Setting it again makes visible that the
    // failed save below leaves both the flag and the file name as they were.
    window->GetEditor()->GetEditJournal().Unsaved();
    // The folder "missing" does not exist, so the file cannot be created.
    EXPECT_FALSE(window->SaveBinaryAs(folder.path() + "/missing/drawing.bin"));
    EXPECT_TRUE(window->GetEditor()->IsModified());
    EXPECT_EQ(window->GetFileName(), xml);
    ASSERT_TRUE(window->SaveBinaryAs(binary));
    // Takes the write permission away from the binary file, while the XML file keeps it. The two
    // cases below therefore expect opposite read-only flags.
    ASSERT_EQ(chmod(binary.c_str(), 0444), 0);

    struct Case {
        std::string path;
        DocumentKind kind;
        bool readOnly;
    };
    for (const Case& c : {Case{binary, {TDVecDocument::kClassTag, kDocumentFormBinary}, true},
                          Case{xml, {0, kDocumentFormXml}, false}}) {
        SCOPED_TRACE(c.path);
        QPointer<TfrmVecEdit> other = new TfrmVecEdit(nullptr, &main);
        // Starts at -1, so that a 0 afterwards must have been written by OpenFile.
        int code = -1;
        ASSERT_TRUE(other->OpenFile(c.path, c.kind, &code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(other->GetFileName(), c.path);
        EXPECT_EQ(other->GetEditor()->IsReadOnly(), c.readOnly);
        EXPECT_EQ(other->GetDocument()->GetModel()->GetObjectCount(), 0);
        EXPECT_EQ(other->GetEditor()->GetOperation(),
                  kToolSelectMoveNodeObject); // the default tool
        delete other;
    }
}

TEST_F(VectorWindow, ADamagedFileIsRefusedWithItsCodeAndTheDrawingStays) {
    Open(TwoLines());
    TempFolder folder;
    const std::string path = folder.path() + "/damaged.bin";
    // Text where a complete saved drawing is expected, so that reading it fails.
    std::ofstream(path, std::ios::binary) << "RMLQdocu garbage";
    const TDVecDocument* before = window->GetDocument();
    const std::string name = window->GetFileName();
    // Starts at 0, the value of success, so that a different value must come from the failed
    // opening.
    int code = 0;
    EXPECT_FALSE(window->OpenFile(path, {TDVecDocument::kClassTag, kDocumentFormBinary}, &code));
    EXPECT_NE(code, 0);
    // The address is the same as before: the drawing is replaced after a file has been read
    // successfully and not while reading it.
    EXPECT_EQ(window->GetDocument(), before);
    EXPECT_EQ(window->GetFileName(), name);
}

TEST_F(VectorWindow, ClosingAModifiedDrawingAsksFirst) {
    struct Case {
        int answer;
        bool saveSucceeds;
        bool closed;
    };
    // Cancel keeps the window open, and so does Yes when the save fails, since closing would lose
    // the changes. No closes without saving. The case that closes comes last, because the window
    // is gone after it.
    for (const Case& c :
         {Case{IDCANCEL, false, false}, Case{IDYES, false, false}, Case{IDNO, false, true}}) {
        SCOPED_TRACE(c.answer);
        Open(TwoLines());
        window->GetEditor()->SelectAll();
        window->GetEditor()->DeleteSelection();
        messages.shown.clear();
        messages.answers = {c.answer};
        main.saveSucceeds = c.saveSucceeds;
        area.subWindowList().front()->close();
        // Delivers the deferred deletion of a closed window by hand, so that the guarded pointer
        // tells whether it was really closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // One question per attempt to close. ASSERT protects the access to the first entry below.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].type, MB_YESNOCANCEL | MB_ICONWARNING);
        EXPECT_EQ(window.isNull(), c.closed);
    }
}

TEST_F(VectorWindow, CopiedObjectsArePastedThroughTheInsertToolAsOneStep) {
    TDVecDocument* drawing = TwoLines();
    // One of the two lines is selected, so one copy is expected: 2 + 1 = 3 objects after the
    // paste. Its size is locked, to see whether the lock is copied along.
    drawing->GetModel()->SelectOnly(0);
    drawing->GetModel()->GetObject(0)->SetLockSize(true);
    Open(drawing);
    ASSERT_TRUE(window->Copy());
    ASSERT_TRUE(window->GetEditor()->CanPaste());
    EXPECT_FALSE(window->GetEditor()->CanUndo());

    ASSERT_TRUE(window->Paste());
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolInsertObjects);
    EXPECT_FALSE(window->GetEditor()->CanUndo()); // nothing placed yet
    QWidget* viewport = window->GetView()->viewport();
    // Pasting only starts the insert tool. The objects enter the drawing with this click, which is
    // also the point where the undo step arises.
    QTest::mouseMove(viewport, QPoint(200, 150));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 150));
    ASSERT_EQ(ObjectCount(), 3);
    // New objects go to the end of the model, so the copy is object 2 behind the two lines.
    const TDVecObject* pasted = window->GetDocument()->GetModel()->GetObject(2);
    EXPECT_FALSE(pasted->GetLockSize()); // copies leave their locks behind
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(ObjectCount(), 2);
    EXPECT_FALSE(window->GetEditor()->CanUndo());
}

// After the placing click the pasted objects are the selection, the chosen tool is back and
// every command acts on the copies at once.
TEST_F(VectorWindow, PastedObjectsAreTheSelectionOnceTheyArePlaced) {
    Open(TwoLines());
    Arrange([](TDVecModel& model) { model.SelectOnly(0); });
    QWidget* view = window->GetView();
    view->setFocus();
    // Copy and paste come from the keyboard here, through the focused view, where the test above
    // calls the methods of the window.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(window->GetEditor()->GetOperation(), kToolInsertObjects);
    main.calls.clear();
    QWidget* viewport = window->GetView()->viewport();
    QTest::mouseMove(viewport, QPoint(300, 250));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(300, 250));
    ASSERT_EQ(ObjectCount(), 3);

    // Used until the end of the test, which works because placing and deleting change this model
    // in place and no Undo comes between.
    const TDVecModel* model = window->GetDocument()->GetModelConst();
    EXPECT_EQ(model->GetSelectedCount(), 1);
    EXPECT_TRUE(model->GetObject(2)->IsSelected());
    EXPECT_FALSE(model->GetObject(0)->IsSelected());
    EXPECT_EQ(window->GetEditor()->GetOperation(), kToolSelectMoveNodeObject);
    EXPECT_GT(main.Count("DocumentChanged"), 0);
    EXPECT_TRUE(window->GetEditor()->CanUndo());
    // The menu entries are looked at while the menu is up and the copy is the one selected object.
    window->popDoc->popup(QPoint(10, 10));
    EXPECT_TRUE(window->popDocCut->isEnabled());
    EXPECT_TRUE(window->popDocDelete->isEnabled());
    window->popDoc->close();

    QTest::keyClick(view, Qt::Key_Delete);
    // The key removed the copy alone, and the two original lines remain.
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_EQ(model->GetSelectedCount(), 0);
}

TEST_F(VectorWindow, CutTakesTheSelectionAwayAsOneStep) {
    Open(TwoLines());
    // The two lines come unselected, and a cut without a selection is refused.
    EXPECT_FALSE(window->Cut()); // nothing selected
    window->GetEditor()->SelectAll();
    ASSERT_TRUE(window->Cut());
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_TRUE(window->GetEditor()->CanPaste());
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(ObjectCount(), 2);
}

TEST_F(VectorWindow, ANewDrawingSizeIsOneStepAndMarksTheDrawingModified) {
    Open(TwoLines());
    // No answer is scripted yet, so the dialog is cancelled, but the size it was offered is
    // recorded.
    EXPECT_FALSE(window->ShowDrawingProperties()); // cancelled
    ASSERT_EQ(dialogs.sizes.size(), 1u);
    EXPECT_EQ(dialogs.sizes[0].Width, 100000);
    EXPECT_EQ(dialogs.sizes[0].Height, 80000);
    dialogs.drawingSize = [](DrawingSizeData&) { return true; }; // OK, nothing changed
    // True means that the dialog was accepted and not that something changed: there is no step and
    // the drawing stays unmodified.
    EXPECT_TRUE(window->ShowDrawingProperties());
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    EXPECT_FALSE(window->GetEditor()->IsModified());

    // Changes the width alone, so the height must come through at 80000.
    dialogs.drawingSize = [](DrawingSizeData& size) {
        size.Width = 150000;
        return true;
    };
    ASSERT_TRUE(window->ShowDrawingProperties());
    EXPECT_EQ(window->GetDocument()->GetModel()->GetBottomRight().X, 150000);
    EXPECT_EQ(window->GetDocument()->GetModel()->GetBottomRight().Y, 80000);
    EXPECT_TRUE(window->GetEditor()->IsModified());
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(window->GetDocument()->GetModel()->GetBottomRight().X, 100000);
}

TEST_F(VectorWindow, ObjectPropertiesMoveAndScaleAboutTheFirstCorner) {
    struct Case {
        const char* name;
        TDMatPoint from, to;         // the line
        int32_t x, y, width, height; // typed; -1 keeps the value shown
        TDMatQuad expected;          // the box afterwards
    };
    auto box = [](double l, double t, double r, double b) {
        TDMatQuad q;
        q.SetRect(TDMatPoint(l, t), TDMatPoint(r, b));
        return q;
    };
    // Scaling keeps the first corner: a width of 20000 typed as 40000 moves the right side from
    // 30000 to 50000. Moving keeps the size, so both sides shift by 5000. A width or height of
    // zero cannot be stretched by a factor, as 20000 / 0 has no value, so those cases check that
    // the line still gets the typed extent. In the last one the width shrinks from 30000 to 20000
    // while the height grows from 0 to 15000.
    const Case cases[] = {
        {"width only",
         {10000, 10000},
         {30000, 20000},
         -1,
         -1,
         40000,
         -1,
         box(10000, 10000, 50000, 20000)},
        {"move only",
         {10000, 10000},
         {30000, 20000},
         15000,
         5000,
         -1,
         -1,
         box(15000, 5000, 35000, 15000)},
        {"zero width gets its width",
         {10000, 10000},
         {10000, 40000},
         -1,
         -1,
         20000,
         -1,
         box(10000, 10000, 30000, 40000)},
        {"zero height gets width and height",
         {10000, 10000},
         {40000, 10000},
         -1,
         -1,
         20000,
         15000,
         box(10000, 10000, 30000, 25000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(OneLine(c.from.X, c.from.Y, c.to.X, c.to.Y));
        // The script refers to the loop's case, which is enough because it is called within the
        // same round and replaced in the next.
        dialogs.objectPlacement = [&c](ObjectPlacementData& p) {
            // Pairs each typed value with its field. A negative one is passed over, so the field
            // keeps what the dialog was given.
            for (auto [typed, field] :
                 {std::pair{c.x, &p.X}, std::pair{c.y, &p.Y}, std::pair{c.width, &p.Width},
                  std::pair{c.height, &p.Height}})
                if (typed >= 0)
                    *field = typed;
            return true;
        };
        ASSERT_TRUE(window->ShowObjectProperties());
        TDMatQuad after = window->GetDocument()->GetModel()->GetObject(0)->GetBoundingCorners();
        // Brings the corners into order, so that P1 is the upper left and P3 the lower right
        // whichever way the line runs.
        after.NormalizeRect();
        EXPECT_NEAR(after.P1.X, c.expected.P1.X, 1);
        EXPECT_NEAR(after.P1.Y, c.expected.P1.Y, 1);
        EXPECT_NEAR(after.P3.X, c.expected.P3.X, 1);
        EXPECT_NEAR(after.P3.Y, c.expected.P3.Y, 1);
        EXPECT_TRUE(window->GetEditor()->IsModified());
        ASSERT_TRUE(window->GetEditor()->Undo());
        // Moving and scaling from one dialog are a single step, as one Undo uses up the buffer.
        EXPECT_FALSE(window->GetEditor()->CanUndo());
    }
}

// OK on the values a dialog shows changes nothing: no undo step, no notice, the drawing as
// unmodified as it was.
TEST_F(VectorWindow, OkOnTheValuesShownTakesNoStepAndLeavesTheDrawingUnmodified) {
    struct Case {
        const char* name;
        std::function<bool(TfrmVecEdit&)> run;
    };
    dialogs.objectPlacement = [](ObjectPlacementData&) { return true; };
    dialogs.drawingSize = [](DrawingSizeData&) { return true; };
    // A drawing made for the test has no description, so accepting an empty one is again OK on the
    // value shown.
    dialogs.description = u"";
    const Case cases[] = {
        {"object properties", [](TfrmVecEdit& w) { return w.ShowObjectProperties(); }},
        {"drawing properties", [](TfrmVecEdit& w) { return w.ShowDrawingProperties(); }},
        {"document properties", [](TfrmVecEdit& w) { return w.ShowQuickInfo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(OneLine(10000, 10000, 40000, 30000));
        ASSERT_TRUE(c.run(*window));
        EXPECT_FALSE(window->GetEditor()->CanUndo());
        EXPECT_FALSE(window->GetEditor()->IsModified());
        EXPECT_EQ(main.Count("ModifiedChanged"), 0);
        EXPECT_EQ(main.Count("DocumentChanged"), 0);
    }
}

// After a command of the window the view shows the drawing at once, as a fresh render of it.
TEST_F(VectorWindow, CommandsRepaintTheViewAtOnce) {
    using Command = std::function<bool(TfrmVecEdit&)>;
    struct Case {
        const char* name;
        Command prepare, run;
    };
    dialogs.objectPlacement = [](ObjectPlacementData& p) {
        p.X = 40000;
        p.Y = 45000;
        return true;
    };
    dialogs.drawingSize = [](DrawingSizeData& size) {
        size.Width = 60000;
        return true;
    };
    // Stands in where a case needs nothing done beforehand. The undo case uses its preparation to
    // have a deletion to take back.
    const Command nothing = [](TfrmVecEdit&) { return true; };
    const Case cases[] = {
        {"object properties", nothing, [](TfrmVecEdit& w) { return w.ShowObjectProperties(); }},
        {"rotate", nothing, [](TfrmVecEdit& w) { return w.GetEditor()->RotateSelection(-90.0); }},
        {"colour", nothing,
         [](TfrmVecEdit& w) { return w.GetEditor()->SetSelectionColor(0x0000FF); }},
        {"delete", nothing, [](TfrmVecEdit& w) { return w.GetEditor()->DeleteSelection(); }},
        {"drawing properties", nothing, [](TfrmVecEdit& w) { return w.ShowDrawingProperties(); }},
        {"undo", [](TfrmVecEdit& w) { return w.GetEditor()->DeleteSelection(); },
         [](TfrmVecEdit& w) { return w.GetEditor()->Undo(); }},
    };
    QWidget* viewport = window->GetView()->viewport();
    // Pending events are handled first, so a repaint the command has asked for takes place before
    // the viewport is drawn and captured.
    auto shown = [viewport] {
        QCoreApplication::processEvents();
        viewport->repaint();
        return viewport->grab().toImage();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(OneLine(10000, 10000, 30000, 20000));
        window->GetView()->View().ScrollToPageOrigin();
        ASSERT_TRUE(c.prepare(*window));
        const QImage before = shown();
        ASSERT_TRUE(c.run(*window));
        const QImage after = shown();
        // Forces a full new rendering as the reference. If the picture before differs from it, the
        // command had a visible effect. If the picture after equals it, the view was up to date
        // without this call.
        window->GetView()->View().Redraw();
        const QImage fresh = shown();
        EXPECT_NE(before, fresh);
        EXPECT_EQ(after, fresh);
    }
}

// A selected object shows its nodes: 7-pixel marks about its points that a press can hit.
TEST_F(VectorWindow, ASelectedObjectShowsItsNodeMarks) {
    Open(OneLine(10000, 10000, 30000, 20000));
    TDVecView& view = window->GetView()->View();
    view.ScrollToPageOrigin();
    // Reads one pixel as the user would see it. The mask drops the alpha byte, so 0 is black and
    // 0xFFFFFF is white.
    auto shownAt = [this](QPoint at) {
        QWidget* viewport = window->GetView()->viewport();
        QCoreApplication::processEvents();
        viewport->repaint();
        return viewport->grab().toImage().pixel(at) & 0xFFFFFFu;
    };
    const QPoint first(view.Engine().WorldToDeviceX(10000), view.Engine().WorldToDeviceY(10000));
    const QPoint last(view.Engine().WorldToDeviceX(30000), view.Engine().WorldToDeviceY(20000));
    // A mark of 7 pixels reaches 3 pixels to each side of its point. The line runs to the right
    // and down, so the corners at the lower left and upper right are not covered by it, and black
    // there must come from the mark.
    for (const QPoint& point : {first, last}) {
        // The square's corners, off the line itself.
        EXPECT_EQ(shownAt(point + QPoint(-3, 3)), 0u);
        EXPECT_EQ(shownAt(point + QPoint(3, -3)), 0u);
    }
    // The frame selection's handles: one in the middle of the frame's top edge, off the line.
    const QPoint top(view.Engine().WorldToDeviceX(20000), first.y());
    // With the node tool the frame has no handle here yet, so the spot is white. X = 20000 is the
    // middle between 10000 and 30000, where the line itself passes lower down, at 15000.
    EXPECT_EQ(shownAt(top + QPoint(-3, -3)), 0xFFFFFFu);
    window->GetEditor()->SetSelectedToolId(kToolSelectMoveObjectScaleFrame);
    window->GetEditor()->SetOperation(kToolSelectMoveObjectScaleFrame);
    // The tool has changed but not the drawing, so the test asks for the new rendering itself.
    view.Redraw();
    EXPECT_EQ(shownAt(top + QPoint(-3, -3)), 0u);
    EXPECT_EQ(shownAt(top + QPoint(3, 3)), 0u);

    // Without a selection, both the node marks and the frame handle must be gone, although the
    // frame tool is still active.
    Arrange([](TDVecModel& model) { model.DeselectAll(); });
    view.Redraw();
    EXPECT_EQ(shownAt(first + QPoint(-3, 3)), 0xFFFFFFu);
    EXPECT_EQ(shownAt(last + QPoint(3, -3)), 0xFFFFFFu);
    EXPECT_EQ(shownAt(top + QPoint(-3, -3)), 0xFFFFFFu);
}

TEST_F(VectorWindow, ObjectPropertiesNeedOneSelectedObjectAndOk) {
    Open(OneLine(10000, 10000, 30000, 20000));
    EXPECT_FALSE(window->ShowObjectProperties()); // cancelled
    ASSERT_EQ(dialogs.placements.size(), 1u);
    // The width offered is the extent of the line, 30000 - 10000 = 20000. A line has no corners to
    // round, so that option is off.
    EXPECT_EQ(dialogs.placements[0].Width, 20000);
    EXPECT_EQ(dialogs.placements[0].CanRoundCorners, 0);
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    Arrange([](TDVecModel& model) { model.DeselectAll(); });
    EXPECT_FALSE(window->ShowObjectProperties());
    // Still one recorded dialog: without a selected object the command returns before it opens
    // one.
    EXPECT_EQ(dialogs.placements.size(), 1u);
}

// OK on the object properties with every field as shown changes nothing: no step, not modified.
TEST_F(VectorWindow, ObjectPropertiesAsShownTakeNoStep) {
    Open(OneLine(10000, 10000, 30000, 20000));
    window->GetEditor()->GetEditJournal().Saved();
    // The script writes the fields again with the same values, so whether something changed has to
    // be judged by value.
    dialogs.objectPlacement = [](ObjectPlacementData& p) {
        const ObjectPlacementData shown = p;
        p.X = shown.X;
        p.Y = shown.Y;
        p.Width = shown.Width;
        p.Height = shown.Height;
        return true;
    };
    window->ShowObjectProperties();
    ASSERT_EQ(dialogs.placements.size(), 1u);
    EXPECT_FALSE(window->GetEditor()->CanUndo());
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

// The dialogs themselves, as a user meets them: OK pressed in Position and size and in the
// drawing's size with the values shown, then with one field typed anew. The dialogs show 0.01 mm
// while a drawn object lies at fractions of a micrometre and a drawing ends anywhere: a field
// left as shown changes nothing, and the drawing's bytes stay as they were.
TEST_F(VectorWindow, OkInTheRealDialogsWithTheValuesShownLeavesTheBytesAsTheyWere) {
    UnitContext millimetres{kUnitMillimetre, 2};
    // Created without scripted dialogs, so the commands open the real forms. The area takes the
    // window over, and the test does not delete it.
    auto* drawn = new TfrmVecEdit(nullptr, &main);
    area.addSubWindow(drawn)->show();
    drawn->SetUnitContext(&millimetres);
    // Writes the whole document in the binary form, so that comparing shows a change too small for
    // the dialogs to display.
    auto bytes = [drawn] {
        TDBinaryBufferWriter writer(kCurrentFormatVersion);
        drawn->GetDocument()->WriteBinary(writer);
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetSize());
    };
    auto pressOk = [](const char* edit, const char* typed) {
        // Has to be called before the command that opens the dialog. That command blocks in the
        // dialog's own event loop, and the queued timer fires there, when the form is the active
        // modal widget. A null edit means that OK is pressed without typing.
        QTimer::singleShot(0, [edit, typed] {
            auto* form = dynamic_cast<TDModalForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (edit)
                form->findChild<QLineEdit*>(edit)->setText(typed);
            form->cmdOK->click();
        });
    };
    struct Case {
        const char* name;
        std::function<bool(TfrmVecEdit&)> run;
    };
    const Case cases[] = {
        {"position and size", [](TfrmVecEdit& w) { return w.ShowObjectProperties(); }},
        {"drawing size", [](TfrmVecEdit& w) { return w.ShowDrawingProperties(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size and the points are chosen to fall between the steps of 0.01 mm. A width of
        // 100004 is shown as 100.00, which read back would be 100000, and X = 31680.56 is shown as
        // 31.68, which would be 31680. Taking over the shown text would therefore change the
        // bytes.
        auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100004, 80003));
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(31680.56, 12345.67), TDMatPoint(45678.91, 23456.12));
        line->SetSelected(true);
        document->GetModel()->AddObject(line);
        drawn->SetDocument(std::unique_ptr<TDVecDocument>(document));
        const std::vector<uint8_t> before = bytes();
        pressOk(nullptr, nullptr);
        ASSERT_TRUE(c.run(*drawn));
        EXPECT_EQ(bytes(), before);
        EXPECT_FALSE(drawn->GetEditor()->CanUndo());
        EXPECT_FALSE(drawn->GetEditor()->IsModified());
    }

    // One field typed anew: that value changes, the others stay exact.
    const TDMatQuad before =
        drawn->GetDocument()->GetModelConst()->GetObject(0)->GetBoundingCorners();
    // Typed in millimetres, so 40 becomes 40000 micrometres.
    pressOk("edtX", "40");
    ASSERT_TRUE(drawn->ShowObjectProperties());
    const TDMatQuad after =
        drawn->GetDocument()->GetModelConst()->GetObject(0)->GetBoundingCorners();
    // The smaller of the two X values is the left side, whichever way the corners run. The typed
    // value gets a tolerance, while the values not typed are compared as exact doubles below.
    EXPECT_NEAR(std::min(after.P1.X, after.P3.X), 40000, 0.5);
    EXPECT_DOUBLE_EQ(after.P1.Y, before.P1.Y);
    EXPECT_DOUBLE_EQ(after.P3.X - after.P1.X, before.P3.X - before.P1.X);
    EXPECT_DOUBLE_EQ(after.P3.Y, before.P3.Y);
    pressOk("edtWidth", "110");
    ASSERT_TRUE(drawn->ShowDrawingProperties());
    EXPECT_EQ(drawn->GetDocument()->GetModelConst()->GetBottomRight().X, 110000);
    // The height was shown as 80.00 but not typed, so it keeps its last 3 micrometres.
    EXPECT_EQ(drawn->GetDocument()->GetModelConst()->GetBottomRight().Y, 80003);
}

} // namespace
} // namespace windows_test
