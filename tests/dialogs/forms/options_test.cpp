/*
 * Checks the options dialog by filling it from a record, operating its widgets and reading a
 * second record back. SetData shows the values and leaves OK disabled, changes by the user enable
 * it, and GetData writes the state of the fields into the caller's record. Lengths and correction
 * factors are held in thousandths, so 12700 is 12.70 mm and 1010 is a factor of 1.010. The font
 * and folder choosers are replaced by closures, so no real chooser has to open.
 */
#include "dialogs/forms/dlg_options.h"

#include "dialogs/conventions/file_dialogs.h"
#include "foundation/program/program_folders.h"

#include "dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

LOGFONTA Font(const char* face, int32_t height, int32_t weight) {
    // Zeroing the whole structure matters, because fonts are compared byte by byte, including the
    // part of the name buffer behind the text.
    LOGFONTA font{};
    // In a LOGFONT a negative height is the character height in device units, without the internal
    // leading.
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = 1;
    font.lfPitchAndFamily = 0x32;
    // Copying at most LF_FACESIZE - 1 characters leaves the last byte at 0, so even a name that is
    // too long stays terminated.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// The normal and the strip font differ in face, height, weight, colour and plotter flag, so a
// mix-up of the two shows up. The factors and the line width are above zero, so SetData does not
// replace them with its defaults.
TDDlgOptionData Record() {
    TDDlgOptionData data{};
    data.DefFont = Font("markaFont", -16, 400);
    data.DefFontColor = 0x0000FF;
    data.DefFontPlotter = 1;
    data.Units = {kUnitMillimetre, 2};
    data.WorkDir = "/home/user/work";
    data.SysTemplateDir = "/usr/share/templates";
    data.UsrTemplateDir = "/home/user/templates";
    data.Language = 9000;
    data.WarnProps = 1;
    data.DefFontStrip = Font("Strip Face", -24, 700);
    data.DefFontStripColor = 0x00FF00;
    data.DefFontStripPlotter = 0;
    data.Distance = 12700;
    data.DeviceCorrection = 1010;
    data.Correction = 990;
    data.VectorFontLineWidth = 250;
    return data;
}

void ExpectSameFont(const LOGFONTA& a, const LOGFONTA& b) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// Compares field by field. A field added to the record needs its own line here, or a round trip
// that loses it would go unnoticed.
void ExpectSameRecord(const TDDlgOptionData& a, const TDDlgOptionData& b) {
    ExpectSameFont(a.DefFont, b.DefFont);
    EXPECT_EQ(a.DefFontColor, b.DefFontColor);
    EXPECT_EQ(a.DefFontPlotter, b.DefFontPlotter);
    EXPECT_EQ(a.Units.unit, b.Units.unit);
    EXPECT_EQ(a.Units.decimals, b.Units.decimals);
    EXPECT_EQ(a.WorkDir, b.WorkDir);
    EXPECT_EQ(a.SysTemplateDir, b.SysTemplateDir);
    EXPECT_EQ(a.UsrTemplateDir, b.UsrTemplateDir);
    EXPECT_EQ(a.Language, b.Language);
    EXPECT_EQ(a.WarnProps, b.WarnProps);
    ExpectSameFont(a.DefFontStrip, b.DefFontStrip);
    EXPECT_EQ(a.DefFontStripColor, b.DefFontStripColor);
    EXPECT_EQ(a.DefFontStripPlotter, b.DefFontStripPlotter);
    EXPECT_EQ(a.Distance, b.Distance);
    EXPECT_EQ(a.DeviceCorrection, b.DeviceCorrection);
    EXPECT_EQ(a.Correction, b.Correction);
    EXPECT_EQ(a.VectorFontLineWidth, b.VectorFontLineWidth);
}

class OptionsDialog : public DialogTest {
protected:
    // What the main window gets back: a second, empty record filled by the dialog.
    static TDDlgOptionData Returned(const TdlgOption& dialog) {
        // Starting from an empty record makes a field that GetData leaves alone visible: it comes
        // back as zero or empty instead of with its old value.
        TDDlgOptionData out{};
        dialog.GetData(&out);
        return out;
    }
};

} // namespace

