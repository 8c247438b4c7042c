/*
 * Runs one form in two modes: the full print dialog when it is given an options record, the bare
 * printer choice when that is null. The entry functions first settle a starting printer from the
 * record's blocks, then show the form, and store new blocks only after OK. OK reads the controls
 * straight into the caller's record, asks for an output file if one is wanted, and only then
 * closes the form. The widgets of the print mode stay null in the printer choice, so code shared
 * by both modes tests for them.
 */
#include "dialogs/forms/dlg_print.h"

#include "dialogs/conventions/file_dialogs.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/dialog_fields.h"
#include "output/print/device_blocks.h"
#include "output/print/printer_back_end.h"
#include "platform/input/system_beep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// The match is exact, and the list is fetched anew on each call, so the answer follows the back
// end's current printers.
bool IsListed(PrinterBackEnd& backEnd, const std::string& name) {
    const std::vector<std::string> names = backEnd.Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The default printer, or the first one listed when the system names no default; empty when
// there is no printer at all.
std::string DefaultPrinter(PrinterBackEnd& backEnd) {
    const std::vector<std::string> names = backEnd.Names();
    if (names.empty())
        return {};
    const std::string name = backEnd.DefaultName();
    // A default that is not in the list is passed over too: with printers A and B and a default
    // named C, the result is A.
    return std::find(names.begin(), names.end(), name) != names.end() ? name : names.front();
}

// Takes the handle by reference so that the caller's record is left with null, not with a freed
// handle; a second call then does nothing.
void FreeBlock(platform::HGLOBAL& block) {
    if (block)
        platform::GlobalFree(block);
    block = nullptr;
}

// The new block belongs to whoever receives the handle, which has to free it.
platform::HGLOBAL NewBlock(const std::vector<uint8_t>& bytes) {
    return platform::GlobalAllocCopy(bytes.data(), bytes.size());
}

// The device name the blocks record; false when they are damaged.
bool RecordedPrinter(platform::HGLOBAL devNames, std::string* name) {
    devblocks::DeviceNames names;
    const void* bytes = platform::GlobalLock(devNames);
    // The block is parsed between lock and unlock, because the pointer may be used only while the
    // lock is held. The name is written only on success.
    const bool read = devblocks::ReadDevNames(bytes, platform::GlobalSize(devNames), false, &names);
    platform::GlobalUnlock(devNames);
    if (read)
        *name = names.Device;
    return read;
}

// The copy count a device mode holds, 1 when it holds none.
int RecordedCopies(platform::HGLOBAL devMode) {
    devblocks::DeviceMode mode;
    const void* bytes = platform::GlobalLock(devMode);
    const bool read = devblocks::ReadDevMode(bytes, platform::GlobalSize(devMode), &mode);
    platform::GlobalUnlock(devMode);
    // An unreadable device mode counts as one copy and does not stop the dialog, whereas an
    // unreadable names block makes StartPrinter fail.
    return read ? mode.Setup.Copies : 1;
}

// The printer a dialog opens on: the record's own while the back end lists it; otherwise (or
// without both blocks) the blocks are freed and the default printer is taken. False when the
// blocks are damaged or there is no printer.
bool StartPrinter(PrinterBackEnd& printers, platform::HGLOBAL& devMode, platform::HGLOBAL& devNames,
                  std::string* name, int* copies) {
    *copies = 1;
    if (devMode && devNames) {
        // Damaged names end the attempt here, before anything is freed, so the record keeps both
        // blocks.
        if (!RecordedPrinter(devNames, name))
            return false;
        if (IsListed(printers, *name)) {
            *copies = RecordedCopies(devMode);
            return true;
        }
    }
    // Reached when a block is absent or the recorded printer is no longer listed. The record then
    // holds two null handles until OK stores new ones, and they remain null if the user cancels.
    FreeBlock(devMode);
    FreeBlock(devNames);
    *name = DefaultPrinter(printers);
    return !name->empty();
}

bool StoreBlocks(const TdlgPrint& dialog, platform::HGLOBAL& devMode, platform::HGLOBAL& devNames) {
    std::vector<uint8_t> mode;
    std::vector<uint8_t> names;
    // Both byte blocks are built before the old handles are freed, so a printer whose setup can't
    // be read leaves the record's blocks intact.
    if (!dialog.BuildBlocks(&mode, &names))
        return false;
    FreeBlock(devMode);
    FreeBlock(devNames);
    devMode = NewBlock(mode);
    devNames = NewBlock(names);
    return true;
}

QLineEdit* NumberEdit(const char* name) {
    // Created without a parent; the layout that takes the edit gives it one.
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// statement.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

bool ReadPage(QLineEdit* edit, int maxPage, int* page) {
    int32_t value = 0;
    // Pages count from 1, so with a maxPage of 5 the values 1 to 5 pass, while 0, 6 and unreadable
    // text are refused. The caller's page is left unchanged on refusal.
    if (!ReadIntField(edit, &value) || value < 1 || value > maxPage)
        return false;
    *page = value;
    return true;
}

// The PDF file a print to a file proposes: the document's name without its extension.
QString ProposedOutputName(const std::string& documentName) {
    // Only the last extension is dropped: "plan.v2.doc" becomes "plan.v2" and is proposed as
    // "plan.v2.pdf". An empty name stays empty, so no bare ".pdf" is proposed.
    QString name = QFileInfo(QString::fromStdString(documentName)).completeBaseName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name.isEmpty() ? name : name + QStringLiteral(".pdf");
}

} // namespace

// Asks only for the name of the default, not whether that printer is also listed.
bool HasDefaultPrinter(PrinterBackEnd* printers) {
    return printers && !printers->DefaultName().empty();
}

platform::HGLOBAL GetPrinterDevMode(PrinterBackEnd* printers, const std::string& name) {
    if (!printers || !IsListed(*printers, name))
        return nullptr;
    devblocks::DeviceMode mode;
    mode.DeviceName = name;
    int error = 0;
    std::vector<uint8_t> bytes;
    // The setup comes from the printer itself, so the copy count is the printer's own here, unlike
    // in BuildBlocks. The error code is not passed on: each failure gives null.
    if (!printers->Devices().GetSetup(name, &mode.Setup, &error) ||
        !devblocks::BuildDevMode(mode, &bytes))
        return nullptr;
    return NewBlock(bytes);
}

bool ShowPrintDialog(QWidget* owner, PrinterBackEnd* printers, PrintDialogOptions* options) {
    if (!options || !printers)
        return false;
    std::string printer;
    int copies = 1;
    // Without any printer the dialog still prints to a file; the blocks stay for a printer of
    // another machine.
    if (!printers->Names().empty() &&
        !StartPrinter(*printers, options->devMode, options->devNames, &printer, &copies))
        return false;
    // Cleared before the form opens, so a path from an earlier print can't be taken for this
    // one's. It stays empty unless a file is chosen.
    options->outputFile.clear();
    // The copy count comes from the options, not from the device mode that StartPrinter read; the
    // printer choice below uses the one from the device mode.
    TdlgPrint dialog(owner, printers, options, printer, options->copies);
    if (dialog.ShowModal() != kModalOk)
        return false;
    // An empty name means there was no printer to choose, and the blocks are then left alone. With
    // a printer selected they are replaced even when the output goes to a file.
    if (!dialog.PrinterName().empty() && !StoreBlocks(dialog, options->devMode, options->devNames))
        return false;
    if (dialog.AllPagesChosen()) {
        options->fromPage = 1;
        options->toPage = options->maxPage;
    }
    return true;
}

bool ShowPrinterSelectDialog(QWidget* owner, PrinterBackEnd* printers,
                             PrinterSelection* selection) {
    if (!selection || !printers)
        return false;
    std::string printer;
    int copies = 1;
    // With no printers this fails, so the printer choice never opens without one.
    if (!StartPrinter(*printers, selection->devMode, selection->devNames, &printer, &copies))
        return false;
    TdlgPrint dialog(owner, printers, nullptr, printer, copies);
    return dialog.ShowModal() == kModalOk &&
           StoreBlocks(dialog, selection->devMode, selection->devNames);
}

// The copy count is raised to at least 1, so a record holding 0 shows 1. The options pointer is
// kept, not copied, so the record must outlive the form.
TdlgPrint::TdlgPrint(QWidget* owner, PrinterBackEnd* backEnd, PrintDialogOptions* options,
                     const std::string& startPrinter, int copies)
    : TDModalForm(owner, options ? "dlgPrint" : "dlgPrinterSelect", -1), backEnd_(backEnd),
      options_(options), copies_(std::max(copies, 1)) {
    Captions().WindowTitle(this, options ? "IDS_COMDLG_PRINT_Title" : "IDS_COMDLG_PSETUP_Title");
    grpPrinter = Named(new QGroupBox, "grpPrinter");
    auto* printerGrid = new QGridLayout(grpPrinter);
    lblName = Named(new QLabel, "lblName");
    cboPrinter = Named(new QComboBox, "cboPrinter");
    lblName->setBuddy(cboPrinter);
    // The printers here have no settings page of their own to open.
    cmdProperties = Named(new QPushButton, "cmdProperties");
    cmdProperties->setEnabled(false);
    lblWhere = Named(new QLabel, "lblWhere");
    lblWhereValue = Named(new QLabel, "lblWhereValue");
    printerGrid->addWidget(lblName, 0, 0);
    printerGrid->addWidget(cboPrinter, 0, 1);
    printerGrid->addWidget(cmdProperties, 0, 2);
    printerGrid->addWidget(lblWhere, 1, 0);
    printerGrid->addWidget(lblWhereValue, 1, 1, 1, 2);
    if (options_) {
        // Without a printer, a file is the one way to print.
        chkPrintToFile = Named(new QCheckBox, "chkPrintToFile");
        const bool printers = !backEnd_->Names().empty();
        // With no printers the box is checked and disabled, so the user can't switch off the only
        // output left.
        chkPrintToFile->setChecked(!printers);
        chkPrintToFile->setEnabled(printers);
        cboPrinter->setEnabled(printers);
        printerGrid->addWidget(chkPrintToFile, 2, 1, 1, 2);
        Captions().Text(chkPrintToFile, "IDS_COMDLG_PRINT_AusgabeInDatei");
    }
    Body()->addWidget(grpPrinter);
    Captions().Title(grpPrinter, "IDS_COMDLG_PRINT_Drucker");
    Captions().Text(lblName, "IDS_COMDLG_PRINT_Name");
    Captions().Text(cmdProperties, "IDS_COMDLG_PRINT_Eigenschaft");
    Captions().Text(lblWhere, "IDS_COMDLG_PRINT_Standort");

    for (const std::string& name : backEnd_->Names())
        cboPrinter->addItem(QString::fromStdString(name));
    // An unlisted or empty start printer gives index -1, which leaves nothing selected and makes
    // PrinterName return an empty string.
    cboPrinter->setCurrentIndex(cboPrinter->findText(QString::fromStdString(startPrinter)));
    // Connected only after the list is filled and the start printer selected, so filling it
    // triggers no updates; the call below then shows the first port once.
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, [this] { ShowPrinter(); });
    ShowPrinter();

    if (options_)
        BuildPrintControls();
    UpdateLanguage();
}

