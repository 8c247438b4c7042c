/*
 * Drives the automatic numbering dialog through its widgets and checks the preview lines, the
 * state of OK, and what OK leaves in the request and in the stored preferences. A test builds a
 * request with Request, hands it over with Open, changes fields with Fill or key events, and reads
 * the outcome with Preview. The dialog works on the request by pointer, so the request must stay
 * alive while the dialog is in use. AutoNumDialog points the registry at temporary folders, so
 * settings remembered by one dialog reach the next one of the same test.
 */
#include "dialogs/forms/dlg_auto_numeration.h"

#include "foundation/program/preferences.h"
#include "platform/settings/registry.h"

#include "dialog_test_support.h"
#include "temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <vector>

namespace {

class AutoNumDialog : public DialogTest {
protected:
    // The folders are members and exist before this body runs. A test that stores nothing
    // therefore finds no remembered settings, which the Cancel test relies on.
    AutoNumDialog() { platform::SetRegistryFolders(user.path(), machine.path()); }
    // This body runs before the members are destroyed, so the registry leaves the two folders
    // while they still exist.
    ~AutoNumDialog() override { platform::SetRegistryFolders("", ""); }

    // Opens the dialog on the request as the editor windows do.
    void Open(TdlgAutoNum& dialog, AutoNumRequest& request) {
        // The request comes before show, so the first look at the widgets already finds the
        // remembered or default settings in them.
        dialog.SetData(&request);
        dialog.show();
    }