TEST_F(OptionsDialog, ValuesRoundTripUntouchedWithOkDisabled) {
    TDDlgOptionData data = Record();
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    dialog.show();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    // Language ids are thousands and start at 1000 for entry 0, so 9000 selects entry 8.
    EXPECT_EQ(dialog.cboLang->currentIndex(), 8);
    EXPECT_EQ(dialog.cboLang->currentText(), "Dutch");
    EXPECT_TRUE(dialog.rdoMillimeter->isChecked());
    EXPECT_EQ(dialog.edtFontName->text(), "markaFont");
    // The size is shown in points, calculated from the height of 16 and the screen resolution: at
    // 96 dpi that is 16 * 72 / 96 = 12.
    EXPECT_EQ(dialog.edtFontSize->text(),
              QString::number(std::lround(16 * 72.0 / dialog.logicalDpiY())));
    EXPECT_EQ(dialog.edtFontNameStrip->text(), "Strip Face");
    // The rows of the grid are the system templates, the user templates and the work folder, in
    // another order than the assignments in Record.
    EXPECT_EQ(dialog.grdPath->item(0, 1)->text(), "/usr/share/templates");
    EXPECT_EQ(dialog.grdPath->item(1, 1)->text(), "/home/user/templates");
    EXPECT_EQ(dialog.grdPath->item(2, 1)->text(), "/home/user/work");
    EXPECT_TRUE(dialog.chkWarnProps->isChecked());
    EXPECT_EQ(dialog.edtDeviceCorrection->text(), "1.010");
    EXPECT_EQ(dialog.edtCorrection->text(), "0.990");
    EXPECT_EQ(dialog.edtDistance->text(), "12.70");
    EXPECT_EQ(dialog.edtLineWidth->text(), "0.25");
    EXPECT_EQ(dialog.lblUnitDistance->text(), "mm");
    // Compared with a fresh Record and not with data, because SetData can write into the record it
    // is given.
    ExpectSameRecord(Returned(dialog), Record());
}

TEST_F(OptionsDialog, TextsComeFromTheLanguageTable) {
    // SetData is not called here: the texts have to be in place once the dialog is constructed.
    TdlgOption dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    EXPECT_EQ(dialog.pgcOptions->count(), 4);
    EXPECT_EQ(dialog.pgcOptions->currentIndex(), 0); // the defaults page
    EXPECT_EQ(dialog.pgcOptions->tabText(2), "E&xtras");
    ASSERT_EQ(dialog.cboLang->count(), kOptionLanguages);
    EXPECT_EQ(dialog.cboLang->itemText(0), "German");
    EXPECT_EQ(dialog.cboLang->itemText(16), "Turkish");
    EXPECT_EQ(dialog.grdPath->horizontalHeaderItem(1)->text(), "Location");
    EXPECT_EQ(dialog.grdPath->item(2, 0)->text(), "Work folder");
    EXPECT_EQ(dialog.HelpContext(), 10000);
    // findChildren searches all levels, so buttons on the tabs that are not in front are checked
    // as well.
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (button) {
            EXPECT_FALSE(button->text().contains("##")) << button->objectName().toStdString();
        }
    }
}

TEST_F(OptionsDialog, UnsetFactorsAndLineWidthBecomeTheirDefaultsAndFactorsHaveAFloor) {
    TDDlgOptionData data = Record();
    data.DeviceCorrection = 0;
    data.Correction = -5;
    data.VectorFontLineWidth = 0;
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    // SetData corrects the caller's record itself and not just the display. Zero and negative
    // factors both count as unset and become 1000, a factor of 1; a line width of 0 becomes 200,
    // which is 0.20 mm.
    EXPECT_EQ(data.DeviceCorrection, 1000);
    EXPECT_EQ(data.Correction, 1000);
    EXPECT_EQ(data.VectorFontLineWidth, 200);
    EXPECT_EQ(dialog.edtDeviceCorrection->text(), "1.000");

    struct Case {
        const char* typed;
        int32_t returned;
    };
    // Typed factors are held at 0.1 or more: 0.05 would be 50 and is raised to 100, as is -2,
    // while 0.101 passes as 101. A decimal comma reads like a point, and a text that is no number
    // leaves the receiving field alone.
    const Case cases[] = {{"0.05", 100},  {"0.1", 100}, {"0.101", 101},
                          {"1,25", 1250}, {"-2", 100},  {"abc", 777}};
    for (const Case& c : cases) {
        dialog.edtDeviceCorrection->setText(c.typed);
        TDDlgOptionData out{};
        out.DeviceCorrection = 777; // what a text that does not read leaves
        dialog.GetData(&out);
        EXPECT_EQ(out.DeviceCorrection, c.returned) << c.typed;
        EXPECT_EQ(out.Correction, 1000);
    }
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
}

