#pragma once

// What the tools and their manager need of the CAD editor component that hosts them: the link
// back to the manager whose events it forwards, the views' invalidation and cursor, the preview
// object and the drawing of objects on every view, the hit tests, the display flags of the
// selected objects, the page's extent and the view and engine of the latest mouse event. The
// editor component implements it.

#include "vector/geometry/geometry_types.h"

#include <cstdint>

class TDGraphicEngineScreen;
class TDVecObject;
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
    // Sets the cursor slot of every attached view.
    virtual void SetCursorIndex(int index) = 0;
    virtual int GetCursorIndex() const = 0;

    // Shows a copy of the object as the preview on every view, erasing (xor) or redrawing the
    // previous one first; a polygon turning into a line stays drawn.
    virtual void ShowPreview(const TDVecObject* object, bool xorMode) = 0;
    // Forgets the preview object without drawing it again.
    virtual void DropPreview() = 0;
    // Draws the object on every view, in xor mode with its selected flag cleared first.
    virtual void DrawObject(TDVecObject* object, bool xorMode) = 0;
    // Draws a node mark at the world point on every view.
    virtual void DrawNodeImageOnViews(double x, double y, int8_t image, bool selected) = 0;

    // The index of the topmost object at the world point within the engine's hit tolerance, a
    // selected object also by its nodes (or its frame handles); -1 for none.
    virtual int HitTestObjects(TDGraphicEngineScreen* engine, int x, int y) const = 0;
    virtual int HitTestObjectsOrHandles(TDGraphicEngineScreen* engine, int x, int y) const = 0;

    // Whether the selected objects show their nodes and their selection-frame handles.
    virtual void SetShowSelectedNodes(bool show) = 0;
    virtual void SetShowSelectionFrame(bool show) = 0;

    // The model's extent corners; (0, 0) without a model.
    virtual TDMatPoint GetTopLeft() const = 0;
    virtual TDMatPoint GetBottomRight() const = 0;
    // The view that delivered the latest mouse event and its engine; null before the first one.
    virtual TDVecView* GetLastView() const = 0;
    virtual TDGraphicEngineScreen* GetLastEngine() const = 0;
};
