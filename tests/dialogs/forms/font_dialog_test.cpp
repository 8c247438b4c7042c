#include "dialogs/forms/dlg_font.h"
#include "platform/mul_div.h"

#include "dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace {

class FontDialog : public DialogTest {
protected:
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
    EXPECT_EQ(selection.WidthFactor, 1000);
    EXPECT_EQ(dialog.windowTitle(), "Font");
    EXPECT_EQ(dialog.chkPlotter->text(), "Use &plotter font");
}

TEST_F(FontDialog, AChosenFontFillsTheRecord) {
    TdlgFont dialog(nullptr, &selection);
    ASSERT_GT(dialog.cboFace->count(), 0);
    dialog.cboFace->setCurrentIndex(0);
    const std::string face = dialog.cboFace->currentText().toStdString();
    ASSERT_GT(dialog.cboStyle->count(), 0);
    dialog.cboSize->setEditText("12");
    dialog.cboColor->setCurrentIndex(12);
    dialog.edtWidth->setText("150");
    dialog.chkPlotter->setChecked(true);
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), kModalOk);
    EXPECT_EQ(std::string(selection.LogFont.lfFaceName), face);
    EXPECT_LE(std::strlen(selection.LogFont.lfFaceName), 31u);
    EXPECT_EQ(selection.LogFont.lfHeight, -platform::MulDiv(12, dialog.logicalDpiY(), 72));
    EXPECT_TRUE(selection.LogFont.lfWeight == FW_NORMAL || selection.LogFont.lfWeight == FW_BOLD);
    EXPECT_NE(selection.LogFont.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(selection.Color, 0xFF0000u);
    EXPECT_EQ(selection.WidthFactor, 1500);
    EXPECT_EQ(selection.PlotterFont, 1);
    EXPECT_FALSE(selection.FaceMixed || selection.StyleMixed || selection.HeightMixed ||
                 selection.ColorMixed);
}

// The sample group shows a text in the face, style and size chosen, as they change.
TEST_F(FontDialog, TheSampleShowsTheChosenFont) {
    TdlgFont dialog(nullptr, &selection);
    ASSERT_NE(dialog.grpSample, nullptr);
    EXPECT_EQ(dialog.grpSample->title(), "Sample");
    EXPECT_EQ(dialog.lblSample->text(), "AaBbYyZz");
    EXPECT_TRUE(dialog.grpSample->isVisibleTo(&dialog));
    ASSERT_GT(dialog.cboFace->count(), 1);
    dialog.cboFace->setCurrentIndex(1);
    EXPECT_EQ(dialog.lblSample->font().family(), dialog.cboFace->currentText());
    dialog.cboSize->setEditText("24");
    EXPECT_EQ(dialog.lblSample->font().pointSize(), 24);
    for (int i = 0; i < dialog.cboStyle->count(); ++i) {
        dialog.cboStyle->setCurrentIndex(i);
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
    const int greek = dialog.cboScript->findData(161u);
    ASSERT_GE(greek, 0);
    dialog.cboScript->setCurrentIndex(greek);
    dialog.cmdOK->click();
    EXPECT_EQ(selection.LogFont.lfCharSet, 161);
    EXPECT_EQ(dialog.cboScript->findData(2u), -1) << "DejaVu Sans is no symbol face";
}

TEST_F(FontDialog, MixedPartsOpenEmptyAndStayMixed) {
    selection.FaceMixed = 1;
    selection.HeightMixed = 1;
    selection.ColorMixed = 1;
    selection.WidthMixed = 1;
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
    for (const char* text : {"abc", "", "1.5"}) {
        SCOPED_TRACE(text);
        TdlgFont dialog(nullptr, &selection);
        dialog.edtWidth->setText(text);
        dialog.cmdOK->click();
        EXPECT_EQ(selection.WidthFactor, 0);
        selection.WidthFactor = 1000;
    }
}

TEST_F(FontDialog, CancelLeavesTheSelection) {
    selection.WidthFactor = 800;
    TdlgFont dialog(nullptr, &selection);
    dialog.edtWidth->setText("120");
    dialog.cmdCancel->click();
    EXPECT_EQ(selection.WidthFactor, 800);
}

} // namespace
