/*
 * Runs the printer measuring dialog against a printer back end that draws into images, so that a
 * test can look up the exact pixel of each printed mark. The dialog gets its points and printer
 * blocks through SetData, opens devices through ImageBackEnd, and every finished page lands in the
 * PageLog. Distances in the points are in micrometres, and with 100 micrometres a pixel an
 * expected position is the sum of nominal position and offset divided by 100. The printer blocks
 * are global memory that passes to the dialog with SetData and comes back with GetData, and
 * whoever holds them at the end has to free them.
 */
#include "dialogs/forms/dlg_measure_printer.h"
#include "dialogs/forms/dlg_print.h"
#include "output/print/device_blocks.h"
#include "output/print/print_context.h"
#include "output/print/printer_back_end.h"

#include "dialog_test_support.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace {

// Pages of 1000 x 1000 pixels at 254 dpi: 100 micrometres a pixel.
struct PageLog {
    std::vector<std::string> documents;
    // Only pages whose EndPage succeeded are kept here, so an empty list means that nothing was
    // printed.
    std::vector<QImage> pages;
};

// The step of a printer's document that fails with its error, if any.
struct FailingStep {
    enum { None, StartDoc, EndPage, EndDoc } step = None;
    int error = 0;
};

// A printer whose paper is one QImage, used again for each page. StartPage clears it and starts
// the painter, EndPage stops the painter and copies the image into the log; a step chosen by
// FailingStep returns its error instead.
class ImagePage : public PrintDevice {
public:
    explicit ImagePage(PageLog& log, FailingStep failing = {})
        : log_(log), page_(1000, 1000, QImage::Format_RGB32), failing_(failing) {
        // 10000 dots a metre are 254 dpi, or 100 micrometres a pixel.
        page_.setDotsPerMeterX(10000);
        page_.setDotsPerMeterY(10000);
    }
    int Technology() const override { return kTechRasterPrinter; }
    QPaintDevice* PageDevice() override { return &page_; }
    DocumentStart StartDoc(QPainter&, const std::string& name) override {
        // The failure comes before the name is logged, so documents holds only those that really
        // started.
        if (failing_.step == FailingStep::StartDoc)
            return DocumentStart(failing_.error);
        log_.documents.push_back(name);
        return {};
    }
    int StartPage(QPainter& painter) override {
        page_.fill(Qt::white);
        painter.begin(&page_);
        return 0;
    }
    int EndPage(QPainter& painter) override {
        // The painter is ended before the failure is returned, so it lets go of the image in
        // either case.
        painter.end();
        if (failing_.step == FailingStep::EndPage)
            return failing_.error;
        log_.pages.push_back(page_);
        return 0;
    }
    int EndDoc(QPainter&) override {
        return failing_.step == FailingStep::EndDoc ? failing_.error : 0;
    }
    void AbortDoc(QPainter& painter) override { painter.end(); }

private:
    PageLog& log_;
    QImage page_;
    FailingStep failing_;
};

// The printers that fail a step of their document, by name; "Vanished" is set up but cannot be
// opened, as a printer removed while the dialog is open.
const std::map<std::string, FailingStep> kFailingPrinters = {
    {"NoStart", {FailingStep::StartDoc, EACCES}},
    {"NoPage", {FailingStep::EndPage, EIO}},
    {"NoEnd", {FailingStep::EndDoc, ENOSPC}},
};

class ImageDevices : public PrintDevices {
public:
    explicit ImageDevices(PageLog& log) : log_(log) {}
    std::unique_ptr<PrintDevice> Open(const std::string& name, const PrintSetup&,
                                      int* error) override {
        // The failing printers are looked up first: they do open, and the error comes later, from
        // a step of the document.
        if (const auto failing = kFailingPrinters.find(name); failing != kFailingPrinters.end())
            return std::make_unique<ImagePage>(log_, failing->second);
        if (name != "Page" && name != "Other") {
            *error = ENODEV;
            return nullptr;
        }
        return std::make_unique<ImagePage>(log_);
    }
    bool GetSetup(const std::string& name, PrintSetup* setup, int* error) override {
        // Vanished is accepted here but not by Open, so the dialog takes it for a usable printer
        // until it prints.
        if (name != "Page" && name != "Other" && name != "Vanished" &&
            !kFailingPrinters.count(name)) {
            *error = ENODEV;
            return false;
        }
        *setup = PrintSetup{100000, 100000, false, 1};
        return true;
    }

private:
    PageLog& log_;
};

class ImageBackEnd : public PrinterBackEnd {
public:
    PrintDevices& Devices() override { return devices_; }
    std::vector<std::string> Names() override { return {"Other", "Page"}; }
    std::string DefaultName() override { return "Page"; }
    std::string DriverName() override { return "image"; }
    std::string PortName(const std::string& name) override { return "at " + name; }
    PageLog log;

private:
    // Keeps a reference to log above, so the pages of every device opened here arrive where the
    // tests read them.
    ImageDevices devices_{log};
};

