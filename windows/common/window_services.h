#pragma once

// What an editor window reaches of the program besides its main window: the window that owns
// the dialogs it opens for the whole program, the printers its print and measuring dialogs
// offer, the routines its documents are printed with, the label printer's port and the help its
// dialogs' Help and F1 open. The program hands its own to every window it opens, and they
// outlive its windows. A window given none opens such dialogs unowned, has no printer, prints
// nothing (the job's code says printing is not supported), finds no label printer and shows no
// help.

#include "dialogs/conventions/help_service.h"

class PrinterBackEnd;
class QWidget;
class TDPrintRoutines;
class TDQp770Port;

class TDWindowServices {
public:
    virtual ~TDWindowServices() = default;

    // The owner of the dialogs that belong to the program rather than to one window (the
    // marking window's print dialog); null for none.
    virtual QWidget* DialogOwner() = 0;
    // The printers of the print, printer-choice and measuring dialogs; null while there are
    // none.
    virtual PrinterBackEnd* Printers() = 0;
    // The routines that print the documents; null while the program has none.
    virtual TDPrintRoutines* PrintRoutines() = 0;
    // The label printer's bound port, loaded on first use; null when there is none.
    virtual TDQp770Port* LabelPrinterPort() = 0;
    // The help of a dialog's context number.
    virtual void ShowHelp(int context) = 0;
};

// The help the services show, for the dialogs' makers; the services outlive the dialogs.
TDHelp HelpOf(TDWindowServices& services);

// The services of a window given none: no dialog owner, printers, print routines, label
// printer or help.
TDWindowServices& NoWindowServices();