// Called only with an options record, which it dereferences at once. It fills the fields from the
// record and applies the disabled and hidden items last, when all their widgets exist.
void TdlgPrint::BuildPrintControls() {
    const PrintDialogOptions& o = *options_;
    grpPages = Named(new QGroupBox, "grpPages");
    auto* pages = new QGridLayout(grpPages);
    rdoAll = Named(new QRadioButton, "rdoAll");
    rdoPages = Named(new QRadioButton, "rdoPages");
    lblFrom = Named(new QLabel, "lblFrom");
    edtFrom = NumberEdit("edtFrom");
    lblTo = Named(new QLabel, "lblTo");
    edtTo = NumberEdit("edtTo");
    lblFrom->setBuddy(edtFrom);
    lblTo->setBuddy(edtTo);
    pages->addWidget(rdoAll, 0, 0, 1, 5);
    pages->addWidget(rdoPages, 1, 0);
    pages->addWidget(lblFrom, 1, 1);
    pages->addWidget(edtFrom, 1, 2);
    pages->addWidget(lblTo, 1, 3);
    pages->addWidget(edtTo, 1, 4);
    // The form opens on the page range, not on all pages, so the record's from and to pages apply
    // unless the user changes the choice.
    rdoPages->setChecked(true);
    SetIntFieldText(edtFrom, o.fromPage);
    SetIntFieldText(edtTo, o.toPage);

    grpCopies = Named(new QGroupBox, "grpCopies");
    auto* copies = new QHBoxLayout(grpCopies);
    lblCopies = Named(new QLabel, "lblCopies");
    edtCopies = NumberEdit("edtCopies");
    lblCopies->setBuddy(edtCopies);
    copies->addWidget(lblCopies);
    copies->addWidget(edtCopies);
    // Shows the member that the constructor raised to at least 1, not the record's raw count.
    SetIntFieldText(edtCopies, copies_);
    auto* row = new QHBoxLayout;
    row->addWidget(grpPages);
    row->addWidget(grpCopies);
    Body()->addLayout(row);

    grpElems = Named(new QGroupBox, "grpElems");
    auto* elems = new QGridLayout(grpElems);
    chkBorder = Named(new QCheckBox, "chkBorder");
    chkContent = Named(new QCheckBox, "chkContent");
    chkMarked = Named(new QCheckBox, "chkMarked");
    chkTrueType = Named(new QCheckBox, "chkTrueType");
    elems->addWidget(chkBorder, 0, 0);
    elems->addWidget(chkContent, 1, 0);
    elems->addWidget(chkMarked, 0, 1);
    elems->addWidget(chkTrueType, 1, 1);
    chkBorder->setChecked(o.printFrame);
    chkContent->setChecked(o.printContent);
    chkMarked->setChecked(o.markedOnly);
    chkTrueType->setChecked(o.trueTypeEmulation);
    Body()->addWidget(grpElems);

    grpQuality = Named(new QGroupBox, "grpQuality");
    auto* quality = new QGridLayout(grpQuality);
    lblLineWidth = Named(new QLabel, "lblLineWidth");
    edtLineWidth = NumberEdit("edtLineWidth");
    lblLineWidthUnit = Named(new QLabel, "lblLineWidthUnit");
    lblDistance = Named(new QLabel, "lblDistance");
    edtDistance = NumberEdit("edtDistance");
    lblDistanceUnit = Named(new QLabel, "lblDistanceUnit");
    lblCorrection = Named(new QLabel, "lblCorrection");
    edtCorrection = NumberEdit("edtCorrection");
    lblLineWidth->setBuddy(edtLineWidth);
    lblDistance->setBuddy(edtDistance);
    lblCorrection->setBuddy(edtCorrection);
    for (QLabel* label : {lblLineWidth, lblDistance, lblCorrection})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    quality->addWidget(lblLineWidth, 0, 0);
    quality->addWidget(edtLineWidth, 0, 1);
    quality->addWidget(lblLineWidthUnit, 0, 2);
    quality->addWidget(lblDistance, 0, 3);
    quality->addWidget(edtDistance, 0, 4);
    quality->addWidget(lblDistanceUnit, 0, 5);
    quality->addWidget(lblCorrection, 1, 0);
    quality->addWidget(edtCorrection, 1, 1);
    SetLengthUnitLabel(lblLineWidthUnit, &o.units);
    SetLengthUnitLabel(lblDistanceUnit, &o.units);
    SetLengthFieldText(edtLineWidth, o.lineWidth, &o.units);
    SetLengthFieldText(edtDistance, o.distance, &o.units);
    char factor[32] = {};
    // The factor is in thousandths, just as a length in micrometres is in thousandths of a
    // millimetre, so the millimetre formatter with three decimals serves for both: 1000 is shown
    // as one. It ignores the record's unit, and ReadPrintControls reads it back with the matching
    // millimetre parser.
    FormatLengthMmA(o.correctionFactor, factor, sizeof factor, 3);
    edtCorrection->setText(QString::fromLatin1(factor));
    Body()->addWidget(grpQuality);

    Captions().Title(grpPages, "IDS_COMDLG_PRINT_Seitenbereich");
    Captions().Text(rdoAll, "IDS_COMDLG_PRINT_Alle");
    Captions().Text(rdoPages, "IDS_COMDLG_PRINT_Seiten");
    Captions().Text(lblFrom, "IDS_COMDLG_PRINT_von");
    Captions().Text(lblTo, "IDS_COMDLG_PRINT_bis");
    Captions().Title(grpCopies, "IDS_COMDLG_PRINT_Exemplare");
    Captions().Text(lblCopies, "IDS_COMDLG_PRINT_Anzahl");
    Captions().Title(grpElems, "IDS_COMDLG_PRINT_GRP");
    Captions().Text(chkBorder, "IDS_COMDLG_PRINT_CHKRAHMEN");
    Captions().Text(chkContent, "IDS_COMDLG_PRINT_CHKINHALT");
    Captions().Text(chkMarked, "IDS_COMDLG_PRINT_CHKMARKIERT");
    Captions().Text(chkTrueType, "IDS_COMDLG_PRINT_CHKTRUETYPEEMUL");
    Captions().Title(grpQuality, "IDS_OPTION_grpCorrection");
    Captions().Text(lblLineWidth, "IDS_OPTION_lblLineWidth");
    Captions().Text(lblDistance, "IDS_OPTION_lblDistance");
    Captions().Text(lblCorrection, "IDS_OPTION_lblCorrectionFactor");

    // Disabled and hidden edits are still read on OK, so the record must supply acceptable values
    // for them too; a hidden copy count, for example, must still lie within 1 to 9999.
    ApplyItems(o.disabledItems, false);
    ApplyItems(o.hiddenItems, true);
}

