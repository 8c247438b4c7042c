/*
 * Keeps a list of attached views and passes cursor, redraw and node-image calls to each in the
 * order they were added. Painting runs the other way: AddView gives the view a callback that ends
 * in the virtual Paint, and the destructor takes it back. The event methods are empty defaults for
 * a derived editor to override.
 */
#include "view/vec_edit.h"

#include "vector/model/vec_model.h"
#include "view/vector_view.h"

TRMVecEdit::~TRMVecEdit() {
    // Each painter captures this editor, so a view that kept it would call into a destroyed
    // object.
    for (int i = 0; i < viewCount_; ++i)
        views_[size_t(i)]->SetObjectPainter(nullptr);
}

TDVecView* TRMVecEdit::AddView(TDVecView* view) {
    if (!view || viewCount_ == kMaxViews)
        return nullptr;
    views_[size_t(viewCount_++)] = view;
    view->SetObjectPainter([this, view] { Paint(view); });
    return view;
}

TDVecView* TRMVecEdit::GetView(int index) const {
    return index >= 0 && index < viewCount_ ? views_[size_t(index)] : nullptr;
}

bool TRMVecEdit::SetModel(TDVecModel* model) {
    // Null is stored as well and takes the current model away; the extent corners then read (0,
    // 0).
    model_ = model;
    return model != nullptr;
}

TDMatPoint TRMVecEdit::GetTopLeft() const {
    return model_ ? model_->GetTopLeft() : TDMatPoint();
}

TDMatPoint TRMVecEdit::GetBottomRight() const {
    return model_ ? model_->GetBottomRight() : TDMatPoint();
}

void TRMVecEdit::SetCursorIndex(int slot) {
    cursorIndex_ = uint8_t(slot);
    for (int i = 0; i < viewCount_; ++i)
        views_[size_t(i)]->SetCursor(slot);
}

void TRMVecEdit::InvalidateViews() {
    for (int i = 0; i < viewCount_; ++i)
        views_[size_t(i)]->Redraw();
}

void TRMVecEdit::DrawNodeImageOnViews(double x, double y, int8_t image, bool selected) {
    for (int i = 0; i < viewCount_; ++i)
        views_[size_t(i)]->Engine().DrawNodeImage(x, y, image, selected);
}

void TRMVecEdit::MouseDown(TDVecView*, Qt::MouseButton, int, double, double) {}
void TRMVecEdit::MouseUp(TDVecView*, Qt::MouseButton, int, double, double) {}
void TRMVecEdit::MouseMove(TDVecView*, int, double, double) {}
void TRMVecEdit::KeyDown(TDVecView*, uint16_t&, int) {}
void TRMVecEdit::KeyUp(TDVecView*, uint16_t&, int) {}
void TRMVecEdit::Paint(TDVecView*) {}