    // Splitting an empty text would give a list of one empty line, so an empty memo is turned into
    // an empty list. That lets the tests compare an invalid set with {}.
    QStringList Preview(TdlgAutoNum& dialog) {
        const QString text = dialog.objMemo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    // Fills the counter fields as the user types them.
    void Fill(TdlgAutoNum& dialog, const char* from, const char* to, int type,
              const char* prefix = "", const char* step = "1") {
        // setText sends no key events, so the filter for typed characters plays no part here. The
        // type goes last; with letters in the bounds the dialog may move the list away from it
        // again.
        dialog.edtPrefix->setText(prefix);
        dialog.edtStep->setText(step);
        dialog.edtFrom->setText(from);
        dialog.edtTo->setText(to);
        dialog.cboCountTyp->setCurrentIndex(type);
    }

    // ResetAutoNumSettings supplies valid defaults after the value initialisation, so a test sets
    // just the members it is about.
    static AutoNumRequest Request(bool allowAppend = true) {
        AutoNumRequest request{};
        request.AllowAppendPage = allowAppend;
        request.ShowOptions = true;
        request.AllowFont = true;
        ResetAutoNumSettings(&request.Settings);
        return request;
    }

    TempFolder user;
    TempFolder machine;
};

std::u16string Text(const char16_t* text) {
    return text;
}

} // namespace

TEST_F(AutoNumDialog, OpensWithDefaultsTextsAndOkDisabled) {
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    Open(dialog, request);
    EXPECT_EQ(dialog.windowTitle(), ToQString(GetUiText("IDS_SERIAL_Title")));
    EXPECT_EQ(dialog.cboCountTyp->count(), 4);
    EXPECT_EQ(dialog.cboCountTyp->itemText(2), ToQString(GetUiText("IDS_SERIAL_cboCountTyp_Hex")));
    EXPECT_EQ(dialog.cboCountTyp->currentIndex(), 1); // decimal
    EXPECT_EQ(dialog.edtStep->text(), "1");
    EXPECT_EQ(dialog.edtFrom->maxLength(), 7);
    EXPECT_EQ(dialog.edtPrefix->maxLength(), 15);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(dialog.objMemo->isReadOnly());
    EXPECT_EQ(dialog.pgcMain->currentWidget(), dialog.tabDefinition);
    EXPECT_EQ(dialog.HelpContext(), 4021);
}

TEST_F(AutoNumDialog, PreviewFollowsTheFieldsAndOkOnlyForValidSets) {
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    Open(dialog, request);
    struct Case {
        const char* from;
        const char* to;
        int type;
        const char* prefix;
        const char* step;
        QStringList preview;
    };
    // A numeric type reads its bounds as decimal and writes the values in its own base: 10 to 12
    // in hexadecimal gives A, B, C. The upper bound is a limit that need not be hit: 1 to 6 in
    // steps of 2 ends at 5, as 7 would pass it.
    const Case cases[] = {
        {"1", "6", 1, "", "2", {"1", "3", "5"}},
        {"1", "6", 0, "", "2", {}}, // digits only need a numeric type
        {"10", "12", 2, "", "1", {"A", "B", "C"}},
        {"A8", "B2", 1, "X", "1", {"XA8", "XA9", "XB0", "XB1", "XB2"}}, // letters: alphanumeric
        {"A", "a", 0, "", "1", {}},                                     // different shapes
        {"", "", 0, "K", "1", {"K"}},                                   // the prefix alone
        {"", "", 0, "", "1", {}},                                       // nothing at all
        {"1", "", 1, "", "1", {}},                                      // one bound blank
        {"1", "6", 1, "", "0", {}},                                     // a step of 0
    };
    // One dialog runs through the whole table, so a row must also come out right on top of the
    // fields and preview the row before it left.
    for (const Case& c : cases) {
        Fill(dialog, c.from, c.to, c.type, c.prefix, c.step);
        EXPECT_EQ(Preview(dialog), c.preview) << c.from << " " << c.to << " " << c.type;
        EXPECT_EQ(dialog.cmdOK->isEnabled(), !c.preview.isEmpty()) << c.from << " " << c.to;
    }
    // A valid letter pair shows the type list on its first entry.
    Fill(dialog, "a1", "a3", 2);
    // Fill chose entry 2 after the bounds were in place, and the list still stands on 0: the
    // letters win over a choice made later as well.
    EXPECT_EQ(dialog.cboCountTyp->currentIndex(), 0);
    EXPECT_EQ(Preview(dialog), (QStringList{"a1", "a2", "a3"}));
}

// Blank bounds and letters count alphanumerically without taking the user's type: numbers
// typed afterwards count in it again.
TEST_F(AutoNumDialog, TheBoundsNeverChangeTheChosenType) {
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    Open(dialog, request);
    // The user's type is set once here. The loop below touches the bounds alone, so whatever the
    // list shows afterwards comes from the dialog.
    Fill(dialog, "1", "3", 2, "K"); // hexadecimal
    ASSERT_EQ(Preview(dialog), (QStringList{"K1", "K2", "K3"}));
    struct Case {
        const char* from;
        const char* to;
        int shownType; // letters show the alphanumeric type, the others leave the list alone
        QStringList first;
    } cases[] = {
        {"", "", 2, {"K"}},
        {"1", "2000", 2, {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "KA"}},
        {"A1", "A2", 0, {"KA1", "KA2"}},
        {"10", "11", 2, {"KA", "KB"}},
    };
    for (const Case& c : cases) {
        dialog.edtFrom->setText(c.from);
        dialog.edtTo->setText(c.to);
        // 1 to 2000 yields more lines than are worth listing, so ten are compared. The tenth is
        // KA, which proves that the values count in hexadecimal again after the blank bounds.
        EXPECT_EQ(Preview(dialog).mid(0, 10), c.first) << c.from;
        EXPECT_TRUE(dialog.cmdOK->isEnabled()) << c.from;
        EXPECT_EQ(dialog.cboCountTyp->currentIndex(), c.shownType) << c.from;
    }
    // The run of blank bounds is alphanumeric; the type remembered is the user's.
    dialog.edtFrom->setText("");
    dialog.edtTo->setText("");
    // With both bounds blank the run is the prefix K alone, which is a valid set, so OK can be
    // pressed.
    dialog.cmdOK->click();
    EXPECT_EQ(request.Settings.Type, kAutoNumAlphanumeric);
    TDPrefAutoNum stored{};
    ASSERT_TRUE(ReadPrefAutoNum(stored));
    EXPECT_EQ(stored.Type, 2);
}

TEST_F(AutoNumDialog, PreviewShowsSeventyNineValuesAtMost) {
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    Open(dialog, request);
    Fill(dialog, "1", "200", 1);
    QStringList lines = Preview(dialog);
    // The 80 lines are 79 values and the closing mark. The second set has exactly 79 values and
    // must show them without a mark, which pins the limit from both sides.
    ASSERT_EQ(lines.size(), 80);
    EXPECT_EQ(lines[78], "79");
    EXPECT_EQ(lines[79], "[...]");
    Fill(dialog, "1", "79", 1);
    lines = Preview(dialog);
    ASSERT_EQ(lines.size(), 79);
    EXPECT_EQ(lines.back(), "79");
    // The cursor stands at the start, so a long preview is seen from its first value.
    EXPECT_EQ(dialog.objMemo->textCursor().position(), 0);
}

// The longest step the user can type, over seven letters: each value lies millions of odometer
// turns from the one before.
TEST_F(AutoNumDialog, ASevenDigitAlphanumericStepPreviewsItsValues) {
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    Open(dialog, request);
    Fill(dialog, "aaaaaaa", "zzzzzzz", 0, "", "9999999");
    const QStringList lines = Preview(dialog);
    ASSERT_EQ(lines.size(), 80);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"aaaaaaa", "aavwyxj", "abrtxus"}));
    EXPECT_EQ(lines[78], "cnqwsba");
    EXPECT_EQ(lines[79], "[...]");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
}