void TdlgPrint::ApplyItems(uint16_t bits, bool hide) {
    // The position in this list is the bit number of the kPrintItem constant, so the order must
    // match the header. For example, 0x0120 has bits 5 and 8 set and selects the copies group and
    // the distance edit.
    const std::vector<std::vector<QWidget*>> items = {
        {grpPages, rdoAll, rdoPages, lblFrom, edtFrom, lblTo, edtTo},
        {chkBorder},
        {chkContent},
        {chkMarked},
        {chkTrueType},
        {grpCopies, lblCopies, edtCopies},
        {cmdProperties},
        {edtLineWidth},
        {edtDistance},
        {edtCorrection},
    };
    // A hidden field takes its label and unit with it: no caption stands beside nothing.
    const std::vector<std::pair<uint16_t, std::vector<QWidget*>>> companions = {
        {kPrintItemLineWidth, {lblLineWidth, lblLineWidthUnit}},
        {kPrintItemDistance, {lblDistance, lblDistanceUnit}},
        {kPrintItemCorrectionFactor, {lblCorrection}},
    };
    // Bits beyond the end of the list are ignored.
    for (size_t bit = 0; bit < items.size(); ++bit) {
        if (!(bits & (1u << bit)))
            continue;
        for (QWidget* widget : items[bit]) {
            if (hide)
                widget->hide();
            else
                widget->setEnabled(false);
        }
    }
    // Labels and units are touched only when hiding; beside a disabled field they keep their
    // normal look.
    if (hide)
        for (const auto& [bit, widgets] : companions)
            if (bits & bit)
                for (QWidget* widget : widgets)
                    widget->hide();
}

