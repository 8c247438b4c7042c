#pragma once

// The vector editor with tools: paints the model's visible objects with their selection marks,
// keeps the current tool's drag-preview object, maps keys to commands through its key table,
// and forwards every event to the operation manager in the tools' button and modifier codes.

#include "view/operations/operation_editor.h"
#include "view/vec_edit.h"

#include <memory>
#include <vector>

class TDGraphicEngineScreen;
class TDVecObject;

class TRMVecEditCad : public TRMVecEdit, public TDViewOperationEditor {
public:
    TRMVecEditCad();
    ~TRMVecEditCad() override;

    // The first binding of a code wins.
    bool AddKeyBinding(uint16_t key, uint8_t command);
    // The command of the key's first binding; 0 for none.
    uint8_t FindKeyCommand(uint16_t key) const;
    // The key table of the vector editor window: Delete, Escape, Space, keypad plus and minus,
    // and the arrow keys as commands 1 to 9.
    void AddDefaultKeyBindings();

    bool SetManagerLink(TDViewOperationManager* manager);
    void SetManager(TDViewOperationManager* manager) override { SetManagerLink(manager); }
    TDViewOperationManager* GetManager() const override { return manager_; }
    void InvalidateViews() override { TRMVecEdit::InvalidateViews(); }
    void SetCursorIndex(int index) override { TRMVecEdit::SetCursorIndex(index); }
    int GetCursorIndex() const override { return TRMVecEdit::GetCursorIndex(); }
    void DrawNodeImageOnViews(double x, double y, int8_t image, bool selected) override {
        TRMVecEdit::DrawNodeImageOnViews(x, y, image, selected);
    }
    TDMatPoint GetTopLeft() const override { return TRMVecEdit::GetTopLeft(); }
    TDMatPoint GetBottomRight() const override { return TRMVecEdit::GetBottomRight(); }
    void SetShowSelectedNodes(bool show) override { showNodes_ = show; }
    void SetShowSelectionFrame(bool show) override { showFrameHandles_ = show; }
    bool GetShowSelectedNodes() const { return showNodes_; }
    bool GetShowSelectionFrame() const { return showFrameHandles_; }

    // The view of the latest event and its engine; null before any event.
    TDVecView* GetLastView() const override { return lastView_; }
    TDGraphicEngineScreen* GetLastEngine() const override;

    // Draws the object on every view (in xor mode with its selected flag cleared first), with
    // its nodes and selection frame when it is selected and those are shown.
    void DrawObject(TDVecObject* object, bool xorMode) override;
    // Shows a copy of the object as the preview, erasing (xor) or redrawing the previous one.
    void ShowPreview(const TDVecObject* object, bool xorMode) override;
    // Forgets the preview without drawing; whoever drops it redraws the views.
    void DropPreview() override;
    const TDVecObject* GetPreview() const { return preview_.get(); }

    // The index of the topmost object at the point (world micrometres) within the engine's hit
    // tolerance, a selected object also by its nodes or by its frame handles; -1 for none.
    int HitTestObjects(TDGraphicEngineScreen* engine, int x, int y) const override;
    int HitTestObjectsOrHandles(TDGraphicEngineScreen* engine, int x, int y) const override;

    void MouseDown(TDVecView* view, Qt::MouseButton button, int state, double x, double y) override;
    void MouseUp(TDVecView* view, Qt::MouseButton button, int state, double x, double y) override;
    void MouseMove(TDVecView* view, int state, double x, double y) override;
    void KeyDown(TDVecView* view, uint16_t& key, int state) override;
    void KeyUp(TDVecView* view, uint16_t& key, int state) override;
    void Paint(TDVecView* view) override;

private:
    struct KeyBinding {
        uint16_t key;
        uint8_t command;
    };
    void DrawMarks(const TDVecObject& object, TDGraphicEngineScreen& engine) const;
    int HitTest(TDGraphicEngineScreen* engine, int x, int y, bool handles) const;

    std::vector<KeyBinding> keys_;
    TDVecView* lastView_ = nullptr;
    std::unique_ptr<TDVecObject> preview_;
    TDViewOperationManager* manager_ = nullptr;
    bool showNodes_ = true, showFrameHandles_ = true;
};
