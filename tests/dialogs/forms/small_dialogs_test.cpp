/*
 * Drives the small modal dialogs as a user would, by filling them from a record, working their
 * widgets and checking what comes back. Page name and document properties return their values
 * through GetData, while element order and quantity write each change straight into the record
 * passed to SetData, so that record must outlive the dialog. The print progress dialog is
 * different: SetJob gives it a request, ShowModal runs the job, and FakePrinting stands in for the
 * output routines, recording the calls, the answers to its progress reports and the message shown
 * after them.
 */
#include "dialogs/forms/dlg_about.h"
#include "dialogs/forms/dlg_element_order.h"
#include "dialogs/forms/dlg_file_properties.h"
#include "dialogs/forms/dlg_print_progress.h"
#include "dialogs/forms/dlg_rename_page.h"

#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "platform/files/last_error.h"

#include "dialog_test_support.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

namespace {

class SmallDialogs : public DialogTest {};

// Builds the record used both as input and as the pre-filled output of GetData. Because both start
// from the same texts, a field that GetData leaves alone still reads "Customer" afterwards, which
// is how the customer check tells an untouched field from a written one.
TDDlgQuickInfoData Info(uint8_t kind, bool readOnly) {
    TDDlgQuickInfoData data{};
    data.Kind = kind;
    data.ReadOnly = readOnly;
    data.Description = u"Plate A";
    data.CustomerName = u"Customer";
    data.OrderNumber = u"O-1";
    data.CustomerNumber = u"C-2";
    data.PlantNumber = u"P-3";
    // Every field gets the same limit, so the 99 expected from the description edit does not
    // depend on which entry belongs to it.
    for (int32_t& max : data.MaxLengths)
        max = 99;
    data.Creator = u"me";
    data.Auditor = u"you";
    data.CreationTime = u"1 May 2026";
    return data;
}

// Records the printing calls and reports progress like the output routines.
class FakePrinting : public TDPrintRoutines {
public:
    void PrintMarkingPages(PrintJobProgress& job, const TDMarking&) override {
        Pages(job, "marking");
    }
    void PrintDrawing(PrintJobProgress& job, const TDVecDocument&) override {
        Pages(job, "drawing");
    }
    void PrintContinuousStrip(PrintJobProgress& job, const TDStrip&) override {
        Pages(job, "continuous");
    }
    void PrintLabelStrip(PrintJobProgress& job, const TDStrip&) override { Pages(job, "label"); }

    // One entry per routine called, so its length is also the number of strip copies printed.
    std::vector<std::string> calls;
    // What the progress callback returned for each reported page; a false entry can only be the
    // last one of a call, because Pages stops there.
    std::vector<bool> answers;
    // The label text read directly after each report, and therefore the text that this very report
    // produced. Stays empty while message is null.
    std::vector<QString> messages;
    int pages = 3;
    int cancelAt = 0; // press Cancel during this page (1-based), 0 never
    // Optional: while it is null, cancelAt has no effect.
    QPushButton* cancel = nullptr;
    QLabel* message = nullptr;
    // Error code left behind by every call. The default 0 is set too, so a code from earlier work
    // cannot leak into the result.
    int failWith = 0;

private:
    void Pages(PrintJobProgress& job, const char* what) {
        calls.push_back(what);
        for (int page = 1; page <= pages; ++page) {
            // The click comes before the report of the same page, so that report is the first to
            // be refused. With cancelAt 2 the answers are true for page 1 and false for page 2,
            // and page 3 is never reached.
            if (page == cancelAt && cancel)
                cancel->click();
            const bool goOn = job.progress(page, pages, page);
            answers.push_back(goOn);
            if (message)
                messages.push_back(message->text());
            if (!goOn)
                break;
        }
        // Set after the last report, and also after a cancelled run, so that nothing done inside
        // the progress callback can replace the code before the routine returns.
        platform::SetLastError(failWith);
    }
};

} // namespace

