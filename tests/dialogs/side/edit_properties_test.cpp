/*
 * Drives the properties side window with fake child windows and checks which page comes up, what
 * its frame shows, and where a frame shown later sits in the width and tab order. The fixture ties
 * fake windows to fake editors; a test sets values on an editor, passes the window to ShowForForm
 * and reads the widgets of the page's frame. The fakes announce no changes, so a value has to be
 * set before the call that shows it. The editors record setter calls, and an empty record proves
 * that showing a selection wrote nothing to it.
 */
#include "dialogs/side/dlg_edit_properties.h"

#include "dialogs/side/fra_label_properties.h"
#include "dialogs/side/fra_marking_properties.h"
#include "dialogs/side/fra_strip_properties.h"
#include "foundation/units/length_units.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"

#include "../dialog_test_support.h"
#include "property_fakes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Members are destroyed in reverse order, so the side window, declared last, goes before the unit
// context, child windows and editors it can still reach by pointer.
class EditProperties : public DialogTest {
protected:
    EditProperties() {
        // Both strip windows are of one class, so the type of the document behind the editor is
        // what tells a continuous strip from labels. The marking editor gets no document, since
        // its page is chosen without one. The three texts differ, so a memo bound to the wrong
        // editor is noticed.
        continuousEditor.document = &continuous;
        continuousEditor.text = u"continuous";
        labelEditor.document = &labels;
        labelEditor.text = u"labels";
        markingEditor.text = u"marking";
        continuousWindow.editor = &continuousEditor;
        labelWindow.editor = &labelEditor;
        markingWindow.editor = &markingEditor;
        window.SetUnitContext(&millimetres);
    }

    QWidget* Active() const { return window.Page->currentWidget(); }

    UnitContext millimetres{kUnitMillimetre, 2};
    TDContinuousStrip continuous{6000};
    TDLabelStrip labels;
    FakeSelectionEditor continuousEditor, labelEditor, markingEditor;
    FakeStripWindow continuousWindow, labelWindow;
    FakeMarkingWindow markingWindow;
    TdlgEditProperties window{nullptr};
};

TEST_F(EditProperties, OpensOnTheLabelPageAndShowsTheInformationWithoutAChild) {
    EXPECT_EQ(Active(), window.tabLableProperties);
    EXPECT_EQ(window.windowTitle(), "Properties");
    window.ShowForForm(nullptr);
    EXPECT_EQ(Active(), window.tabInfo);
    EXPECT_FALSE(window.lblInfo->text().isEmpty());
    EXPECT_FALSE(window.imgInfo->pixmap().isNull());
}

// The information is drawn whole in either language: no ink of its text touches the label's
// top edge (the dots of the German "Ö" reach above the font's ascent), nor its bottom.
TEST_F(EditProperties, TheInformationShowsItsWholeTextInEitherLanguage) {
    window.ShowForForm(nullptr);
    for (const int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language)));
        window.UpdateLanguage();
        window.resize(276, 475);
        window.show();
        QCoreApplication::processEvents();
        const QImage shot = window.lblInfo->grab().toImage();
        const QRgb background = shot.pixel(0, shot.height() / 2);
        // Just the outermost rows are compared, rows 0 and 99 for a label 100 pixels high: ink
        // there means that the text reaches or passes the edge.
        for (int row : {0, shot.height() - 1})
            for (int x = 0; x < shot.width(); ++x)
                ASSERT_EQ(shot.pixel(x, row), background) << "row " << row << ", x " << x;
    }
}