platform::HGLOBAL Block(const std::vector<uint8_t>& bytes) {
    return platform::GlobalAllocCopy(bytes.data(), bytes.size());
}

// Overwrites the two handles without freeing what they held; a job that already has blocks must
// release them first.
void SetPrinter(MeasureJobData& job, const std::string& name) {
    std::vector<uint8_t> mode;
    std::vector<uint8_t> names;
    EXPECT_TRUE(devblocks::BuildDevMode({name, PrintSetup{}}, &mode));
    EXPECT_TRUE(devblocks::BuildDevNames({"image", name, "at " + name, false}, &names));
    job.devMode = Block(mode);
    job.devNames = Block(names);
}

// The dark pixels of a page.
std::vector<QPoint> Marks(const QImage& page) {
    std::vector<QPoint> marks;
    // Goes through the page row by row, so the marks come ordered by y and then by x, not in the
    // order they were printed. Expected lists have to follow that order.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                marks.emplace_back(x, y);
    return marks;
}

class MeasurePrinter : public DialogTest {
protected:
    MeasurePrinter() {
        // Three points in micrometres: 10000, 20000 is 10 mm by 20 mm and falls on pixel 100, 200.
        for (const auto& [x, y] : {std::pair{10000, 20000}, {50000, 50000}, {90000, 30000}}) {
            TDMeasure* point = points.AppendSlots(1);
            // AppendSlots supplies the room and the object is constructed in it here. The count
            // already includes the new slot, so the space indices run from 1 to 3.
            new (point) TDMeasure;
            point->NominalX = x;
            point->NominalY = y;
            point->SpaceIndex = static_cast<int32_t>(points.GetCount());
        }
        SetPrinter(job, "Page");
    }
    ~MeasurePrinter() override {
        // The blocks are the dialog's once it has them.
        MeasureJobData out = job;
        // GetData fetches the blocks the dialog holds now, which may be others than those in job.
        // Without SetData they never left job and are freed from there.
        if (opened)
            dialog.GetData(&out);
        platform::GlobalFree(out.devMode);
        platform::GlobalFree(out.devNames);
    }
    void Open() {
        job.points = &points;
        // The typed distances below are millimetres, while the points store micrometres.
        UnitContext units{kUnitMillimetre, 2};
        dialog.SetUnitContext(&units);
        dialog.SetData(job);
        opened = true;
    }

    ImageBackEnd printers;
    TDArray<TDMeasure> points;
    MeasureJobData job;
    bool opened = false;
    // Declared last and so destroyed first, while the printers and points it was given still
    // exist.
    TdlgMeasure dialog{nullptr, &printers};
};

TEST_F(MeasurePrinter, AMarkIsPrintedAtThePointsCorrectedDevicePosition) {
    std::vector<int> visits;
    dialog.OnGotoPoint = [&](TdlgMeasure*, int space, int, int) { visits.push_back(space); };
    Open();
    // SetData goes to the first point by itself and reports its space index, before anything is
    // clicked.
    EXPECT_EQ(visits, std::vector<int>{1});
    EXPECT_EQ(dialog.edtPrinter->text(), "Page");
    EXPECT_EQ(dialog.edtPort->text(), "at Page");
    dialog.edtXDiff->setText("0.5");
    dialog.edtYDiff->setText("-1");
    // The click first takes the typed distances into the point, then prints its mark and sets
    // Measured.
    dialog.cmdGotoPoint->click();
    ASSERT_EQ(printers.log.pages.size(), 1u);
    EXPECT_EQ(printers.log.documents, std::vector<std::string>{TdlgMeasure::kDocumentName});
    // 10.5 mm, 19 mm at 100 micrometres a pixel.
    EXPECT_EQ(Marks(printers.log.pages[0]), std::vector<QPoint>{QPoint(105, 190)});
    EXPECT_EQ(points.GetItem(0)->OffsetX, 500);
    EXPECT_EQ(points.GetItem(0)->OffsetY, -1000);
    EXPECT_TRUE(points.GetItem(0)->Measured);

    dialog.rdoCross->setChecked(true);
    dialog.cmdOrigin->click();
    ASSERT_EQ(printers.log.pages.size(), 2u);
    const std::vector<QPoint> cross = Marks(printers.log.pages[1]);
    EXPECT_NE(std::find(cross.begin(), cross.end(), QPoint(0, 10)), cross.end());
    EXPECT_NE(std::find(cross.begin(), cross.end(), QPoint(10, 0)), cross.end());
    // An arm of the cross reaches pixel 10 and not 11. At the origin only the arms to the right
    // and downwards lie on the page.
    EXPECT_EQ(std::find(cross.begin(), cross.end(), QPoint(11, 0)), cross.end());
    // Printing the origin is no measurement, so no further point is marked.
    EXPECT_FALSE(points.GetItem(1)->Measured);
}

