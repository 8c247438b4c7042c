// The stencil window, driven through its surface's events with a fake main window and scripted
// dialogs.

#include "named_file_message.h"
#include "window_test_support.h"

#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_element_properties.h"
#include "dialogs/forms/dlg_insert_elements.h"
#include "editors/core/shared_editor_resources.h"
#include "foundation/documents/document_file.h"
#include "foundation/program/preferences.h"
#include "marking/core/marking_enums.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_stencil.h"
#include "platform/settings/registry.h"
#include "temp_folder.h"
#include "view/hit_info.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QMenu>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace windows_test;

namespace {

// Scripted element dialogs: each answer sets the rectangle and type it is given.
class ElementDialogs : public ScriptedDialogs {
public:
    // The data is recorded as the window offered it, before an answer changes it, so a test can
    // check the proposal even when the dialog is then cancelled. An empty queue counts as Cancel.
    // On OK the front answer is used up and five fields are copied; anything else in data keeps
    // the window's value.
    bool EditElement(QWidget*, const UnitContext*, ElementPropData& data) override {
        shownElements.push_back(data);
        if (answers.empty())
            return false;
        const ElementPropData answer = answers.front();
        answers.erase(answers.begin());
        data.X = answer.X;
        data.Y = answer.Y;
        data.Width = answer.Width;
        data.Height = answer.Height;
        data.ElementType = answer.ElementType;
        return true;
    }
    // Unlike the queued element answers, gridAnswer is not used up: it confirms each later call
    // too, until a test resets it. On OK it replaces the whole structure, so a test has to fill in
    // every field it relies on.
    bool EditElementGrid(QWidget*, const UnitContext*, ElementGridData& data) override {
        shownGrids.push_back(data);
        if (!gridAnswer)
            return false;
        data = *gridAnswer;
        return true;
    }
    // A negative orderAnswer means Cancel, which is also the default. Other values are narrowed to
    // a byte, so a test should stay within 0 to 255.
    bool EditElementOrder(QWidget*, ElementOrderData& data) override {
        shownOrders.push_back(data.Order);
        if (orderAnswer < 0)
            return false;
        data.Order = uint8_t(orderAnswer);
        return true;
    }
    std::vector<ElementPropData> shownElements, answers;
    std::optional<ElementGridData> gridAnswer;
    std::vector<ElementGridData> shownGrids;
    int orderAnswer = -1;
    std::vector<int> shownOrders;
};

// The stencil editors' resources, which the main window acquires at its start.
struct StencilResources {
    // Acquire and Release are paired through the object's lifetime, so the resources are given
    // back even when a test ends early on a failed ASSERT.
    StencilResources() { StencilEditorResources().Acquire(); }
    ~StencilResources() { StencilEditorResources().Release(); }
};

class StencilWindowTest : public WindowTest {
protected:
    StencilWindowTest() : window(new TfrmSchEdit(nullptr, &main, &elements)) {
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. Every test therefore starts with a new document already made.
        EXPECT_TRUE(window->NewDocument());
    }

    TDPtlStencilEditor* Editor() { return window->GetEditor(); }
    // Keys go to the surface, the widget that handles them, and not to the window around it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->GetSurface(), key, modifiers);
    }
    // Three elements side by side, 30 × 20 mm, the second a border.
    void AddThreeElements() {
        // The left edges come out at 10000, 50000 and 90000. With a width of 30000 this leaves
        // gaps of 10000, and the last element ends at 120000, inside the new stencil's width of
        // 153000.
        for (int i = 0; i < 3; ++i) {
            const uint8_t type = i == 1 ? kElementTypeBorder : kElementTypeNormal;
            // The answer has to be queued before NewElement runs, since the scripted dialog
            // cancels when it finds no answer.
            elements.answers.push_back({10000 + i * 40000, 10000, 30000, 20000, type, 0, 0});
            window->NewElement(i == 1);
        }
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(window->GetEditor()->GetStencil()->GetElementCount(), 3);
        // Forgets the three dialogs just answered, so that a test counting shownElements sees its
        // own.
        elements.shownElements.clear();
    }
    // The client point of the current element's centre.
    QPoint CurrentElementCentre() {
        int32_t x = 0, y = 0;
        // The editor gives the position in screen coordinates, as the menu test compares it with
        // the menu's own position. Mouse events need it relative to the client area, hence the
        // conversion.
        Editor()->GetPopupPosition(nullptr, x, y);
        return ClientOf(window, x, y);
    }