TEST_F(EditProperties, ShowsThePageThatFitsTheKindOfWindowAndBindsItsFrame) {
    QWidget frameWindow; // a frame, stencil or drawing window: neither face
    FakeStripWindow withoutEditor;
    FakeSelectionEditor noDocument;
    FakeStripWindow withoutDocument;
    withoutDocument.editor = &noDocument;
    FakeMarkingWindow markingWithoutEditor;
    struct Case {
        const char* name;
        QWidget* child;
        QWidget* page;
        QPlainTextEdit* memo; // the bound frame's memo, null for the information page
        const char* text;
    } cases[] = {
        {"continuous strip", &continuousWindow, window.tabStripProperties,
         window.StripFrame()->edtText, "continuous"},
        {"label strip", &labelWindow, window.tabLableProperties, window.fraLabelProperties->edtText,
         "labels"},
        {"marking", &markingWindow, window.tabMarkingProperties, window.MarkingFrame()->edtText,
         "marking"},
        {"frame window", &frameWindow, window.tabInfo, nullptr, ""},
        {"strip window without editor", &withoutEditor, window.tabInfo, nullptr, ""},
        {"strip editor without strip", &withoutDocument, window.tabInfo, nullptr, ""},
        {"marking window without editor", &markingWithoutEditor, window.tabMarkingProperties,
         window.MarkingFrame()->edtText, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the information page keeps a page left by the case before from passing as
        // the result. The last row also needs a real rebinding: the third row put "marking" into
        // the same memo, which has to be empty again for a window without an editor.
        window.ShowForForm(nullptr);
        window.ShowForForm(c.child);
        EXPECT_EQ(Active(), c.page);
        if (c.memo) {
            EXPECT_EQ(c.memo->toPlainText(), c.text);
        }
    }
    // Filling a widget from code can fire the same change signals as a user's input; a setter call
    // recorded here would mean that showing a selection changed it.
    EXPECT_TRUE(continuousEditor.calls.empty());
    EXPECT_TRUE(labelEditor.calls.empty());
    EXPECT_TRUE(markingEditor.calls.empty());
}

TEST_F(EditProperties, SwitchingAwayAndBackRebindsTheMarkingFrameToTheCurrentSelection) {
    QWidget frameWindow;
    window.ShowForForm(&markingWindow);
    EXPECT_EQ(window.MarkingFrame()->edtText->toPlainText(), "marking");
    window.ShowForForm(&frameWindow);
    EXPECT_EQ(Active(), window.tabInfo);
    markingEditor.text = u"changed meanwhile";
    window.ShowForForm(&markingWindow);
    EXPECT_EQ(Active(), window.tabMarkingProperties);
    EXPECT_EQ(window.MarkingFrame()->edtText->toPlainText(), "changed meanwhile");
}

TEST_F(EditProperties, TheUnitContextReachesEveryFrame) {
    UnitContext inches{kUnitInch, 4};
    // Lengths are micrometres: 25400 is one inch and 2540 a tenth, which four decimals show as
    // 1.0000 and 0.1000.
    continuousEditor.cellWidth = 25400;
    markingEditor.margin = 2540;
    window.SetUnitContext(&inches);
    window.ShowForForm(&continuousWindow);
    EXPECT_EQ(window.StripFrame()->lblCellWidthU->text(), "in");
    EXPECT_EQ(window.StripFrame()->edtCellWidth->text(), "1.0000");
    window.ShowForForm(&markingWindow);
    EXPECT_EQ(window.MarkingFrame()->lblBorderU->text(), "in");
    EXPECT_EQ(window.MarkingFrame()->edtBorder->text(), "0.1000");
}

TEST_F(EditProperties, UpdateLanguageTranslatesTheCaptionAndEveryFrame) {
    LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN));
    window.UpdateLanguage();
    EXPECT_EQ(window.windowTitle(), "Eigenschaften");
    EXPECT_EQ(window.StripFrame()->grpBlock->title(), "Block");
    EXPECT_EQ(window.StripFrame()->grpRow->title(), "Zeile");
    EXPECT_EQ(window.MarkingFrame()->lblBorder->text(), "&Rand:");
    // A refill has to replace the items: appending the German ones would leave the English at
    // index 0 and raise the count from 3 to 6.
    EXPECT_EQ(window.fraLabelProperties->cboHorz->itemText(0), "Links");
    EXPECT_EQ(window.fraLabelProperties->cboHorz->count(), 3);
    EXPECT_EQ(window.StripFrame()->cboOrient->count(), 4);
}