void TdlgPrint::ShowPrinter() {
    lblWhereValue->setText(QString::fromStdString(backEnd_->PortName(PrinterName())));
}

std::string TdlgPrint::PrinterName() const {
    // The list entries are the back end's printer names unchanged, so the text can be handed back
    // to it as a key.
    return cboPrinter->currentText().toStdString();
}

bool TdlgPrint::AllPagesChosen() const {
    // The printer choice has no page controls, so the answer there is false.
    return rdoAll && rdoAll->isChecked();
}

bool TdlgPrint::BuildBlocks(std::vector<uint8_t>* devMode, std::vector<uint8_t>* devNames) const {
    const std::string name = PrinterName();
    devblocks::DeviceMode mode;
    mode.DeviceName = name;
    int error = 0;
    if (name.empty() || !backEnd_->Devices().GetSetup(name, &mode.Setup, &error))
        return false;
    // Overrides the count in the printer's own setup. In the printer choice this carries the
    // recorded count over to another printer: a device mode with 3 copies still gives 3 after the
    // user picks a different one.
    mode.Setup.Copies = copies_;
    const devblocks::DeviceNames names{backEnd_->DriverName(), name, backEnd_->PortName(name),
                                       name == backEnd_->DefaultName()};
    // The first vector may already be filled when the second build fails, so the outputs count
    // only when the result is true.
    return devblocks::BuildDevMode(mode, devMode) && devblocks::BuildDevNames(names, devNames);
}

