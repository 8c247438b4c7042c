#pragma once

// The editor of a marking stencil: its size, its elements and the measuring points they are
// linked to. It has a select mode and a zoom mode, a current element, marks set by click,
// Shift- or Ctrl-click and a rubber band, and a property holder through which one dialog edits
// the current element or every marked one at once. It keeps no undo history.
//
// Geometry: a length of v micrometres is v × dpi × zoom / 25 400 000 pixels; a document point
// x lies at client pixel pixels(x) - scroll x + 40 (y alike). Elements and measuring points lie
// at the stencil's position plus their own. Zoom, scrolling and painting are in
// stencil_editor_view.cpp, hit testing and the mouse in stencil_editor_pointer.cpp.

#include "editors/core/base_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/screen/view_transform.h"
#include "view/hit_info.h"

#include <cstdint>
#include <memory>

class TDMarkingElement;
class TDMarkingStencil;

// A grid of new elements: origin, element size and gaps (micrometres), columns and rows.
struct TDElementGrid {
    int32_t OriginX = 0, OriginY = 0;
    int32_t Width = 0, Height = 0;
    int32_t GapX = 0, GapY = 0;
    int32_t Columns = 0, Rows = 0;
};

class TDPtlStencilEditor : public TDPtlBaseEditor {
public:
    static constexpr int32_t kViewMargin = 40;
    enum : uint8_t { kModeSelect = 0, kModeZoom = 1 };
    // Command-state bits.
    enum : uint32_t {
        kCommandElementProperties = 0x1,
        kCommandDeleteElement = 0x2,
        kCommandStencilProperties = 0x4,
        kCommandNewElement = 0x8,
        kCommandNewBorder = 0x10,
        kCommandElementGrid = 0x20,
        kCommandDefineMeasuringPoint = 0x40,
        kCommandDeleteMeasuringPoint = 0x80,
        kCommandElementOrientation = 0x100,
        kCommandElementType = 0x200,
        kCommandSelectAll = 0x400,
        kCommandAlwaysSet = 0x800 | 0x1000,
        kCommandElementOrder = 0x2000,
        kCommandResizable = 0x4000,
    };
    // The drag states of the mouse.
    enum : uint8_t { kDragIdle = 0, kDragPressed = 1, kDragBand = 2 };

    explicit TDPtlStencilEditor(TDPtlEditorFormInterface* form);
    ~TDPtlStencilEditor() override;

    // Writing sorts the elements by the element order, links every element to a measuring
    // point (making one at the first element when there is none), drops unused points and
    // clears the marks; false without a stencil or when the file cannot be written.
    bool SaveBinary(const char* path, const char* name) override;
    bool SaveXml(const char* path, const char* name) override;
    // A record that changes the meta information marks the stencil modified.
    void SetMetaInfo(const TDMetaRecord& record) override;
    // A description of more than blanks and tabs.
    bool HasDescription() const override;
    uint8_t GetEditMode() const override { return EditMode; }
    // Select mode makes the first element current, zoom mode clears the current element.
    void SetEditMode(uint8_t mode) override;
    int32_t GetZoom() const override { return View.GetZoom(); }
    // With a stencil and a window: the document point under the fixed client point (0, 0 when
    // null) stays there as far as the scroll range allows. A zoom of 0 or less, or the present
    // one, changes nothing. Answers the zoom.
    int32_t SetZoom(int32_t zoom, const POINT* fixed) override;
    // The property holder's rectangle; empty without one.
    TDRect GetCurrentObjectRect() const override;
    uint32_t GetCommandState() const;
    void Resize() override;
    void Paint() override;
    void UpdateCursor();
    // Deletes the stencil; the modified and read-only flags stay.
    void CloseDocument() override;
    void UpdateScrollBars() override;

    // False, with the reader's result code in *result and the present stencil kept, when the
    // file cannot be read or holds another kind of document.
    bool LoadFromFile(const char* path, const DocumentKind& kind, int* result);
    // A stencil of 153 × 61 mm.
    bool NewStencil();
    // Takes the stencil unless the stencil editor resources are not acquired: then false, and
    // the stencil is dropped. Element 0 becomes current when there is one.
    bool SetStencil(std::unique_ptr<TDMarkingStencil> stencil, const DocumentFileInfo* info);
    const TDMarkingStencil* GetStencil() const { return Stencil.get(); }
    // One action of the window's (after a dialog): `change` is handed the stencil writable;
    // the document is marked modified when its bytes changed. Nothing without a stencil.
    void Edit(const std::function<void(TDMarkingStencil&)>& change);
    void GetStencilSize(int32_t& width, int32_t& height) const;
    // Ignored as a whole when either is negative. Elements that no longer lie inside are
    // named to the window first; when it declines nothing changes. Otherwise they are deleted
    // with the measuring points nobody uses any more; removed tells whether any was.
    void SetStencilSize(int32_t width, int32_t height, bool& removed);