TEST_F(OptionsDialog, LanguageEntryAndItsNumber) {
    struct Case {
        int32_t given;
        int selected;
    };
    // The entry is the id divided by 1000, minus 1, and just for exact matches: 17000 gives the
    // last entry, 16. 18000 lies beyond the list, 1500 between two ids and 0 before the first, so
    // none of them selects an entry.
    for (const Case& c : {Case{1000, 0}, Case{9000, 8}, Case{17000, 16}, Case{18000, -1},
                          Case{1500, -1}, Case{0, -1}}) {
        TDDlgOptionData data = Record();
        data.Language = c.given;
        TdlgOption dialog(nullptr);
        dialog.SetData(&data);
        EXPECT_EQ(dialog.cboLang->currentIndex(), c.selected) << c.given;
        // An id the list does not hold comes back as it was.
        EXPECT_EQ(Returned(dialog).Language, c.given);
        // Filling in the data is not a change by the user, even when no entry matches.
        EXPECT_FALSE(dialog.cmdOK->isEnabled());
    }
    TDDlgOptionData data = Record();
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    dialog.cboLang->setCurrentIndex(1);
    EXPECT_EQ(Returned(dialog).Language, 2000);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cboLang->setCurrentIndex(-1);
    // Without a selected entry the last chosen language stays in force: 2000 from the step before,
    // not the 9000 of the record.
    EXPECT_EQ(Returned(dialog).Language, 2000);
}

TEST_F(OptionsDialog, SwitchingTheUnitShowsTheSameLengthsInTheNewUnit) {
    TDDlgOptionData data = Record();
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    dialog.show();
    dialog.rdoInch->click();
    EXPECT_TRUE(dialog.rdoInch->isChecked());
    // One inch is 25400 in record units, so 12700 is half an inch. Inches are shown with four
    // decimals, millimetres with two, and the number of decimals is returned along with the unit.
    EXPECT_EQ(dialog.edtDistance->text(), "0.5000");
    EXPECT_EQ(dialog.lblUnitDistance->text(), "in");
    EXPECT_EQ(dialog.lblUnitLineWidth->text(), "in");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    TDDlgOptionData out = Returned(dialog);
    EXPECT_EQ(out.Distance, 12700);
    EXPECT_EQ(out.Units.unit, kUnitInch);
    EXPECT_EQ(out.Units.decimals, 4);

    // A text that does not read stays as typed through the switch and leaves its field.
    dialog.edtLineWidth->setText("wide");
    dialog.rdoMillimeter->click();
    EXPECT_EQ(dialog.edtDistance->text(), "12.70");
    EXPECT_EQ(dialog.edtLineWidth->text(), "wide");
    out = Returned(dialog);
    EXPECT_EQ(out.Units.decimals, 2);
    // Switching to inches and back has not changed the length.
    EXPECT_EQ(out.Distance, 12700);
    // The unreadable text writes nothing, so this is the 0 of the empty record that Returned
    // starts from, not the earlier 250.
    EXPECT_EQ(out.VectorFontLineWidth, 0);
}

TEST_F(OptionsDialog, AnUntouchedStripFontKeepsItsOwnColour) {
    TDDlgOptionData data = Record();
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    TDFontSelection* offered = nullptr;
    TDFontSelection seen;
    // The closure takes the place of the font dialog. It changes the selection in place and
    // returns true to accept it.
    dialog.chooseFont = [&](TDFontSelection& font) {
        // The address is kept only to show that the closure ran. The values are checked on the
        // copy in seen, because the selection itself need not outlive the call.
        offered = &font;
        seen = font;
        font.LogFont = Font("Other", -32, 700);
        font.Color = 0x123456;
        return true;
    };
    dialog.cmdFont->click();
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(seen.Color, 0x0000FFu);
    EXPECT_EQ(seen.PlotterFont, 1);
    EXPECT_EQ(dialog.edtFontName->text(), "Other");
    // The shown size follows the new height: at 96 dpi, 32 * 72 / 96 = 24 points.
    EXPECT_EQ(dialog.edtFontSize->text(),
              QString::number(std::lround(32 * 72.0 / dialog.logicalDpiY())));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    const TDDlgOptionData out = Returned(dialog);
    ExpectSameFont(out.DefFont, Font("Other", -32, 700));
    EXPECT_EQ(out.DefFontColor, 0x123456u);
    // Choosing the normal font must not touch the strip font, its colour or its plotter flag.
    ExpectSameFont(out.DefFontStrip, Record().DefFontStrip);
    EXPECT_EQ(out.DefFontStripColor, 0x00FF00u);
    EXPECT_EQ(out.DefFontStripPlotter, 0);
}

