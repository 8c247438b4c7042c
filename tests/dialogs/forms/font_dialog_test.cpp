/*
 * Opens TdlgFont on a TDFontSelection, works its controls as a user would and reads the record
 * after OK or Cancel. The dialog gets a pointer to the fixture's record and writes into that same
 * record, so what one dialog confirms is what the next one in the same test starts from. Several
 * expectations depend on the installed fonts, such as the Liberation and DejaVu families, and on
 * the screen resolution that turns points into pixels.
 */
#include "dialogs/forms/dlg_font.h"
#include "platform/types/mul_div.h"

#include "dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

class FontDialog : public DialogTest {
protected:
    // A negative lfHeight is an em height in pixels and a positive one a cell height; the tests
    // use both signs. The face name is one the system should lack, and the colour has red in its
    // low byte, so 0x000080 is a dark red.
    FontDialog() {
        std::strcpy(selection.LogFont.lfFaceName, "No Such Face Here");
        selection.LogFont.lfHeight = -20;
        selection.LogFont.lfWeight = FW_NORMAL;
        selection.LogFont.lfCharSet = DEFAULT_CHARSET;
        selection.Color = 0x000080;
    }
    TDFontSelection selection;
};

TEST_F(FontDialog, AWidthFactorOfZeroShowsAsOneHundredAndIsStoredBack) {
    TdlgFont dialog(nullptr, &selection);
    EXPECT_EQ(dialog.edtWidth->text(), "100");
    // The constructor itself replaces the 0, before any button is pressed. The record counts in
    // tenths of a percent, so the 100 shown is stored as 1000.
    EXPECT_EQ(selection.WidthFactor, 1000);
    EXPECT_EQ(dialog.windowTitle(), "Font");
    EXPECT_EQ(dialog.chkPlotter->text(), "Use &plotter font");
}

// The effects group holds the colour and the width, captioned in each language.
TEST_F(FontDialog, TheEffectsGroupHoldsTheColourAndTheWidth) {
    for (const auto& [language, title] :
         {std::pair{LANGUAGE_ENGLISH, "Effects"}, std::pair{LANGUAGE_GERMAN, "Darstellung"}}) {
        // The table is loaded before the dialog is built, so that its captions come from the
        // language of this round.
        ASSERT_TRUE(LoadLanguageTable(LanguageFilePath(language)));
        TdlgFont dialog(nullptr, &selection);
        // isVisible is true only once the window around the group is shown as well.
        dialog.show();
        EXPECT_EQ(dialog.grpEffects->title(), title);
        EXPECT_TRUE(dialog.grpEffects->isVisible());
        for (QWidget* inside : std::initializer_list<QWidget*>{dialog.lblColor, dialog.cboColor,
                                                               dialog.lblWidth, dialog.edtWidth})
            EXPECT_TRUE(dialog.grpEffects->isAncestorOf(inside))
                << inside->objectName().toStdString();
        EXPECT_FALSE(dialog.grpEffects->isAncestorOf(dialog.cboFace));
        EXPECT_FALSE(dialog.grpEffects->isAncestorOf(dialog.grpSample));
    }
}

TEST_F(FontDialog, AChosenFontFillsTheRecord) {
    TdlgFont dialog(nullptr, &selection);
    ASSERT_GT(dialog.cboFace->count(), 1);
    // Picks an entry other than the current one, so that the face really changes and the record
    // has to take the new name.
    dialog.cboFace->setCurrentIndex(dialog.cboFace->currentIndex() == 0 ? 1 : 0);
    const std::string face = dialog.cboFace->currentText().toStdString();
    ASSERT_GT(dialog.cboStyle->count(), 0);
    dialog.cboSize->setEditText("12");
    // The colour values keep blue in the high byte, so the 0xFF0000 expected below for this entry
    // is pure blue.
    dialog.cboColor->setCurrentIndex(12);
    dialog.edtWidth->setText("150");
    dialog.chkPlotter->setChecked(true);
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), kModalOk);
    EXPECT_EQ(std::string(selection.LogFont.lfFaceName), face);
    // A face name has 32 bytes in the record, which leaves 31 for the text before the terminating
    // zero.
    EXPECT_LE(std::strlen(selection.LogFont.lfFaceName), 31u);
    // The points become a negative em height in pixels: at 96 dpi, 12 points give -(12 * 96 / 72)
    // = -16.
    EXPECT_EQ(selection.LogFont.lfHeight, -platform::MulDiv(12, dialog.logicalDpiY(), 72));
    EXPECT_TRUE(selection.LogFont.lfWeight == FW_NORMAL || selection.LogFont.lfWeight == FW_BOLD);
    // The record came in with DEFAULT_CHARSET; OK replaces it by the definite character set of the
    // script list.
    EXPECT_NE(selection.LogFont.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(selection.Color, 0xFF0000u);
    EXPECT_EQ(selection.WidthFactor, 1500);
    EXPECT_EQ(selection.PlotterFont, 1);
    EXPECT_FALSE(selection.FaceMixed || selection.StyleMixed || selection.HeightMixed ||
                 selection.ColorMixed);
}