    // False for a null element or without a stencil (the element is then dropped).
    bool AddElement(std::unique_ptr<TDMarkingElement> element);
    // Normal elements in rows and columns; those reaching outside the stencil or overlapping an
    // element (touching edges do not overlap) are left out and reported through overlap.
    bool AddElementGrid(const TDElementGrid* grid, bool& overlap);
    // The marked elements, else the current one.
    void DeleteSelectedElements();

    // The property holder: the merged properties of the marked elements (mixed values where
    // they differ), else a copy of the current element, else null.
    const TDMarkingElement* GetSelectionProperties() const { return Holder.get(); }
    // The holder becomes a copy of the element and is applied: to every marked element its
    // defined properties, else to the current element whole.
    void SetElementProperties(const TDMarkingElement& element);
    void SetElementOrientation(int8_t orientation);
    // The holder's orientation code; 255 when mixed, -1 without a holder.
    int32_t GetElementOrientation() const;
    void SetElementType(int8_t type);
    // 0 without a holder or when mixed.
    int8_t GetElementType() const;
    // A new measuring point that the selection is linked to; false without a selection.
    bool DefineMeasuringPoint(int32_t x, int32_t y);
    // The point the holder links to; 0x80000000 for both when none.
    void GetMeasuringPoint(int32_t& x, int32_t& y) const;
    // The holder's group index: -1 none, -2 mixed or no holder.
    int16_t GetMeasuringPointIndex() const;
    // Unlinks the selection from its measuring point.
    void DeleteMeasuringPoint();

    void SelectAllElements();
    // Marks are cleared first; wraps at both ends.
    void SelectNextElement() { StepElement(true); }
    void SelectPreviousElement() { StepElement(false); }
    // -2 means the last element; an index outside the elements means none.
    void SetCurrentElement(int32_t index);
    int32_t GetCurrentElement() const { return Current; }
    void ToggleCurrentElementMark();
    bool HasSelection() const { return HasCurrent || HasMarked; }
    // Rebuilds the property holder and the selection flags.
    void RefreshSelection();

    // Re-sorts the elements by the order code; no element stays current.
    void SetElementOrderMode(int8_t order);
    int8_t GetElementOrderMode() const { return ElementOrder; }
    // A quarter turn of the stencil with its elements and measuring points.
    void RotateStencil();
    void SetResizable(bool resizable);

    // A scroll-bar event: bar 0 horizontal, 1 vertical; a scroll code
    // (platform/input/input_codes.h) with the thumb's track position. Answers the new position.
    int32_t Scroll(int bar, int code, int32_t track);
    int32_t GetScrollX() const { return View.GetScrollX(); }
    int32_t GetScrollY() const { return View.GetScrollY(); }

    // Mouse input (stencil_editor_pointer.cpp): buttons and modifiers as editor bit masks,
    // client pixels.
    void MouseDown(uint32_t modifiers, uint32_t button, int32_t x, int32_t y);
    void MouseMove(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y);
    // popup: select mode and the right button among the buttons; selectionDone: a rubber band
    // was completed.
    void MouseUp(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y, bool& popup,
                 TDHitInfo& hit, bool& selectionDone);
    // Hit part 0 outside the stencil, 3 on it, 4 on the element of Index3.
    const TDHitInfo& GetLastHitInfo() const { return LastHit; }
    uint8_t GetDragState() const { return DragState; }
    // The screen point of the hit, else of the current element's centre, else of the
    // stencil's position.
    void GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const;

protected:
    const TDBinaryWritable* GetEditDocument() const override;
    bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) override;

private:
    void PrepareForSave(const char* name);
    bool SaveDocument(const char* path, const char* name, bool binary);
    // Writes the holder into the selection, then the closing steps of a property change.
    void ApplySelectionProperties();
    void PropertiesChanged();
    void UnmarkAll();
    void StepElement(bool forward);
    // The scrollable area in pixels: the stencil with the margins, at least the client.
    TDRect GetScrollArea() const;
    // Holds the scroll position to the area; true when it moved.
    bool ClampScrollX();
    bool ClampScrollY();
    void HitTest(int32_t x, int32_t y);
    // Inverts the rubber band: drawing it twice removes it.
    void DrawBand();
    // The picture follows a band dragged outside the window.
    void AutoScroll(uint32_t buttons);

    std::unique_ptr<TDMarkingStencil> Stencil;
    int32_t Current = -1;
    std::unique_ptr<TDMarkingElement> Holder;
    TDHitInfo LastHit;
    TDPoint BandStart;
    TDPoint BandEnd;
    uint8_t DragState = kDragIdle;
    bool HasCurrent = false;
    bool HasMarked = false;
    int8_t ElementOrder = 6;
    uint8_t EditMode = kModeSelect;
    TDRect LastClientRect;
    TDViewTransform View;
};
