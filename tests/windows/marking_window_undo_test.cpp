// Undo in the marking window takes back exactly what the user did: the Properties are a step of
// their own, the time a print was made is the program's record that no undo or redo takes back,
// a side-window field set to the value it shows is no step at all, and one Enter is one step.

#include "marking_window_fixture.h"

#include "dialogs/side/fra_marking_properties.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/preferences.h"
#include "foundation/units/length_units.h"
#include "marking/contents/content.h"
#include "platform/settings/registry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <string>

namespace {

using namespace windows_test;

class MarkingUndoTest : public MarkingWindowTest {
protected:
    MarkingUndoTest() {
        platform::SetRegistryFolders(settings.path(), settings.path());
        WritePrefPrintDrawBorder(true); // a print has something to draw
        OpenPlanned(1);
        Show(window);
    }
    const TDMetaInformation& Meta() { return *Editor()->GetMarking()->GetMetaInformation(); }
    std::u16string TextOf(int element) {
        const TDContent* content = Editor()->GetMarking()->GetContent(0, 0, 0, element);
        return content && content->GetText() ? std::u16string(content->GetText()) : u"";
    }
    // Types into the second element's content as the user does, in text edit mode; `finish`
    // leaves the mode, which writes the text into the marking.
    void Type(const char* text, bool finish = true) {
        Editor()->SetCurrentContent(0, 0, 1);
        window->SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
        QTest::keyClicks(window->GetSurface(), text);
        if (finish)
            window->SetEditMode(TDPtlMarkingEditor::kModeSelect);
    }
    void Describe(const char16_t* description) {
        fonts.quickInfo = [description](TDDlgQuickInfoData& data) {
            data.Description = description;
            return true;
        };
        ASSERT_TRUE(window->ShowQuickInfo());
    }
    int Steps() { return Editor()->GetUndoBuffer().GetSnapshotCount(); }

    TempFolder settings;
};

TEST_F(MarkingUndoTest, ThePropertiesAreOneStepAndAnUndoOfAnotherStepKeepsThem) {
    Type("Typed");
    Describe(u"Panel 4");
    EXPECT_STREQ(Meta().Description, "Panel 4");
    // The undo takes back the Properties alone; the redo brings them back.
    ASSERT_TRUE(Editor()->Undo());
    EXPECT_STREQ(Meta().Description, "");
    EXPECT_EQ(TextOf(1), u"Typed");
    ASSERT_TRUE(Editor()->Redo());
    EXPECT_STREQ(Meta().Description, "Panel 4");

    // A text typed after them is undone alone: the description stays.
    Type("x"); // the edit begins with the whole text chosen: typing replaces it
    EXPECT_EQ(TextOf(1), u"x");
    ASSERT_TRUE(Editor()->Undo());
    EXPECT_EQ(TextOf(1), u"Typed");
    EXPECT_STREQ(Meta().Description, "Panel 4");

    // Properties that change nothing take no step.
    const int steps = Steps();
    Describe(u"Panel 4");
    EXPECT_EQ(Steps(), steps);
}

TEST_F(MarkingUndoTest, ATextStillTypedWhenThePropertiesChangeIsUndoneWithoutThem) {
    Type("ab", false);
    Describe(u"Panel 4");
    ASSERT_TRUE(Editor()->Undo());
    EXPECT_EQ(TextOf(1), u"");
    EXPECT_STREQ(Meta().Description, "Panel 4");
}

TEST_F(MarkingUndoTest, ThePrintTimeSurvivesUndoAndRedo) {
    Type("Typed");
    fonts.printDistance = 0;
    window->Print();
    ASSERT_EQ(fonts.printed.size(), 1u);
    const SYSTEMTIME printed = Meta().PrintTime;
    ASSERT_NE(printed.wYear, 0);
    const int steps = Steps();
    ASSERT_TRUE(Editor()->Undo());
    EXPECT_EQ(TextOf(1), u"");
    EXPECT_EQ(Meta().PrintTime.wYear, printed.wYear);
    EXPECT_EQ(Meta().PrintTime.wMilliseconds, printed.wMilliseconds);
    ASSERT_TRUE(Editor()->Redo());
    EXPECT_EQ(TextOf(1), u"Typed");
    EXPECT_EQ(Meta().PrintTime.wSecond, printed.wSecond);
    EXPECT_EQ(Meta().PrintTime.wMilliseconds, printed.wMilliseconds);
    EXPECT_EQ(Steps(), steps + 1); // the state redo left, and no step of the print's own
    EXPECT_TRUE(Editor()->IsModified());
}

// Picks the item a list shows as the user does: the list opened, Enter on its current item.
void PickShown(QComboBox* list) {
    list->showPopup();
    QTest::keyClick(list->view(), Qt::Key_Return);
}

TEST_F(MarkingUndoTest, EveryFieldOfTheSideWindowSetToWhatItShowsTakesNoStep) {
    window->SelectAll();
    ASSERT_EQ(Editor()->GetSelectedCount(), 2);
    Editor()->SetSelectionText(u"same");
    Editor()->SetSelectionHorizontalAlign(2);
    Editor()->SetSelectionVerticalAlign(3);
    for (int side : {kMarginTop, kMarginLeft, kMarginBottom, kMarginRight})
        Editor()->SetSelectionMargin(side, 1500);
    const std::string path = folder.path() + "/saved.lqcx";
    ASSERT_TRUE(window->SaveXmlAs(path));
    ASSERT_FALSE(Editor()->IsModified());

    UnitContext context{kUnitMillimetre, 2};
    TfraMarkingProperties panel(nullptr);
    panel.SetUnitContext(&context);
    panel.SetEditor(window);
    ASSERT_EQ(panel.edtBorder->text(), "1.50");
    const int steps = Steps();
    int picked = 0;
    for (QComboBox* list : {panel.cboHorz, panel.cboVert, panel.cboOrient}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GE(list->currentIndex(), 0);
        QObject::connect(list, &QComboBox::activated, &panel, [&picked] { ++picked; });
        PickShown(list);
    }
    ASSERT_EQ(picked, 3);
    QTest::keyClick(panel.edtBorder, Qt::Key_Return);
    QTest::keyClick(panel.edtText, Qt::Key_Return);
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(Editor()->IsModified());
    EXPECT_EQ(TextOf(0), u"same");
}

TEST_F(MarkingUndoTest, EnterInTheBorderFieldIsOneStep) {
    window->SelectAll();
    UnitContext context{kUnitMillimetre, 2};
    TfraMarkingProperties panel(nullptr);
    panel.SetUnitContext(&context);
    panel.SetEditor(window);
    const int steps = Steps();
    panel.edtBorder->setText("2.5");
    QTest::keyClick(panel.edtBorder, Qt::Key_Return);
    EXPECT_EQ(Steps(), steps + 1);
    for (int side : {kMarginTop, kMarginLeft, kMarginBottom, kMarginRight})
        EXPECT_EQ(Editor()->GetSelectionMargin(side), 2500) << side;
    ASSERT_TRUE(Editor()->Undo());
    for (int side : {kMarginTop, kMarginLeft, kMarginBottom, kMarginRight})
        EXPECT_NE(Editor()->GetSelectionMargin(side), 2500) << side;
}

} // namespace
