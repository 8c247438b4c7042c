/*
 * Keeps its own shapes and slides them so that they look rotated about the pointer. SetShapes must
 * come first; ShowAbout then turns them once and afterwards only moves them. Shown records whether
 * the band is on the page, since drawing it again is what erases it.
 */
#include "view/tools/rotation_preview.h"

#include "vector/shapes/vec_object.h"
#include "view/operations/operation_editor.h"

TDRotationPreview::TDRotationPreview() = default;

TDRotationPreview::~TDRotationPreview() = default;

// A copy has drawn nothing itself, so it starts as not shown and its first ShowAbout erases
// nothing.
TDRotationPreview::TDRotationPreview(const TDRotationPreview& other)
    : Degrees(other.Degrees), Shift(other.Shift), Turned(other.Turned), Shown(false) {
    for (const auto& shape : other.Shapes)
        Shapes.emplace_back(shape->Clone());
}

void TDRotationPreview::SetShapes(std::vector<std::unique_ptr<TDVecObject>> shapes,
                                  double degrees) {
    Shapes = std::move(shapes);
    Degrees = degrees;
    Shift = TDMatPoint();
    Turned = false;
    Shown = false;
}

void TDRotationPreview::Draw(TDViewOperationEditor* editor) const {
    for (const auto& shape : Shapes)
        editor->DrawObject(shape.get(), true);
}

void TDRotationPreview::Erase(TDViewOperationEditor* editor) {
    if (Shown && editor)
        Draw(editor);
    Shown = false;
}

void TDRotationPreview::ShowAbout(TDViewOperationEditor* editor, const TDMatPoint& centre) {
    if (!editor || Shapes.empty())
        return;
    Erase(editor);
    if (!Turned) {
        for (const auto& shape : Shapes)
            shape->Rotate(0.0, 0.0, Degrees);
        Turned = true;
    }
    // Turning about the centre c is turning about the origin, then shifting by c - turned(c).
    TDMatPoint turnedCentre = centre;
    turnedCentre.RotateAbout(TDMatPoint(), Degrees);
    // At 180 degrees the centre (10, 0) turns to (-10, 0), so the shift is (20, 0); a move to (12,
    // 0) needs (24, 0), and the shapes go just 4 further.
    const TDMatPoint shift(centre.X - turnedCentre.X, centre.Y - turnedCentre.Y);
    const double dx = shift.X - Shift.X, dy = shift.Y - Shift.Y;
    if (dx != 0.0 || dy != 0.0)
        for (const auto& shape : Shapes)
            shape->Move(dx, dy);
    Shift = shift;
    Draw(editor);
    Shown = true;
}