bool TdlgPrint::ReadPrintControls() {
    PrintDialogOptions& o = *options_;
    o.printFrame = chkBorder->isChecked();
    o.printContent = chkContent->isChecked();
    o.markedOnly = chkMarked->isChecked();
    o.trueTypeEmulation = chkTrueType->isChecked();
    // In this order; a field read before the refused one keeps its new value.
    int32_t value = 0;
    // Each text is parsed into a local first, so a refused text doesn't overwrite its own field.
    // Line width and distance are read in the unit the form showed them in.
    if (!ParseLengthW(&o.units, GetFieldText(edtLineWidth).c_str(), &value))
        return false;
    o.lineWidth = value;
    if (!ParseLengthW(&o.units, GetFieldText(edtDistance).c_str(), &value))
        return false;
    o.distance = value;
    if (!ParseLengthMmW(GetFieldText(edtCorrection).c_str(), &value, 3))
        return false;
    o.correctionFactor = value;

    // These defaults are the range for all pages; the two page edits are read, and can be refused,
    // only while the page range is chosen.
    int from = 1;
    int to = o.maxPage;
    // A reversed range such as 3 to 2 is refused, while a single page such as 3 to 3 passes.
    if (rdoPages->isChecked() &&
        (!ReadPage(edtFrom, o.maxPage, &from) || !ReadPage(edtTo, o.maxPage, &to) || from > to))
        return false;
    int32_t copies = 0;
    if (!ReadIntField(edtCopies, &copies) || copies < 1 || copies > 9999)
        return false;
    // Range and copies are stored together once all of them have passed. The casts lose nothing,
    // since pages are at most maxPage and copies at most 9999.
    o.fromPage = static_cast<uint16_t>(from);
    o.toPage = static_cast<uint16_t>(to);
    o.copies = static_cast<uint16_t>(copies);
    // BuildBlocks takes the count from this member, so it must follow the edit for the new device
    // mode to hold what the user entered.
    copies_ = copies;
    return true;
}