// A text's font as the editor hands it over: the face it names, which the system may lack, and
// its cell height (a positive pixel height). The dialog shows the face the text is drawn in, its
// style and its size in points; confirmed unchanged, the record keeps the name and the height.
TEST_F(FontDialog, AFaceTheSystemLacksShowsAsTheFaceDrawnWithItsStyleAndSize) {
    struct Case {
        const char* face;
        LONG weight;
        BYTE italic;
        const char* shown; // empty: whatever face fontconfig finds
        const char* style;
        const char* size; // of 19 pixels of cell in the face
    };
    const Case cases[] = {
        // 17 pixels of em: 12.75 points.
        {"Arial", FW_NORMAL, 0, "Liberation Sans", "Regular", "13"},
        {"Arial", FW_BOLD, 1, "Liberation Sans", "Bold Italic", "13"},
        {"Times New Roman", FW_BOLD, 0, "Liberation Serif", "Bold", "13"},
        // A face of light and oblique styles: the regular weight, upright; oblique is italic.
        {"DejaVu Sans", FW_NORMAL, 0, "DejaVu Sans", "Book", "12"},
        {"DejaVu Sans", FW_BOLD, 1, "DejaVu Sans", "Bold Oblique", "12"},
        {"No Such Face Here", FW_NORMAL, 0, "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight));
        // OK writes into the shared record, so the face, height, weight and italic flag are set
        // afresh for each case.
        std::strcpy(selection.LogFont.lfFaceName, c.face);
        selection.LogFont.lfHeight = 19; // 5 mm of cell height on the screen
        selection.LogFont.lfWeight = c.weight;
        selection.LogFont.lfItalic = c.italic;
        TdlgFont dialog(nullptr, &selection);
        ASSERT_GE(dialog.cboFace->currentIndex(), 0);
        ASSERT_GE(dialog.cboStyle->currentIndex(), 0);
        // For the face nobody has, the substitute depends on the machine. Its style and size are
        // null in the table and must not be compared; it is enough that a size is shown.
        if (*c.shown) {
            EXPECT_EQ(dialog.cboFace->currentText(), c.shown);
            EXPECT_EQ(dialog.cboStyle->currentText(), c.style);
            EXPECT_EQ(dialog.cboSize->currentText(), c.size);
        } else {
            EXPECT_FALSE(dialog.cboSize->currentText().isEmpty());
        }
        EXPECT_GE(dialog.cboScript->currentIndex(), 0);
        EXPECT_EQ(dialog.lblSample->font().family(), dialog.cboFace->currentText());

        dialog.cmdOK->click();
        // The dialog showed a substitute, yet the record keeps the name it came with: Arial stays
        // Arial although Liberation Sans was displayed. In the same way the height stays 19 and
        // does not become the em height of the rounded 13 points.
        EXPECT_STREQ(selection.LogFont.lfFaceName, c.face);
        EXPECT_EQ(selection.LogFont.lfHeight, 19);
        EXPECT_EQ(selection.LogFont.lfWeight, c.weight);
        EXPECT_EQ(selection.LogFont.lfItalic, c.italic);
        EXPECT_FALSE(selection.FaceMixed || selection.StyleMixed || selection.HeightMixed);
    }
}

// A size the user types replaces the cell height by the em height of those points; another face
// chosen replaces the name.
TEST_F(FontDialog, ASizeOrFaceChangedReplacesTheRecordsOwn) {
    std::strcpy(selection.LogFont.lfFaceName, "Arial");
    selection.LogFont.lfHeight = 19;
    TdlgFont dialog(nullptr, &selection);
    const int serif = dialog.cboFace->findText("Liberation Serif");
    ASSERT_GE(serif, 0);
    // Only a changed control replaces its part of the record. The new index replaces Arial, and
    // the typed size below replaces the cell height of 19.
    dialog.cboFace->setCurrentIndex(serif);
    dialog.cboSize->setEditText("24");
    dialog.cmdOK->click();
    EXPECT_STREQ(selection.LogFont.lfFaceName, "Liberation Serif");
    // 24 points at 96 dpi are 24 * 96 / 72 = 32 pixels, negative because a typed size is an em
    // height.
    EXPECT_EQ(selection.LogFont.lfHeight, -32);
}

// The sample group shows a text in the face, style and size chosen, as they change.
TEST_F(FontDialog, TheSampleShowsTheChosenFont) {
    TdlgFont dialog(nullptr, &selection);
    ASSERT_NE(dialog.grpSample, nullptr);
    EXPECT_EQ(dialog.grpSample->title(), "Sample");
    EXPECT_EQ(dialog.lblSample->text(), "AaBbYyZz");
    // The dialog is never shown here, so the test asks whether the group would be visible if it
    // were.
    EXPECT_TRUE(dialog.grpSample->isVisibleTo(&dialog));
    ASSERT_GT(dialog.cboFace->count(), 1);
    dialog.cboFace->setCurrentIndex(1);
    EXPECT_EQ(dialog.lblSample->font().family(), dialog.cboFace->currentText());
    dialog.cboSize->setEditText("24");
    EXPECT_EQ(dialog.lblSample->font().pointSize(), 24);
    for (int i = 0; i < dialog.cboStyle->count(); ++i) {
        dialog.cboStyle->setCurrentIndex(i);
        // The data of a style entry is a list whose second element is the italic flag; the
        // sample's font has to follow it for every style of the face.
        const QList<QVariant> style = dialog.cboStyle->currentData().toList();
        EXPECT_EQ(dialog.lblSample->font().italic(), style.value(1).toBool()) << i;
    }
}

// The script list offers what the face covers; the one chosen is the record's character set.
TEST_F(FontDialog, TheScriptListGivesTheCharacterSet) {
    std::strcpy(selection.LogFont.lfFaceName, "DejaVu Sans");
    selection.LogFont.lfCharSet = 204; // Cyrillic, which the face covers
    TdlgFont dialog(nullptr, &selection);
    ASSERT_EQ(dialog.cboFace->currentText(), "DejaVu Sans");
    EXPECT_EQ(dialog.cboScript->currentData().toUInt(), 204u);
    EXPECT_EQ(dialog.cboScript->currentText(), GetUiTextQ("IDS_COMDLG_FONT_ScriptCyrillic"));
    EXPECT_EQ(dialog.lblScript->text().toStdU16String(),
              GetUiTextMarked("IDS_COMDLG_FONT_Zeichensatz"));
    // The entries carry the character set number as their data, so a script is found by its number
    // whatever language its caption is in.
    const int greek = dialog.cboScript->findData(161u);
    ASSERT_GE(greek, 0);
    dialog.cboScript->setCurrentIndex(greek);
    dialog.cmdOK->click();
    EXPECT_EQ(selection.LogFont.lfCharSet, 161);
    EXPECT_EQ(dialog.cboScript->findData(2u), -1) << "DejaVu Sans is no symbol face";
}

// A mixed part stands for texts that differ in it. It opens without a value, and if it is left
// alone, OK must neither clear its flag nor overwrite the value in the record.
TEST_F(FontDialog, MixedPartsOpenEmptyAndStayMixed) {
    selection.FaceMixed = 1;
    selection.HeightMixed = 1;
    selection.ColorMixed = 1;
    selection.WidthMixed = 1;
    // A factor of 0 would otherwise show as 100; with WidthMixed set the field stays empty.
    selection.WidthFactor = 0;
    TdlgFont dialog(nullptr, &selection);
    EXPECT_EQ(dialog.cboFace->currentIndex(), -1);
    EXPECT_EQ(dialog.cboSize->currentText(), "");
    EXPECT_EQ(dialog.cboColor->currentIndex(), -1);
    EXPECT_EQ(dialog.edtWidth->text(), "");
    dialog.cmdOK->click();
    EXPECT_EQ(selection.FaceMixed, 1);
    EXPECT_EQ(selection.HeightMixed, 1);
    EXPECT_EQ(selection.ColorMixed, 1);
    EXPECT_STREQ(selection.LogFont.lfFaceName, "No Such Face Here");
    EXPECT_EQ(selection.LogFont.lfHeight, -20);
    EXPECT_EQ(selection.Color, 0x000080u);
}

TEST_F(FontDialog, AnUnreadableWidthBecomesZero) {
    // The field takes whole percents only, so 1.5 counts as unreadable just like letters or an
    // empty field.
    for (const char* text : {"abc", "", "1.5"}) {
        SCOPED_TRACE(text);
        TdlgFont dialog(nullptr, &selection);
        dialog.edtWidth->setText(text);
        dialog.cmdOK->click();
        EXPECT_EQ(selection.WidthFactor, 0);
        // The next round starts from a factor other than 0, so a 0 found after OK comes from the
        // text.
        selection.WidthFactor = 1000;
    }
}

TEST_F(FontDialog, CancelLeavesTheSelection) {
    selection.WidthFactor = 800;
    TdlgFont dialog(nullptr, &selection);
    // Confirmed, this would be stored as 1200; Cancel must leave the 800.
    dialog.edtWidth->setText("120");
    dialog.cmdCancel->click();
    EXPECT_EQ(selection.WidthFactor, 800);
}

} // namespace
