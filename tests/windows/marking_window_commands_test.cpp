// The marking window's menus, page and carrier commands, and the documents it starts from a
// frame, a template or for the ink-jet printer.

#include "marking_window_fixture.h"
#include "named_file_message.h"

#include "foundation/program/language_table.h"
#include "marking/contents/content.h"
#include "marking/core/descriptors.h"
#include "marking/screen/view_transform.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "platform/input/input_codes.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabBar>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace {

using namespace windows_test;

// Runs the marking window's commands on small planned documents and checks the marking, the page
// tabs, the menus and the messages. Carrier commands act on the last hit, so a test calls
// HitTestAt, or clicks, before it calls them. Dialogs answer through the fixture's font and
// message scripts: an unset value means Cancel, and each opening is recorded with the data it
// started from. Pixel positions are worked out from the editor's current view, so they are taken
// after the window is shown and again after the zoom changes.
class MarkingCommandsTest : public MarkingWindowTest {
protected:
    // Two carriers of two elements side by side in the first space, on two pages; the second
    // space is empty and leaves a strip of the frame outside both spaces.
    void OpenTwoCarriers(int pages = 2) {
        // Each carrier is 50000 wide, so the pair fills the 100000 width of the first space but
        // only the top 20000 of its height; the area below is free.
        const StencilPlan carrier{TDRect(0, 0, 50000, 20000),
                                  {TDRect(0, 0, 25000, 20000), TDRect(25000, 0, 25000, 20000)}};
        StencilPlan second = carrier;
        second.Rect.X = 50000;
        // The spaces cover 0 to 100000 and 100000 to 190000 of a frame 200000 wide, which leaves
        // 190000 to 200000 as the strip outside.
        auto marking = PlannedMarking(200000, 100000,
                                      {SpacePlan{TDRect(0, 0, 100000, 100000), {carrier, second}},
                                       SpacePlan{TDRect(100000, 0, 90000, 100000), {}}},
                                      pages);
        // The planned marking ends with this function; tests reach the opened document through
        // Editor().
        OpenMarking(*marking);
    }
    // The client pixel at the centre of an element of the current page.
    QPoint AtElement(int space, int carrier, int element) {
        TDMarkingDescriptor d;
        d.Set(Editor()->GetCurrentPage(), space, carrier, element);
        // In document coordinates: element 0 of the second carrier starts at 50000 and is 25000 by
        // 20000, so its centre is at 62500, 10000.
        const TDRect r = Editor()->GetMarking()->GetElementFrameRect(d);
        return AtDocument(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    QPoint AtDocument(int32_t x, int32_t y) {
        // Depends on the zoom and position of the view at this moment; a point kept across a zoom
        // change would hit another place.
        return QPoint(Editor()->GetView().DocToDeviceX(x), Editor()->GetView().DocToDeviceY(y));
    }
    const TDContent* Content(int page, int carrier, int element) {
        // Looks in the first space, the one that holds the planned carriers.
        return Editor()->GetMarking()->GetContent(page, 0, carrier, element);
    }
    // The content's text set in one action, as typing it does.
    void SetText(int page, int carrier, int element, const char16_t* text) {
        Editor()->Edit([&](TDMarking& marking) {
            marking.GetContent(page, 0, carrier, element)->SetText(text);
        });
    }
    // Counts the first space alone; tests that insert into the second one ask for its count
    // directly.
    int Carriers() { return Editor()->GetMarking()->GetStencilCount(0); }
};

TEST_F(MarkingCommandsTest, TheMenusTakeTheirCaptionsFromTheLanguage) {
    // The language table is shared by the whole program, so the test has to put English back at
    // its end.
    LoadLanguageTable(LanguageFilePath(LANGUAGE_GERMAN));
    window->UpdateLanguage();
    EXPECT_EQ(window->popPageDelete->text(), GetUiTextQ("IDS_DOCU_popPageDelete"));
    EXPECT_EQ(window->popElemAlign->title(), GetUiTextQ("IDS_MAIN_mnuEditAlign"));
    const QList<QAction*> items = window->popElem->actions() + window->popPage->actions() +
                                  window->popElemAlign->actions() +
                                  window->popElemOrient->actions();
    int captions = 0;
    // Separators carry no caption and are left out of the count.
    for (QAction* item : items)
        if (!item->isSeparator()) {
            EXPECT_FALSE(item->text().isEmpty());
            ++captions;
        }
    EXPECT_EQ(captions, 33); // the 32 of the menus and the maker's own item
    // The checks above do not stop the test when they fail, so English is restored for the tests
    // that follow in either case.
    LoadLanguageTable(LanguageFilePath(LANGUAGE_ENGLISH));
}

TEST_F(MarkingCommandsTest, ARightClickOpensTheElementMenuWithTheSelectionsState) {
    OpenTwoCarriers();
    Show(window);
    window->SelectAll();
    // Orientation values count from 0 and alignment values from 1 in the item arrays: orientation
    // 1 checks item 1, alignment 3 checks item 2.
    Editor()->SetSelectionOrientation(1);
    Editor()->SetSelectionHorizontalAlign(3);
    QTest::mouseClick(Viewport(window), Qt::RightButton, {}, AtElement(0, 0, 0));
    ASSERT_TRUE(window->popElem->isVisible());
    // The items are compared with the editor's own state bits, so the test holds whichever
    // commands the selection allows.
    const uint32_t state = Editor()->GetCommandState();
    EXPECT_EQ(window->popElemCut->isEnabled(), bool(state & TDPtlMarkingEditor::kCmdCut));
    EXPECT_EQ(window->popStencilDelete->isEnabled(),
              bool(state & TDPtlMarkingEditor::kCmdDeleteCarrier));
    EXPECT_TRUE(window->popElemOrients[1]->isChecked());
    EXPECT_TRUE(window->popElemAligns[2]->isChecked());
    EXPECT_FALSE(window->popSaveAsMarkedStencil->isVisible());
    window->popElem->hide();

    // A mixed value checks nothing; the maker's item shows in internal mode.
    Editor()->SetCurrentContent(0, 0, 0);
    // Turns one element to 2 while the others keep 1, so selecting everything again gives a mixed
    // orientation.
    Editor()->SetSelectionOrientation(2);
    window->SelectAll();
    // Set before the menu is opened, because opening it decides whether the maker's item shows.
    main.internalMode = true;
    window->ShowElementPopup(nullptr);
    ASSERT_TRUE(window->popElem->isVisible());
    for (QAction* item : window->popElemOrients)
        EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(window->popSaveAsMarkedStencil->isVisible());
    window->popElem->hide();
}

TEST_F(MarkingCommandsTest, TheMenuKeyOpensTheElementMenuAndTheModeItemFollowsTheEditor) {
    OpenTwoCarriers();
    Show(window);
    QTest::keyClick(window->GetSurface(), Qt::Key_Menu);
    EXPECT_TRUE(window->popElem->isVisible());
    window->popElem->hide();
    // Checked in both directions: the mode set from outside marks the menu item, and triggering an
    // item sets the editor's mode.
    window->SetEditMode(TDPtlMarkingEditor::kModeZoom);
    EXPECT_TRUE(window->popElemZoomMode->isChecked());
    window->popElemSelectMode->trigger();
    EXPECT_EQ(Editor()->GetEditMode(), TDPtlMarkingEditor::kModeSelect);
    EXPECT_TRUE(window->popElemSelectMode->isChecked());
}

TEST_F(MarkingCommandsTest, PagesAreRenamedDeletedAndInsertedWithTheirTabs) {
    OpenPlanned(3);
    Show(window);
    ASSERT_TRUE(window->SetPage(1));
    // No name is set yet, so the dialog is cancelled; it is still recorded with the present name
    // and the length limit.
    window->RenamePage(); // cancelled
    ASSERT_EQ(fonts.pageNames.size(), 1u);
    EXPECT_EQ(fonts.pageNames[0].Name, u"Page 2");
    EXPECT_EQ(fonts.pageNames[0].MaxLength, 63);
    // 5 + 80 = 85 characters, cut to the limit of 63: "Rear " and 58 of the x.
    fonts.pageName = u"Rear " + std::u16string(80, u'x');
    window->RenamePage();
    EXPECT_EQ(window->tabPages->tabText(1), "Rear " + QString(58, 'x'));

    // The page must survive a No; the same command with Yes removes it.
    messages.answers = {IDNO};
    window->DeletePage();
    EXPECT_EQ(window->tabPages->count(), 3);
    messages.answers = {IDYES};
    window->DeletePage();
    ASSERT_EQ(window->tabPages->count(), 2);
    // The renamed page has gone, and the third moves up to index 1 with the name it had.
    EXPECT_EQ(window->tabPages->tabText(1), "Page 3");

    window->InsertPageBefore();
    EXPECT_EQ(window->tabPages->count(), 3);
    // The tab bar and the editor keep separate page numbers, which must agree after each
    // insertion.
    EXPECT_EQ(window->tabPages->currentIndex(), Editor()->GetCurrentPage());
    // Gives the current page a text, so that an inserted page which copied contents would show up
    // below.
    SetText(Editor()->GetCurrentPage(), 0, 0, u"kept");
    window->InsertPageAfter();
    EXPECT_EQ(window->tabPages->count(), 4);
    // The new page repeats the carriers with empty contents.
    EXPECT_EQ(Content(Editor()->GetCurrentPage(), 0, 0)->GetType(), kContentTypeEmpty);
    EXPECT_EQ(window->tabPages->currentIndex(), Editor()->GetCurrentPage());
}

// A page's name is the document's code-page text: the euro sign and typographic quotes show as
// typed, and a "&" shows as itself.
TEST_F(MarkingCommandsTest, PageTabsShowTheNamesAsTyped) {
    OpenPlanned(2);
    Show(window);
    const struct {
        std::u16string typed;
        // The text as Qt holds it. A single "&" in a tab marks a shortcut letter, so a literal one
        // is doubled: "A&B" is stored as "A&&B".
        QString tab;
    } cases[] = {
        {u"Preis 5 \u20AC", QString::fromUtf8("Preis 5 \u20AC")},
        {u"\u201Eneu\u201C \u2013 A&B", QString::fromUtf8("\u201Eneu\u201C \u2013 A&&B")},
    };
    for (const auto& c : cases) {
        fonts.pageName = c.typed;
        window->RenamePage();
        EXPECT_EQ(window->tabPages->tabText(0), c.tab);
    }
}

TEST_F(MarkingCommandsTest, ThePageMenuOpensOnTheTabs) {
    OpenPlanned(2);
    Show(window);
    const QPoint at = window->tabPages->tabRect(0).center();
    // Carries the position within the tab bar and on the screen. sendEvent returns after delivery,
    // so the event can live on the stack.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->tabPages->mapToGlobal(at));
    QCoreApplication::sendEvent(window->tabPages, &event);
    ASSERT_TRUE(window->popPage->isVisible());
    const uint32_t state = Editor()->GetCommandState();
    EXPECT_EQ(window->popPageDelete->isEnabled(), bool(state & TDPtlMarkingEditor::kCmdDeletePage));
    window->popPage->hide();
}

TEST_F(MarkingCommandsTest, CarriersAreDeletedOnlyAfterYesOfAnEditableDocument) {
    OpenTwoCarriers();
    Show(window);
    // Selects an element of the second carrier, which makes that carrier the one to delete.
    Editor()->SetCurrentContent(0, 1, 0);
    messages.answers = {IDNO};
    window->DeleteCarriers();
    EXPECT_EQ(Carriers(), 2);
    Editor()->SetReadOnly(true);
    // Removes the question already asked, so an empty list proves that a read-only document is not
    // even asked about.
    messages.shown.clear();
    window->DeleteCarriers();
    EXPECT_TRUE(messages.shown.empty());
    Editor()->SetReadOnly(false);
    messages.answers = {IDYES};
    window->DeleteCarriers();
    EXPECT_EQ(Carriers(), 1);
}

TEST_F(MarkingCommandsTest, ADuplicatedCarrierOverwritesOthersOnlyAfterYes) {
    OpenTwoCarriers();
    Show(window);
    SetText(0, 0, 0, u"source");
    // The hit carrier is the source of the copy. This hit also serves the later calls, as nothing
    // is hit in between.
    window->HitTestAt(AtElement(0, 0, 0).x(), AtElement(0, 0, 0).y());
    // The other carrier is empty: no question.
    window->DuplicateCarrier();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(std::u16string(Content(0, 1, 0)->GetText()), u"source");

    // The other carrier now holds "source", so copying again would overwrite it and has to ask.
    SetText(0, 0, 0, u"changed");
    messages.answers = {IDNO};
    window->DuplicateCarrier();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_DOCU_MsgOverwriteCarrier"));
    // After No the target keeps the text of the first copy although the source has changed.
    EXPECT_EQ(std::u16string(Content(0, 1, 0)->GetText()), u"source");
    messages.answers = {IDYES};
    window->DuplicateCarrier();
    EXPECT_EQ(std::u16string(Content(0, 1, 0)->GetText()), u"changed");
}

TEST_F(MarkingCommandsTest, TheElementOrderIsSetForTheHitCarrierOrForAll) {
    OpenTwoCarriers();
    Show(window);
    // Hits the second carrier, so the dialog must start from its order and not from that of the
    // first.
    window->HitTestAt(AtElement(0, 1, 0).x(), AtElement(0, 1, 0).y());
    window->ShowElementOrder(); // cancelled
    ASSERT_EQ(fonts.orders.size(), 1u);
    EXPECT_EQ(fonts.orders[0].Order, Editor()->GetElementOrder(0, 1));
    EXPECT_EQ(fonts.orders[0].SortContentOffered, 1);
    EXPECT_EQ(fonts.orders[0].AllCarriersOffered, 1);
    EXPECT_EQ(fonts.orders[0].AllCarriers, 0);
    const uint8_t first = Editor()->GetElementOrder(0, 0);
    // Picks an order the first carrier does not have: 2 if that one has 3, otherwise 3. Had the
    // change reached both carriers, the check of the first would fail.
    const uint8_t other = first == 3 ? 2 : 3;
    fonts.order = ElementOrderData{other, 0, 1, 0, 1};
    window->ShowElementOrder();
    EXPECT_EQ(Editor()->GetElementOrder(0, 1), other);
    EXPECT_EQ(Editor()->GetElementOrder(0, 0), first);
    // The fourth value is now 1 instead of 0, and the order goes to both carriers, the one not hit
    // included.
    fonts.order = ElementOrderData{5, 0, 1, 1, 1};
    window->ShowElementOrder();
    EXPECT_EQ(Editor()->GetElementOrder(0, 0), 5);
    EXPECT_EQ(Editor()->GetElementOrder(0, 1), 5);
}

// An ink-jet carrier keeps its job-info number; the dialog starts from it.
TEST_F(MarkingCommandsTest, TheJobInfoOfTheHitCarrierIsShownAndSetOnOK) {
    ASSERT_TRUE(window->NewInkjetDocument());
    Show(window);
    TDMarkingStencil stencil;
    stencil.SetWidth(40000);
    stencil.SetHeight(10000);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, 40000, 10000));
    stencil.AddElement(element);
    ASSERT_TRUE(Editor()->InsertCarrier(&stencil)); // in a space of its own
    // AtElement below needs the carrier in space 0; without it there is no element to aim at.
    ASSERT_EQ(Editor()->GetMarking()->GetStencilCount(0), 1);
    const QPoint at = AtElement(0, 0, 0);
    window->HitTestAt(at.x(), at.y());
    window->ShowJobInfo(); // cancelled
    // From here on the dialog counts as confirmed with 12; the call before it was cancelled.
    fonts.jobInfo = 12;
    window->ShowJobInfo();
    ASSERT_EQ(fonts.jobInfos.size(), 2u);
    EXPECT_EQ(fonts.jobInfos[0].maximum, 99999);
    // The first opening shows 1, the number the inserted carrier has before one is set.
    EXPECT_EQ(fonts.jobInfos[0].value, 1);
    EXPECT_EQ(Editor()->GetCarrierJobInfo(0, 0), 12);
}