bool TdlgPrint::ChooseOutputFile() {
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.owner = this;
    // The text is also the check box's caption, so its keyboard-shortcut marker is removed for use
    // as a window title.
    request.caption = GetUiTextQ("IDS_COMDLG_PRINT_AusgabeInDatei").remove('&');
    request.filters = ConvertFileFilter(u"PDF (*.pdf)|*.pdf");
    // Beside the document's file, named by it; else in the work folder, named by the document.
    const QFileInfo document(QString::fromStdString(options_->documentFile));
    // An empty or relative path counts as no file. With "/jobs/plan.doc" the dialog proposes
    // "plan.pdf" in "/jobs".
    const bool hasFile = document.isAbsolute();
    request.folder = hasFile ? document.absolutePath() : QString::fromStdString(ReadPrefWorkDir());
    request.fileName =
        ProposedOutputName(hasFile ? options_->documentFile : options_->documentName);
    const std::optional<QString> chosen = RunFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // The extension is added only when the name has none: "plan" becomes "plan.pdf", but "plan.v2"
    // stays as it is because "v2" counts as its extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += ".pdf";
    options_->outputFile = path.toStdString();
    return true;
}

void TdlgPrint::cmdOKClick() {
    // The controls are read before the file is asked for, so a refused entry keeps the form open
    // without a file dialog first. The printer choice has no options and skips both steps.
    if (options_ && !ReadPrintControls()) {
        platform::MessageBeep(0xFFFFFFFFu);
        return;
    }
    // The file dialog cancelled leaves the print dialog open.
    if (chkPrintToFile && chkPrintToFile->isChecked() && !ChooseOutputFile())
        return;
    // Gives ShowModal the result the entry functions compare with; they store the blocks only
    // after it.
    done(kModalOk);
}
