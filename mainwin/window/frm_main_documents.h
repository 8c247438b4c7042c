/*
 * Adapts the main window to the interface through which the document commands reach their
 * surroundings. Calls are forwarded to the window when they are made, so the adapter keeps no
 * state that could go stale. It borrows the window by reference and must not outlive it; the
 * window owns the adapter and passes it to the commands in ConnectDocumentCommands.
 */
#pragma once

// What the document commands use of the main window.

#include "mainwin/documents/document_host.h"
#include "mainwin/window/frm_main.h"

class TDMainDocumentHost final : public TDDocumentHost {
public:
    explicit TDMainDocumentHost(TfrmMain& main) : main_(main) {}

    UnitContext* Units() override { return main_.Units(); }
    // The folder of the explorer's selected project node; the work folder without one.
    std::string ProjectFolder() override;
    std::string SystemLibraryRoot() override { return main_.SystemLibraryFolder(); }
    std::string UserLibraryRoot() override { return main_.UserLibraryFolder(); }
    void RefreshExplorer() override { main_.RefreshExplorer(); }
    void RequestContextUiUpdates() override { main_.RequestContextUiUpdates(); }
    void HookMarkingWindow(TfrmBesEdit* window) override;
    void HookStripWindow(TfrmStripEdit* window) override;
    void HookDrawingWindow(TfrmVecEdit* window) override { main_.PrepareDrawingWindow(window); }
    int16_t DefaultDrawingTool() override { return int16_t(main_.DefaultDrawingTool()); }
    bool IsDevelopmentMode() const override { return main_.IsDevelopmentMode(); }
    bool WarnOnMissingDescription() override { return main_.WarnOnMissingDescription(); }
    TDQp770Port* LabelPrinterPort() override { return main_.GetQp770Port(); }
    TDWindowServices* WindowServices() override { return main_.WindowServices(); }
    // The pouring comes back to the document commands, through the target hooks the window was
    // given.
    bool ApplyContentCollectionFile(const std::string& path) override {
        return main_.ApplyContentCollectionFile(path);
    }

private:
    TfrmMain& main_;
};
