#pragma once

// The editor window of a stencil: the stencil editor on the drawing surface, elements chosen
// with the mouse and the keys, a pop-up menu of element commands, and the stencil and element
// property dialogs. A stencil file that cannot be read is reported by the window with the
// reader's message for its result code.

#include "editors/stencils/stencil_editor.h"
#include "windows/common/editor_window.h"

#include <memory>

class QAction;
class QMenu;

class TfrmSchEdit : public TDEditorWindow {
public:
    // Dialogs null take the standard ones, services null none.
    TfrmSchEdit(QWidget* owner, TDPtlMainInterface* main, TDWindowDialogs* dialogs = nullptr,
                TDWindowServices* services = nullptr);
    ~TfrmSchEdit() override;

    // A new stencil of 153 × 61 mm.
    bool NewDocument();
    // False, with the reader's result code, when the file cannot be read; the window then shows
    // the reader's message for that code. On success the window keeps the path.
    bool OpenFile(const std::string& path, const DocumentKind& kind, int* result);
    // The document properties; true when the description was written back.
    bool ShowQuickInfo();
    void SelectAll();
    // Asks first; deletes the marked elements, else the current one.
    void DeleteSelection();
    void NewElement(bool border);
    void ShowElementProperties();
    void ShowStencilProperties();
    void ToggleElementType();
    void SetElementOrientation(int8_t orientation);
    // A grid of elements from the insert-elements preferences, which the dialog's values
    // replace; overlapping elements are left out and reported.
    void InsertElements();
    void DefineMeasuringPoint();
    // Asks first.
    void DeleteMeasuringPoint();
    void OrderElements();
    void RotateStencil();
    // The pop-up menu at the hit's screen point; without a hit at the current element's centre.
    void ShowContextMenu(const TDHitInfo* hit);

    TDPtlStencilEditor* GetEditor() const { return editor_.get(); }
    TDPtlBaseEditor* GetBaseEditor() const override { return editor_.get(); }
    void UpdateLanguage() override;
    // The resizable item's mark from the stencil, then the main window told.
    void UpdateState() override;

    QMenu* popStencil;
    QAction* popStencilElementNew;
    QAction* popStencilBorderNew;
    QAction* popStencilMultiElem;
    QAction* popElemDelete;
    QAction* popElemType;
    QMenu* popElemOrient;
    QAction* popElemOrients[4];
    QAction* popElemDefMP;
    QAction* popElemDelMP;
    QAction* popStencilElemOrder;
    QAction* popMarkAsResizable;
    QAction* popStencilRotate;
    QAction* popStencilSelectAll;
    QAction* popElemProp;
    QAction* popStencilProp;

protected:
    uint32_t GetCommandState() const override;
    void UpdateCursor() override { editor_->UpdateCursor(); }
    void SurfaceKeyDown(int key, int state) override;

private:
    void BuildMenu();
    void ConnectSurface();
    void RefreshMenu();
    void RefreshEditItems() override { RefreshMenu(); }
    void DoubleClicked();

    std::unique_ptr<TDPtlStencilEditor> editor_;
};
