#pragma once

// Strips for the strip editor's tests: blocks of rows of equal cells (10 mm wide, rows 8 mm
// high) in a continuous or a label strip, handed to an editor in a 1000 x 800 window.

#include "arranging_edit.h"
#include "editor_fakes.h"

#include "editors/strips/strip_editor.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip.h"

#include <functional>
#include <memory>
#include <vector>

namespace editors_test {

constexpr int32_t kCellWidth = 10000;
constexpr int32_t kRowHeight = 8000;

// Cells per row, rows per block.
using StripShape = std::vector<std::vector<int>>;

inline std::unique_ptr<TDStrip> MakeStrip(const StripShape& blocks, bool label = false,
                                          int32_t trailing = 0) {
    std::unique_ptr<TDStrip> owned(label ? static_cast<TDStrip*>(TDLabelStrip::New())
                                         : static_cast<TDStrip*>(TDContinuousStrip::New(0)));
    TDStrip* strip = owned.get();
    int32_t height = 0;
    for (const auto& rows : blocks) {
        auto* block = TDStripBlock::New(strip, trailing);
        for (const int cells : rows) {
            auto* row = TDStripRow::New(strip, kRowHeight);
            for (int c = 0; c < cells; ++c)
                row->AddCell(TDStripCell::New(strip, kCellWidth));
            block->AddRow(row);
        }
        height = std::max(height, block->GetHeight());
        strip->InsertBlock(block, -1);
    }
    if (auto* continuous = dynamic_cast<TDContinuousStrip*>(strip))
        continuous->SetHeight(height);
    return owned;
}

inline TDStripIndices At(int block, int row, int cell) {
    TDStripIndices place;
    place.InitCell(block, row, cell);
    return place;
}

struct StripFixture {
    FakeForm form{1000, 800};
    TDPtlStripEditor editor{&form};

    explicit StripFixture(const StripShape& blocks = {{3, 2}, {3}}, bool label = false) {
        editor.SetDocument(MakeStrip(blocks, label), nullptr);
    }
    const TDStrip& Strip() { return *editor.GetStrip(); }
    // The opened strip changed before the test acts, as a file could have held it: through an
    // action of the editor whose undo step the test does not count (Snapshots) and which leaves
    // the modified mark as it was.
    void Arrange(const std::function<void(TDStrip&)>& change) {
        ArrangingSnapshots += ArrangeThroughEdit(editor, change);
    }
    // The cell's content changed by an arranging action.
    void ArrangeContent(int b, int r, int c, const std::function<void(TDContent&)>& change) {
        Arrange([&](TDStrip& strip) { change(*strip.GetCell(At(b, r, c))->GetContent()); });
    }
    // The undo snapshots the test's own actions made.
    int Snapshots() const { return editor.GetUndoBuffer().GetSnapshotCount() - ArrangingSnapshots; }
    const TDStripCell* Cell(int b, int r, int c) { return Strip().GetCell(At(b, r, c)); }
    void Mark(std::initializer_list<TDStripIndices> places) {
        editor.SelectAll(TDPtlStripEditor::kUnmark);
        for (const TDStripIndices& place : places)
            editor.SetCellMarked(place, TDPtlStripEditor::kMark);
    }
    // The marked cells in strip order.
    std::vector<std::vector<int>> Marked() {
        std::vector<std::vector<int>> marked;
        for (int b = 0; b < Strip().GetBlockCount(); ++b)
            for (int r = 0; r < Strip().GetBlock(b)->GetRowCount(); ++r)
                for (int c = 0; c < Strip().GetBlock(b)->GetRow(r)->GetCellCount(); ++c)
                    if (Cell(b, r, c)->IsMarked())
                        marked.push_back({b, r, c});
        return marked;
    }
    // The window pixel of a document point.
    POINT Pixel(int32_t x, int32_t y) const {
        return POINT{editor.GetView().DocToDeviceX(x), editor.GetView().DocToDeviceY(y)};
    }
    // The centre of a cell in window pixels.
    POINT Centre(int b, int r, int c) {
        const TDRect um = Strip().GetCellRect(At(b, r, c), false);
        return Pixel(um.X + um.Width / 2, um.Y + um.Height / 2);
    }
    void Click(POINT p, uint32_t button = 0x10, uint32_t modifiers = 0) {
        editor.MouseDown(modifiers, button, p.x, p.y);
        bool popup = false, done = false;
        TDHitInfo hit;
        editor.MouseUp(modifiers, button, p.x, p.y, popup, hit, done);
    }

private:
    int ArrangingSnapshots = 0;
};

} // namespace editors_test
