#pragma once

// The services that the libraries below the main window reach while it lives, installed and
// withdrawn in one place: the owner of dialogs and the manual that Help opens; the built-in
// import modules, the program's clipboard formats, the editors' shared drawing resources and
// mode cursors; and the printers. Each is set at its library's own registration point, which
// names only types of that library's floor. The editor windows' print routines and label
// printer port are no registration point: the object is the windows' services, handed to every
// window the main window opens. Nor is the main interface whose default text attributes the
// documents read take: the object holds it, and the main window hands it to each read.
//
// The main window makes one TDProgramServices and installs the services in four steps of its
// start, each as soon as the window can serve it. Destroying the object withdraws every
// installed service in the reverse order, leaving each registration point empty.

#include "windows/window_print_routines.h"
#include "windows/window_services.h"

#include <functional>
#include <vector>

class QWidget;
class TDDataMainInterface;

// Where the label printer's port comes from: the main window's port holder, loading it on first
// use.
using LabelPrinterPortSource = std::function<TDQp770Port*()>;

class TDProgramServices final : public TDWindowServices {
public:
    // Installs the dialogs' owner window and the handler of every Help button and F1.
    TDProgramServices(QWidget* window, std::function<void()> openManual);
    ~TDProgramServices() override;
    TDProgramServices(const TDProgramServices&) = delete;
    TDProgramServices& operator=(const TDProgramServices&) = delete;

    // Installs the built-in modules and the clipboard formats and takes the shared drawing
    // resources; false when those could not be taken (the thread's last error says why).
    bool InstallSharedResources();
    // Takes the stencil and strip editors' resources, loads the mode cursors and installs the
    // printers; the windows print and reach the label printer from then on.
    void InstallEditorServices(LabelPrinterPortSource labelPrinterPort);
    // The documents read from now on take their default text attributes from the main
    // interface (ReadingDefaults).
    void InstallDocumentReading(TDDataMainInterface* main);
    // Null before the document reading is installed.
    TDDataMainInterface* ReadingDefaults() const { return readingDefaults_; }

    // The editor windows' services: null before the editor services are installed.
    TDPrintRoutines* PrintRoutines() override;
    TDQp770Port* LabelPrinterPort() override;

private:
    std::vector<std::function<void()>> withdrawals_; // in the order installed
    bool printing_ = false;
    TDWindowPrintRoutines printRoutines_;
    LabelPrinterPortSource labelPrinterPort_;
    TDDataMainInterface* readingDefaults_ = nullptr;
};