    // Members are built in this order whatever the initialiser list says: the resources are held
    // and elements exists before the window's constructor receives its address. Moving window up
    // would break that.
    StencilResources resources;
    ElementDialogs elements;
    // A QPointer does not own the window; it turns null when the window is deleted.
    QPointer<TfrmSchEdit> window;
};

TEST_F(StencilWindowTest, ANewStencilHasItsSizeAndTellsTheMainWindowInOrder) {
    int32_t width = 0, height = 0;
    Editor()->GetStencilSize(width, height);
    EXPECT_EQ(width, 153000);
    EXPECT_EQ(height, 61000);
    // The fixture's constructor has already made one document, and its notifications must not be
    // counted here.
    main.calls.clear();
    window->NewDocument();
    // Comparing the whole list checks the order and also that no further call was made.
    EXPECT_EQ(main.calls,
              (std::vector<std::string>{"DocumentChanged", "EditModeChanged", "ZoomChanged"}));
}

TEST_F(StencilWindowTest, KeysMoveTheCurrentElement) {
    Show(window);
    AddThreeElements();
    Key(Qt::Key_Escape);
    EXPECT_EQ(Editor()->GetCurrentElement(), -1);
    Key(Qt::Key_End);
    EXPECT_EQ(Editor()->GetCurrentElement(), 2);
    Key(Qt::Key_Home);
    EXPECT_EQ(Editor()->GetCurrentElement(), 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Editor()->GetCurrentElement(), 1);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Editor()->GetCurrentElement(), 0);
    // Ctrl+Tab is not a step to the next element: the current one stays 0, and the focus stays on
    // the surface.
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Editor()->GetCurrentElement(), 0);
    EXPECT_TRUE(window->GetSurface()->hasFocus());
}

// Ctrl+A marks every element of the stencil window that has the keys, not of another beside it.
TEST_F(StencilWindowTest, CtrlASelectsAllInTheWindowWithTheKeys) {
    auto* other = new TfrmSchEdit(nullptr, &main, &elements);
    ASSERT_TRUE(other->NewDocument());
    Show(other);
    Show(window);
    AddThreeElements();
    Key(Qt::Key_Escape);
    // Starting from no marked element shows that the three counted below come from Ctrl+A.
    ASSERT_EQ(Editor()->GetStencil()->CountMarkedElements(), 0);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Editor()->GetStencil()->CountMarkedElements(), 3);
}

