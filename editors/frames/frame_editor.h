#pragma once

// The editor of a marking frame: the sheet's size and the marking spaces on it, one of them
// selected. The frame is always shown whole, scaled to fit the window with a 40-pixel margin;
// there are no edit modes, no undo and no scrolling. Geometry, hit testing and painting are in
// editors/frames/frame_editor_view.cpp.

#include "editors/core/base_editor.h"
#include "foundation/documents/document_file.h"
#include "marking/screen/view_transform.h"
#include "view/hit_info.h"

#include <cstdint>
#include <memory>

class TDMarkingFrame;
class TDMarkingSpace;

class TDPtlFrameEditor : public TDPtlBaseEditor {
public:
    // Window pixels between the client area's corner and the frame's origin.
    static constexpr int32_t kFrameMargin = 40;
    // Command-state bits.
    enum : uint32_t {
        kCommandAddSpace = 0x1,
        kCommandFrameProperties = 0x2,
        kCommandSpaceProperties = 0x4,
        kCommandDeleteSpace = 0x8,
    };

    explicit TDPtlFrameEditor(TDPtlEditorFormInterface* form);
    ~TDPtlFrameEditor() override;

    // Writing sorts the spaces by Y, then X, and selects space 0; false without a frame or when
    // the file cannot be written (the modified flag then stays).
    bool SaveBinary(const char* path, const char* name) override;
    bool SaveXml(const char* path, const char* name) override;
    // A record that changes the meta information marks the frame modified.
    void SetMetaInfo(const TDMetaRecord& record) override;
    bool HasDescription() const override;
    uint8_t GetEditMode() const override { return 0; }
    void SetEditMode(uint8_t) override {}
    int32_t GetZoom() const override { return View.GetZoom(); }
    // The zoom follows the window's size only: answers the present zoom.
    int32_t SetZoom(int32_t, const POINT*) override { return View.GetZoom(); }
    // The selected space's rectangle; empty without one.
    TDRect GetCurrentObjectRect() const override;
    // 0 while read-only; else add space and frame properties, with a selected space also space
    // properties and delete space.
    uint32_t GetCommandState() const;
    void Resize() override { ZoomToFit(); }
    void Paint() override;
    void UpdateCursor();
    // Deletes the frame; no space selected.
    void CloseDocument() override;
    void UpdateScrollBars() override {}

    // False, with the reader's result code in *result and the present frame kept, when the file
    // cannot be read or holds another kind of document.
    bool LoadFromFile(const char* path, const DocumentKind& kind, int* result);
    // A frame of 420 × 282 mm with two spaces side by side.
    bool NewFrame();
    // Takes the frame (owned from here), read-only as the file information says (may be null);
    // space 0 selected, the zoom fitted.
    bool SetFrame(std::unique_ptr<TDMarkingFrame> frame, const DocumentFileInfo* info);
    const TDMarkingFrame* GetFrame() const { return Frame.get(); }
    // Outputs untouched without a frame.
    void GetFrameSize(int32_t& width, int32_t& height) const;
    // Ignored as a whole when either is negative.
    void SetFrameSize(int32_t width, int32_t height);

    // An index outside the spaces selects none.
    void SelectSpace(int32_t index);
    // Forward and backward with wrap-around; none selected starts at the first or the last.
    void SelectNextSpace();
    void SelectPreviousSpace();
    bool HasSelectedSpace() const { return Selected >= 0; }
    int32_t GetSelectedIndex() const { return Selected; }
    TDMarkingSpace* GetSelectedSpace() const;
    // False for a null space or without a frame (the space is then dropped).
    bool AddSpace(std::unique_ptr<TDMarkingSpace> space);
    // The selected space takes the rectangle of the record.
    void SetSelectedSpaceRect(const TDMarkingSpace& space);
    void DeleteSelectedSpace();
    // A quarter turn of the frame with its spaces, which stay inside it; then sorted.
    void RotateFrame();

    // Mouse input: buttons and modifiers as editor bit masks, client pixels.
    void MouseMove(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y);
    // The left or right button selects the space under the point.
    void MouseDown(uint32_t modifiers, uint32_t button, int32_t x, int32_t y);
    // popup: the right button was among the buttons.
    void MouseUp(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y, bool& popup,
                 TDHitInfo& hit);
    // Hit part 0 outside the frame, 1 on it between spaces, 2 on the space of Index1.
    const TDHitInfo& GetLastHitInfo() const { return LastHit; }
    // The screen point of the hit, else of the selected space's centre, else of the frame's
    // origin.
    void GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const;
    // The largest zoom at which the frame fits the client area less the margins, taken only
    // when it is above 100 per mille.
    void ZoomToFit();

private:
    void HitTest(int32_t x, int32_t y);
    void PrepareForSave(const char* name);
    bool SaveDocument(const char* path, const char* name, bool binary);
    // A committed action repaints the frame and tells the main window once.
    void EditNotify() override;
    const TDBinaryWritable* GetEditDocument() const override;
    bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) override;
    TDMetaInformation* GetEditedMeta() override;
    void NotifyDocumentChanged();

    std::unique_ptr<TDMarkingFrame> Frame;
    int32_t Selected = -1;
    TDHitInfo LastHit;
    TDViewTransform View;
};