TEST_F(OptionsDialog, ChangingAFontClearsItsMixedMarksAndACancelledChoiceChangesNothing) {
    TDDlgOptionData data = Record();
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    int calls = 0;
    dialog.chooseFont = [&](TDFontSelection& font) {
        ++calls;
        EXPECT_EQ(font.FaceMixed + font.StyleMixed + font.HeightMixed + font.ColorMixed, 0);
        font.FaceMixed = 1; // marks the dialog leaves behind are cleared on the next opening
        // Returning false stands for Cancel, so the name stays as it was and OK remains disabled.
        return false;
    };
    dialog.cmdFontStrip->click();
    // The second click is the real check: the first call left FaceMixed at 1, and the closure
    // expects to find it at 0 again.
    dialog.cmdFontStrip->click();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(dialog.edtFontNameStrip->text(), "Strip Face");
}

TEST_F(OptionsDialog, ChosenFolderGoesIntoTheCurrentRow) {
    std::vector<FileDialogRequest> requests;
    // What the replaced file dialog answers: a path is a choice, an empty optional is Cancel. The
    // closure refers to this variable, so assigning to it changes the next answer.
    std::optional<QString> answer = QString("/srv/own templates");
    SetFileDialogHook([&](const FileDialogRequest& request) {
        requests.push_back(request);
        return answer;
    });
    TDDlgOptionData data = Record();
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    // The button acts on the current row, here the user templates, so the row has to be set first.
    dialog.grdPath->setCurrentCell(1, 1);
    dialog.cmdFolder->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, FileDialogKind::Folder);
    EXPECT_EQ(requests[0].caption, "Choose a folder:");
    // Asked for no folder of its own, the dialog opens in the work folder.
    EXPECT_EQ(requests[0].folder.toStdString(), CurrentWorkFolder());
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    TDDlgOptionData out = Returned(dialog);
    EXPECT_EQ(out.UsrTemplateDir, "/srv/own templates");
    EXPECT_EQ(out.SysTemplateDir, "/usr/share/templates");
    EXPECT_EQ(out.WorkDir, "/home/user/work");

    // A double click on a row chooses too; Cancel leaves the row.
    answer = QString("/srv/work");
    dialog.show();
    // The grid is on this tab. It has to be in front and shown, so that the position of the row is
    // valid and the mouse events reach it.
    dialog.pgcOptions->setCurrentIndex(1);
    const QPoint work = dialog.grdPath->visualItemRect(dialog.grdPath->item(2, 1)).center();
    // A real double click begins with a single one, which makes the row current.
    QTest::mouseClick(dialog.grdPath->viewport(), Qt::LeftButton, {}, work);
    QTest::mouseDClick(dialog.grdPath->viewport(), Qt::LeftButton, {}, work);
    answer.reset();
    dialog.grdPath->setCurrentCell(0, 1);
    dialog.cmdFolder->click();
    // One request each from the first button click, the double click and the cancelled button
    // click; the single click asks for nothing.
    EXPECT_EQ(requests.size(), 3u);
    out = Returned(dialog);
    EXPECT_EQ(out.WorkDir, "/srv/work");
    EXPECT_EQ(out.SysTemplateDir, "/usr/share/templates");
    // The closure refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    SetFileDialogHook(nullptr);
}

TEST_F(OptionsDialog, EveryKindOfChangeEnablesOkAndCancelReturnsTwo) {
    // The record is already in millimetres, so the second change clicks a radio button that is
    // checked; that enables OK as well.
    const std::function<void(TdlgOption&)> changes[] = {
        [](TdlgOption& d) { d.chkWarnProps->click(); },
        [](TdlgOption& d) { d.rdoMillimeter->click(); },
        [](TdlgOption& d) { d.edtCorrection->setText("1.5"); },
        [](TdlgOption& d) { d.edtDistance->setText("3"); },
        [](TdlgOption& d) { d.edtLineWidth->setText("0.3"); },
    };
    for (const auto& change : changes) {
        TDDlgOptionData data = Record();
        // Each change gets its own dialog, so an earlier one cannot be what enabled OK.
        TdlgOption dialog(nullptr);
        dialog.SetData(&data);
        dialog.show();
        ASSERT_FALSE(dialog.cmdOK->isEnabled());
        change(dialog);
        EXPECT_TRUE(dialog.cmdOK->isEnabled());
        dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), kModalCancel);
    }
    TDDlgOptionData data = Record();
    TdlgOption dialog(nullptr);
    dialog.SetData(&data);
    dialog.chkWarnProps->click();
    // The box starts checked from the record's 1, so one click returns 0.
    EXPECT_EQ(Returned(dialog).WarnProps, 0);
}
