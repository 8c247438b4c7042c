#pragma once

// The editor window of a marking: the marking editor on the drawing surface with one tab per
// page below it, and the entry points through which the main window starts and fills a
// marking. The property side window finds it through its marking face. A stencil file that
// cannot be read is reported with the reader's message for its result code.

#include "dialogs/side/property_windows.h"
#include "editors/markings/marking_editor.h"
#include "windows/common/editor_window.h"
#include "windows/common/window_dialogs.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTabBar;
class TDDevice;
class TDImportDialogs;
struct PrintDialogOptions;
class TDMarkingSelectionEditor;

class TfrmBesEdit : public TDEditorWindow, public TDMarkingPropertiesWindow {
public:
    // Dialogs null take the standard ones, services null none.
    TfrmBesEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr,
                TDWindowServices* services = nullptr);
    ~TfrmBesEdit() override;

    // Each false, changing nothing in the window, when the editor made no document.
    bool NewDocument(const TDPageFormat& format);
    bool NewInkjetDocument();
    // A new marking on a frame file, or from a template or a marking used as one; the reader's
    // result code in *result.
    bool NewFromFrame(const std::string& path, const DocumentKind& kind, int* result);
    bool NewFromTemplate(const std::string& path, const DocumentKind& kind, int* result);
    // Every carrier in a space of its own on one page, written as the ink-jet file.
    bool GenerateInkjetFile(const std::string& path);
    // A marking file; on success the window keeps the path.
    bool OpenFile(const std::string& path, const DocumentKind& kind, int* result);
    bool IsInkjet() const;
    // The zoom at which the whole frame fits the surface with 40 pixels around it, one below the
    // exact ratio; nothing without a frame.
    void ZoomToFit();

    // The hit the next insertion at the hit lands on: the point in client pixels.
    void HitTestAt(int x, int y);

    // True when the editor accepted the page; the tab follows only then.
    bool SetPage(int index);
    // The page commands: renaming (the dialog), deleting (after a question) and inserting a
    // page before the current one or after it (the carriers repeated with empty contents).
    void RenamePage();
    void DeletePage();
    void InsertPageBefore();
    void InsertPageAfter();

    // The carriers of the marked elements deleted after a question; nothing for a read-only
    // document.
    void DeleteCarriers();
    // At the last hit: the carrier's contents copied to the page's other carriers (a question
    // first when one of them holds a content); its job-info number; the element order of its
    // stencil, or of all.
    void DuplicateCarrier();
    void ShowJobInfo();
    void ShowElementOrder();
    // Only with a file path: the document saved as a marked carrier beside it ("lqsx"), which
    // the window keeps as its path.
    void SaveAsMarkedCarrier();
    // The element menu at the hit's screen point; at the screen origin without one.
    void ShowElementPopup(const TDHitInfo* hit);
    // Hidden for a marked carrier and for a marking that gives each carrier its own space.
    void RebuildPageTabs();
    // A stencil or marked stencil file: with atHit inserted where the last hit points (a page
    // without room for it says so), else handed to the editor to be placed with the next click,
    // the pointer gliding into the surface. A file that cannot be read is reported with the
    // reader's message; a file of any other kind inserts nothing.
    void InsertStencilFile(const std::string& path, bool atHit);
    // An XML stencil file added at the first space, position 0,0.
    void AddStencilFromFile(const std::string& path);
    void SelectAll();
    // The clipboard: the program's own contents first (a failure shows its system error), else
    // text before any picture; offered both a bitmap and a metafile, the user chooses. A
    // picture that cannot be pasted names the program that put it there.
    void Copy();
    void Cut();
    void Paste();
    void DeleteSelection();
    // A quarter turn of the selection.
    void RotateSelection();
    // The selection's text width changed by the step, per mille.
    void StretchText(int32_t step);
    // The selection's overflowing fonts fitted to their elements.
    void AdjustFonts();
    // The import dialog, then the chosen file run through its filter; the records are placed
    // from the current place on as one undo step, a change of their keys beginning a new
    // carrier labelled with the key when the user takes the keys as project texts.
    void Import();
    void SetImportDialogs(TDImportDialogs* dialogs);
    // The numbering dialog; on OK its texts go one to a place of the selection or from the
    // current place on, adding pages when the dialog allows it.
    void AutoNumber();
    // The document-properties dialog; true when it changed the texts (never for a read-only
    // document). The dates are only shown.
    bool ShowQuickInfo();
    // The print dialog proposing the current page; on OK the chosen printer and options are
    // stored and the pages printed. Only a print that succeeded stamps the print time and marks
    // the document modified; a failure shows its system error.
    void Print();
    // The output on an engraving machine and on the label printer, over the current page; each
    // needs measuring points and offers to fit the fonts first. On OK the measuring points, the
    // machine and the options are stored and the print time stamped. Without the label
    // printer's link library the label-printer output does nothing.
    void Engrave();
    void PrintQp770();
    // The calibrations by measuring points, on the document's printer and directly on a plotter;
    // on OK the offsets and the printer (and the plotter model) are stored. Cancel keeps all.
    void MeasureOnPrinter();
    void MeasureDirect();

    TDPtlMarkingEditor* GetEditor() const { return editor_.get(); }
    TDPtlBaseEditor* GetBaseEditor() const override { return editor_.get(); }
    // The captions of the element and page menus.
    void UpdateLanguage() override;
    void UpdateState() override;
    void UpdatePages() override { RebuildPageTabs(); }

    TDSelectionPropertiesEditor* GetPropertiesEditor() override;
    bool IsCommandEnabled(uint32_t mask) override { return TDEditorWindow::IsCommandEnabled(mask); }
    // The font dialog for the selection; on OK its text attributes are set.
    void ChooseFont() override;

    QTabBar* tabPages;
    QMenu* popElem;
    QAction *popElemSelectMode, *popElemZoomMode, *popElemEditMode, *popElemFont;
    QMenu* popElemAlign;
    // Left, centre, right, then top, middle, bottom.
    QAction* popElemAligns[6];
    QMenu* popElemOrient;
    QAction* popElemRot90;
    QAction* popElemOrients[4];
    QAction *popElemAdjustFonts, *popElemCut, *popElemCopy, *popElemPaste, *popElemDelete;
    QAction *popSaveAsMarkedStencil, *popElemOrder, *popStencilDelete, *popStencilDuplicate;
    QAction *popStencilJobInfo, *popFrameSelectAll, *popElemProp;
    QMenu* popPage;
    QAction *popPageNewAfter, *popPageNewBefore, *popPageRename, *popPageDelete;

