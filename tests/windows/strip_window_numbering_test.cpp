// The strip window's numbering and document properties through scripted dialogs.

#include "numbering_script.h"
#include "strip_test_cells.h"
#include "window_test_support.h"

#include "dialogs/forms/dlg_auto_numeration.h"
#include "foundation/documents/meta_information.h"
#include "marking/contents/content.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell.h"
#include "marking/text/text_attributes.h"
#include "windows/strips/frm_edit_strip.h"

#include <QString>

#include <cstring>
#include <optional>

using namespace windows_test;

namespace {

// The numbering dialog answers OK with a decimal run from..to (appending blocks or not), or
// Cancel; the properties dialog OK with the customer and auditor typed, or Cancel.
class NumberingDialogs : public ScriptedDialogs {
public:
    // The request is noted as the window filled it, before the run is written into it. The font is
    // left as offered.
    bool EditNumbering(QWidget*, AutoNumRequest& request) override {
        shown.push_back(request);
        if (!run)
            return false;
        SetDecimalRun(request.Settings, run->first, run->second);
        request.Settings.AppendPage = append;
        return true;
    }
    // What the window offers is noted first. On OK the customer and auditor are replaced, while
    // the other fields go back as they came, which lets a test see that they are kept.
    bool EditQuickInfo(QWidget*, TDDlgQuickInfoData& data) override {
        infos.push_back(data);
        if (!customer)
            return false;
        data.CustomerName = *customer;
        data.Auditor = u"Auditor";
        return true;
    }
    std::optional<std::pair<int, int>> run;
    uint8_t append = 0;
    std::vector<AutoNumRequest> shown;
    std::optional<std::u16string> customer;
    std::vector<TDDlgQuickInfoData> infos;
};

// The window starts with three empty cells, the first marked and nothing modified. Numbering and
// properties both answer from the one script object, and both start as Cancel until a test sets
// run or customer.
class StripNumberingTest : public WindowTest {
protected:
    StripNumberingTest() : window(new TfrmStripEdit(nullptr, &main, &numbering)) {
        NewThreeCellStrip(*window);
    }
    const TDStrip* Strip() { return window->GetEditor()->GetStrip(); }
    std::vector<std::string> Texts() { return CellTexts(*Strip()); }

    NumberingDialogs numbering;
    QPointer<TfrmStripEdit> window;
};

TEST_F(StripNumberingTest, TheDialogOffersBlocksOptionsAndTheFontOfTheStripsDefaults) {
    TDFontSelection font;
    std::strcpy(font.LogFont.lfFaceName, "Courier");
    // The default font is set before the command, because the dialog must be offered the strip's
    // defaults as they stand when it opens.
    window->GetEditor()->SetDefaultTextAttributes(font);
    window->AutoNumber(); // cancelled
    ASSERT_EQ(numbering.shown.size(), 1u);
    EXPECT_EQ(numbering.shown[0].AllowAppendPage, 1);
    EXPECT_EQ(numbering.shown[0].ShowOptions, 1);
    EXPECT_EQ(numbering.shown[0].AllowFont, 1);
    EXPECT_STREQ(numbering.shown[0].FontSelection.LogFont.lfFaceName, "Courier");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", ""}));
    // Neither the new default font nor the cancelled dialog counts as a modification.
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

TEST_F(StripNumberingTest, TheRunFillsTheCellsAndAppendsBlocksOnlyWhenAsked) {
    // The run has five numbers, 7 to 11, and the strip three cells. Without appending it ends at
    // 9, and 10 and 11 are dropped.
    numbering.run = {7, 11};
    window->AutoNumber();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"7", "8", "9"}));
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", ""}));

    // The undo above emptied the cells, so the same run starts afresh. It now needs a second
    // block: 10 and 11 go there, and its third cell stays empty.
    numbering.append = 1;
    window->AutoNumber();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"7", "8", "9", "10", "11", ""}));
    EXPECT_TRUE(window->GetEditor()->IsModified());
}

