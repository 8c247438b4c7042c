#pragma once

// Shapes the tool tests put on the harness's page, in world micrometres.

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"

inline TDVecLine* AddLine(TDVecModel& model, TDMatPoint from, TDMatPoint to) {
    auto* line = new TDVecLine;
    line->SetPoints(from, to);
    model.AddObject(line);
    return line;
}

// Lines A (10000, 10000)-(30000, 10000) and B (10000, 40000)-(30000, 40000) above each other on
// the left, C (50000, 20000)-(70000, 20000) on the right, in this order.
inline void AddLinesABC(TDVecModel& model) {
    AddLine(model, {10000, 10000}, {30000, 10000});
    AddLine(model, {10000, 40000}, {30000, 40000});
    AddLine(model, {50000, 20000}, {70000, 20000});
}

inline TDVecEllipse* AddEllipse(TDVecModel& model, double cx, double cy, double rx, double ry,
                                double angle = 0) {
    auto* ellipse = new TDVecEllipse;
    TDMatEllipse geometry;
    geometry.CenterX = cx;
    geometry.CenterY = cy;
    geometry.RadiusX = rx;
    geometry.RadiusY = ry;
    geometry.Angle = angle;
    ellipse->SetGeometry(geometry);
    model.AddObject(ellipse);
    ellipse->Update();
    return ellipse;
}

inline TDMatLine LineOf(const TDVecModel& model, int index) {
    return static_cast<const TDVecLine*>(model.GetObject(index))->GetLine();
}

inline bool IsSelected(const TDVecModel& model, int index) {
    return model.GetObject(index) && model.GetObject(index)->IsSelected();
}
