// The marking window's commands on the whole document: automatic numbering and the document
// properties.

#include "marking_window_fixture.h"

#include "foundation/documents/meta_information.h"
#include "foundation/system/long_date.h"
#include "marking/contents/content.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_stencil.h"
#include "marking/text/text_attributes.h"

#include <QTabBar>

#include <cstring>

namespace {

using namespace windows_test;

// Runs the window's numbering and document-properties commands on markings held by the editor,
// with the dialogs replaced by scripts in the fixture's `fonts` object. A test sets a script,
// calls the window command, then checks the request the dialog was handed, recorded before the
// script could change it, and what became of the marking. Without a numbering script the dialog
// answers Cancel but still records its request. The script has to be set before the command, which
// runs the dialog within the call.
class MarkingDocumentTest : public MarkingWindowTest {
protected:
    // Reads the first stencil of space 0 alone. A missing content and a content without text both
    // give an empty string, so a comparison with u"" does not tell them apart.
    std::u16string TextAt(int page, int element) {
        const TDContent* content = Editor()->GetMarking()->GetContent(page, 0, 0, element);
        return content && content->GetText() ? std::u16string(content->GetText()) : u"";
    }
    const TDMetaInformation& Meta() { return *Editor()->GetMarking()->GetMetaInformation(); }
};

// Decimal numbers 1 to the last given.
bool NumberUpTo(AutoNumRequest& request, const char16_t* last, bool appendPage) {
    // copy writes the characters without a terminating null; whatever follows them in From and To
    // stays as the request brought it.
    std::u16string(u"1").copy(request.Settings.From, 1);
    std::u16string(last).copy(request.Settings.To, std::u16string(last).size());
    request.Settings.Type = kAutoNumDecimal;
    request.Settings.AppendPage = appendPage;
    // The classes are worked out from the strings just written, so these calls have to come after
    // both copies.
    request.Settings.FromClass = ClassifyCharacters(request.Settings.From);
    request.Settings.ToClass = ClassifyCharacters(request.Settings.To);
    return true;
}

// With no script set both runs end in Cancel, so just the recorded requests differ: the first is
// made with nothing marked, the second with both elements marked, which withdraws the offer of
// pages.
TEST_F(MarkingDocumentTest, NumberingOffersPagesOnlyForOnePlaceAtMost) {
    OpenPlanned(1);
    Show(window);
    window->AutoNumber(); // cancelled
    window->SelectAll();
    window->AutoNumber();
    ASSERT_EQ(fonts.numberings.size(), 2u);
    EXPECT_EQ(fonts.numberings[0].AllowAppendPage, 1);
    EXPECT_EQ(fonts.numberings[0].ShowOptions, 1);
    EXPECT_EQ(fonts.numberings[0].AllowFont, 1);
    EXPECT_EQ(fonts.numberings[1].AllowAppendPage, 0);
    EXPECT_FALSE(Editor()->IsModified());
}

TEST_F(MarkingDocumentTest, NumberingOffersNoPagesWhenAStencilResizesItsElements) {
    OpenPlanned(1, [](TDMarking& marking) {
        TDMarkingStencil* stencil = marking.GetStencil(0, 0);
        // The flag is added to those the stencil already has. OpenPlanned applies this change
        // before it saves the marking, so the window gets the flag from the opened file.
        stencil->SetFlags(stencil->GetFlags() | TDMarkingStencil::kCanResizeElements);
    });
    Show(window);
    window->AutoNumber();
    ASSERT_EQ(fonts.numberings.size(), 1u);
    EXPECT_EQ(fonts.numberings[0].AllowAppendPage, 0);
}

TEST_F(MarkingDocumentTest, NumberingFillsThePlacesAndAddsPagesWithTheirTabs) {
    OpenPlanned(1);
    Show(window);
    // From the current place on, nothing marked.
    Editor()->SetCurrentContent(0, 0, 0);
    // Unmarking follows the choice of the current place, so that the run has a starting place but
    // no selection to confine it.
    Editor()->SelectElements(TDPtlMarkingEditor::kSelectAll | TDPtlMarkingEditor::kSelectUnmark,
                             nullptr);
    ASSERT_EQ(Editor()->GetSelectedCount(), 0);
    fonts.numbering = [](AutoNumRequest& request) { return NumberUpTo(request, u"6", true); };
    window->AutoNumber();
    // Two places a page take six numbers as 1 and 2, 3 and 4, 5 and 6, so two pages are added to
    // the first.
    ASSERT_EQ(Editor()->GetPageCount(), 3);
    EXPECT_EQ(TextAt(0, 0), u"1");
    EXPECT_EQ(TextAt(0, 1), u"2");
    EXPECT_EQ(TextAt(2, 1), u"6");
    EXPECT_EQ(window->tabPages->count(), 3);
    EXPECT_TRUE(Editor()->IsModified());

    // Over the marked places alone, no page added.
    window->SelectAll();
    // Nine numbers are more than the six places of the three pages, and the script asks for pages
    // again; the count staying at 3 shows that a selection of several places overrides that
    // answer.
    fonts.numbering = [](AutoNumRequest& request) { return NumberUpTo(request, u"9", true); };
    window->AutoNumber();
    EXPECT_EQ(Editor()->GetPageCount(), 3);
}

// A click marks the element it makes current: the run starts there and goes on over the
// following places, onto new pages when the user asks for them.
TEST_F(MarkingDocumentTest, NumberingFromOneClickedPlaceGoesOnOverTheFollowingOnes) {
    for (const bool appendPage : {false, true}) {
        OpenPlanned(1);
        Show(window);
        TDMarkingDescriptor d;
        d.Set(0, 0, 0, 0);
        // The click goes to the middle of the element, converted from document to device units, so
        // it hits the element whatever the view's scale and scroll position are.
        const TDRect r = Editor()->GetMarking()->GetElementFrameRect(d);
        const QPoint at(Editor()->GetView().DocToDeviceX(r.X + r.Width / 2),
                        Editor()->GetView().DocToDeviceY(r.Y + r.Height / 2));
        QTest::mouseClick(Viewport(window), Qt::LeftButton, {}, at);
        ASSERT_EQ(Editor()->GetSelectedCount(), 1);
        fonts.numbering = [appendPage](AutoNumRequest& request) {
            return NumberUpTo(request, u"5", appendPage);
        };
        window->AutoNumber();
        // The requests of both passes pile up in the same list, so the one of this pass is the
        // last.
        EXPECT_EQ(fonts.numberings.back().AllowAppendPage, 1);
        EXPECT_EQ(TextAt(0, 0), u"1") << appendPage;
        EXPECT_EQ(TextAt(0, 1), u"2") << appendPage;
        // Without new pages the run ends after 1 and 2, the places there are. With them 3 and 4
        // fill the second page and 5 takes the first place of the third.
        ASSERT_EQ(Editor()->GetPageCount(), appendPage ? 3 : 1);
        if (appendPage) {
            EXPECT_EQ(TextAt(2, 0), u"5");
            EXPECT_EQ(window->tabPages->count(), 3);
        }
    }
}

// Numbering a marking just opened, nothing marked and no current place, starts at its first
// place. A page it adds is like the page before: the places it leaves empty there have the font
// of the same places before, as the numbers have the one chosen.
TEST_F(MarkingDocumentTest, NumberingAMarkingJustOpenedStartsAtItsFirstPlace) {
    OpenPlanned(1);
    Show(window);
    ASSERT_EQ(Editor()->GetSelectedCount(), 0);
    fonts.numbering = [](AutoNumRequest& request) {
        std::strcpy(request.FontSelection.LogFont.lfFaceName, "Liberation Mono");
        request.FontSelection.FaceMixed = 0;
        return NumberUpTo(request, u"3", true);
    };
    window->AutoNumber();
    EXPECT_EQ(TextAt(0, 0), u"1");
    EXPECT_EQ(TextAt(0, 1), u"2");
    ASSERT_EQ(Editor()->GetPageCount(), 2);
    EXPECT_EQ(TextAt(1, 0), u"3");
    // Place 0 of the added page holds the 3 and place 1 stays empty; both must have attributes
    // with the chosen face.
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        const TDContent* added = Editor()->GetMarking()->GetContent(1, 0, 0, e);
        ASSERT_NE(added->GetTextAttributes(), nullptr);
        EXPECT_STREQ(added->GetTextAttributes()->ToFontSelection().LogFont.lfFaceName,
                     "Liberation Mono");
    }
}

