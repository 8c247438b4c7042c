// The frame window and the behaviour every editor window shares, driven through its surface's
// events with a fake main window and scripted dialogs.

#include "window_test_support.h"

#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "temp_folder.h"
#include "windows/templates/frm_edit_frame.h"

#include "foundation/ui/form_tag_bits.h"
#include "foundation/units/length_units.h"

#include <QMenu>

using namespace windows_test;

namespace {

// Drives one frame editor window through key and mouse events on its surface and through its
// public commands, then checks the frame, the selection and what was asked. The constructor fills
// the window with a new document and shows it, so a test starts on an unmodified frame with two
// spaces, the first one selected. The scripted dialogs answer as cancelled until a test gives them
// a function or value, and they record the data they were opened with. Questions and saves are
// recorded in the same way by the message script and the fake main window.
class FrameWindowTest : public WindowTest {
protected:
    FrameWindowTest() : window(new TfrmUniEdit(nullptr, &main, &dialogs)) {
        EXPECT_TRUE(window->NewDocument());
        sub = Show(window);
    }

    TDPtlFrameEditor* Editor() { return window->GetEditor(); }
    // -1 means that no space is selected; otherwise this is the index of the space in the frame.
    int Selected() { return Editor()->GetSelectedIndex(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->GetSurface(), key, modifiers);
    }
    // A third space to the right of the two a new frame has.
    void AddThirdSpace() {
        // The place is free: the second space ends at 239000 + 153000 = 392000, and the new one
        // runs from 395000 to 415000 in a frame 420000 wide.
        dialogs.spaceRect = [](TDRect& rect) {
            rect = TDRect(395000, 19000, 20000, 244000);
            return true;
        };
        window->AddSpace();
        // Without a function the dialog counts as cancelled again, so a later space dialog in the
        // test changes nothing.
        dialogs.spaceRect = nullptr;
        ASSERT_EQ(Editor()->GetFrame()->GetSpaceCount(), 3);
    }
    // The client point of the selected space's centre.
    QPoint SelectedSpaceCentre() {
        int32_t x = 0, y = 0;
        // Needs a selected space, so callers take the point before they press Escape.
        Editor()->GetPopupPosition(nullptr, x, y);
        return ClientOf(window, x, y);
    }

    // Becomes null when the window is deleted, which is how the close tests see that it has gone.
    QPointer<TfrmUniEdit> window;
    // A plain pointer that does not notice the deletion; after a close it has to be set again from
    // Show before it is used.
    QMdiSubWindow* sub = nullptr;
};

TEST_F(FrameWindowTest, ANewFrameHasTheSizeAndTheTwoSpaces) {
    int32_t width = 0, height = 0;
    Editor()->GetFrameSize(width, height);
    EXPECT_EQ(width, 420000);
    EXPECT_EQ(height, 282000);
    const TDMarkingFrame* frame = Editor()->GetFrame();
    ASSERT_EQ(frame->GetSpaceCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(frame->GetSpace(i)->GetWidth(), 153000);
        EXPECT_EQ(frame->GetSpace(i)->GetHeight(), 244000);
        EXPECT_EQ(frame->GetSpace(i)->GetY(), 19000);
    }
    EXPECT_EQ(frame->GetSpace(0)->GetX(), 27000);
    EXPECT_EQ(frame->GetSpace(1)->GetX(), 239000);
    EXPECT_TRUE(HasFormTagBits(window, kFormAliveTagBit));
}

TEST_F(FrameWindowTest, ClosingAnUnmodifiedWindowAsksNothing) {
    ASSERT_FALSE(Editor()->IsModified());
    sub->close();
    // Closing leaves the deletion pending; it has to run before the pointer can read null.
    DeletePending();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(window.isNull());
}

// The answer to the close question, whether the main window's save succeeds, and what follows.
TEST_F(FrameWindowTest, TheCloseQuestionKeepsOrClosesTheWindow) {
    struct Case {
        int answer;
        bool saveSucceeds;
        size_t saves;
        bool closed;
    };
    const Case cases[] = {
        {IDYES, false, 1, false}, // a failed or cancelled save keeps the window
        {IDYES, true, 1, true},
        {IDNO, false, 0, true},
        {IDCANCEL, false, 0, false},
    };
    // The cases share a window as long as it survives. The first keeps it, so the second deletes
    // the other space of the same frame and closes it; the third and fourth each start with a new
    // window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        if (window.isNull()) {
            window = new TfrmUniEdit(nullptr, &main, &dialogs);
            window->NewDocument();
            sub = Show(window);
        }
        Key(Qt::Key_Delete); // a change: the selected space goes
        ASSERT_TRUE(Editor()->IsModified());
        // The records are emptied for each case, so the counts below belong to this one close.
        messages.shown.clear();
        main.saved.clear();
        messages.answers = {c.answer};
        main.saveSucceeds = c.saveSucceeds;
        sub->close();
        DeletePending();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].type, MB_YESNOCANCEL | MB_ICONWARNING);
        EXPECT_NE(Utf8(messages.shown[0].text).find("\"Doc1\""), std::string::npos)
            << Utf8(messages.shown[0].text);
        EXPECT_EQ(main.saved.size(), c.saves);
        EXPECT_EQ(window.isNull(), c.closed);
        if (!window.isNull()) {
            // A window that stays must still hold its change, after a failed save as well as after
            // Cancel.
            EXPECT_TRUE(Editor()->IsModified());
        }
    }
}

