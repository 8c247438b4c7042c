#pragma once

// What the operation framework needs of the CAD editor component that hosts the tools: the link
// back to the manager whose events it forwards, the views' invalidation and cursor, the preview
// object, the display flags of the selected objects and the view of the latest mouse event. The
// editor component implements it.

class TDVecView;
class TDViewOperationManager;

class TDViewOperationEditor {
public:
    virtual ~TDViewOperationEditor() = default;
    // The manager that receives the editor's mouse and key events; null detaches it.
    virtual void SetManager(TDViewOperationManager* manager) = 0;
    virtual TDViewOperationManager* GetManager() const = 0;
    // Invalidates every attached view.
    virtual void InvalidateViews() = 0;
    // Forgets the preview object without drawing it again.
    virtual void DropPreview() = 0;
    // Sets the cursor of every attached view.
    virtual void SetCursorIndex(int index) = 0;
    // Whether the selected objects show their nodes and their selection-frame handles.
    virtual void SetShowSelectedNodes(bool show) = 0;
    virtual void SetShowSelectionFrame(bool show) = 0;
    // The view that delivered the latest mouse event; null before the first one.
    virtual TDVecView* GetLastView() const { return nullptr; }
};