TEST_F(MarkingCommandsTest, AMarkedCarrierIsSavedBesideTheDocument) {
    // Nothing is checked here: the call only has to come back without a document to work on.
    window->SaveAsMarkedCarrier(); // no document, no path
    OpenTwoCarriers(1);
    Show(window);
    const std::string marked = folder.path() + "/planned.lqsx";
    window->SaveAsMarkedCarrier();
    // The window goes on with the new file: it takes over the path, switches to marked carrier
    // mode and counts as unmodified.
    EXPECT_EQ(window->GetFileName(), marked);
    EXPECT_TRUE(std::filesystem::exists(marked));
    EXPECT_TRUE(Editor()->IsMarkedCarrierMode());
    EXPECT_FALSE(Editor()->IsModified());
    // Even when the tabs are built anew they stay hidden in this mode.
    window->RebuildPageTabs();
    EXPECT_FALSE(window->tabPages->isVisible());
}

TEST_F(MarkingCommandsTest, ANewMarkingStartsFromAFrameOrATemplate) {
    // A frame with a single space that covers it; its width of 150000 identifies it in the checks
    // below.
    TDMarkingFrame frame(150000, 80000);
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(0, 0, 150000, 80000));
    frame.AddSpace(space);
    const std::string framePath = folder.path() + "/frame.lqrx";
    ASSERT_TRUE(SaveDocumentXml(framePath.c_str(), &frame));
    int code = -1;
    ASSERT_TRUE(window->NewFromFrame(framePath, {0, kDocumentFormXml}, &code));
    EXPECT_EQ(Editor()->GetMarking()->GetFrame()->GetWidth(), 150000);
    // The frame is a source and not the document's file, so the new marking has no path yet.
    EXPECT_TRUE(window->GetFileName().empty());
    Show(window);
    EXPECT_TRUE(window->tabPages->isVisible());

    const std::string damaged = folder.path() + "/damaged.lqrx";
    // The temporary stream is closed at the end of the statement, so the broken file is complete
    // on disk before it is read.
    std::ofstream(damaged, std::ios::binary) << "<Frame";
    EXPECT_FALSE(window->NewFromFrame(damaged, {0, kDocumentFormXml}, &code));
    EXPECT_NE(code, 0);
    EXPECT_EQ(Editor()->GetMarking()->GetFrame()->GetWidth(), 150000); // the present one kept

    delete window;
    // A new window for each start, so no document, path or undo step of the previous one can
    // affect the checks.
    window = new TfrmBesEdit(nullptr, &main, &fonts, &services);
    OpenTwoCarriers(2); // a marking used as a template
    // Copied before the window is deleted, because the path is needed afterwards.
    const std::string used = window->GetFileName();
    delete window;
    window = new TfrmBesEdit(nullptr, &main, &fonts, &services);
    // The saved marking is opened in its binary form; the template further down is XML.
    ASSERT_TRUE(window->NewFromTemplate(used, {TDMarking::kClassTag, kDocumentFormBinary}, &code));
    EXPECT_EQ(Carriers(), 2);
    EXPECT_TRUE(window->GetFileName().empty());

    // A page the template leaves without a name is named as a new page is; named pages keep
    // their names.
    delete window;
    window = new TfrmBesEdit(nullptr, &main, &fonts, &services);
    const std::string plate = std::string(PTL_TEST_DATA) + "/journeys/plate.lqtx";
    ASSERT_TRUE(window->NewFromTemplate(plate, {TDMarking::kClassTag, kDocumentFormXml}, &code));
    ASSERT_EQ(window->tabPages->count(), 1);
    EXPECT_EQ(window->tabPages->tabText(0), "Page 1");
    // Naming the page belongs to the opening: it must neither mark the document as changed nor
    // leave a step to undo.
    EXPECT_FALSE(Editor()->IsModified());
    EXPECT_FALSE(window->IsCommandEnabled(TDPtlMarkingEditor::kCmdUndo));
    // Inserted through the editor and not by the window's command, so the tabs have to be rebuilt
    // by hand.
    Editor()->InsertPage(1);
    window->RebuildPageTabs();
    EXPECT_EQ(window->tabPages->tabText(1), "Page 2");
}