// After a change of language each frame still shows its selection's alignments and
// orientation, as the main window leaves it until the next refresh: a value as its item, a
// mixed one as no item.
TEST_F(EditProperties, AfterAChangeOfLanguageEveryFrameShowsItsSelectionsValues) {
    struct Case {
        const char* name;
        QWidget* child;
        TDPropertyFrame* frame;
        FakeSelectionEditor* editor;
    } cases[] = {
        {"continuous strip", &continuousWindow, window.StripFrame(), &continuousEditor},
        {"label strip", &labelWindow, window.fraLabelProperties, &labelEditor},
        {"marking", &markingWindow, window.MarkingFrame(), &markingEditor},
    };
    struct Values {
        uint8_t horizontal, vertical, orientation;
        int horzItem, vertItem, orientItem;
        const char* horzText;
    };
    // Alignments count from 1 with 0 for mixed, orientations from 0 with 255 for mixed. So
    // horizontal 2 selects item 1, vertical 3 item 2 and orientation 1 item 1, while horizontal 0
    // and orientation 255 select -1, no item.
    for (const Values& v :
         {Values{2, 2, 1, 1, 1, 1, "Zentriert"}, Values{0, 3, 255, -1, 2, -1, ""}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + v.horzText);
            // Every round returns to English first; after the round before, the table is German
            // already and the later switch would change nothing.
            ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH)));
            window.UpdateLanguage();
            c.editor->horizontal = v.horizontal;
            c.editor->vertical = v.vertical;
            c.editor->orientation = v.orientation;
            window.ShowForForm(c.child);
            ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN)));
            window.UpdateLanguage();
            EXPECT_EQ(c.frame->cboHorz->currentIndex(), v.horzItem);
            EXPECT_EQ(c.frame->cboHorz->currentText(), v.horzText);
            EXPECT_EQ(c.frame->cboVert->currentIndex(), v.vertItem);
            EXPECT_EQ(c.frame->cboOrient->currentIndex(), v.orientItem);
            // Clearing and refilling a list moves its current item, which must not be taken for a
            // choice by the user. The record is not emptied between rounds, so an earlier write
            // would still show.
            EXPECT_TRUE(c.editor->calls.empty());
        }
}

// The strip and marking frames come when their page is first shown, in the window's width and
// tab order as if built with the window: docked between two fields, the window is as wide as
// before, Shift+Tab from the field after it reaches the frame before the field before it, and
// Tab from there reaches the field after it.
TEST_F(EditProperties, AFrameShownFirstTakesItsPlaceInTheWidthAndTheTabOrder) {
    struct Case {
        const char* name;
        QWidget* child;
        // A function rather than a pointer, so the frame is not asked for before its page is
        // shown. Other tests here get a usable frame from StripFrame() without showing its page,
        // so an early call could remove the very case under test.
        TDPropertyFrame* (*frame)(TdlgEditProperties&);
    };
    const Case cases[] = {
        {"strip", &continuousWindow,
         [](TdlgEditProperties& side) -> TDPropertyFrame* { return side.StripFrame(); }},
        {"marking", &markingWindow,
         [](TdlgEditProperties& side) -> TDPropertyFrame* { return side.MarkingFrame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow main;
        // Qt's tab order follows the order of creation within a window: this field, the side
        // window, then the field after it. A frame made later would by default come behind all
        // three.
        auto* before = new QLineEdit(&main);
        main.setMenuWidget(before);
        auto* side = new TdlgEditProperties(&main);
        side->SetUnitContext(&millimetres);
        main.addDockWidget(Qt::RightDockWidgetArea, side);
        auto* after = new QLineEdit(&main);
        main.setCentralWidget(after);
        side->ShowForForm(nullptr);
        const int width = side->sizeHint().width();
        main.show();
        main.activateWindow();
        // Without an active window no widget has the keyboard focus, and the key clicks below
        // would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        side->ShowForForm(c.child);
        EXPECT_EQ(side->sizeHint().width(), width);
        TDPropertyFrame* frame = c.frame(*side);
        // The field or box Tab leaves the window's parts at: the two fields or one in the frame.
        const auto tabUntil = [&](Qt::KeyboardModifiers modifiers) {
            // The bound ends a search that circles among other parts of the window; the answer is
            // then null.
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                QWidget* focus = QApplication::focusWidget();
                if (focus == before || focus == after || frame->isAncestorOf(focus))
                    return focus;
            }
            return static_cast<QWidget*>(nullptr);
        };
        // Going backwards from here, a frame left at the end of the tab order would be passed over
        // and the field before reached first.
        after->setFocus();
        QWidget* last = tabUntil(Qt::ShiftModifier);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(frame->isAncestorOf(last));
        last->setFocus();
        EXPECT_EQ(tabUntil(Qt::NoModifier), after);
    }
}

} // namespace
