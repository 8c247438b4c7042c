// One pointer move of the rotate tool over 1,000 selected lines (its rubber band erased in xor
// mode and drawn turned about the new pointer position), against the same step made by cloning
// the selection's group, turning the clone and showing it as the editor's preview. The lines,
// page and client are those of bench_drag_preview, whose BM_PainterLinePass is the raw QPainter
// pass over the same device-space lines.

#include "editor_page.h"
#include "platform/input/input_codes.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/operation_manager.h"
#include "view/operations/tool_ids.h"
#include "view/tools/rotate_object_active_point.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr double kAngle = 30;

// The lines on the page, all selected, and the rotate tool current with its angle applied.
struct RotateFixture : EditorPage {
    std::unique_ptr<TDViewOperationManager> manager;
    RotateFixture() {
        for (const WorldLine& l : Lines()) {
            auto* line = new TDVecLine();
            line->SetPoints(l.from, l.to);
            line->SetSelected(true);
            model.AddObject(line);
        }
        manager = std::make_unique<TDViewOperationManager>(&model, &editor);
        manager->SetOperation(kToolRotateObjectActivePoint);
        auto* variables =
            static_cast<TDVOMRotateObjectActPtExtVar*>(manager->GetCurrentOperationVariables());
        variables->SetAngle(kAngle);
        variables->Apply();
        view.Paint();
    }
};

void BM_RotateBandStep(benchmark::State& state) {
    RotateFixture f;
    double x = 150000;
    f.editor.MouseMove(&f.view, 0, x, 120000);
    for (auto _ : state) {
        x = x == 150000 ? 150500 : 150000;
        f.editor.MouseMove(&f.view, 0, x, 120000);
        benchmark::DoNotOptimize(f.surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_RotateCloneStep(benchmark::State& state) {
    RotateFixture f;
    const std::unique_ptr<TDVecGroup> group(f.model.CreateGroupOfSelected());
    double x = 150000;
    for (auto _ : state) {
        x = x == 150000 ? 150500 : 150000;
        const std::unique_ptr<TDVecObject> turned(group->Clone());
        turned->Rotate(x, 120000, kAngle);
        f.editor.ShowPreview(turned.get(), true);
        benchmark::DoNotOptimize(f.surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_RotateBandStep);
BENCHMARK(BM_RotateCloneStep);