TEST_F(StripNumberingTest, PropertiesShowTheMetaInformationAndKeepTheTextsTyped) {
    window->GetEditor()->Edit([](TDStrip& strip) {
        TDMetaInformation* meta = strip.GetMetaInformation();
        std::strcpy(meta->Description, "Cabinet 4");
        // The fields are year, month, day of the week, day, hour, minute, second and millisecond,
        // so this is 5 March 2024 at 10:00. The creation time stays unset and must be shown as an
        // empty text.
        meta->PrintTime = SYSTEMTIME{2024, 3, 0, 5, 10, 0, 0, 0};
    });
    window->GetEditor()->GetEditJournal().Saved(); // a strip saved with them
    // The pointer is taken once and read again after the OK further down, so the test relies on
    // the properties being written into the same object.
    const TDMetaInformation* meta = Strip()->GetMetaInformation();
    EXPECT_FALSE(window->ShowQuickInfo()); // cancelled
    ASSERT_EQ(numbering.infos.size(), 1u);
    const TDDlgQuickInfoData& shown = numbering.infos[0];
    EXPECT_EQ(shown.Kind, 1);
    EXPECT_EQ(shown.Description, u"Cabinet 4");
    // The dialog is told how many characters a field can hold, 99 here; the window must still cut
    // longer texts itself, as the script ignores the limit.
    EXPECT_EQ(shown.MaxLengths[0], 99);
    EXPECT_EQ(shown.MaxLengths[4], 99);
    EXPECT_FALSE(shown.PrintTime.empty());
    EXPECT_TRUE(shown.CreationTime.empty());
    EXPECT_FALSE(window->GetEditor()->IsModified());

    // 150 characters are 51 more than the field takes, so the stored name must end after 99.
    numbering.customer = std::u16string(150, u'C');
    // The calls are cleared so that the last one found below comes from this command.
    main.calls.clear();
    EXPECT_TRUE(window->ShowQuickInfo());
    EXPECT_EQ(std::string(meta->CustomerName), std::string(99, 'C')); // cut to its field
    EXPECT_STREQ(meta->Auditor, "Auditor");
    EXPECT_STREQ(meta->Description, "Cabinet 4");
    EXPECT_TRUE(window->GetEditor()->IsModified());
    EXPECT_EQ(main.calls.back(), "DocumentChanged");
}

// The Properties are a step of their own: the undo takes them back alone, the redo brings them
// back, and the numbering before them stays.
TEST_F(StripNumberingTest, ThePropertiesAreOneStepOfTheirOwn) {
    // The numbering is a step before the properties, so that an undo reaching too far would show
    // in the cell texts.
    numbering.run = {7, 11};
    window->AutoNumber();
    numbering.customer = u"Plant";
    ASSERT_TRUE(window->ShowQuickInfo());
    EXPECT_STREQ(Strip()->GetMetaInformation()->CustomerName, "Plant");
    // The first undo empties the customer and leaves 7, 8 and 9 in place.
    ASSERT_TRUE(window->GetEditor()->Undo());
    EXPECT_STREQ(Strip()->GetMetaInformation()->CustomerName, "");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"7", "8", "9"}));
    ASSERT_TRUE(window->GetEditor()->Redo());
    EXPECT_STREQ(Strip()->GetMetaInformation()->CustomerName, "Plant");
    // The same texts again change nothing and take no step.
    const int steps = window->GetEditor()->GetUndoBuffer().GetIndex();
    // The strip is marked as saved, so that IsModified below can speak only for the second OK.
    window->GetEditor()->GetEditJournal().Saved();
    // The script still answers with Plant and the same auditor. The command reports success, yet
    // the undo index stays where it was.
    ASSERT_TRUE(window->ShowQuickInfo());
    EXPECT_EQ(window->GetEditor()->GetUndoBuffer().GetIndex(), steps);
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

} // namespace