TEST_F(SmallDialogs, PageNameIsTrimmedAndRequired) {
    TdlgPageName dialog(nullptr);
    const TDDlgPageNameData data{u"Page 1", 63};
    dialog.SetData(&data);
    dialog.show();
    EXPECT_EQ(dialog.lblOldName->text(), "Page 1");
    EXPECT_EQ(dialog.edtNewName->text(), "Page 1");
    EXPECT_EQ(dialog.edtNewName->maxLength(), 63);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    // Blanks alone count as an empty name, so OK must go off although the edit holds three
    // characters.
    dialog.edtNewName->setText("   ");
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    // The edit keeps its outer blanks while typing; they are gone only in the name that GetData
    // returns.
    dialog.edtNewName->setText("  Front side ");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), kModalOk);
    // Starts with other values than the dialog was given, so the 63 found below proves that
    // GetData writes the maximum length as well as the name.
    TDDlgPageNameData out{u"", 0};
    dialog.GetData(&out);
    EXPECT_EQ(out.Name, u"Front side");
    EXPECT_EQ(out.MaxLength, 63);
    EXPECT_EQ(dialog.HelpContext(), 4007);
}

TEST_F(SmallDialogs, DocumentPropertiesByKind) {
    struct Case {
        uint8_t kind;
        bool lowerShown;
        bool customerShown;
    };
    // Kinds 1 and 6 show the lower panel and the customer field; kinds 2, 3 and 4 have neither.
    const Case cases[] = {
        {1, true, true}, {6, true, true}, {2, false, false}, {3, false, false}, {4, false, false}};
    for (const Case& c : cases) {
        TdlgQuickInfo dialog(nullptr);
        const TDDlgQuickInfoData data = Info(c.kind, false);
        dialog.SetData(&data);
        dialog.show();
        // isVisible is true only when the parents are shown too, so show() must come before this
        // check.
        EXPECT_EQ(dialog.pnlLower->isVisible(), c.lowerShown) << int(c.kind);
        EXPECT_EQ(dialog.edtCust->isEnabled(), c.customerShown) << int(c.kind);
        // Where the customer does not apply, the edit stays empty even though the record carries
        // "Customer".
        EXPECT_EQ(dialog.edtCust->text().isEmpty(), !c.customerShown) << int(c.kind);
        EXPECT_EQ(dialog.edtDescr->text(), "Plate A");
        EXPECT_EQ(dialog.edtDescr->maxLength(), 99);
        dialog.edtDescr->setText("  Plate B  ");
        // setText also works on a disabled edit, so " New " lands in the field for every kind.
        // GetData has to ignore it for kinds 2, 3 and 4 and must not overwrite the customer in the
        // record.
        dialog.edtCust->setText(" New ");
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result(), kModalOk);
        TDDlgQuickInfoData out = Info(c.kind, false);
        dialog.GetData(&out);
        EXPECT_EQ(out.Description, u"Plate B") << int(c.kind);
        EXPECT_EQ(out.CustomerName, c.customerShown ? u"New" : u"Customer") << int(c.kind);
        if (c.lowerShown) {
            EXPECT_EQ(dialog.edtCreatDate->text(), "1 May 2026");
            // The creation date cannot be edited even when the record itself is not read-only.
            EXPECT_TRUE(dialog.edtCreatDate->isReadOnly());
            EXPECT_EQ(out.Creator, u"me");
        }
    }

    TdlgQuickInfo readOnly(nullptr);
    const TDDlgQuickInfoData locked = Info(1, true);
    readOnly.SetData(&locked);
    for (QLineEdit* edit :
         {readOnly.edtDescr, readOnly.edtWNo, readOnly.edtCreator, readOnly.edtAuditor})
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
}

