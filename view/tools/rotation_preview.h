#pragma once

// The rubber band of a rotation about a point that follows the pointer. The shapes are turned
// once about the world origin; a rotation about another centre differs from that by a shift
// only, so each move erases the band, shifts every shape by the change of that offset and draws
// it again, cloning nothing. The shapes keep their own locks: one that refuses to rotate or move
// stays where it is, as the object itself would.

#include "vector/geometry/geometry_types.h"

#include <memory>
#include <vector>

class TDVecObject;
class TDViewOperationEditor;

class TDRotationPreview {
public:
    TDRotationPreview();
    ~TDRotationPreview();
    TDRotationPreview(const TDRotationPreview& other);
    TDRotationPreview& operator=(const TDRotationPreview&) = delete;

    // Takes the shapes in their place (owned) and the angle in degrees; forgets what was drawn.
    void SetShapes(std::vector<std::unique_ptr<TDVecObject>> shapes, double degrees);
    bool IsEmpty() const { return Shapes.empty(); }
    // Erases the band where it was drawn and draws it rotated about the centre.
    void ShowAbout(TDViewOperationEditor* editor, const TDMatPoint& centre);
    // Erases the band when it is drawn.
    void Erase(TDViewOperationEditor* editor);
    // The views are about to be redrawn: nothing is on the page any more.
    void Forget() { Shown = false; }
    bool IsShown() const { return Shown; }

private:
    void Draw(TDViewOperationEditor* editor) const;

    std::vector<std::unique_ptr<TDVecObject>> Shapes; // turned about the origin, then shifted
    double Degrees = 0.0;
    TDMatPoint Shift; // the shift applied to the shapes so far
    bool Turned = false;
    bool Shown = false;
};
