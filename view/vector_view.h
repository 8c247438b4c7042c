#pragma once

// The vector view without its window: the page of a vector model on a drawing surface through
// the screen engine, with margins around the page, scrolling and its clamping, zoom about a
// point, snapping of positions to the grid, the cursor slots and the cursor mark. The window
// hosting it hands in its client size, scroll codes, mouse positions and timer ticks, and
// repaints when asked through the invalidate handler.
//
// Paint order: background around the page, the page inside its outline, grid dots, the model's
// objects, the origin cross; the cursor mark is erased before and drawn again after.

#include "platform/surface/drawing_surface.h"
#include "vector/geometry/geometry_types.h"
#include "view/screen_engine.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>

class TDVecModel;
class TDNodeImageList;

class TDVecView {
public:
    static constexpr int kCursorSlots = 27;

    // The surface is not owned and lives as long as the view; its size is the client size.
    explicit TDVecView(platform::DrawingSurface* surface, int resolutionX = 96,
                       int resolutionY = 96);

    TDGraphicEngineScreen& Engine() { return engine_; }

    // The page's extent and objects; not owned. Null: an empty page.
    void SetModel(const TDVecModel* model);
    // Called whenever the view needs repainting.
    void SetInvalidateHandler(std::function<void()> handler) { invalidate_ = std::move(handler); }
    // Called after a zoom change.
    void SetZoomChangeHandler(std::function<void()> handler) { zoomChanged_ = std::move(handler); }
    // Whether the pointer is over the view; asked by the timer tick. Unset: always over.
    void SetPointerSource(std::function<bool()> overView) { pointerOver_ = std::move(overView); }
    // Paints the model's objects in the paint order's place; unset: every object draws itself.
    void SetObjectPainter(std::function<void()> painter) { objectPainter_ = std::move(painter); }

    void SetNodeImages(const TDNodeImageList* list);
    void SetMarginX(int32_t margin);
    void SetMarginY(int32_t margin);
    void SetGridSpacing(int32_t spacing);     // ignored when negative or unchanged
    void SetGridDivisions(int32_t divisions); // ignored unless above 0 and changed
    void SetGridMinPixels(int32_t pixels);    // ignored when negative or unchanged
    void SetShowGrid(bool show);
    bool GetShowGrid() const { return showGrid_; }
    void SetUseGrid(bool use) { useGrid_ = use; }
    bool GetUseGrid() const { return useGrid_; }
    void SetBorderColor(COLORREF color);
    void SetBackgroundColor(COLORREF color);
    void SetPageColor(COLORREF color);
    COLORREF GetBorderColor() const { return borderColor_; }
    void SetOriginMarkState(bool set);

    // Cursor ids by slot 0..26; other slots are ignored (and answer id 0).
    void SetCursorShape(int slot, uint16_t id);
    uint16_t GetCursorShape(int slot) const;
    // Makes the slot current; slots outside 0..26 are ignored. Any slot but 0 hides the mark.
    void SetCursor(int slot);
    int GetCursorSlot() const { return cursorSlot_; }
    bool IsCursorMarkShown() const { return markShown_; }

    // The client grew or shrank to the surface's new size: clamp when it grew.
    void ClientResized(QSize oldSize);
    // Width and height of the scrollable area in pixels: the page grown by the margins, at
    // least the client's size.
    QSize ScrollArea();
    // A Windows scroll code on the horizontal or vertical bar; track is the thumb's position.
    void Scroll(bool vertical, int code, int track);
    // The scroll positions back into 0 .. area - client.
    void ClampScroll();
    // Zooms keeping the device point (or (0, 0) without one) over the same world point.
    void SetZoom(const QPoint* point, double zoom);
    double GetZoom() const { return engine_.GetZoom(); }
    // World (-5000, -5000) to the client's top-left, clamped.
    void ScrollToPageOrigin();

    // A device point in world micrometres, snapped when the grid is used.
    TDMatPoint ToWorld(QPoint device);
    TDMatPoint Snap(TDMatPoint world) const;
    // A mouse move at the device point: the cursor mark follows it; answers the world point.
    TDMatPoint MouseMove(QPoint device);
    // The 100 ms tick: hides the mark when the pointer has left the view.
    void TimerTick();

    void Paint();
    // Asks the window for a repaint through the invalidate handler.
    void Redraw() { Invalidate(); }

private:
    struct PageRect {
        int left, top, right, bottom;
    };
    PageRect DevicePage();
    void Invalidate();
    void MoveMark(bool show);

    platform::DrawingSurface* surface_;
    TDGraphicEngineScreen engine_;
    const TDVecModel* model_ = nullptr;
    std::function<void()> invalidate_, zoomChanged_;
    std::function<bool()> pointerOver_;
    std::function<void()> objectPainter_;
    std::array<uint16_t, kCursorSlots> cursors_{};
    COLORREF borderColor_ = 0, backgroundColor_ = 0xFFFFFF, pageColor_ = 0xFFFFFF;
    COLORREF backgroundBrush_ = 0xFFFFFF, pageBrush_ = 0xFFFFFF;
    int32_t gridMinPixels_ = 0, gridSpacing_ = 0, gridDivisions_ = 0;
    COLORREF gridColor_ = 0x7F7F7F;
    bool showGrid_ = false, useGrid_ = false;
    int cursorSlot_ = 0;
    TDMatPoint mark_;
    bool markShown_ = false;
    bool originMarkState_ = false;
};
