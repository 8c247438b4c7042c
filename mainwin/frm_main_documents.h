#pragma once

// What the document commands use of the main window.

#include "mainwin/documents/document_host.h"
#include "mainwin/frm_main.h"

class TDMainDocumentHost final : public TDDocumentHost {
public:
    explicit TDMainDocumentHost(TfrmMain& main) : main_(main) {}

    UnitContext* Units() override { return main_.Units(); }
    // Until the explorer selects a project node, its root: the work folder.
    std::string ProjectFolder() override { return main_.WorkFolder(); }
    std::string SystemLibraryRoot() override { return main_.SystemLibraryFolder(); }
    std::string UserLibraryRoot() override { return main_.UserLibraryFolder(); }
    void RequestContextUiUpdates() override { main_.RequestContextUiUpdates(); }
    int16_t DefaultDrawingTool() override { return int16_t(main_.DefaultDrawingTool()); }
    bool IsDevelopmentMode() const override { return main_.IsDevelopmentMode(); }
    TDQp770Port* LabelPrinterPort() override { return main_.GetQp770Port(); }
    bool ApplyContentCollectionFile(const std::string& path) override {
        return main_.ApplyContentCollectionFile(path);
    }

private:
    TfrmMain& main_;
};
