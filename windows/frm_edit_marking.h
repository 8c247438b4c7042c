#pragma once

// The editor window of a marking: the marking editor on the drawing surface with one tab per
// page below it, and the entry points through which the main window starts and fills a
// marking. The property side window finds it through its marking face. A stencil file that
// cannot be read is reported with the reader's message for its result code.

#include "dialogs/side/property_windows.h"
#include "editors/marking_editor.h"
#include "windows/editor_window.h"

#include <memory>

class QTabBar;
struct PrintDialogOptions;
class TDMarkingSelectionEditor;

class TfrmBesEdit : public TDEditorWindow, public TDMarkingPropertiesWindow {
public:
    TfrmBesEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr);
    ~TfrmBesEdit() override;

    // Each false, changing nothing in the window, when the editor made no document.
    bool NewDocument(const TDPageFormat& format);
    bool NewInkjetDocument();
    // A marking file; on success the window keeps the path.
    bool OpenFile(const std::string& path, const DocumentKind& kind, int* result);
    bool IsInkjet() const;
    // The zoom at which the whole frame fits the surface with 40 pixels around it, one below the
    // exact ratio; nothing without a frame.
    void ZoomToFit();

    // True when the editor accepted the page; the tab follows only then.
    bool SetPage(int index);
    // Hidden for a marked carrier and for a marking that gives each carrier its own space.
    void RebuildPageTabs();
    // An XML stencil file added at the first space, position 0,0.
    void AddStencilFromFile(const std::string& path);
    void SelectAll();
    // The print dialog proposing the current page; on OK the chosen printer and options are
    // stored and the pages printed. Only a print that succeeded stamps the print time and marks
    // the document modified; a failure shows its system error.
    void Print();

    TDPtlMarkingEditor* GetEditor() const { return editor_.get(); }
    TDPtlBaseEditor* GetBaseEditor() const override { return editor_.get(); }
    void UpdateLanguage() override {}
    void UpdateState() override;
    void UpdatePages() override { RebuildPageTabs(); }

    TDSelectionPropertiesEditor* GetPropertiesEditor() override;
    bool IsCommandEnabled(uint32_t mask) override { return TDEditorWindow::IsCommandEnabled(mask); }
    // The font dialog for the selection; on OK its text attributes are set.
    void ChooseFont() override;

    QTabBar* tabPages;

protected:
    uint32_t GetCommandState() const override;
    void UpdateCursor() override { editor_->UpdateCursor(); }
    void SurfaceKeyDown(int key, int state) override;

private:
    void ConnectSurface();
    // When contents need their fonts fitted, asks whether to fit them first; false when the
    // user cancelled the output.
    bool AskFontAdjustment();
    void PrintWith(const PrintDialogOptions& options);

    std::unique_ptr<TDPtlMarkingEditor> editor_;
    std::unique_ptr<TDMarkingSelectionEditor> selection_;
    bool rebuilding_ = false;
};