TEST_F(AutoNumDialog, TypedCharactersAreFilteredPastedOnesMakeTheSetInvalid) {
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    Open(dialog, request);
    Fill(dialog, "", "9", 1);
    // Letters and digits pass, the minus and the point are dropped. Backspace and the arrow key
    // below must get through the same filter, or the field could not be edited.
    QTest::keyClicks(dialog.edtFrom, "1-.a");
    EXPECT_EQ(dialog.edtFrom->text(), "1a");
    QTest::keyClick(dialog.edtFrom, Qt::Key_Backspace);
    EXPECT_EQ(dialog.edtFrom->text(), "1");
    QTest::keyClick(dialog.edtFrom, Qt::Key_Left);
    // The character is a letter outside ASCII. The cursor now stands before the 1, so an accepted
    // key would have left two characters in the field.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(u'\u00e4'));
    QApplication::sendEvent(dialog.edtFrom, &umlaut);
    EXPECT_EQ(dialog.edtFrom->text(), "1");
    dialog.edtStep->clear();
    // Step takes digits alone, so the letter that From accepted is dropped here.
    QTest::keyClicks(dialog.edtStep, "2a-");
    EXPECT_EQ(dialog.edtStep->text(), "2");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());

    dialog.edtFrom->clear();
    // insert goes past the key filter, so the minus does reach the field. The check of the whole
    // set has to catch it and switch OK off.
    dialog.edtFrom->insert("-1"); // as a paste puts it in
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(Preview(dialog).isEmpty());
}

TEST_F(AutoNumDialog, OkWritesTheRequestAndRemembersTheSettings) {
    {
        TdlgAutoNum dialog(nullptr);
        AutoNumRequest request = Request();
        Open(dialog, request);
        // The blanks around the values are there to be trimmed. From lies above To, which is a
        // valid set that counts down.
        Fill(dialog, " 5 ", "1", 2, "  P-");
        dialog.edtSuffix->setText("-S  ");
        dialog.edtEntry->setText("2");
        dialog.chkZero->setChecked(true);
        dialog.chkNewPage->setChecked(true);
        ASSERT_TRUE(dialog.cmdOK->isEnabled());
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result(), kModalOk);
        const AutoNumSettings& s = request.Settings;
        EXPECT_EQ(Text(s.From), u"5");
        EXPECT_EQ(Text(s.To), u"1");
        EXPECT_EQ(Text(s.Prefix), u"P-");
        EXPECT_EQ(Text(s.Suffix), u"-S");
        EXPECT_EQ(s.Type, kAutoNumHexadecimal);
        EXPECT_EQ(s.EntryRepeat, 2);
        EXPECT_EQ(s.LeadingZeros, 1);
        EXPECT_EQ(s.AppendPage, 1);
        EXPECT_EQ(s.FromClass, kCharDigit);
    }
    // Reads the preferences back after the dialog is gone, so the values come from the store and
    // not from a widget.
    TDPrefAutoNum stored{};
    ASSERT_TRUE(ReadPrefAutoNum(stored));
    EXPECT_EQ(Text(stored.From), u"5");
    EXPECT_EQ(Text(stored.Prefix), u"P-");
    EXPECT_EQ(stored.Type, 2);
    EXPECT_EQ(stored.EntryRepeat, 2);
    EXPECT_TRUE(stored.LeadingZeros);
    EXPECT_TRUE(stored.AppendPage);

    // The next opening shows the remembered settings, not the request's; a request that may
    // not add pages gets AppendPage off whatever was remembered.
    TdlgAutoNum again(nullptr);
    AutoNumRequest other = Request(false);
    // The size of the literal includes its terminator, so the copied text is complete.
    std::memcpy(other.Settings.From, u"77", sizeof u"77");
    Open(again, other);
    EXPECT_EQ(again.edtFrom->text(), "5");
    EXPECT_EQ(again.edtSuffix->text(), "-S");
    EXPECT_EQ(again.cboCountTyp->currentIndex(), 2);
    EXPECT_TRUE(again.chkZero->isChecked());
    EXPECT_FALSE(again.chkNewPage->isEnabled());
    EXPECT_FALSE(again.chkNewPage->isChecked());
    // Counts down from 5 to 1 with two lines a value, as the remembered entry repeat is 2. Leading
    // zeros are on but add nothing, since both bounds are one digit wide.
    EXPECT_EQ(Preview(again), (QStringList{"P-5-S", "P-5-S", "P-4-S", "P-4-S", "P-3-S", "P-3-S",
                                           "P-2-S", "P-2-S", "P-1-S", "P-1-S"}));
    again.cmdOK->click();
    EXPECT_EQ(other.Settings.AppendPage, 0);
    EXPECT_EQ(Text(other.Settings.From), u"5");
}