protected:
    uint32_t GetCommandState() const override;
    void UpdateCursor() override { editor_->UpdateCursor(); }
    void SurfaceKeyDown(int key, int state) override;
    void RefreshEditItems() override { RefreshElementMenu(); }

private:
    void ConnectSurface();
    void BuildMenus();
    // Items enabled from the command bits, the alignment and orientation of the selection
    // checked.
    void RefreshElementMenu();
    void RefreshPageMenu();
    void SurfaceMouseDown(int button, int state, int x, int y);
    // Inside the frame but in no space, in select mode: the page fitted.
    void SurfaceDoubleClick();
    // A new document made by the editor: the state and the tabs.
    bool Started(bool made);
    // When contents need their fonts fitted, asks whether to fit them first; false when the
    // user cancelled the output.
    bool AskFontAdjustment();
    void PrintWith(const PrintDialogOptions& options);
    // The editor's command under the hour-glass, then the state; nothing without an editor.
    void RunUnderHourGlass(const std::function<void(TDPtlMarkingEditor&)>& command);
    // The marking's measuring points; null, after saying so, when it has none.
    std::unique_ptr<TDArray<TDMeasure>> TakeMeasuringPoints();
    // Show highlights a point; apply, when asked, stores the points a dialog changed.
    TDMeasuringPointCallbacks MeasuringPointCallbacks(bool apply);
    const UnitContext& DialogUnits() const;
    // What the measuring-point commands share: the font question when asked, the measuring
    // points, the command's dialog run by the function given, and the highlighted point cleared
    // after it.
    void
    RunWithMeasuringPoints(bool askFonts,
                           const std::function<void(const TDMarking&, TDArray<TDMeasure>&)>& run);
    // After a machine output's OK: the machine's choices (storeDevice writes them into the
    // marking's device) with the points as one edit, the options, and the print time.
    void StoreMachineOutput(const std::function<void(TDDevice&)>& storeDevice,
                            const TDArray<TDMeasure>& points, bool border, bool content,
                            bool selectedOnly, bool mirrorX);

    TDImportDialogs* importDialogs_;
    std::unique_ptr<TDPtlMarkingEditor> editor_;
    std::unique_ptr<TDMarkingSelectionEditor> selection_;
    bool rebuilding_ = false;
};