// The ink-jet file holds every carrier of every page on one page, each in a space of its own.
TEST_F(MarkingCommandsTest, TheInkjetFileHoldsEveryCarrierOnOnePage) {
    OpenTwoCarriers(2);
    const std::string path = folder.path() + "/jet.xml";
    ASSERT_TRUE(window->GenerateInkjetFile(path));
    // Without a path there is nothing to write to, and the command must say so by its result.
    EXPECT_FALSE(window->GenerateInkjetFile(""));
    // A second window reads the file back, so the check covers what was written and not what the
    // first window holds.
    TfrmBesEdit reader(nullptr, &main, &fonts);
    int code = -1;
    ASSERT_TRUE(reader.OpenFile(path, {TDMarking::kClassTag, kDocumentFormXml}, &code)) << code;
    const TDMarking& written = *reader.GetEditor()->GetMarking();
    EXPECT_EQ(written.GetPageCount(), 1);
    int carriers = 0;
    for (int space = 0; space < written.GetFrame()->GetSpaceCount(); ++space)
        carriers += written.GetStencilCount(space);
    // Two carriers on each of two pages give 4. They are summed over the spaces because each
    // carrier has its own.
    EXPECT_EQ(carriers, 4);
}

// Inside the frame but outside its spaces a double click fits the page, in select mode only;
// inside a space it leaves the zoom.
TEST_F(MarkingCommandsTest, ADoubleClickOutsideTheSpacesFitsThePage) {
    OpenTwoCarriers(1);
    Show(window);
    window->ZoomToFit();
    // The zoom that fitting gives in this window, kept for the comparison at the end.
    const int32_t fitted = Editor()->GetZoom();
    window->SetZoom(500);
    // At a height of 60000 the point lies below the carriers, which end at 20000, but still inside
    // the first space.
    QTest::mouseDClick(Viewport(window), Qt::LeftButton, {}, AtDocument(60000, 60000));
    EXPECT_EQ(Editor()->GetZoom(), 500);

    window->SetEditMode(TDPtlMarkingEditor::kModeZoom);
    // 195000 lies in the strip between the end of the second space, 190000, and the frame's edge,
    // 200000.
    const QPoint outside = AtDocument(195000, 50000);
    window->HitTestAt(outside.x(), outside.y());
    ASSERT_EQ(Editor()->GetLastHitInfo().Part, kHitOnPage);
    // Called directly, so it works on the hit just made; a simulated double click would send
    // presses to the zoom mode first.
    window->GetSurface()->OnDblClick();
    EXPECT_EQ(Editor()->GetZoom(), 500);

    window->SetEditMode(TDPtlMarkingEditor::kModeSelect);
    // The same place again in select mode, and now the zoom returns to the fitted value.
    QTest::mouseDClick(Viewport(window), Qt::LeftButton, {}, AtDocument(195000, 50000));
    EXPECT_EQ(Editor()->GetZoom(), fitted);
}