TEST_F(AutoNumDialog, CancelLeavesRequestAndPreferencesUntouched) {
    AutoNumRequest request = Request();
    // A text the dialog would have replaced on OK, so finding it unchanged shows that nothing was
    // written back.
    std::memcpy(request.Settings.From, u"abc", sizeof u"abc");
    {
        TdlgAutoNum dialog(nullptr);
        Open(dialog, request);
        Fill(dialog, "1", "3", 1);
        dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), kModalCancel);
    }
    EXPECT_EQ(Text(request.Settings.From), u"abc");
    TDPrefAutoNum stored{};
    EXPECT_FALSE(ReadPrefAutoNum(stored));
}

TEST_F(AutoNumDialog, DefaultButtonAndOptionsPage) {
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    request.ShowOptions = false;
    request.AllowFont = false;
    Open(dialog, request);
    // ShowOptions is off, and page 1 is the one it hides.
    EXPECT_FALSE(dialog.pgcMain->isTabVisible(1));
    EXPECT_FALSE(dialog.cmdFont->isEnabled());
    // The font button opens the font dialog on the request's font.
    std::vector<TDFontSelection*> fonts;
    dialog.chooseFont = [&](TDFontSelection& font) {
        fonts.push_back(&font);
        return true;
    };
    // AllowFont is off in this request, and click does nothing on a disabled button, so the button
    // is switched on by hand to reach its handler.
    dialog.cmdFont->setEnabled(true);
    dialog.cmdFont->click();
    ASSERT_EQ(fonts.size(), 1u);
    // Comparing addresses shows that the font dialog edits the request's own font and not a copy.
    EXPECT_EQ(fonts[0], &request.FontSelection);
    Fill(dialog, "1", "3", 3, "N");
    dialog.chkZero->setChecked(true);
    ASSERT_TRUE(dialog.cmdOK->isEnabled());
    // Every field checked below was moved off its default first, apart from the step. The blank
    // bounds and prefix then leave no set, so OK goes off and the preview empties.
    dialog.cmdDefault->click();
    EXPECT_EQ(dialog.edtFrom->text(), "");
    EXPECT_EQ(dialog.edtPrefix->text(), "");
    EXPECT_EQ(dialog.edtStep->text(), "1");
    EXPECT_EQ(dialog.cboCountTyp->currentIndex(), 1);
    EXPECT_FALSE(dialog.chkZero->isChecked());
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(Preview(dialog).isEmpty());
}

// Step takes every value the engine runs with, up to the largest 32-bit count: a remembered step
// shows whole and goes into the run and the preferences unchanged, and so does a typed one.
TEST_F(AutoNumDialog, TheStepShowsAndTakesEveryCountTheEngineRuns) {
    // 9999999 is the longest step of seven digits and 10000000 the first of eight, so a field
    // limited to seven would cut the later ones. 2147483647 is the largest signed 32-bit value.
    for (const int32_t step : {1, 9999999, 10000000, 123456789, 2147483647}) {
        SCOPED_TRACE(step);
        TDPrefAutoNum remembered{};
        std::memcpy(remembered.From, u"1", sizeof u"1");
        std::memcpy(remembered.To, u"3", sizeof u"3");
        remembered.Step = step;
        remembered.Type = kAutoNumDecimal;
        remembered.EntryRepeat = 1;
        remembered.CountRepeat = 1;
        WritePrefAutoNum(remembered);
        AutoNumRequest request = Request();
        TdlgAutoNum dialog(nullptr);
        // The request holds default settings, so the step shown can have come from the preferences
        // alone.
        Open(dialog, request);
        EXPECT_EQ(dialog.edtStep->text(), QString::number(step));
        ASSERT_TRUE(dialog.cmdOK->isEnabled());
        dialog.cmdOK->click();
        EXPECT_EQ(request.Settings.Step, step);
        TDPrefAutoNum stored{};
        ASSERT_TRUE(ReadPrefAutoNum(stored));
        EXPECT_EQ(stored.Step, step);
    }
    TdlgAutoNum dialog(nullptr);
    AutoNumRequest request = Request();
    Open(dialog, request);
    // The last round of the loop stored 2147483647, so the field is full on opening and must be
    // emptied before typing.
    dialog.edtStep->clear();
    QTest::keyClicks(dialog.edtStep, "2147483647");
    EXPECT_EQ(dialog.edtStep->text(), "2147483647");
    // The first step from 1 already leaves the range up to 3, so the set holds the single value 1
    // and is still valid.
    Fill(dialog, "1", "3", 1, "", "2147483647");
    ASSERT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cmdOK->click();
    EXPECT_EQ(request.Settings.Step, 2147483647);
    // A count past the 32-bit range is no step.
    TdlgAutoNum again(nullptr);
    Open(again, request);
    again.edtStep->clear();
    QTest::keyClicks(again.edtStep, "2147483648");
    EXPECT_FALSE(again.cmdOK->isEnabled());
}