TEST_F(FrameWindowTest, TabAndShiftTabCycleThroughTheSpaces) {
    AddThirdSpace();
    // Starts from no selection, so the first Tab has to arrive at space 0 and the fourth wraps
    // from 2 back to 0.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Selected(), -1);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Tab);
        seen.push_back(Selected());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // Qt normally moves the focus on Tab; here the key must stay with the surface.
    EXPECT_TRUE(window->GetSurface()->hasFocus());
    Key(Qt::Key_Escape);
    // Qt reports Shift+Tab as a key of its own, Backtab. From no selection it goes to the last
    // space, index 2.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), 2);
    // With Ctrl held the selection stays at 2 instead of wrapping to 0.
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Selected(), 2);
}

TEST_F(FrameWindowTest, TabOnAFrameWithoutSpacesSelectsNone) {
    Key(Qt::Key_Delete);
    // Works because the first deletion leaves the remaining space selected.
    Key(Qt::Key_Delete);
    ASSERT_EQ(Editor()->GetFrame()->GetSpaceCount(), 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Selected(), -1);
}

TEST_F(FrameWindowTest, EnterOpensTheSpacePropertiesOnlyWithASelectedSpace) {
    // Changes the width alone and keeps the other values the dialog was opened with, as a user
    // editing one field does.
    dialogs.spaceRect = [](TDRect& rect) {
        rect.Width = 100000;
        return true;
    };
    Key(Qt::Key_Tab); // space 1
    Key(Qt::Key_Return);
    ASSERT_EQ(dialogs.spaceRects.size(), 1u);
    EXPECT_EQ(dialogs.spaceRects[0].X, 239000);
    EXPECT_EQ(Editor()->GetSelectedSpace()->GetWidth(), 100000);
    EXPECT_TRUE(Editor()->IsModified());

    Key(Qt::Key_Escape);
    // Nothing is selected now, so the count of opened dialogs must stay at one.
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogs.spaceRects.size(), 1u);
}

TEST_F(FrameWindowTest, DoubleClicksOpenTheFrameOrTheSpaceProperties) {
    Key(Qt::Key_Tab); // space 1
    const QPoint inSpace = SelectedSpaceCentre();
    QTest::mouseDClick(Viewport(window), Qt::LeftButton, Qt::NoModifier, inSpace);
    ASSERT_EQ(dialogs.spaceRects.size(), 1u);
    EXPECT_EQ(dialogs.spaceRects[0].X, 239000);
    EXPECT_TRUE(dialogs.frameSizes.empty());

    // Just inside the frame's corner, left of and above every space.
    const QPoint onFrame(TDPtlFrameEditor::kFrameMargin + 3, TDPtlFrameEditor::kFrameMargin + 3);
    QTest::mouseDClick(Viewport(window), Qt::LeftButton, Qt::NoModifier, onFrame);
    ASSERT_EQ(dialogs.frameSizes.size(), 1u);
    EXPECT_EQ(dialogs.frameSizes[0].Width, 420000);
    EXPECT_EQ(dialogs.frameSizes[0].Height, 282000);
    EXPECT_EQ(dialogs.spaceRects.size(), 1u);
}

