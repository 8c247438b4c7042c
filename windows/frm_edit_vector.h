#pragma once

// The window of one vector drawing: it shows the drawing in a vector view whose events reach
// the vector editor (editors/vector/vector_editor.h), which owns the drawing, its tools, its
// undo history and its flags; the window runs the dialogs and forwards its commands there.

#include "editors/editor_form_interface.h"
#include "editors/vector/vector_editor.h"
#include "foundation/containers/array.h"
#include "foundation/documents/document_file.h"
#include "foundation/documents/measure.h"
#include "vector/model/vec_model.h"
#include "windows/vector_output_dialogs.h"
#include "windows/window_dialogs.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class TDDevice;
class TDImportDialogs;
class TDQp770Port;
struct ImportRecordList;
class TDVecDocument;
class TDVecText;
class TDWindowDialogs;
class TDWindowServices;
class TDViewOperationManager;
class TDVOPExternalVariables;
class TRMVecEditCad;
class TRMVecView;
struct UnitContext;

class TfrmVecEdit : public QWidget, public TDPtlEditorFormInterface, private TDVectorEditorHost {
public:
    // Dialogs null take the standard ones with the services' help, services null none.
    TfrmVecEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr,
                TDVectorOutputDialogs* outputDialogs = nullptr,
                TDWindowServices* services = nullptr);
    ~TfrmVecEdit() override;
    TfrmVecEdit(const TfrmVecEdit&) = delete;
    TfrmVecEdit& operator=(const TfrmVecEdit&) = delete;
    // The program's services the window was made with.
    TDWindowServices& Services() const { return *services_; }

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
    void SetDocument(std::unique_ptr<TDVecDocument> document);
    TDVecDocument* GetDocument() const { return editor_->GetDocument(); }
    TRMVecView* GetView() const { return view_; }
    TRMVecEditCad* GetCadEditor() const { return editor_->GetCadEditor(); }
    TDViewOperationManager* GetManager() const { return editor_->GetManager(); }
    TDPtlVectorEditor& GetEditor() const { return *editor_; }

    // The tool the manager returns to.
    void SetSelectedToolId(int16_t id);
    int16_t GetSelectedToolId() const { return editor_->GetSelectedToolId(); }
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

    bool IsModified() const { return editor_->IsModified(); }
    void SetReadOnly(bool readOnly) { editor_->SetReadOnly(readOnly); }
    bool IsReadOnly() const { return editor_->IsReadOnly(); }
    bool CanUndo() const { return editor_->CanUndo(); }
    bool CanRedo() const { return editor_->CanRedo(); }
    // Replace the drawing by the previous or next snapshot; false, changing nothing, when there
    // is none.
    bool Undo() { return editor_->Undo(); }
    bool Redo() { return editor_->Redo(); }
    void SuspendUndo() { editor_->SuspendUndo(); }
    void ResumeUndo() { editor_->ResumeUndo(); }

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

private:
    bool Saved(bool saved, const std::string& path);
    // Repaints the view from the drawing.
    void InvalidateViews();

    TDVecModel* Model() const { return editor_->GetModel(); }
    template <typename Value> uint8_t SharedTextValue(Value value) const;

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
    void TakeMeasuredPoints(const TDArray<TDMeasure>* points);
    TDMeasuredPoints MeasuredPoints();
    // After an output: the machine's choices (storeDevice, when given, writes them into the
    // drawing's device) with the measuring points (when given) as one edit, then the print time
    // recorded.
    void RecordOutput(const TDArray<TDMeasure>* points,
                      const std::function<void(TDDevice&)>& storeDevice = nullptr);
    void ApplyImportRecords(const ImportRecordList& records);

    TDPtlMainInterface* main_;
    TDWindowDialogs standardDialogs_;
    TDVectorOutputDialogs standardOutputDialogs_;
    TDWindowDialogs* dialogs_;
    TDVectorOutputDialogs* outputDialogs_;
    TDWindowServices* services_;
    TDImportDialogs* importDialogs_;
    TRMVecView* view_;
    std::unique_ptr<TDPtlVectorEditor> editor_;
    UnitContext* units_ = nullptr;
    std::string fileName_ = "...";
};
