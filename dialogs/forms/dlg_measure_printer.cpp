/*
 * Prints calibration marks at the corrected positions of measuring points and edits the points'
 * offsets. SetData takes the point list and the printer blocks, and OpenPrinter turns the blocks
 * into a printer name, which stays empty when there is no usable printer. The buttons act on the
 * point at index_: typed offsets are read into it first, then the point is moved, left or printed.
 * Printing goes through PrintMarks, which makes one page per call, and a point counts as measured
 * only after its page succeeded. Units and the goto callback have to be set before SetData, which
 * already uses both.
 */
#include "dialogs/forms/dlg_measure_printer.h"

#include "dialogs/forms/dlg_print.h"
#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "output/ui/output_messages.h"
#include "platform/types/mul_div.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

using output_ui::Named;

namespace {

constexpr int32_t kSteps[] = {10, 100, 1000, 10000, 100000};
// An index into kSteps, not a length: entry 2 is 1000 micrometres, so the dialog starts with steps
// of 1 mm.
constexpr int kDefaultStep = 2;

} // namespace

TdlgMeasure::TdlgMeasure(QWidget* owner, PrinterBackEnd* backEnd)
    : TDModalForm(owner, "dlgMeasure", 8001), backEnd_(backEnd) {
    grpSettings = Named(new QGroupBox, "grpSettings");
    lblPrinter = Named(new QLabel, "lblPrinter");
    lblPort = Named(new QLabel, "lblPort");
    lblStep = Named(new QLabel, "lblStep");
    edtPrinter = Named(new QLineEdit, "edtPrinter");
    edtPort = Named(new QLineEdit, "edtPort");
    edtPrinter->setReadOnly(true);
    edtPort->setReadOnly(true);
    cboStep = Named(new QComboBox, "cboStep");
    cmdPrinter = Named(new QPushButton, "cmdPrinter");
    rdoPoint = Named(new QRadioButton, "rdoPoint");
    rdoCross = Named(new QRadioButton, "rdoCross");
    rdoPoint->setChecked(true);
    auto* settings = new QGridLayout(grpSettings);
    settings->addWidget(lblPrinter, 0, 0);
    settings->addWidget(edtPrinter, 0, 1);
    settings->addWidget(cmdPrinter, 0, 2);
    settings->addWidget(lblPort, 1, 0);
    settings->addWidget(edtPort, 1, 1);
    settings->addWidget(lblStep, 2, 0);
    settings->addWidget(cboStep, 2, 1);
    settings->addWidget(rdoPoint, 3, 0);
    settings->addWidget(rdoCross, 3, 1);
    Body()->addWidget(grpSettings);

    grpMPoints = Named(new QGroupBox, "grpMPoints");
    auto* points = new QGridLayout(grpMPoints);
    // Sets up the inherited point controls (labels, offset edits, jog buttons), so it has to run
    // before the captions and connections below use them.
    output_ui::MakePointControls(grpMPoints, points, 0, *this);
    // A printer has no pen to raise or lower.
    cmdPenUp->hide();
    cmdPenDown->hide();
    cmdGotoPoint = Named(new QPushButton, "cmdGotoPoint");
    cmdClrDiff = Named(new QPushButton, "cmdClrDiff");
    cmdSetForAll = Named(new QPushButton, "cmdSetForAll");
    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {cmdGotoPoint, cmdClrDiff, cmdSetForAll})
        actions->addWidget(button);
    points->addLayout(actions, 3, 0, 1, 5);
    Body()->addWidget(grpMPoints);

    cmdAround = Named(new QPushButton, "cmdAround");
    cmdOrigin = Named(new QPushButton, "cmdOrigin");
    cmdPrev = Named(new QPushButton, "cmdPrev");
    cmdNext = Named(new QPushButton, "cmdNext");
    auto* moves = new QHBoxLayout;
    for (QPushButton* button : {cmdAround, cmdOrigin, cmdPrev, cmdNext})
        moves->addWidget(button);
    Body()->addLayout(moves);
    // These three need a second point to be of use. SetData enables Next and "set for all" once it
    // knows there is more than one; Previous stays off because the first point is shown first.
    for (QPushButton* button : {cmdNext, cmdPrev, cmdSetForAll})
        button->setEnabled(false);

    Captions().WindowTitle(this, "IDS_MEASURE_Title");
    Captions().Title(grpSettings, "IDS_MEASURE_grpEinstellung");
    Captions().Title(grpMPoints, "IDS_MEASURE_grpMesspunkte");
    Captions().Text(lblPrinter, "IDS_MEASURE_lblDrucker");
    Captions().Text(lblPort, "IDS_MEASURE_lblPort");
    Captions().Text(lblStep, "IDS_MEASURE_lblSchritweitte");
    Captions().Text(lblPos, "IDS_MEASURE_lblPosition");
    Captions().Text(lblDiff, "IDS_MEASURE_lblOffset");
    Captions().Text(rdoPoint, "IDS_MEASURE_rdoPunkt");
    Captions().Text(rdoCross, "IDS_MEASURE_rdoKreutz");
    Captions().Text(cmdGotoPoint, "IDS_MEASURE_cmdMesspunktAnfahren");
    Captions().Text(cmdClrDiff, "IDS_MEASURE_cmdOffsetLoeschen");
    Captions().Text(cmdSetForAll, "IDS_MEASURE_cmdSetForAll");
    Captions().Text(cmdPrinter, "IDS_MEASURE_cmdPrinter");
    Captions().Text(cmdAround, "IDS_MEASURE_cmdRundfahrt");
    Captions().Text(cmdOrigin, "IDS_MEASURE_cmdAbsoluteNullpunkt");
    Captions().Text(cmdNext, "IDS_MEASURE_cmdVor");
    Captions().Text(cmdPrev, "IDS_MEASURE_cmdZurueck");
    UpdateLanguage();

    // The && order matters: the typed offsets are stored in the point before the position is
    // worked out from it. A nominal X of 50000 with a typed offset of -300 is printed at 49700.
    connect(cmdGotoPoint, &QPushButton::clicked, this, [this] {
        TDMeasure* point = CurrentPoint();
        if (point && ReadOffsets() &&
            PrintMarks({{point->NominalX + point->OffsetX, point->NominalY + point->OffsetY}}))
            point->Measured = true;
    });
    // The origin mark uses no point and no offsets, so it works with an empty list too.
    connect(cmdOrigin, &QPushButton::clicked, this, [this] { PrintMarks({{0, 0}}); });
    connect(cmdAround, &QPushButton::clicked, this, [this] { cmdAroundClick(); });
    for (QPushButton* button : {cmdXPlus, cmdXMinus, cmdYPlus, cmdYMinus})
        connect(button, &QPushButton::clicked, this, [this, button] { Jog(button); });
    connect(cmdClrDiff, &QPushButton::clicked, this, [this] {
        if (TDMeasure* point = CurrentPoint()) {
            // The edits are not read first, since their text is about to be replaced by the zeros.
            point->OffsetX = point->OffsetY = 0;
            ShowCurrentPoint();
        }
    });
    connect(cmdSetForAll, &QPushButton::clicked, this, [this] {
        const TDMeasure* current = CurrentPoint();
        // Reading first makes offsets that were typed but not yet stored part of what is copied to
        // the other points.
        if (!current || !ReadOffsets())
            return;
        output_ui::SetOffsetsForAll(*data_.points, current->OffsetX, current->OffsetY);
        ShowCurrentPoint();
    });
    connect(cmdNext, &QPushButton::clicked, this, [this] { Step(1); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(cmdPrinter, &QPushButton::clicked, this, [this] { cmdPrinterClick(); });
}

// Takes a copy. SetData builds the step texts and unit labels from it, so a later change would not
// reach them.
void TdlgMeasure::SetUnitContext(const UnitContext* units) {
    if (units)
        units_ = *units;
}

void TdlgMeasure::SetData(const MeasureJobData& data) {
    data_ = data;
    OpenPrinter();
    cboStep->clear();
    // Each item shows the step in the user's unit but carries the micrometres as its data, which
    // Jog reads back.
    for (int32_t step : kSteps)
        cboStep->addItem(output_ui::StepText(units_, step), step);
    cboStep->setCurrentIndex(kDefaultStep);
    index_ = 0;
    if (PointCount() > 0) {
        ShowCurrentPoint();
        // Raised for the first point as well, so OnGotoPoint must be set before SetData for the
        // editor to follow from the start.
        RaiseGotoPoint();
        cmdNext->setEnabled(PointCount() > 1);
        cmdSetForAll->setEnabled(PointCount() > 1);
    }
    for (QLabel* label : {lblXPosU, lblYPosU, lblXDiffU, lblYDiffU})
        label->setText(output_ui::UnitName(units_));
}

// The handles may differ from those given to SetData: they are null if OpenPrinter had to free
// them, so the caller must go on with these and drop its old ones.
void TdlgMeasure::GetData(MeasureJobData* data) const {
    if (data)
        *data = data_;
}

// Reads the device name from the names block and looks it up in the back end. The printing buttons
// are switched off first and come back only on success, so they are enabled exactly when printer_
// is filled. Runs after SetData and after another printer was chosen.
void TdlgMeasure::OpenPrinter() {
    edtPrinter->clear();
    edtPort->clear();
    printer_.clear();
    const std::vector<QPushButton*> printing = {cmdXPlus,  cmdXMinus, cmdYPlus,    cmdYMinus,
                                                cmdAround, cmdOrigin, cmdGotoPoint};
    for (QPushButton* button : printing)
        button->setEnabled(false);
    if (!data_.devMode || !data_.devNames)
        return;
    devblocks::DeviceNames names;
    const bool read = devblocks::ReadDevNames(platform::GlobalLock(data_.devNames),
                                              platform::GlobalSize(data_.devNames), false, &names);
    platform::GlobalUnlock(data_.devNames);
    if (read) {
        // The names are shown before the lookup, so the user still sees which printer the document
        // asks for when the back end does not have it.
        edtPrinter->setText(QString::fromStdString(names.Device));
        edtPort->setText(QString::fromStdString(names.Output));
    }
    PrintSetup setup;
    int error = 0;
    if (read && backEnd_ && backEnd_->Devices().GetSetup(names.Device, &setup, &error)) {
        printer_ = names.Device;
        for (QPushButton* button : printing)
            button->setEnabled(true);
        return;
    }
    // The printer cannot be had: the dialog goes on without one.
    platform::GlobalFree(data_.devMode);
    platform::GlobalFree(data_.devNames);
    // Nulled so that GetData cannot hand out freed handles and PrintMarks has none to read.
    data_.devMode = data_.devNames = nullptr;
}

int TdlgMeasure::PointCount() const {
    return data_.points ? data_.points->GetCount() : 0;
}

// Null for an empty or absent list as well as for an index out of range; callers test the result
// before using it.
TDMeasure* TdlgMeasure::CurrentPoint() const {
    return index_ >= 0 && index_ < PointCount() ? data_.points->GetItem(index_) : nullptr;
}

void TdlgMeasure::ShowCurrentPoint() {
    output_ui::ShowPoint(*this, units_, CurrentPoint());
}

void TdlgMeasure::RaiseGotoPoint() {
    // The callback is tested too, because calling an empty std::function throws.
    if (const TDMeasure* point = CurrentPoint(); point && OnGotoPoint)
        OnGotoPoint(this, point->SpaceIndex, point->StencilIndex, point->GroupIndex);
}

// Stores the typed offsets in the current point. Callers stop on false, so nothing is printed,
// jogged, stepped or closed with offsets that could not be read. The limit of 500000 micrometres
// is 500 mm.
bool TdlgMeasure::ReadOffsets() {
    return output_ui::ReadPointOffsets(this, *this, units_, CurrentPoint(), kOffsetLimit);
}

// Opens the printer, prints one page and closes the document again. Failures before the document
// has started are reported as not started, later ones as failed; a page that fails to start or end
// also aborts the document.
bool TdlgMeasure::PrintMarks(const std::vector<std::pair<int32_t, int32_t>>& positions) {
    if (printer_.empty() || !backEnd_)
        return false;
    devblocks::DeviceMode mode;
    const bool read = devblocks::ReadDevMode(platform::GlobalLock(data_.devMode),
                                             platform::GlobalSize(data_.devMode), &mode);
    platform::GlobalUnlock(data_.devMode);
    // A mode block that cannot be read falls back to a default setup instead of stopping the
    // print. One copy is forced either way, whatever the document's setup asks for.
    PrintSetup setup = read ? mode.Setup : PrintSetup{};
    setup.Copies = 1;
    int error = 0;
    std::unique_ptr<PrintDevice> device = backEnd_->Devices().Open(printer_, setup, &error);
    if (!device) {
        // Opening may fail without an error number; ENODEV then stands in, so that the message has
        // a cause to show.
        ShowPrintNotStarted(this, printer_, {}, DocumentStart(error != 0 ? error : ENODEV));
        return false;
    }
    const QPaintDevice* page = device->PageDevice();
    // A page that reports no size in millimetres counts as 1 mm, which keeps the divisors below
    // from being zero.
    const int widthMM = page->widthMM() > 0 ? page->widthMM() : 1;
    const int heightMM = page->heightMM() > 0 ? page->heightMM() : 1;
    // Micrometres to device pixels: on a page 210 mm and 4960 pixels wide, 105000 gives 105000 *
    // 4960 / 210000 = 2480, the middle.
    const auto x = [&](int32_t um) { return platform::MulDiv(um, page->width(), widthMM * 1000); };
    const auto y = [&](int32_t um) {
        return platform::MulDiv(um, page->height(), heightMM * 1000);
    };
    // Declared after the device so that it is destroyed before it; a QPainter must not outlive
    // what it paints on.
    QPainter painter;
    if (const DocumentStart start = device->StartDoc(painter, kDocumentName); !start.Started()) {
        ShowPrintNotStarted(this, printer_, {}, start);
        return false;
    }
    if (const int failed = device->StartPage(painter); failed != 0) {
        device->AbortDoc(painter);
        ShowPrintFailed(this, failed);
        return false;
    }
    // Width 0 is Qt's cosmetic pen: one pixel wide under any scaling, so the mark stays fine
    // enough to measure from.
    painter.setPen(QPen(Qt::black, 0));
    for (const auto& [px, py] : positions) {
        if (rdoCross->isChecked()) {
            // The arm reaches kMarkArm to both sides: a cross at y = 50000 runs from 49000 to
            // 51000, 2 mm in all. The arm is added before conversion, so its printed size does not
            // depend on the resolution.
            painter.drawLine(x(px), y(py - kMarkArm), x(px), y(py + kMarkArm));
            painter.drawLine(x(px - kMarkArm), y(py), x(px + kMarkArm), y(py));
        } else {
            painter.drawPoint(x(px), y(py));
        }
    }
    if (const int failed = device->EndPage(painter); failed != 0) {
        device->AbortDoc(painter);
        ShowPrintFailed(this, failed);
        return false;
    }
    if (const int failed = device->EndDoc(painter); failed != 0) {
        ShowPrintFailed(this, failed);
        return false;
    }
    return true;
}

void TdlgMeasure::Jog(QPushButton* button) {
    TDMeasure* point = CurrentPoint();
    // Typed offsets are stored first, so the step is added to what the user sees and not to an
    // older value.
    if (!point || !ReadOffsets() || cboStep->currentIndex() < 0)
        return;
    output_ui::JogOffsets(*this, button, cboStep->currentData().toInt(), *point);
    ShowCurrentPoint();
}

void TdlgMeasure::Step(int direction) {
    // The offsets have to be read before the index moves; afterwards CurrentPoint is the next
    // point and the typed values would land there.
    if (!ReadOffsets() ||
        !output_ui::StepPointIndex(index_, direction, PointCount(), cmdPrev, cmdNext))
        return;
    ShowCurrentPoint();
    RaiseGotoPoint();
}

// Prints the marks of all points on a single page. The current point's typed offsets are read
// first, so its mark agrees with the edits.
void TdlgMeasure::cmdAroundClick() {
    if (printer_.empty() || !ReadOffsets())
        return;
    std::vector<std::pair<int32_t, int32_t>> positions;
    for (int i = 0; i < PointCount(); ++i) {
        const TDMeasure* point = data_.points->GetItem(i);
        positions.emplace_back(point->NominalX + point->OffsetX, point->NominalY + point->OffsetY);
    }
    if (!PrintMarks(positions))
        return;
    // Reached only when the whole page was printed, so a failed print leaves the Measured flags as
    // they were.
    for (int i = 0; i < PointCount(); ++i)
        data_.points->GetItem(i)->Measured = true;
}

void TdlgMeasure::cmdPrinterClick() {
    PrinterSelection selection{data_.devMode, data_.devNames};
    // Without a choice the present handles and printer stay. After one, OpenPrinter has to run
    // again, since the shown names, printer_ and the button states all come from the handles.
    if (!ShowPrinterSelectDialog(this, backEnd_, &selection))
        return;
    data_.devMode = selection.devMode;
    data_.devNames = selection.devNames;
    OpenPrinter();
}

// Stores the last typed offsets, which no other button may have read yet; the dialog stays open if
// they cannot be read.
void TdlgMeasure::cmdOKClick() {
    if (ReadOffsets())
        done(kModalOk);
}