// A carrier that finds no place when it is placed is reported, and the document stays.
TEST_F(MarkingCommandsTest, ACarrierWithoutPlaceIsReportedOnThePress) {
    OpenTwoCarriers(1);
    Show(window);
    auto big = std::make_unique<TDMarkingStencil>();
    // 120000 each way is larger than both spaces, 100000 by 100000 and 90000 by 100000, so no
    // position can take it.
    big->SetWidth(120000);
    big->SetHeight(120000);
    // The editor takes ownership; the local pointer is empty from here on. Nothing is placed until
    // the click.
    Editor()->BeginPlaceCarrier(std::move(big));
    QTest::mouseClick(Viewport(window), Qt::LeftButton, {}, AtDocument(60000, 60000));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_DOCU_KeinSchablonenPlatz"));
    EXPECT_EQ(Carriers(), 2);
    // The failure is kept by the editor until it is reported; it must be cleared afterwards, or it
    // would be reported again.
    EXPECT_FALSE(TDPtlMarkingEditor::GetPlaceFailed(Editor()));
}

// A stencil file of the size given.
std::string SaveStencil(const std::string& path, int32_t width, int32_t height) {
    TDMarkingStencil stencil;
    stencil.SetWidth(width);
    stencil.SetHeight(height);
    auto* element = TDMarkingElement::New();
    element->SetRect(TDRect(0, 0, width, height));
    stencil.AddElement(element);
    // An EXPECT, because an ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(SaveDocumentXml(path.c_str(), &stencil));
    return path;
}