TEST_F(SmallDialogs, ElementOrderChoosesOneOfEightAndOffersItsOptions) {
    ElementOrderData data{kNoElementOrder, 0, 1, 1, 1};
    TdlgElemOrder dialog(nullptr);
    dialog.SetData(&data);
    dialog.show();
    // With no order chosen yet there is nothing to confirm, so OK waits for the first click on an
    // order button.
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    for (QToolButton* button : dialog.cmdOrder)
        EXPECT_FALSE(button->isChecked());
    // Ties the array index to a named button: the index in cmdOrder is the value stored in Order,
    // so rearranging the array would change the meaning of stored orders.
    EXPECT_EQ(dialog.cmdOrder[5]->objectName(), "cmdUDRL");
    dialog.cmdOrder[5]->click();
    // Read from the record without any GetData call, because the dialog updates it on each click.
    EXPECT_EQ(data.Order, 5);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    // A second choice replaces the first, since the eight buttons exclude one another.
    dialog.cmdOrder[2]->click();
    EXPECT_EQ(data.Order, 2);
    EXPECT_FALSE(dialog.cmdOrder[5]->isChecked());

    dialog.chkSortContent->click();
    EXPECT_EQ(data.SortContent, 1);
    // The label beside the box toggles it; twice leaves it as it was.
    QTest::mouseClick(dialog.lblAllCarriers, Qt::LeftButton);
    EXPECT_EQ(data.AllCarriers, 0);
    QTest::mouseClick(dialog.lblAllCarriers, Qt::LeftButton);
    EXPECT_EQ(data.AllCarriers, 1);
    EXPECT_TRUE(dialog.chkAllCarriers->isVisible());

    // Nothing offered: only the eight buttons and the command buttons, on a shorter form.
    ElementOrderData bare{3, 0, 0, 0, 1};
    TdlgElemOrder stencil(nullptr);
    stencil.SetData(&bare);
    stencil.show();
    EXPECT_FALSE(stencil.chkSortContent->isVisible());
    EXPECT_FALSE(stencil.chkAllCarriers->isVisible());
    EXPECT_FALSE(stencil.lblAllCarriers->isVisible());
    EXPECT_TRUE(stencil.cmdOrder[3]->isChecked());
    // The first dialog offers the options and is still open, so its height serves as the measure
    // for the form without them.
    EXPECT_LT(stencil.height(), dialog.height());
    EXPECT_EQ(stencil.HelpContext(), 4020);
}

TEST_F(SmallDialogs, ElementOrderPicturesStartWhereTheirOrderStarts) {
    std::set<QByteArray> distinct;
    const int size = 32;
    for (int order = 0; order < 8; ++order) {
        const QImage image = DrawElementOrderPicture(order, size).toImage();
        // Compares pictures by their raw pixel bytes. QByteArray copies the bytes here, so the set
        // does not depend on the image, which dies at the end of each pass.
        distinct.insert(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        // The start dot lies in the corner the order begins from.
        const bool right = order == 2 || order == 3 || order == 5 || order == 7;
        const bool bottom = order == 1 || order == 3 || order == 6 || order == 7;
        // Column 6 and column size - 7 mirror each other: in a picture of 32 pixels they are 6 and
        // 25, both six pixels from their edge. Order 5 starts at the top right, so its dot is
        // looked for at (25, 6).
        const int x = right ? size - 7 : 6;
        const int y = bottom ? size - 7 : 6;
        // A grey value below half of the range means a dark pixel, so the exact colour of the dot
        // may change without breaking the check.
        EXPECT_LT(qGray(image.pixel(x, y)), 128) << order;
    }
    EXPECT_EQ(distinct.size(), 8u);
}

TEST_F(SmallDialogs, AboutBoxShowsPictureNameAndVersion) {
    TdlgAboutBox dialog(nullptr);
    EXPECT_FALSE(dialog.imgInfo->pixmap().isNull());
    EXPECT_EQ(dialog.lblProduct->text(), ToQString(GetUiText("IDS_INFO_Product")));
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")
                    .match(dialog.lblVersion->text())
                    .hasMatch());
    EXPECT_EQ(dialog.lblVersion->font().bold(), true);
    EXPECT_EQ(dialog.lblCopyright->text().count(u'\n'), 4);
    EXPECT_TRUE(dialog.lblVELK->wordWrap());
    // The dialog has not been shown yet, when isVisible would be false for every child.
    // isVisibleTo asks whether the button would appear along with the dialog.
    EXPECT_FALSE(dialog.cmdCancel->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.cmdHelp, nullptr);
    // Must be queued before ShowModal, which blocks until the dialog closes. The timer fires once
    // the modal event loop runs and then presses OK.
    QTimer::singleShot(0, &dialog, [&] { dialog.cmdOK->click(); });
    EXPECT_EQ(dialog.ShowModal(), kModalOk);
}

