#pragma once

// The simple shapes the model benchmarks fill their drawings with, each placed at (x, y).

#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polygon.h"

inline void AddSampleLine(TDVecModel& model, double x, double y) {
    auto* line = new TDVecLine;
    line->SetPoints(TDMatPoint(x, y), TDMatPoint(x + 50, y + 25));
    model.AddObject(line);
}

// Four points.
inline void AddSamplePolygon(TDVecModel& model, double x, double y) {
    auto* polygon = new TDVecPolygon;
    for (int k = 0; k < 4; ++k)
        polygon->AddPoint(TDMatPoint(x + k * 10, y + (k % 2) * 10));
    model.AddObject(polygon);
}
