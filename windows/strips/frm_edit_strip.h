#pragma once

// The editor window of a strip document (a continuous or a label strip): the strip editor on the
// drawing surface, the cells chosen with the mouse and the keys, and a pop-up menu of cell and
// block commands. Blocks are added to a continuous strip through the new-block dialog with the
// series table of the current language, and duplicated through the duplicate-block dialog.

#include "dialogs/side/property_windows.h"
#include "editors/strips/strip_editor.h"
#include "windows/common/editor_window.h"

#include <array>
#include <memory>

class QAction;
class QMenu;
class TDImportDialogs;
class TDStripWindowDialogs;
struct NewBlockData;
struct PrintDialogOptions;
struct TDLabelStripParams;

class TDStripWindowSelection;

class TfrmStripEdit : public TDEditorWindow, public TDStripPropertiesWindow {
public:
    // Dialogs null take the standard ones, services null none.
    TfrmStripEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr,
                  TDStripWindowDialogs* stripDialogs = nullptr,
                  TDWindowServices* services = nullptr);
    ~TfrmStripEdit() override;

    // A continuous strip of the record's width, with a first block unless the record asks for
    // an empty document; the first cell becomes current.
    void NewContinuousStrip(const TDStripBlockRecord& record);
    void NewLabelStrip(const TDLabelStripParams& layout);
    // False, with the reader's result code, when the file cannot be read; on success the
    // window keeps the path.
    bool OpenFile(const std::string& path, const DocumentKind& kind, int* result);
    // Appends the blocks of the strip file to the open strip as one undo step; false with the
    // reader's code when the file cannot be read (the strip is left as it was).
    bool InsertFromFile(const std::string& path, const DocumentKind& kind, int* result);

    // The new-block dialog on the preferences, the open strip's width and the current block;
    // without the series table of the current language only a message naming it.
    void AddBlock();
    void DuplicateBlock();
    // Writes the blocks holding selected cells into a new strip document under a name the main
    // window asks for, and has the explorer show it.
    void SaveAsStencil();
    // A strip longer than the printable length asks first, contents that overflow their cells
    // ask whether to fit their fonts; then the print dialog on the strip's printer and the
    // printer-option preferences. The printer and options chosen are stored; a print that
    // succeeded stamps the print time and marks the strip modified, a failure shows its error.
    void Print();
    // The import dialog, the chosen file through its filter, and the records into the cells as
    // one undo step: the marked cells when several are, else every cell from the marked one on,
    // the strip growing while records remain.
    void Import();
    // Null takes the standard import dialogs.
    void SetImportDialogs(TDImportDialogs* dialogs);
    // The font dialog on the marked cells' text attributes; on OK they take the font and
    // colour chosen, as one undo step. Nothing without a marked cell.
    void ChooseFont() override;

    // The property side window's face: the selection of the strip editor.
    TDStripSelectionEditor* GetStripEditor() override;
    bool IsCommandEnabled(uint32_t mask) override { return TDEditorWindow::IsCommandEnabled(mask); }
    // The program's own contents from the clipboard into the marked cells (a failure shows the
    // system's message), else its text as typed text, else its bitmap or metafile (asking which
    // when it offers both); a picture that cannot be pasted is reported.
    void Paste();
    // The numbering dialog (with blocks appended when texts remain, its options and the font
    // of new texts, started from the strip's default text attributes); on OK its texts fill
    // the cells as one undo step.
    void AutoNumber();
    // The document properties; true after OK on a strip that is not read-only, the texts then
    // changed and the strip marked modified.
    bool ShowQuickInfo();
    // The pop-up menu at the hit's screen point, or at the editor's choice without one.
    void ShowContextMenu(const TDHitInfo* hit);

    TDPtlStripEditor* GetEditor() const { return editor_.get(); }
    TDPtlBaseEditor* GetBaseEditor() const override { return editor_.get(); }
    void UpdateLanguage() override;
    void UpdateState() override;
    void SuspendUndo() override;
    void ResumeUndo() override;
    QMenu* PopupMenu() const { return popElem; }

    QMenu* popElem;
    QAction *popElemSelectMode, *popElemZoomMode, *popElemEditMode;
    QMenu* popElemAlign;
    std::array<QAction*, 3> popElemAlignHorizontal; // left, center, right
    std::array<QAction*, 3> popElemAlignVertical;   // top, middle, bottom
    QMenu* popElemOrient;
    QAction* popElemRot90;
    std::array<QAction*, 4> popElemOrients; // 0°, 90°, 180°, 270°
    QAction* popElemFont;
    QAction *popElemAdjustFonts, *popElemCut, *popElemCopy, *popElemPaste, *popElemDelete;
    QAction *popAddBlock, *popDuplicateBlock, *popDeleteBlock, *popSaveAsStencil;
    QAction* popFrameSelectAll;
    QAction* popCombineCells;

protected:
    uint32_t GetCommandState() const override;
    void UpdateCursor() override {
        if (editor_)
            editor_->UpdateCursor();
    }
    void SurfaceKeyDown(int key, int state) override;

private:
    void BuildMenu();
    void ConnectSurface();
    void RefreshMenu();
    void RefreshEditItems() override { RefreshMenu(); }
    void DoubleClicked();
    void PrintWith(PrintDialogOptions& options);
    // Runs the editor command, then refreshes the state; nothing without an editor.
    void Run(const std::function<void(TDPtlStripEditor&)>& command);

    TDStripWindowDialogs* stripDialogs_;
    TDImportDialogs* importDialogs_;
    std::unique_ptr<TDPtlStripEditor> editor_;
    std::unique_ptr<TDStripWindowSelection> selection_;
};
