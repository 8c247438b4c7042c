#pragma once

// The link between up to eight vector views and one model: the views hand in their mouse, key
// and paint requests, and whoever edits reaches all views as one group (cursor, redraw, node
// images). This base does nothing with the events; the CAD editor acts on them.

#include "vector/geometry/geometry_types.h"
#include "view/vec_view_input.h"

#include <Qt>

#include <array>
#include <cstdint>

class TDVecModel;
class TDVecView;

class TRMVecEdit : public TDVecViewInput {
public:
    static constexpr int kMaxViews = 8;

    TRMVecEdit() = default;
    TRMVecEdit(const TRMVecEdit&) = delete;
    TRMVecEdit& operator=(const TRMVecEdit&) = delete;
    // Unhooks the attached views' object painting; the views must still exist.
    virtual ~TRMVecEdit();

    // Attaches the view (not owned) and paints its objects through Paint; null when all slots
    // are taken, and the view then stays unattached.
    TDVecView* AddView(TDVecView* view) override;
    int GetViewCount() const { return viewCount_; }
    TDVecView* GetView(int index) const;

    // Whether a model was given; not owned.
    bool SetModel(TDVecModel* model);
    // Written only through an editor that is itself writable.
    const TDVecModel* GetModel() const { return model_; }
    TDVecModel* GetModel() { return model_; }
    // The model's extent corners; (0, 0) without a model.
    TDMatPoint GetTopLeft() const;
    TDMatPoint GetBottomRight() const;

    void SetCursorIndex(int slot);
    int GetCursorIndex() const { return cursorIndex_; }
    void InvalidateViews();
    void DrawNodeImageOnViews(double x, double y, int8_t image, bool selected);

    // The views' events (view/vec_view_input.h).
    void MouseDown(TDVecView* view, Qt::MouseButton button, int state, double x, double y) override;
    void MouseUp(TDVecView* view, Qt::MouseButton button, int state, double x, double y) override;
    void MouseMove(TDVecView* view, int state, double x, double y) override;
    void KeyDown(TDVecView* view, uint16_t& key, int state) override;
    void KeyUp(TDVecView* view, uint16_t& key, int state) override;
    virtual void Paint(TDVecView* view);

protected:
    std::array<TDVecView*, kMaxViews> views_{};
    int viewCount_ = 0;
    TDVecModel* model_ = nullptr;
    uint8_t cursorIndex_ = 0;
};
