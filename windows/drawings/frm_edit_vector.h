#pragma once

// The window of one vector drawing: an editor window whose canvas is a vector view, the view's
// events reaching the vector editor (editors/vector/vector_editor.h), which owns the drawing,
// its tools, its selection and clipboard, its undo history and its flags; the window runs the
// dialogs and its pop-up menu and hands their results to the editor.

#include "editors/vector/vector_editor.h"
#include "foundation/containers/array.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/measure.h"
#include "windows/common/editor_window.h"
#include "windows/drawings/vector_output_dialogs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class TDImportDialogs;
struct ImportRecordList;
class TDVecDocument;
class TDVecObject;
class TRMVecView;
struct UnitContext;

class TfrmVecEdit : public TDEditorWindow, private TDVectorEditorHost {
public:
    // Dialogs null take the standard ones with the services' help, services null none.
    TfrmVecEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr,
                TDVectorOutputDialogs* outputDialogs = nullptr,
                TDWindowServices* services = nullptr);
    ~TfrmVecEdit() override;

    // A new drawing from (0, 0) to (width, height) micrometres; the file name becomes empty.
    bool NewDocument(int32_t width, int32_t height);
    // Reads the drawing in the kind's form (the drawing's class when the kind names none); the
    // read-only flag follows the file. False with the reader's result code keeps the window as
    // it was.
    bool OpenFile(const std::string& path, const DocumentKind& kind, int* result);
    // Millimetres give a grid of 10 mm in 10 divisions, anything else one of an inch in 25.
    void SetUnitContext(UnitContext* context) override;
    // The window takes the drawing (null detaches); the old one is deleted.
    void SetDocument(std::unique_ptr<TDVecDocument> document);
    const TDVecDocument* GetDocument() const { return editor_->GetDocument(); }
    TRMVecView* GetView() const { return view_; }
    TDPtlVectorEditor* GetEditor() const { return editor_.get(); }
    TDPtlBaseEditor* GetBaseEditor() const override { return editor_.get(); }

    void SuspendUndo() override { editor_->SuspendUndo(); }
    void ResumeUndo() override { editor_->ResumeUndo(); }

    // Without selection the window beeps; else the editor's command.
    bool SetLockResize(bool lock);
    bool SetLockSize(bool lock);
    // The editor's clipboard commands; a clipboard that cannot be opened, emptied or read shows
    // the system's message.
    bool Copy();
    bool Cut();
    bool Paste();

    // The size of the drawing; a new size is one undo step and marks the drawing modified, the
    // same size none.
    bool ShowDrawingProperties();
    // Position, size and round corners of the single selected object
    // (TDPtlVectorEditor::PlaceSelectedObject); true after OK.
    bool ShowObjectProperties();

    // Output (frm_edit_vector_output.cpp). The drawing itself is the document of each dialog;
    // after OK the machine's choices and the measuring offsets are one undo step, the print
    // dialog's choices and the time of the output the program's record (kept by every undo and
    // redo), and the preferences are written.
    // The print dialog offers only the printer, the border and the marked-only option; only a
    // print that succeeded stamps the print time, a failure shows its error.
    void Print();
    bool Engrave();
    // Nothing without the main window's label-printer port.
    bool PrintQp770();
    bool MeasureOnPrinter();
    bool MeasureDirect();

    // The import dialog and the chosen file through its filter; the i-th record's text (UTF-8)
    // goes into the i-th framed text, records beyond them are dropped. One undo step; the framed
    // texts then follow the other objects in the drawing's order.
    bool Import();
    // Null takes the standard import dialogs.
    void SetImportDialogs(TDImportDialogs* dialogs);
    // A grid of empty framed texts from the insert-elements dialog (started from and kept in
    // the preferences), each locked against resizing, as one undo step.
    bool InsertElements();
    // The element-order dialog on the drawing's order: the framed texts are sorted by their
    // first corners in that order (keeping their text sequence when asked) and then follow the
    // other objects, as one undo step; the drawing keeps the order.
    bool OrderElements();
    // Numbering of the framed texts: from the single selected one on, only the selected ones
    // when several are, else all; one undo step.
    bool AutoNumber();
    // The document properties; true after OK on a drawing that is not read-only, changed texts
    // then one undo step (unchanged ones none).
    bool ShowQuickInfo();
    // The zoom at which the drawing with 5 mm around it fits the view, one below the ratio.
    void ZoomToFit();

    // How two framed texts follow each other in an element order (0 to 7) by their first
    // corners: negative, 0 or positive; 0 for other objects or orders.
    static int CompareTextPositions(const TDVecObject* a, const TDVecObject* b, int order);

    // Raised with the window when the current tool's option values change.
    std::function<void(TfrmVecEdit*)> OnOperationVariablesChanged;

    // The menu captions from the language table; the window caption stays.
    void UpdateLanguage() override;
    // Nothing: the main window reads the drawing's state itself.
    void UpdateState() override {}

    // The pop-up menu, opened when the chosen tool asks for it; its items are enabled by the
    // selection and the read-only flag as it opens.
    QMenu* popDoc;
    QAction* popDocCut;
    QAction* popDocCopy;
    QAction* popDocPaste;
    QAction* popDocDelete;
    QMenu* popDocAlign;
    QAction* popDocAlignLeft;
    QAction* popDocAlignCenter;
    QAction* popDocAlignRight;
    QAction* popDocAlignTop;
    QAction* popDocAlignMiddle;
    QAction* popDocAlignBottom;
    QAction* popDocRotate;
    QAction* popDocMakeGroup;
    QAction* popDocResolveGroup;
    QAction* popDocSelectAll;
    QAction* popDocObjProps;

protected:
    // Every command bit: the main window enables the drawing's commands itself.
    uint32_t GetCommandState() const override { return ~uint32_t(0); }
    // The view sets its own cursor and takes its own keys.
    void UpdateCursor() override {}
    void SurfaceKeyDown(int, int) override {}
    void RefreshEditItems() override { EnableMenu(); }

private:
    // Repaints the view from the drawing.
    void InvalidateViews();

    const TDVecModel* Model() const { return editor_->GetModel(); }

    // The editor's host.
    TDVecView& GetVectorView() override;
    void RepaintView() override;
    void OperationVariablesChanged() override;
    void ToolStartedOrEnding() override;
    void ContextMenuRequested() override;
    void MakeMenu();
    void EnableMenu();
    // The unit context of the output dialogs: the window's, or millimetres without one.
    UnitContext OutputUnits() const;
    // The offsets of the first point into the drawing; the view's origin mark follows.
    TDMeasuredPoints MeasuredPoints();
    void ApplyImportRecords(const ImportRecordList& records);

    TDVectorOutputDialogs standardOutputDialogs_;
    TDVectorOutputDialogs* outputDialogs_;
    TDImportDialogs* importDialogs_;
    TRMVecView* view_;
    std::unique_ptr<TDPtlVectorEditor> editor_;
};