TEST_F(SmallDialogs, PrintProgressRunsTheJobAndCancelStopsItAtTheNextReport) {
    FakePrinting printing;
    TDContinuousStrip strip(1000);
    // The progress callback starts out empty; SetJob installs it, as the assertion before
    // ShowModal confirms.
    PrintJobProgress job{1, 1, {}};
    TdlgAbortPrint dialog(nullptr);
    printing.cancel = dialog.findChild<QPushButton*>("cmdCancel");
    printing.message = dialog.lblMsg;
    printing.cancelAt = 2;
    // The error code starts at -1, so the 0 expected at the end shows that the dialog really
    // stored a result.
    PrintRequest request{nullptr, nullptr, &strip, &job, &printing, -1};
    dialog.SetJob(&request);
    ASSERT_TRUE(job.progress);
    dialog.ShowModal();
    EXPECT_EQ(printing.calls, (std::vector<std::string>{"continuous"}));
    EXPECT_EQ(printing.answers, (std::vector<bool>{true, false}));
    ASSERT_EQ(printing.messages.size(), 2u);
    // The percentage is rounded to the nearest whole number: page 1 of 3 is 33.3 and gives 33,
    // page 2 is 66.7 and gives 67. The refused report of page 2 still updates the text.
    EXPECT_EQ(printing.messages[0], GetUiTextFormatQ("IDS_ABORTPRINT_ProgressMsg", 1, 33));
    EXPECT_EQ(printing.messages[1], GetUiTextFormatQ("IDS_ABORTPRINT_ProgressMsg", 2, 67));
    EXPECT_EQ(request.errorCode, 0);
}

// A strip is printed once a copy, the larger of the two counts; a copy that fails ends the job
// with its error, so that a later copy cannot hide it.
TEST_F(SmallDialogs, PrintProgressPrintsStripCopiesAndReportsTheError) {
    struct Case {
        int32_t copies;
        int32_t devModeCopies;
        bool label;
        int failWith;
        std::vector<std::string> calls;
    };
    // The first two cases take the larger count from either side. With EIO the same counts print a
    // single copy, and counts of zero print none.
    const Case cases[] = {
        {2, 1, false, 0, {"continuous", "continuous"}},
        {1, 3, true, 0, {"label", "label", "label"}},
        {2, 1, false, EIO, {"continuous"}},
        {1, 3, true, EIO, {"label"}},
        {0, 0, true, EIO, {}},
    };
    for (const Case& c : cases) {
        FakePrinting printing;
        printing.failWith = c.failWith;
        TDContinuousStrip continuous(1000);
        TDLabelStrip label;
        TDStrip* strip = c.label ? static_cast<TDStrip*>(&label) : &continuous;
        PrintJobProgress job{c.copies, c.devModeCopies, {}};
        PrintRequest request{nullptr, nullptr, strip, &job, &printing, -1};
        TdlgAbortPrint dialog(nullptr);
        dialog.SetJob(&request);
        // Nobody presses a button here: the dialog closes by itself once the job is done or has
        // failed.
        dialog.ShowModal();
        EXPECT_EQ(printing.calls, c.calls) << c.copies << " " << c.devModeCopies;
        // Without a copy no routine runs, so the EIO prepared in the fake is never raised and the
        // result is 0.
        EXPECT_EQ(request.errorCode, c.calls.empty() ? 0 : c.failWith);
    }
}

TEST_F(SmallDialogs, QuantityMustLieBetweenOneAndTheMaximum) {
    QuantityRequest request{99999, 12};
    TdlgPrintJobInfo dialog(nullptr);
    dialog.SetData(&request);
    EXPECT_EQ(dialog.edtQuant->text(), "12");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    struct Case {
        const char* text;
        int32_t value;
        bool ok;
    };
    // The value follows the text even when it is out of range, so 100000 and -5 are stored while
    // OK is off. Text that is no number, including empty text, gives -1, and blanks around a
    // number are ignored.
    const Case cases[] = {{"0", 0, false},           {"1", 1, true},    {"99999", 99999, true},
                          {"100000", 100000, false}, {"-5", -5, false}, {"x", -1, false},
                          {"", -1, false},           {" 7 ", 7, true}};
    for (const Case& c : cases) {
        dialog.edtQuant->setText(c.text);
        EXPECT_EQ(request.value, c.value) << c.text;
        EXPECT_EQ(dialog.cmdOK->isEnabled(), c.ok) << c.text;
    }
    // Relies on the last case leaving a valid 7 in the edit; after an invalid one OK would be
    // disabled and the click would do nothing.
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), kModalOk);
    EXPECT_EQ(request.value, 7);
}