TEST_F(StencilWindowTest, DoubleClicksOpenPropertiesOnlyInSelectMode) {
    Show(window);
    AddThreeElements();
    Key(Qt::Key_Home);
    const QPoint onElement = CurrentElementCentre();

    // In zoom mode a double click on an element must open neither the element's dialog nor the
    // stencil's.
    window->SetEditMode(TDPtlStencilEditor::kModeZoom);
    QTest::mouseDClick(Viewport(window), Qt::LeftButton, Qt::NoModifier, onElement);
    EXPECT_TRUE(elements.shownElements.empty());
    EXPECT_TRUE(elements.stencilSizes.empty());

    window->SetEditMode(TDPtlStencilEditor::kModeSelect);
    window->SetZoom(1000);
    // The point is computed again because a changed zoom puts the element at another place in the
    // client area.
    const QPoint again = CurrentElementCentre();
    // No answer is queued, so the dialog is cancelled at once; the test looks at the values it was
    // offered.
    QTest::mouseDClick(Viewport(window), Qt::LeftButton, Qt::NoModifier, again);
    ASSERT_EQ(elements.shownElements.size(), 1u);
    EXPECT_EQ(elements.shownElements[0].Width, 30000);
    EXPECT_EQ(elements.shownElements[0].ElementType, kElementTypeNormal);

    // A double click near the view's corner hits no element and asks for the stencil's own size
    // instead.
    QTest::mouseDClick(Viewport(window), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_EQ(elements.stencilSizes.size(), 1u);
    EXPECT_EQ(elements.stencilSizes[0].Width, 153000);
}

TEST_F(StencilWindowTest, TheMenuKeyOpensTheMenuAtTheCurrentElement) {
    Show(window);
    AddThreeElements();
    Key(Qt::Key_Home);
    int32_t x = 0, y = 0;
    // The expected position is read before the key is sent, while the menu is still closed.
    Editor()->GetPopupPosition(nullptr, x, y);
    QTest::keyClick(window->GetSurface(), Qt::Key_Menu);
    ASSERT_TRUE(window->popStencil->isVisible());
    EXPECT_EQ(window->popStencil->pos(), QPoint(x, y));
    EXPECT_TRUE(window->popElemProp->isEnabled());
    EXPECT_TRUE(window->popElemOrients[0]->isChecked());
    // The type item is ticked for a border; the current element, the first, is a normal one.
    EXPECT_FALSE(window->popElemType->isChecked());
    window->popStencil->close();
}

TEST_F(StencilWindowTest, TheResizableItemShowsOnlyInTheInternalModeAndToggles) {
    Show(window);
    window->ShowContextMenu(nullptr);
    EXPECT_FALSE(window->popMarkAsResizable->isVisible());
    // The menu is closed and opened again around the change of mode, because the item's visibility
    // is settled when the menu is shown.
    window->popStencil->close();

    main.internalMode = true;
    window->ShowContextMenu(nullptr);
    EXPECT_TRUE(window->popMarkAsResizable->isVisible());
    window->popStencil->close();
    // All flags are compared, so toggling twice must restore every bit and not just the one
    // toggled.
    const uint32_t before = Editor()->GetStencil()->GetFlags();
    window->popMarkAsResizable->trigger();
    EXPECT_NE(Editor()->GetStencil()->GetFlags(), before);
    window->popMarkAsResizable->trigger();
    EXPECT_EQ(Editor()->GetStencil()->GetFlags(), before);
}

TEST_F(StencilWindowTest, TogglingTheTypeTurnsABorderIntoAnElementAndBack) {
    Show(window);
    AddThreeElements();
    Key(Qt::Key_Home);
    Key(Qt::Key_Tab); // the border
    // The element is looked up anew on each call, so no pointer to it is held across a toggle.
    // Index 1 is the border, the second one added.
    auto typeOfBorder = [&] { return Editor()->GetStencil()->GetElement(1)->GetType(); };
    ASSERT_EQ(typeOfBorder(), kElementTypeBorder);
    window->ToggleElementType();
    EXPECT_EQ(typeOfBorder(), kElementTypeNormal);
    window->ToggleElementType();
    EXPECT_EQ(typeOfBorder(), kElementTypeBorder);
}

TEST_F(StencilWindowTest, DeletingAsksFirst) {
    Show(window);
    AddThreeElements();
    Key(Qt::Key_Home);
    // The first Delete is answered with No: the question appears once and all three elements stay.
    // After Yes exactly one goes, the current one not being asked about twice.
    messages.answers = {IDNO};
    Key(Qt::Key_Delete);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(Editor()->GetStencil()->GetElementCount(), 3);
    messages.answers = {IDYES};
    Key(Qt::Key_Delete);
    EXPECT_EQ(Editor()->GetStencil()->GetElementCount(), 2);
}

TEST_F(StencilWindowTest, ZoomKeepsTheDocumentPointUnderTheCentre) {
    // An even and an odd width: 600 / 2 is exactly 300, while 601 / 2 is cut from 300.5 to 300.
    // The odd case catches a zoom that rounds the centre differently before and after.
    for (const int width : {600, 601}) {
        SCOPED_TRACE(width);
        QPointer<TfrmSchEdit> shown(new TfrmSchEdit(nullptr, &main, &elements));
        shown->NewDocument();
        Show(shown, width, 401);
        // The centre is computed from the width asked for, so the viewport must really have it.
        ASSERT_EQ(Viewport(shown)->width(), width);
        // The point at the integer halves of the client size.
        const QPoint centre(width / 2, 401 / 2);
        auto documentAt = [&](QPoint at) {
            QTest::mouseMove(Viewport(shown), at);
            // The editor is also told of the move directly, so its last hit information belongs to
            // this point even if Qt delivers no move event.
            shown->GetEditor()->MouseMove(0, 0, at.x(), at.y());
            return shown->GetEditor()->GetLastHitInfo();
        };
        const TDHitInfo before = documentAt(centre);
        main.calls.clear();
        shown->SetZoom(4000);
        EXPECT_EQ(shown->GetEditor()->GetZoom(), 4000);
        const TDHitInfo after = documentAt(centre);
        // Within a quarter pixel of the new zoom (96 dpi: 25400 / 96 / 4 micrometres a pixel).
        EXPECT_NEAR(after.DocumentX, before.DocumentX, 17);
        // A pixel is 25400 / 96 / 4 = 66.1 micrometres at this zoom; a quarter of it is 16.5,
        // rounded up to 17.
        EXPECT_NEAR(after.DocumentY, before.DocumentY, 17);
        EXPECT_EQ(main.calls.back(), "ZoomChanged");
        shown->close();
    }
}

TEST_F(StencilWindowTest, InsertedElementsReportOverlapsAndKeepTheirValues) {
    TempFolder settings;
    // An empty settings folder gives the first dialog its defaults. Values kept from an earlier
    // run would otherwise be proposed.
    platform::SetRegistryFolders(settings.path(), settings.path());
    Show(window);
    AddThreeElements(); // the first at (10, 10) mm, 30 x 20 mm
    // Two columns of 20 x 20 mm from (5, 35) mm and one row from (5, 5) mm: the first overlaps.
    elements.gridAnswer = ElementGridData{5000, 5000, 20000, 20000, 100000, 5000, 1, 2};
    window->InsertElements();
    ASSERT_EQ(elements.shownGrids.size(), 1u);
    EXPECT_EQ(elements.shownGrids[0].CountX, 1); // no preferences yet: one of each
    EXPECT_EQ(elements.shownGrids[0].CountY, 1);
    // The grid asks for one column of two rows, y 5000 to 25000 and y 30000 to 50000. The first
    // row crosses the element that covers x 10000 to 40000 and y 10000 to 30000, so it is left
    // out; the second merely touches its edge. The count goes from 3 to 4, not 5.
    EXPECT_EQ(Editor()->GetStencil()->GetElementCount(), 4);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_STEN_ElementeUEberschneiden"));
    EXPECT_EQ(messages.shown[0].type, MB_OK | MB_ICONINFORMATION);

    // Without an answer the second dialog is cancelled, yet it still records what was proposed:
    // the values confirmed the first time, although one of the elements was refused. Cancelling
    // inserts no element.
    elements.gridAnswer.reset();
    window->InsertElements();
    ASSERT_EQ(elements.shownGrids.size(), 2u);
    EXPECT_EQ(elements.shownGrids[1].PosX, 5000);
    EXPECT_EQ(elements.shownGrids[1].GapY, 5000);
    EXPECT_EQ(elements.shownGrids[1].CountY, 2);
    EXPECT_EQ(Editor()->GetStencil()->GetElementCount(), 4);
}

TEST_F(StencilWindowTest, AMeasuringPointIsDefinedAndDeletedOnlyAfterYes) {
    Show(window);
    AddThreeElements();
    Key(Qt::Key_Home);
    elements.measuringPoint = TDPoint{12000, 15000};
    window->DefineMeasuringPoint();
    ASSERT_EQ(elements.measuringPoints.size(), 1u);
    EXPECT_EQ(elements.measuringPoints[0].X, kHitUndefined); // no point yet
    int32_t x = 0, y = 0;
    Editor()->GetMeasuringPoint(x, y);
    EXPECT_EQ(x, 12000);
    EXPECT_EQ(y, 15000);

    // The answers are taken in turn: No for the first deletion, which keeps the point at 12000,
    // and Yes for the second, which brings back the undefined value.
    messages.answers = {IDNO, IDYES};
    window->DeleteMeasuringPoint();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, MB_YESNO | MB_ICONWARNING);
    Editor()->GetMeasuringPoint(x, y);
    EXPECT_EQ(x, 12000);
    window->DeleteMeasuringPoint();
    Editor()->GetMeasuringPoint(x, y);
    EXPECT_EQ(x, kHitUndefined);
}

