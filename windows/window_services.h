#pragma once

// What an editor window reaches of the program besides its main window: the printers its print
// and measuring dialogs offer, the routines its documents are printed with and the label
// printer's port. The program hands its own to every window it opens, and they outlive its
// windows. A window given none has no printer, prints nothing (the job's code says printing is
// not supported) and finds no label printer.

class PrinterBackEnd;
class TDPrintRoutines;
class TDQp770Port;

class TDWindowServices {
public:
    virtual ~TDWindowServices() = default;

    // The printers of the print, printer-choice and measuring dialogs; null while there are
    // none.
    virtual PrinterBackEnd* Printers() = 0;
    // The routines that print the documents; null while the program has none.
    virtual TDPrintRoutines* PrintRoutines() = 0;
    // The label printer's bound port, loaded on first use; null when there is none.
    virtual TDQp770Port* LabelPrinterPort() = 0;
};

// The services of a window given none: no printers, print routines or label printer.
TDWindowServices& NoWindowServices();