// A mark that cannot be printed is not left unsaid: the dialog tells which printer could not
// start the document and why, or why its page failed; the points stay unmeasured.
TEST_F(MeasurePrinter, AFailedPrintSaysWhyAndLeavesThePointsUnmeasured) {
    // Builds the expected message for a document that did not start: the printer's name, an empty
    // line and the system's text for the error.
    const auto notStarted = [](const char16_t* printer, int error) {
        return GetUiTextChecked("IDS_PRINT_QueueNotStarted", std::u16string(printer)) + u"\n\n" +
               FormatSystemError(error);
    };
    struct Case {
        const char* printer;
        std::u16string text;
    };
    const Case cases[] = {
        {"NoStart", notStarted(u"NoStart", EACCES)},
        {"Vanished", notStarted(u"Vanished", ENODEV)},
        {"NoPage", FormatSystemError(EIO)},
        {"NoEnd", FormatSystemError(ENOSPC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        TdlgMeasure failing(nullptr, &printers);
        MeasureJobData data;
        SetPrinter(data, c.printer);
        data.points = &points;
        failing.SetData(data);
        // The setup could be read for each of these printers, Vanished included, so printing is
        // offered and fails only when tried.
        ASSERT_TRUE(failing.cmdGotoPoint->isEnabled());
        messages.shown.clear();
        failing.cmdGotoPoint->click();
        failing.cmdAround->click();
        // One message for the single mark and one for the round trip; a failure must not be
        // reported twice.
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[1].text, c.text);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(points.GetItem(i)->Measured) << i;
        // SetData gave the blocks to the local dialog, so they are fetched back to be freed.
        failing.GetData(&data);
        platform::GlobalFree(data.devMode);
        platform::GlobalFree(data.devNames);
    }
}

TEST_F(MeasurePrinter, StepsChangeTheOffsets) {
    Open();
    EXPECT_EQ(dialog.cboStep->count(), 5);
    EXPECT_EQ(dialog.cboStep->currentData().toInt(), 1000);
    dialog.cmdXPlus->click();
    dialog.cmdXPlus->click();
    dialog.cmdYPlus->click();
    EXPECT_EQ(points.GetItem(0)->OffsetX, 2000);
    // Plus in Y moves the mark up the page, and since Y grows downwards, the offset becomes
    // negative.
    EXPECT_EQ(points.GetItem(0)->OffsetY, -1000);
    dialog.cboStep->setCurrentIndex(0);
    dialog.cmdXMinus->click();
    dialog.cmdYMinus->click();
    // The first step in the list is 10 micrometres: 2000 - 10 = 1990, and for Y -1000 + 10 = -990.
    EXPECT_EQ(points.GetItem(0)->OffsetX, 1990);
    EXPECT_EQ(points.GetItem(0)->OffsetY, -990);
    EXPECT_TRUE(printers.log.pages.empty());
}

TEST_F(MeasurePrinter, ADistanceOutOfRangeIsRefusedAndThePointStays) {
    std::vector<int> visits;
    dialog.OnGotoPoint = [&](TdlgMeasure*, int space, int, int) { visits.push_back(space); };
    Open();
    dialog.edtXDiff->setText("600");
    // 600 mm is refused with a message. The offset stays 0 and no second visit is reported, so the
    // dialog is still at point 1.
    dialog.cmdNext->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(points.GetItem(0)->OffsetX, 0);
    EXPECT_EQ(visits, std::vector<int>{1});
    // The refused text is still in the field, and it keeps the mark from being printed too.
    dialog.cmdGotoPoint->click();
    EXPECT_TRUE(printers.log.pages.empty());
    dialog.edtXDiff->setText("2");
    dialog.cmdNext->click();
    EXPECT_EQ(visits, (std::vector<int>{1, 2}));
    EXPECT_EQ(points.GetItem(0)->OffsetX, 2000);
    EXPECT_TRUE(dialog.cmdPrev->isEnabled());
}

TEST_F(MeasurePrinter, ARoundTripPrintsOnePageWithEveryMark) {
    Open();
    // The third mark moves from 90 mm to 89 mm, pixel 890. It is listed before the second one
    // because it lies higher on the page.
    points.GetItem(2)->OffsetX = -1000;
    dialog.cmdAround->click();
    ASSERT_EQ(printers.log.pages.size(), 1u);
    EXPECT_EQ(Marks(printers.log.pages[0]),
              (std::vector<QPoint>{QPoint(100, 200), QPoint(890, 300), QPoint(500, 500)}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(points.GetItem(i)->Measured) << i;
}

TEST_F(MeasurePrinter, ARoundTripOnThePdfPrinterWritesOnePage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("marks.pdf").toStdString();
    PdfPrinterBackEnd pdf("PDF", path, 300);
    TdlgMeasure pdfDialog(nullptr, &pdf);
    MeasureJobData pdfJob;
    SetPrinter(pdfJob, "PDF");
    pdfJob.points = &points;
    pdfDialog.SetData(pdfJob);
    pdfDialog.cmdAround->click();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after Page is part of the search, so the /Pages node of the document is not
    // counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(points.GetItem(i)->Measured) << i;
    MeasureJobData out;
    pdfDialog.GetData(&out);
    platform::GlobalFree(out.devMode);
    platform::GlobalFree(out.devNames);
}

TEST_F(MeasurePrinter, WithoutAPrinterTheOffsetsCanStillBeEdited) {
    // The fixture has already made blocks for Page; they are freed before SetPrinter puts new
    // handles in their place.
    platform::GlobalFree(job.devMode);
    platform::GlobalFree(job.devNames);
    SetPrinter(job, "Gone");
    Open();
    // The back end has no setup for Gone, so both print buttons are off while the choice of
    // another printer stays open.
    EXPECT_FALSE(dialog.cmdGotoPoint->isEnabled());
    EXPECT_FALSE(dialog.cmdAround->isEnabled());
    EXPECT_TRUE(dialog.cmdPrinter->isEnabled());
    EXPECT_EQ(dialog.edtPrinter->text(), "Gone");
    MeasureJobData out;
    dialog.GetData(&out);
    // For a printer that cannot be set up, the dialog gives back null handles instead of the
    // blocks it was handed.
    EXPECT_EQ(out.devMode, nullptr);
    EXPECT_EQ(out.devNames, nullptr);
    dialog.cmdClrDiff->click();
    dialog.edtYDiff->setText("3");
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), kModalOk);
    EXPECT_EQ(points.GetItem(0)->OffsetY, 3000);
}

// The printer choice offers the dialog's own printers.
TEST_F(MeasurePrinter, AChangedPrinterGivesItsNewBlocks) {
    Open();
    // The click on cmdPrinter blocks in the modal printer choice, so its answer is queued
    // beforehand and runs once that dialog is the active one.
    QTimer::singleShot(0, [] {
        auto* select = dynamic_cast<TdlgPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        select->cboPrinter->setCurrentIndex(select->cboPrinter->findText("Other"));
        select->cmdOK->click();
    });
    dialog.cmdPrinter->click();
    EXPECT_EQ(dialog.edtPrinter->text(), "Other");
    EXPECT_EQ(dialog.edtPort->text(), "at Other");
    MeasureJobData out;
    // The blocks are only read here. The fixture's destructor fetches them again and frees them,
    // so freeing them in the test would release them twice.
    dialog.GetData(&out);
    devblocks::DeviceNames names;
    ASSERT_TRUE(devblocks::ReadDevNames(platform::GlobalLock(out.devNames),
                                        platform::GlobalSize(out.devNames), false, &names));
    EXPECT_EQ(names.Device, "Other");
    devblocks::DeviceMode mode;
    ASSERT_TRUE(devblocks::ReadDevMode(platform::GlobalLock(out.devMode),
                                       platform::GlobalSize(out.devMode), &mode));
    EXPECT_EQ(mode.DeviceName, "Other");
    EXPECT_TRUE(dialog.cmdGotoPoint->isEnabled());
}

TEST_F(MeasurePrinter, OnePointLeavesNextPreviousAndSetForAllDisabled) {
    TDArray<TDMeasure> one;
    new (one.AppendSlots(1)) TDMeasure;
    job.points = &one;
    dialog.SetData(job);
    // Open would put the fixture's three points into the job, so SetData is called directly and
    // the flag is set by hand for the destructor.
    opened = true;
    EXPECT_FALSE(dialog.cmdNext->isEnabled());
    EXPECT_FALSE(dialog.cmdPrev->isEnabled());
    EXPECT_FALSE(dialog.cmdSetForAll->isEnabled());
}

TEST_F(MeasurePrinter, SetForAllCopiesTheOffsets) {
    Open();
    dialog.edtXDiff->setText("1");
    dialog.edtYDiff->setText("2");
    // The distances typed for the current point go to all three points, each of which then counts
    // as measured.
    dialog.cmdSetForAll->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points.GetItem(i)->OffsetX, 1000) << i;
        EXPECT_EQ(points.GetItem(i)->OffsetY, 2000) << i;
        EXPECT_TRUE(points.GetItem(i)->Measured) << i;
    }
}

} // namespace