TEST_F(StencilWindowTest, TheElementOrderDialogSetsTheOrderOnlyOnOk) {
    // The dialog's data carries the order as a byte, so the editor's mode is narrowed the same way
    // before comparing; a mode of -1, for instance, would be shown as 255.
    const int before = uint8_t(Editor()->GetElementOrderMode());
    window->OrderElements();
    ASSERT_EQ(elements.shownOrders, std::vector<int>{before});
    EXPECT_EQ(uint8_t(Editor()->GetElementOrderMode()), before);
    elements.orderAnswer = 2;
    window->OrderElements();
    EXPECT_EQ(Editor()->GetElementOrderMode(), 2);
}

TEST_F(StencilWindowTest, TheDocumentPropertiesWriteTheDescriptionBack) {
    EXPECT_FALSE(window->ShowQuickInfo()); // cancelled
    EXPECT_FALSE(Editor()->IsModified());
    ASSERT_EQ(elements.quickInfos.size(), 1u);
    EXPECT_EQ(elements.quickInfos[0].Kind, 2);
    EXPECT_EQ(elements.quickInfos[0].MaxLengths[0], 99);
    elements.description = std::u16string(120, u'\u00e9'); // longer than a description holds
    main.calls.clear();
    EXPECT_TRUE(window->ShowQuickInfo());
    // Each é becomes the single byte E9 in the stored text, so 120 characters are cut to 99 bytes,
    // the maximum length the dialog was given.
    EXPECT_EQ(std::string(Editor()->GetStencil()->GetDescription()), std::string(99, '\xe9'));
    EXPECT_TRUE(Editor()->IsModified());
    EXPECT_FALSE(main.calls.empty());

    // The same description again changes nothing: not modified, nobody told.
    Editor()->GetEditJournal().Saved();
    main.calls.clear();
    // The result is true because the dialog was confirmed, not because something changed. The
    // answer is still 120 characters long, so it can equal the stored 99 only once it has been
    // cut.
    EXPECT_TRUE(window->ShowQuickInfo());
    EXPECT_FALSE(Editor()->IsModified());
    EXPECT_TRUE(main.calls.empty());
}