// A marking that gives each carrier its own space shows no tabs, whatever the numbering did.
TEST_F(MarkingDocumentTest, NumberingAnAutoSpaceMarkingShowsNoTabs) {
    ASSERT_TRUE(window->NewInkjetDocument());
    Show(window);
    TDMarkingStencil stencil;
    stencil.SetWidth(40000);
    stencil.SetHeight(10000);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, 40000, 10000));
    stencil.AddElement(element);
    ASSERT_TRUE(Editor()->InsertCarrier(&stencil));
    Editor()->SetCurrentContent(0, 0, 0);
    // The script asks for pages although the request offers none, so the tabs must stay hidden
    // even against that answer.
    fonts.numbering = [](AutoNumRequest& request) { return NumberUpTo(request, u"3", true); };
    window->AutoNumber();
    // Such a marking gets no pages: none are offered.
    ASSERT_EQ(fonts.numberings.size(), 1u);
    EXPECT_EQ(fonts.numberings[0].AllowAppendPage, 0);
    EXPECT_EQ(TextAt(0, 0), u"1");
    EXPECT_FALSE(window->tabPages->isVisible());
}

TEST_F(MarkingDocumentTest, ThePropertiesShowTheDocumentsTextsAndDates) {
    OpenPlanned(1, [](TDMarking& marking) {
        TDMetaInformation& meta = *marking.GetMetaInformation();
        std::strcpy(meta.Description, "Panel 4");
        // The single byte 0xFC must reach the dialog as U+00FC. The escape ends at the l because
        // that is no hexadecimal digit; a letter from a to f there would be read as part of it.
        std::strcpy(meta.CustomerName, "M\xFCller"); // the document's code page
        meta.CreationTime = SYSTEMTIME{2026, 3, 0, 14, 9, 30, 0, 0};
    });
    Show(window);
    // A script is needed even for Cancel: without one the call goes to the base class and nothing
    // is recorded in quickInfos.
    fonts.quickInfo = [](TDDlgQuickInfoData&) { return false; };
    EXPECT_FALSE(window->ShowQuickInfo());
    ASSERT_EQ(fonts.quickInfos.size(), 1u);
    const TDDlgQuickInfoData& shown = fonts.quickInfos[0];
    EXPECT_EQ(shown.Kind, 1);
    EXPECT_EQ(shown.ReadOnly, 0);
    EXPECT_EQ(shown.Description, u"Panel 4");
    EXPECT_EQ(shown.CustomerName, u"M\u00FCller");
    for (int32_t length : shown.MaxLengths)
        EXPECT_EQ(length, 99);
    // Comparing with the formatter's own result keeps the test free of the date's wording; the
    // next check rules out that both are merely empty.
    EXPECT_EQ(shown.CreationTime, FormatLongDate(SYSTEMTIME{2026, 3, 0, 14, 9, 30, 0, 0}));
    EXPECT_FALSE(shown.CreationTime.empty());
    EXPECT_TRUE(shown.PrintTime.empty());
    EXPECT_FALSE(Editor()->IsModified());
}

