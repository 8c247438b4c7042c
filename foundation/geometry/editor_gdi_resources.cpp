/*
 * Hands out pens and brushes from two constant tables through slots filled on demand, and makes
 * empty clip regions. The user count governs deletion alone: the getters do not look at it, so a
 * pen fetched without a user is still made and stays until a release brings the count to zero.
 */
#include "foundation/geometry/editor_gdi_resources.h"

#include <array>
#include <memory>
#include <new>

namespace {

// The position is the index callers pass, so the order must stay. Blue is the high byte: 0xFF0000
// is pure blue. Equal entries, such as 5 and 8, still give separate pens.
constexpr std::array<TDEditorPen, kSharedEditorPens> kPenTable = {{
    {kPenStyleSolid, 1, 0xFF0000},
    {kPenStyleSolid, 1, 0x000000},
    {kPenStyleSolid, 1, 0x007F00},
    {kPenStyleSolid, 1, 0xEFEFEF},
    {kPenStyleSolid, 1, 0x7F7F7F},
    {kPenStyleSolid, 1, 0x1F1F1F},
    {kPenStyleSolid, 1, 0xBFBFBF},
    {kPenStyleSolid, 1, 0x474747},
    {kPenStyleSolid, 1, 0x1F1F1F},
    {kPenStyleSolid, 1, 0x5F5F5F},
    {kPenStyleSolid, 1, 0xAAAAAA},
    {kPenStyleSolid, 2, 0x9F5F5F},
}};

constexpr std::array<COLORREF, kSharedEditorBrushes> kBrushColors = {
    0x9F9F9F, 0xC7C7C7, 0xFFFFFF, 0xEFEFEF, 0xEFEFEF, 0xEFEFEF, 0xEFEFEF,
    0xCFCFCF, 0xEFEFEF, 0xFFFFFF, 0xFF9F9F, 0xFFCFCF, 0xFF6F6F};

int users = 0;
std::array<std::unique_ptr<TDEditorPen>, kSharedEditorPens> pens;
std::array<std::unique_ptr<TDEditorBrush>, kSharedEditorBrushes> brushes;

} // namespace

bool AcquireEditorGdiResources() {
    ++users;
    return true;
}

void ReleaseEditorGdiResources() {
    // A release without a user takes 0 to -1; resetting to 0 lets the next acquire count 1 again.
    if (--users <= 0) {
        users = 0;
        for (auto& pen : pens)
            pen.reset();
        for (auto& brush : brushes)
            brush.reset();
    }
}

int GetEditorGdiResourceUsers() {
    return users;
}

const TDEditorPen* GetSharedPen(int index) {
    if (index < 0 || index >= kSharedEditorPens)
        return nullptr;
    auto& pen = pens[size_t(index)];
    if (!pen)
        pen = std::make_unique<TDEditorPen>(kPenTable[size_t(index)]);
    return pen.get();
}

const TDEditorBrush* GetSharedBrush(int index) {
    if (index < 0 || index >= kSharedEditorBrushes)
        return nullptr;
    auto& brush = brushes[size_t(index)];
    if (!brush)
        brush = std::make_unique<TDEditorBrush>(
            TDEditorBrush{kBrushStyleSolid, kBrushColors[size_t(index)]});
    return brush.get();
}

// Only a failed allocation becomes null; other exceptions reach the caller.
platform::HRGN CreateEmptyRegion() {
    try {
        return platform::CreateRectRgn(0, 0, 0, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