// A stencil file that cannot be read shows the reader's message for its result code.
TEST_F(StencilWindowTest, AnUnreadableFileShowsTheMessageOfItsResultCode) {
    TempFolder folder;
    const std::string saved = folder.path() + "/good.lqs";
    ASSERT_TRUE(window->SaveBinaryAs(saved));
    const auto size = std::filesystem::file_size(saved);
    struct Case {
        const char* name;
        std::string bytes;
        int code;
        const char* key;
    };
    std::ifstream in(saved, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    // Both ways of failing: the first text lacks the file signature, while the second keeps the
    // valid beginning and loses the last 8 bytes, so it is recognised and then found damaged.
    const Case cases[] = {
        {"garbage.lqs", "not a document of this program", kDocumentNoMagic, "IDS_ERR_FILE_SIG"},
        {"cut.lqs", good.substr(0, size - 8), kDocumentDamaged, "IDS_ERR_FILE_CORRUPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path() + "/" + c.name;
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before it is opened.
        std::ofstream(path, std::ios::binary) << c.bytes;
        messages.shown.clear();
        QPointer<TfrmSchEdit> opened(new TfrmSchEdit(nullptr, &main, &elements));
        int code = 0;
        EXPECT_FALSE(
            opened->OpenFile(path, {TDMarkingStencil::kClassTag, kDocumentFormBinary}, &code));
        EXPECT_EQ(code, c.code);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, NamedFileMessage(path, GetUiText(c.key)));
        // A failed open must not leave the window bound to the file it could not read.
        EXPECT_EQ(opened->GetFileNameText(), "");
        delete opened;
    }
    int code = -1;
    // The uncut file opens with the same arguments, so the failures above come from the bytes and
    // not from the way of opening.
    EXPECT_TRUE(window->OpenFile(saved, {TDMarkingStencil::kClassTag, kDocumentFormBinary}, &code));
    EXPECT_EQ(window->GetFileName(), saved);
}

} // namespace
