#pragma once

// The services that the libraries below the main window reach while it lives, installed and
// withdrawn in one place: the built-in import modules, the program's clipboard formats, the
// editors' shared drawing resources and mode cursors. Each is set at its library's own
// registration point, which names only types of that library's floor. The owner of the
// program's dialogs, the printers, the editor windows' print routines and label printer port and
// the manual the dialogs' Help opens are no registration point: the object is the windows'
// services, handed to every window the main window opens, and it owns the printers (the
// system's print queues). Nor is the main interface whose default text attributes the documents
// read take: the object holds it, and the main window hands it to each read.
//
// The main window makes one TDProgramServices and installs the services in four steps of its
// start, each as soon as the window can serve it. Destroying the object withdraws every
// installed service in the reverse order, leaving each registration point empty.

#include "output/printers/system_printer_back_end.h"
#include "windows/common/window_services.h"
#include "windows/output/window_print_routines.h"

#include <functional>
#include <vector>

class QWidget;
class TDDataMainInterface;

// Where the label printer's port comes from: the main window's port holder, loading it on first
// use.
using LabelPrinterPortSource = std::function<TDQp770Port*()>;

class TDProgramServices final : public TDWindowServices {
public:
    // The window owns the program's dialogs; the dialogs' Help and F1 open the manual.
    TDProgramServices(QWidget* window, std::function<void()> openManual);
    ~TDProgramServices() override;
    TDProgramServices(const TDProgramServices&) = delete;
    TDProgramServices& operator=(const TDProgramServices&) = delete;

    // Installs the built-in modules and the clipboard formats and takes the shared drawing
    // resources; false when those could not be taken (the thread's last error says why).
    bool InstallSharedResources();
    // Takes the stencil and strip editors' resources and loads the mode cursors; the windows
    // have printers, print and reach the label printer from then on.
    void InstallEditorServices(LabelPrinterPortSource labelPrinterPort);
    // The documents read from now on take their default text attributes from the main
    // interface (ReadingDefaults).
    void InstallDocumentReading(TDDataMainInterface* main);
    // Null before the document reading is installed.
    TDDataMainInterface* ReadingDefaults() const { return readingDefaults_; }

    // The main window.
    QWidget* DialogOwner() override { return window_; }
    // The editor windows' services: null before the editor services are installed.
    PrinterBackEnd* Printers() override;
    TDPrintRoutines* PrintRoutines() override;
    TDQp770Port* LabelPrinterPort() override;
    // Opens the manual, at its start (a manual file has no topics to jump to).
    void ShowHelp(int context) override;

private:
    QWidget* window_;
    std::function<void()> openManual_;
    std::vector<std::function<void()>> withdrawals_; // in the order installed
    bool printing_ = false;
    SystemPrinterBackEnd printers_;
    TDWindowPrintRoutines printRoutines_{printers_.Devices()};
    LabelPrinterPortSource labelPrinterPort_;
    TDDataMainInterface* readingDefaults_ = nullptr;
};