TEST_F(MarkingCommandsTest, ADroppedStencilLandsAtTheHitOrIsReportedWithoutRoom) {
    OpenTwoCarriers(1);
    Show(window);
    const std::string small = SaveStencil(folder.path() + "/small.lqsx", 30000, 10000);
    const std::string big = SaveStencil(folder.path() + "/big.lqsx", 120000, 120000);
    // A point in the second space, which is empty, so its count shows directly whether the carrier
    // has landed.
    const QPoint inSecond = AtDocument(120000, 50000);
    window->HitTestAt(inSecond.x(), inSecond.y());
    window->InsertStencilFile(small, true);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Editor()->GetMarking()->GetStencilCount(1), 1);

    // Hit again, so that the second insertion also starts from a fresh hit in the same space.
    window->HitTestAt(inSecond.x(), inSecond.y());
    window->InsertStencilFile(big, true);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetUiText("IDS_DOCU_KeinSchablonenPlatz"));
    // The stencil placed before stays and the big one is added to neither space.
    EXPECT_EQ(Editor()->GetMarking()->GetStencilCount(1), 1);
    EXPECT_EQ(Carriers(), 2);
}

TEST_F(MarkingCommandsTest, AStencilFileThatCannotBeReadIsReportedAndAnyOtherKindIgnored) {
    OpenTwoCarriers(1);
    Show(window);
    const std::string good = SaveStencil(folder.path() + "/good.lqsx", 30000, 10000);
    std::ifstream in(good, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string cut = folder.path() + "/cut.lqsx";
    // The first half keeps the start of the XML, so the file begins as a stencil but breaks off
    // before its end.
    std::ofstream(cut, std::ios::binary) << text.substr(0, text.size() / 2);
    window->HitTestAt(AtDocument(120000, 50000).x(), AtDocument(120000, 50000).y());
    window->InsertStencilFile(cut, true);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message names the file along with the reason.
    EXPECT_EQ(messages.shown[0].text, NamedFileMessage(cut, GetUiText("IDS_ERR_FILE_CORRUPT")));

    messages.shown.clear();
    window->InsertStencilFile(window->GetFileName(), true); // a marking: no carrier in it
    // A missing file is passed over silently too; the only report in this test is for the stencil
    // that broke off.
    window->InsertStencilFile(folder.path() + "/missing.lqsx", true);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Editor()->GetMarking()->GetStencilCount(1), 0);
    EXPECT_FALSE(Editor()->IsModified());
}

// Without a hit the editor takes the carrier into place mode and the next click places it.
TEST_F(MarkingCommandsTest, AnInsertedStencilIsPlacedWithTheNextClick) {
    OpenTwoCarriers(1);
    Show(window);
    // False means that no hit is used, unlike the dropped files above, which pass true.
    window->InsertStencilFile(SaveStencil(folder.path() + "/small.lqsx", 30000, 10000), false);
    EXPECT_EQ(Editor()->GetEditMode(), TDPtlMarkingEditor::kModePlace);
    // The file is read, but the marking is unchanged until the click in the second space puts the
    // carrier there.
    EXPECT_EQ(Editor()->GetMarking()->GetStencilCount(1), 0);
    QTest::mouseClick(Viewport(window), Qt::LeftButton, {}, AtDocument(120000, 50000));
    EXPECT_EQ(Editor()->GetMarking()->GetStencilCount(1), 1);
}

} // namespace
