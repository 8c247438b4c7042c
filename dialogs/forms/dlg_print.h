#pragma once

// The print and printer-choice dialogs, over plain records whose printer setup travels as the
// document's device-mode and device-names blocks (output/print/device_blocks.h). The printers come
// from the back end the caller hands in (null: there is no printer); a stored printer the back
// end no longer lists gives way to the default printer. The print dialog can always print
// to a PDF file ("print to file", the file chosen with the file dialog on OK); without any
// printer that is all it offers, and the record's blocks stay as they were. The printer choice
// answers false without a printer. The blocks in a record are the caller's; on OK with a printer
// the dialogs free them and put new ones there, which the caller then owns.

#include "dialogs/conventions/modal_form.h"
#include "foundation/units/length_units.h"
#include "platform/process/global_memory.h"

#include <cstdint>
#include <string>
#include <vector>

class PrinterBackEnd;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Items of disabledItems and hiddenItems.
constexpr uint16_t kPrintItemPageRange = 0x0001;
constexpr uint16_t kPrintItemBorder = 0x0002;
constexpr uint16_t kPrintItemContent = 0x0004;
constexpr uint16_t kPrintItemMarkedOnly = 0x0008;
constexpr uint16_t kPrintItemTrueTypeEmulation = 0x0010;
constexpr uint16_t kPrintItemCopies = 0x0020;
constexpr uint16_t kPrintItemProperties = 0x0040;
constexpr uint16_t kPrintItemLineWidth = 0x0080;
constexpr uint16_t kPrintItemDistance = 0x0100;
constexpr uint16_t kPrintItemCorrectionFactor = 0x0200;

struct PrintDialogOptions {
    uint16_t maxPage = 1;
    uint16_t fromPage = 1;
    uint16_t toPage = 1;
    uint16_t copies = 1;
    bool printFrame = false;
    bool printContent = false;
    bool markedOnly = false;
    bool trueTypeEmulation = false;
    int32_t lineWidth = 0;           // micrometres
    int32_t distance = 0;            // micrometres
    int32_t correctionFactor = 1000; // thousandths
    UnitContext units{};
    platform::HGLOBAL devMode = nullptr;
    platform::HGLOBAL devNames = nullptr;
    uint16_t disabledItems = 0;
    uint16_t hiddenItems = 0;
    std::string outputFile;   // out: the PDF file printed to in place of the printer, or empty
    std::string documentName; // the document's name (UTF-8), which a print to a file proposes
    // The document's own file (an absolute UTF-8 path), beside which a print to a file proposes
    // its PDF; empty for a document without one, whose PDF goes to the work folder.
    std::string documentFile;
};

struct PrinterSelection {
    platform::HGLOBAL devMode = nullptr;
    platform::HGLOBAL devNames = nullptr;
};

// The dialogs over the printers given; without printers both answer false.
bool ShowPrintDialog(QWidget* owner, PrinterBackEnd* printers, PrintDialogOptions* options);
bool ShowPrinterSelectDialog(QWidget* owner, PrinterBackEnd* printers, PrinterSelection* selection);
bool HasDefaultPrinter(PrinterBackEnd* printers);
// A device mode of the named printer with its own settings, or null; the caller frees it.
platform::HGLOBAL GetPrinterDevMode(PrinterBackEnd* printers, const std::string& name);

// The form of both dialogs; the printer choice shows only the printer group and the buttons.
class TdlgPrint : public TDModalForm {
public:
    // options null: the printer choice. The back end must list startPrinter.
    TdlgPrint(QWidget* owner, PrinterBackEnd* backEnd, PrintDialogOptions* options,
              const std::string& startPrinter, int copies);

    // The printer chosen, with the copy count, as new blocks (after OK).
    std::string PrinterName() const;
    bool BuildBlocks(std::vector<uint8_t>* devMode, std::vector<uint8_t>* devNames) const;
    bool AllPagesChosen() const;

    QGroupBox* grpPrinter;
    QLabel* lblName;
    QComboBox* cboPrinter;
    QPushButton* cmdProperties;
    QLabel* lblWhere;
    QLabel* lblWhereValue;
    QCheckBox* chkPrintToFile = nullptr;
    QGroupBox* grpPages = nullptr;
    QRadioButton* rdoAll = nullptr;
    QRadioButton* rdoPages = nullptr;
    QLabel* lblFrom = nullptr;
    QLineEdit* edtFrom = nullptr;
    QLabel* lblTo = nullptr;
    QLineEdit* edtTo = nullptr;
    QGroupBox* grpCopies = nullptr;
    QLabel* lblCopies = nullptr;
    QLineEdit* edtCopies = nullptr;
    QGroupBox* grpElems = nullptr;
    QCheckBox* chkBorder = nullptr;
    QCheckBox* chkContent = nullptr;
    QCheckBox* chkMarked = nullptr;
    QCheckBox* chkTrueType = nullptr;
    QGroupBox* grpQuality = nullptr;
    QLabel* lblLineWidth = nullptr;
    QLineEdit* edtLineWidth = nullptr;
    QLabel* lblLineWidthUnit = nullptr;
    QLabel* lblDistance = nullptr;
    QLineEdit* edtDistance = nullptr;
    QLabel* lblDistanceUnit = nullptr;
    QLabel* lblCorrection = nullptr;
    QLineEdit* edtCorrection = nullptr;

protected:
    void cmdOKClick() override;

private:
    void BuildPrintControls();
    void ApplyItems(uint16_t bits, bool hide);
    void ShowPrinter();
    bool ReadPrintControls();
    // The PDF file to print to, asked for with the file dialog; false when the user cancelled.
    bool ChooseOutputFile();

    PrinterBackEnd* backEnd_;
    PrintDialogOptions* options_;
    int copies_;
};