TEST_F(FrameWindowTest, TheFramePropertiesSetTheSize) {
    dialogs.frameSize = [](TDSize& size) {
        // Smaller than the area the spaces take up, which reaches 392000 by 263000; the size is
        // accepted all the same.
        size = TDSize{300000, 200000};
        return true;
    };
    window->ShowFrameProperties();
    int32_t width = 0, height = 0;
    Editor()->GetFrameSize(width, height);
    EXPECT_EQ(width, 300000);
    EXPECT_EQ(height, 200000);
    EXPECT_TRUE(Editor()->IsModified());
}

TEST_F(FrameWindowTest, CancellingAddSpaceLeavesTheFrameUnchanged) {
    window->AddSpace();
    ASSERT_EQ(dialogs.spaceRects.size(), 1u);
    // A space still to be added has no rectangle, so the dialog opens with the no-value mark
    // instead of zeros.
    EXPECT_EQ(dialogs.spaceRects[0].X, kNoLengthValue);
    EXPECT_EQ(dialogs.spaceRects[0].Height, kNoLengthValue);
    EXPECT_EQ(Editor()->GetFrame()->GetSpaceCount(), 2);
    EXPECT_FALSE(Editor()->IsModified());
}

TEST_F(FrameWindowTest, ARightClickOnASpaceSelectsItAndOpensTheMenu) {
    Key(Qt::Key_Tab); // space 1
    const QPoint inSpace = SelectedSpaceCentre();
    // Clears the selection so that the right click itself has to select space 1.
    Key(Qt::Key_Escape);
    QTest::mouseClick(Viewport(window), Qt::RightButton, Qt::NoModifier, inSpace);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(window->pop->isVisible());
    EXPECT_TRUE(window->popSpaceDelete->isEnabled());
    EXPECT_TRUE(window->popSpaceProp->isEnabled());
    EXPECT_FALSE(window->popFrameRot->isVisible());
    EXPECT_EQ(window->popSpaceAdd->text(), "Add space...");
    window->pop->close();
}

TEST_F(FrameWindowTest, SavingKeepsThePathOnlyWhenItSucceeds) {
    EXPECT_EQ(window->GetFileNameText(), "");
    TempFolder folder;
    const std::string path = folder.path() + "/frame.xml";
    EXPECT_TRUE(window->SaveXmlAs(path));
    EXPECT_EQ(window->GetFileName(), path);
    // The folder "missing" does not exist, so both saves fail, and the path of the earlier success
    // must remain.
    EXPECT_FALSE(window->SaveXmlAs(folder.path() + "/missing/frame.xml"));
    EXPECT_FALSE(window->SaveBinaryAs(folder.path() + "/missing/frame.bin"));
    EXPECT_EQ(window->GetFileNameText(), path);
}

TEST_F(FrameWindowTest, CommandsAreEnabledByTheEditorsState) {
    EXPECT_FALSE(window->IsCommandEnabled(0));
    EXPECT_TRUE(window->IsCommandEnabled(TDPtlFrameEditor::kCommandDeleteSpace));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->IsCommandEnabled(TDPtlFrameEditor::kCommandDeleteSpace));
    // Adding needs no selection, unlike deleting.
    EXPECT_TRUE(window->IsCommandEnabled(TDPtlFrameEditor::kCommandAddSpace));
    EXPECT_FALSE(window->HasDescription());
}

TEST_F(FrameWindowTest, TheDocumentPropertiesWriteTheDescriptionBack) {
    EXPECT_FALSE(window->ShowQuickInfo()); // cancelled
    EXPECT_FALSE(Editor()->IsModified());
    ASSERT_EQ(dialogs.quickInfos.size(), 1u);
    EXPECT_EQ(dialogs.quickInfos[0].Kind, 3);
    EXPECT_EQ(dialogs.quickInfos[0].ReadOnly, 0);
    EXPECT_EQ(dialogs.quickInfos[0].MaxLengths[0], 99);
    EXPECT_EQ(dialogs.quickInfos[0].Description, u"");

    // With a text set, the dialog counts as confirmed and hands this text back.
    dialogs.description = u"Cabinet A";
    EXPECT_TRUE(window->ShowQuickInfo());
    EXPECT_TRUE(window->HasDescription());
    EXPECT_TRUE(Editor()->IsModified());
    // Opened again just to see that it starts from the stored description.
    window->ShowQuickInfo();
    EXPECT_EQ(dialogs.quickInfos.back().Description, u"Cabinet A");
}

} // namespace