TEST_F(MarkingDocumentTest, ThePropertiesChangeTheTextsOnlyOnOKOfAnEditableDocument) {
    OpenPlanned(1);
    Show(window);
    fonts.quickInfo = [](TDDlgQuickInfoData& data) {
        data.OrderNumber = u"A-17";
        data.Auditor = u"Gr\u00FCn";
        data.PlantNumber = std::u16string(150, u'x');
        data.PrintTime = u"not a date the document takes";
        return true;
    };
    // The script would answer OK with new texts, yet on a read-only document the command returns
    // false and the order number stays empty.
    Editor()->SetReadOnly(true);
    EXPECT_FALSE(window->ShowQuickInfo());
    EXPECT_STREQ(Meta().OrderNumber, "");
    Editor()->SetReadOnly(false);
    ASSERT_TRUE(window->ShowQuickInfo());
    EXPECT_STREQ(Meta().OrderNumber, "A-17");
    EXPECT_STREQ(Meta().Auditor, "Gr\xFCn");
    // The 150 characters are cut to the 99 that the dialog is given as the greatest length.
    EXPECT_EQ(std::string(Meta().PlantNumber), std::string(99, 'x'));
    // The print time is for display alone: the text the script puts there is not read back, and
    // the stored year stays 0.
    EXPECT_EQ(Meta().PrintTime.wYear, 0);
    EXPECT_TRUE(Editor()->IsModified());
}

} // namespace
