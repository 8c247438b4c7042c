#pragma once

// What the document commands need of the main window beyond its editor interface: the unit
// lengths are shown in, the folders of the explorer, the hooks and services every new editor
// window gets, the label printer's port and the refreshes that follow a command. A main window
// without an explorer or tool windows keeps the defaults.

#include <cstdint>
#include <string>

class TDQp770Port;
class TDWindowDialogs;
class TDWindowServices;
class TfrmBesEdit;
class TfrmStripEdit;
class TfrmVecEdit;
struct UnitContext;

class TDDocumentHost {
public:
    // The main window's unit context, handed to every new window and dialog.
    virtual UnitContext* Units() = 0;
    // The folder of the explorer's selected project node; the roots of the system and of the
    // user library. Empty without an explorer.
    virtual std::string ProjectFolder() { return {}; }
    virtual std::string SystemLibraryRoot() { return {}; }
    virtual std::string UserLibraryRoot() { return {}; }
    // A file was written: the explorer shows it.
    virtual void RefreshExplorer() {}
    // A window's document changed outside its editor: command states follow it.
    virtual void RequestContextUiUpdates() {}
    // Drops from the explorer on a new marking or strip window; a new drawing window's tool
    // callback, view and tool.
    virtual void HookMarkingWindow(TfrmBesEdit* /*window*/) {}
    virtual void HookStripWindow(TfrmStripEdit* /*window*/) {}
    virtual void HookDrawingWindow(TfrmVecEdit* /*window*/) {}
    // The drawing tool a new or opened drawing starts with.
    virtual int16_t DefaultDrawingTool() { return 0; }
    // Started with the development switch: the automatic recognition answers for the printer.
    virtual bool IsDevelopmentMode() const { return false; }
    // The label printer's bound port; null when its link library is missing or incomplete.
    virtual TDQp770Port* LabelPrinterPort() { return nullptr; }
    // The option that asks for a description before a document without one is saved; the
    // stored preference unless the main window keeps it.
    virtual bool WarnOnMissingDescription();
    // The dialogs new editor windows are made with; null gives them the standard ones.
    virtual TDWindowDialogs* WindowDialogs() { return nullptr; }
    // The program's services new editor windows are made with; null gives them none.
    virtual TDWindowServices* WindowServices() { return nullptr; }
    // Loads a content collection file and pours it into its target (the main window's
    // collection service); true when it was poured in.
    virtual bool ApplyContentCollectionFile(const std::string& /*path*/) { return false; }

protected:
    ~TDDocumentHost() = default;
};
