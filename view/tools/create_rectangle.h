#pragma once

// The rectangle tools: an axis-parallel rectangle from two opposite corners, and a rectangle at
// any angle from a first corner, a point giving the direction of its first edge and the opposite
// corner. Both add a closed four-corner polygon area locked to stay rectangular.

#include "vector/geometry/geometry_types.h"
#include "view/tools/creation_tool.h"

#include <memory>

class TDVecPolygonArea;

// A new rectangular polygon area of the quad's corners P1, P2, P3, P4, not selected.
std::unique_ptr<TDVecPolygonArea> NewRectangleArea(const TDMatQuad& corners);

class TDVOCRectangleNotRotated : public TDVOCreationTool {
public:
    TDVOCRectangleNotRotated(TDVecModel* model, TDViewOperationEditor* editor,
                             TDViewOperationManager* manager);

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCRectangleNotRotated>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

private:
    TDMatQuad Corners;
    bool Valid = false;
};

class TDVOCRectangleRotated : public TDVOCreationTool {
public:
    TDVOCRectangleRotated(TDVecModel* model, TDViewOperationEditor* editor,
                          TDViewOperationManager* manager);

    std::unique_ptr<TDViewOperation> Clone() const override {
        return std::make_unique<TDVOCRectangleRotated>(*this);
    }
    void MouseDown(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseUp(uint8_t button, uint8_t modifier, double x, double y) override;
    void MouseMove(uint8_t button, uint8_t modifier, double x, double y) override;

private:
    // The rectangle of the first edge's line and the pointer's previous position.
    void MoveTurned();

    TDMatQuad Corners; // P1 first corner, P2 end of the first edge, P3 opposite, P4 fourth
    TDMatLine BaseLine;
    bool Rotated = false;
    bool Valid = false;
};
