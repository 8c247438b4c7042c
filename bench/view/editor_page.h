#pragma once

// The page the vector editor benchmarks work on: a 1280 by 1024 view at 96 dpi of a 300 by 250 mm
// page with 10 mm margins (the page fits the client), the CAD editor over its model, and the
// 1,000 short lines every run of them draws.

#include "platform/surface/drawing_surface.h"
#include "random_lines.h"
#include "vector/model/vec_model.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <vector>

constexpr int kWidth = 1280, kHeight = 1024, kLines = 1000;
constexpr double kPageWidth = 300000, kPageHeight = 250000;

inline std::vector<WorldLine> Lines() {
    return RandomLines(kLines, 11, kPageWidth, kPageHeight);
}

// The view attached to the editor over the empty page; a fixture adds its objects and paints.
struct EditorPage {
    platform::DrawingSurface surface{QSize(kWidth, kHeight)};
    TDVecModel model;
    TDVecView view{&surface};
    TRMVecEditCad editor;
    EditorPage() {
        model.SetTopLeft(TDMatPoint(0, 0));
        model.SetBottomRight(TDMatPoint(kPageWidth, kPageHeight));
        view.SetModel(&model);
        view.SetMarginX(10000);
        view.SetMarginY(10000);
        editor.SetModel(&model);
        editor.AddView(&view);
    }
};
