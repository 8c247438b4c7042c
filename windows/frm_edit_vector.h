#pragma once

// The window of one vector drawing. Unlike the other editor windows it has no document editor:
// it owns the drawing, shows it in a vector view driven by a CAD editor component and an
// operation manager, and keeps its own undo buffer, modified flag and read-only flag.
//
// Undo steps are user actions: a snapshot of the drawing is armed when a tool is chosen, when
// the manager starts a tool and when a button or key goes down in the view under the chosen
// tool, and it is pushed only
// when the model first reports a change after that; the window's own commands push their
// snapshot before they change the drawing. Choosing tools without drawing therefore leaves the
// buffer alone. Selection changes tell the main window but do not mark the drawing modified.

#include "editors/editor_form_interface.h"
#include "foundation/containers/array.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/measure.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "vector/model/vec_model.h"
#include "view/operations/manager_interface.h"
#include "windows/vector_output_dialogs.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class TDImportDialogs;
class TDQp770Port;
struct ImportRecordList;
class TDVecDocument;
class TDVecText;
class TDWindowDialogs;
class TDViewOperationManager;
class TDVOPExternalVariables;
class TRMVecEditCad;
class TRMVecView;
struct UnitContext;

class TfrmVecEdit : public QWidget, public TDPtlEditorFormInterface {
public:
    // Dialogs null take the standard ones.
    TfrmVecEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr,
                TDVectorOutputDialogs* outputDialogs = nullptr);
    ~TfrmVecEdit() override;
    TfrmVecEdit(const TfrmVecEdit&) = delete;
    TfrmVecEdit& operator=(const TfrmVecEdit&) = delete;

    // A new drawing from (0, 0) to (width, height) micrometres; the file name becomes empty.
    bool NewDocument(int32_t width, int32_t height);
    // Reads the drawing in the kind's form (the drawing's class when the kind names none); the
    // read-only flag follows the file. False with the reader's result code keeps the window as
    // it was.
    bool OpenFile(const std::string& path, const DocumentKind& kind, int* result);
    // On success the drawing counts as saved and the path becomes the file name.
    bool SaveBinaryAs(const std::string& path);
    bool SaveXmlAs(const std::string& path);
    bool HasDescription() const;
    // Millimetres give a grid of 10 mm in 10 divisions, anything else one of an inch in 25.
    void SetUnitContext(UnitContext* context);
    UnitContext* GetUnitContext() const { return units_; }
    // The window takes the drawing (null detaches); the old one is deleted.
    void SetDocument(TDVecDocument* document);
    TDVecDocument* GetDocument() const { return document_.get(); }
    TRMVecView* GetView() const { return view_; }
    TRMVecEditCad* GetCadEditor() const { return cad_.get(); }
    TDViewOperationManager* GetManager() const { return manager_.get(); }

    // The tool the manager returns to.
    void SetSelectedToolId(int16_t id);
    int16_t GetSelectedToolId() const { return chosenTool_; }
    // Makes the tool of the id current; the drawing's state is kept for undo in case the tool
    // changes it.
    void SetOperation(int16_t id);
    int16_t GetOperation() const;
    // Makes the chosen tool current again.
    void RestoreSelectedTool();
    TDVOPExternalVariables* GetOperationVariables() const;

    bool SelectAll();
    int GetSelectedCount() const;
    int GetSelectedCountOfType(uint8_t type) const;
    int GetCountOfType(uint8_t type) const;
    // True when exactly one object is selected and its class is exactly the given one (a framed
    // text is no plain text here).
    bool IsSelectedObjectOfType(uint32_t classTag) const;
    bool HasSelectedGroup() const;
    int GetLockResizeCount() const;
    int GetLockSizeCount() const;
    // The colour of every selected object; -1 for none or mixed.
    int32_t GetSelectionColor() const;
    // The single selected object's bounding quad from its first to its third corner, rounded;
    // the empty rectangle unless exactly one object is selected.
    RECT GetSelectedObjectRect() const;
    // The view's zoom factor per mille, rounded.
    int32_t GetZoom() const;
    // The zoom, per mille, for the view's screen engine; nothing else.
    void SetZoom(int32_t zoom);
    // The colour of new objects; no undo step.
    int32_t GetDefaultColor() const;
    void SetDefaultColor(int32_t color);

    // Commands on the selection, each one undo step taken before it changes the drawing; false
    // (and no step) when nothing is selected that they act on.
    bool GroupSelection();
    bool UngroupSelection();
    bool RotateSelection(double degrees);
    bool DeleteSelection();
    bool SetSelectionColor(int32_t color);
    // Without selection the window beeps.
    bool SetLockResize(bool lock);
    bool SetLockSize(bool lock);
    // A single selected plain text is widened (+) or narrowed (-) by amount per mille about
    // the first corner of its bounding quad.
    bool StretchText(int amount);
    // Justification (0 left, 1 centre, 2 right) of every selected text, keeping its angle.
    bool AlignSelectionHorizontal(int8_t justification);
    // Vertical alignment (0 top, 1 middle, 2 bottom) of every selected text.
    bool AlignSelectionVertical(int8_t alignment);
    // The value shared by every selected text; 255 unless the first selected object is a text
    // and all selected texts agree.
    uint8_t GetSelectedTextHorizontalAlign() const;
    uint8_t GetSelectedTextVerticalAlign() const;

    void SetModified(bool modified);
    bool IsModified() const { return modified_; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    // Replace the drawing by the previous or next snapshot; false, changing nothing, when there
    // is none.
    bool Undo();
    bool Redo();
    void SuspendUndo() { undo_.Suspend(); }
    void ResumeUndo() { undo_.Resume(); }

    // The clipboard holds vector objects.
    bool CanPaste() const;
    // Copies of the selected objects (their locks cleared) go on the clipboard in the
    // program's vector-object format. False, with the system's message shown, when the
    // clipboard cannot be opened or emptied.
    bool Copy();
    // Copy, then the selection is deleted.
    bool Cut();
    // The clipboard's objects are handed to the insert tool, which the user then places them
    // with; true without objects on the clipboard. False, with a message, when the clipboard
    // cannot be read.
    bool Paste();

    // The size of the drawing; a new size is one undo step and marks the drawing modified.
    bool ShowDrawingProperties();
    // Position, size and round corners of the single selected object, as one undo step: a new
    // position moves it, a new size scales it about its first corner; an object without width
    // or height is turned and stretched about that corner to span the size given.
    bool ShowObjectProperties();

    // Output (frm_edit_vector_output.cpp); none is an undo step. The drawing itself is the
    // document of each dialog; after OK the choices are stored in the drawing's device, its
    // measuring offsets and the preferences, and the drawing is marked modified.
    // The print dialog offers only the printer, the border and the marked-only option; only a
    // print that succeeded stamps the print time, a failure shows its error.
    void Print();
    bool Engrave();
    // Nothing without the main window's label-printer port.
    bool PrintQp770();
    bool MeasureOnPrinter();
    bool MeasureDirect();
    // The main window's label-printer port, or null.
    std::function<TDQp770Port*()> LabelPrinterPort;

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
    // The document properties; true after OK on a drawing that is not read-only, its texts
    // then changed as one undo step and the drawing marked modified.
    bool ShowQuickInfo();
    // The zoom at which the drawing with 5 mm around it fits the view, one below the ratio.
    void ZoomToFit();

    // How two framed texts follow each other in an element order (0 to 7) by their first
    // corners: negative, 0 or positive; 0 for other objects or orders.
    static int CompareTextPositions(const TDVecObject* a, const TDVecObject* b, int order);

    // Raised with the window when the current tool's option values change.
    std::function<void(TfrmVecEdit*)> OnOperationVariablesChanged;

    // The menu captions from the language table; the window caption stays.
    void UpdateLanguage();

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

    QWidget* GetForm() { return this; }
    TDPtlMainInterface* GetMainInterface() override { return main_; }
    TDEditorDrawHandle GetDrawHandle() override;
    void UpdateState() override {}
    void UpdatePages() override {}
    std::string GetFileNameText() override { return fileName_; }
    std::string GetFileName() const { return fileName_; }

protected:
    // Asks before a modified drawing is closed: Yes saves through the main window.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Registers the observer and the editor with the drawing's model and makes a new manager
    // with the chosen tool current.
    void AttachDocument(bool keyBindings);
    // Ends the manager and unhooks the drawing from the observer, the editor and the view.
    void DetachDocument();
    void MakeManager();
    // Repaints the view from the drawing.
    void InvalidateViews();
    uint16_t ChosenOperationId() const;
    // Keeps a copy of the drawing as it is now, for the step a later change will push.
    void ArmSnapshot();
    // Pushes the armed copy when there is one: the first change since it was armed.
    void PushArmedSnapshot();
    // Pushes the present drawing before a command of the window changes it.
    void PushSnapshot();
    // Swaps in a drawing undo or redo rebuilt; false for none.
    bool Restore(std::unique_ptr<TDVecDocument> drawing);
    bool Saved(bool saved, const std::string& path);

    TDVecModel* Model() const;
    // Runs a change of the drawing as one undo step when the selection holds at least
    // `selected` objects; the views are repainted. False when it did not run or changed nothing.
    bool EditSelection(int selected, const std::function<bool(TDVecModel&)>& edit);
    // Aligns every selected text as one step and tells the main window; false without texts.
    bool AlignTexts(const std::function<void(TDVecText&)>& align);
    template <typename Value> uint8_t SharedTextValue(Value value) const;

    void OnModelChanged();
    void OnObjectsAdded();
    void OnObjectsDeleted();
    void OnSelectionChanged();
    void OnExternalVariablesChanged();
    void OnOperationStartedOrEnding();
    void OnContextMenuRequest();
    void MakeMenu();
    void EnableMenu();
    // The unit context of the output dialogs: the window's, or millimetres without one.
    UnitContext OutputUnits() const;
    // The offsets of the first point into the drawing; the view's origin mark follows.
    void TakeMeasuredPoints(const TDArray<TDMeasure>* points);
    TDMeasuredPoints MeasuredPoints();
    // After an output: the measuring points taken (when given), the print time stamped and the
    // drawing marked modified.
    void RecordOutput(const TDArray<TDMeasure>* points);
    void ApplyImportRecords(const ImportRecordList& records);

    class ModelObserver final : public TDVecModelInterfaceBase {
    public:
        explicit ModelObserver(TfrmVecEdit* window) : window_(window) {}
        void OnModelChanged() override { window_->OnModelChanged(); }
        void OnObjectsAdded() override { window_->OnObjectsAdded(); }
        void OnObjectsDeleted() override { window_->OnObjectsDeleted(); }
        void OnSelectionChanged() override { window_->OnSelectionChanged(); }

    private:
        TfrmVecEdit* window_;
    };

    TDPtlMainInterface* main_;
    TDWindowDialogs* dialogs_;
    TDVectorOutputDialogs* outputDialogs_;
    TDImportDialogs* importDialogs_;
    TRMVecView* view_;
    std::unique_ptr<TRMVecEditCad> cad_;
    std::unique_ptr<TDVecDocument> document_;
    std::unique_ptr<TDViewOperationManager> manager_;
    ModelObserver observer_{this};
    TDVOPManagerInterfaceTemplate<TfrmVecEdit> managerHost_;
    TDPtlUndoRedoBuffer undo_;
    std::unique_ptr<TDVecDocument> armed_;
    UnitContext* units_ = nullptr;
    std::string fileName_ = "...";
    int16_t chosenTool_ = 0;
    bool modified_ = false;
    bool readOnly_ = false;
};
