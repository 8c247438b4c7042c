// The strip editor's structure commands: new strips, adding, importing, duplicating and
// deleting blocks, combining cells, the block, row and cell dimensions, and writing the blocks
// that hold marked cells as a strip of their own.

#include "editors/strips/strip_editor.h"

#include "marking/strips/continuous_strip.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_iterators.h"

#include <memory>
#include <vector>

// Defined with the document life cycle.
std::unique_ptr<TDStrip> ReadStripFile(const char* path, const DocumentKind& kind,
                                       DocumentFileInfo* info, int* code,
                                       TDDataMainInterface* main);

namespace {

// Width of the cells a row gains.
constexpr int32_t kNewCellWidth = 1000;

// Gives the row count cells (count > 0; -1 keeps them), then spreads total (> 0) over them.
void SetRowCells(TDStripRow& row, int32_t count, int32_t total, TDBaseDocument* owner) {
    // Growing appends cells of kNewCellWidth at the end of the row, and shrinking cuts from the
    // end, so the leading cells keep their content. A row of 3 with count 5 gains two cells; with
    // count 2 it calls DeleteCells(2, 1).
    if (count > 0 && count != row.GetCellCount()) {
        while (row.GetCellCount() < count)
            row.AddCell(TDStripCell::New(owner, kNewCellWidth));
        if (row.GetCellCount() > count)
            row.DeleteCells(count, row.GetCellCount() - count);
    }
    // The division drops the remainder: 10000 over 3 cells gives 3333 each, and the row ends 1
    // unit short of the total.
    if (total > 0 && row.GetCellCount() > 0)
        for (int c = 0; c < row.GetCellCount(); ++c)
            if (TDStripCell* cell = row.GetCell(c))
                cell->SetWidth(total / row.GetCellCount());
}

// The product is formed in 64 bits before it is narrowed: 12 terminals of 5000 give 60000. The
// trailing width is not part of it.
int32_t BlockWidthOf(const TDStripBlock& block) {
    return int32_t(int64_t(block.GetTerminals()) * block.GetTerminalWidth());
}

// The indices of the blocks that hold a marked cell, ascending.
std::vector<int> MarkedBlocks(TDStrip* strip) {
    // The indices are gathered before the callers change anything, so no walk is open while blocks
    // are deleted or rows lose marked cells.
    std::vector<int> blocks;
    TDStripBlockIterator walk(strip, kCellsMarked);
    while (walk.Next())
        blocks.push_back(walk.Current().BlockIndex);
    return blocks;
}

} // namespace

// Makes the first cell of the block the only marked one. The commands that insert blocks call it
// with the index InsertBlock returned; an index without a block leaves the marking as it was.
void TDPtlStripEditor::ShowBlock(int32_t block) {
    if (!Strip || !Strip->GetBlock(block))
        return;
    SelectAll(kUnmark);
    TDStripIndices first;
    first.InitCell(block, 0, 0);
    SetCellMarked(first, kMark);
    MoveCurrent(8);
}

void TDPtlStripEditor::NewContinuousStrip(const TDStripBlockRecord& record) {
    SetDocument(std::unique_ptr<TDStrip>(TDContinuousStrip::New(record.Height)), nullptr);
    // Only the low byte of the flag counts: 0x100 still adds the first block.
    if ((record.EmptyFlag & 0xFF) != 0)
        return;
    // The first block is part of the new strip: no undo step back to an empty strip, and the
    // strip is not modified.
    UndoBuffer.Suspend();
    AddBlock(record);
    // AddBlock may return early without adding anything, but control still comes back here, so
    // every Suspend is matched by its Resume.
    UndoBuffer.Resume();
    Edits.Replaced();
}

void TDPtlStripEditor::NewLabelStrip(const TDLabelStripParams& layout) {
    SetDocument(std::unique_ptr<TDStrip>(TDLabelStrip::New()), nullptr);
    // Margins go to the outer rows and cells, half a gap to each side of an inner one.
    auto* block = TDStripBlock::New(Strip.get());
    for (int32_t r = 0; r < layout.RowsPerBlock; ++r) {
        // With 3 rows, a top margin of 200, a middle gap of 300 and a bottom margin of 400, the
        // rows get the offsets 200/150, 150/150 and 150/400. A single row takes both outer
        // margins. An odd gap loses one unit to the halving.
        const int32_t top = r == 0 ? layout.RowTopOffset : layout.RowMiddleOffset / 2;
        const int32_t bottom =
            r == layout.RowsPerBlock - 1 ? layout.RowBottomOffset : layout.RowMiddleOffset / 2;
        auto* row = TDStripRow::New(Strip.get(), layout.RowHeight, top, bottom);
        for (int32_t c = 0; c < layout.CellsPerRow; ++c) {
            const int32_t left = c == 0 ? layout.CellLeftOffset : layout.CellMiddleOffset / 2;
            const int32_t right =
                c == layout.CellsPerRow - 1 ? layout.CellRightOffset : layout.CellMiddleOffset / 2;
            row->AddCell(TDStripCell::NewWithOffsets(Strip.get(), layout.CellWidth, left, right));
        }
        block->AddRow(row);
    }
    // Unlike AddBlock, this opens no edit transaction around the insertion.
    Strip->InsertBlock(block, -1);
    Invalidate();
    NotifyStateChanged();
}

void TDPtlStripEditor::AddBlock(const TDStripBlockRecord& record) {
    if (!Strip)
        return;
    // Entries of zero or less make no row, so the rows that count must be known before the height
    // is divided. RowCells of 4, 0, 2 with a height of 12000 gives two rows of 6000; at a block
    // width of 60000 their cells are 15000 and 30000 wide.
    int rows = 0;
    for (const int32_t cells : record.RowCells)
        if (cells > 0)
            ++rows;
    // Leaving here, before the block is created, means there is nothing to release and no
    // transaction to abandon.
    if (rows == 0)
        return;
    auto* block =
        TDStripBlock::New(Strip.get(), record.Trailing, record.Terminals, record.TerminalWidth);
    const int32_t width = BlockWidthOf(*block);
    const int32_t height = record.Height / rows;
    for (const int32_t cells : record.RowCells) {
        if (cells <= 0)
            continue;
        auto* row = TDStripRow::New(Strip.get(), height);
        for (int32_t c = 0; c < cells; ++c)
            row->AddCell(TDStripCell::New(Strip.get(), width / cells));
        block->AddRow(row);
    }
    TDEditTransaction edit(Edits);
    // Any negative position becomes -1, which appends. The index returned is where the block
    // really went, and ShowBlock needs that one.
    const int32_t at = Strip->InsertBlock(block, record.Position < 0 ? -1 : record.Position);
    ShowBlock(at);
    Invalidate();
    edit.Commit();
}

bool TDPtlStripEditor::InsertBlocksFromFile(const char* path, const DocumentKind& kind,
                                            int* result) {
    int code = kDocumentOk;
    const std::unique_ptr<TDStrip> read =
        ReadStripFile(path, kind, nullptr, &code, ReadingDefaults());
    // The caller gets the read code on failure too, and also when the file was read but there is
    // no strip to insert into.
    if (result)
        *result = code;
    if (!read || !Strip)
        return false;
    // A readable file without blocks counts as success and leaves the strip and its marking alone.
    if (read->GetBlockCount() == 0)
        return true;
    TDEditTransaction edit(Edits);
    int32_t last = -1;
    // Each block is cloned with this strip as its owner, because the strip that was read is
    // destroyed when the function returns.
    for (int b = 0; b < read->GetBlockCount(); ++b)
        if (const TDStripBlock* block = read->GetBlock(b))
            last = Strip->InsertBlock(TDStripBlock::Clone(block, Strip.get()), -1);
    Strip->AddTextRefReferences();
    ShowBlock(last);
    Invalidate();
    edit.Commit();
    return true;
}

// Works on a clone, so the open strip keeps its blocks. A block with at least one marked cell is
// kept whole, its unmarked cells included.
bool TDPtlStripEditor::SaveSelectionAsStencil(const char* path) {
    if (!path || !Strip || Strip->CountCells(kCellsMarked) == 0)
        return false;
    const std::unique_ptr<TDStrip> copy(Strip->Clone());
    // Going from the last block to the first keeps the indices still to be visited valid after a
    // deletion.
    for (int b = copy->GetBlockCount() - 1; b >= 0; --b) {
        const TDStripBlock* block = copy->GetBlock(b);
        if (!block || !block->HasMarkedCell()) {
            TDStripIndices place;
            place.InitBlock(b);
            copy->DeleteBlock(place);
        }
    }
    return copy->GetBlockCount() > 0 && SaveDocumentXml(path, copy.get());
}

void TDPtlStripEditor::CombineCells() {
    if (!Strip)
        return;
    // Collects the first run of adjacent marked cells within one row. With cells 1, 2 and 4 of a
    // row marked, the run is 1 and 2; cell 4 and marks in later rows are left as they are.
    std::vector<TDStripDescriptor> run;
    TDStripCellIterator cells(Strip.get(), kCellsAll);
    while (cells.Next()) {
        const TDStripDescriptor place = cells.Current();
        if (run.empty()) {
            if (place.Cell->IsMarked())
                run.push_back(place);
            continue;
        }
        if (place.BlockIndex != run.front().BlockIndex || place.RowIndex != run.front().RowIndex ||
            !place.Cell->IsMarked())
            break;
        run.push_back(place);
    }
    if (run.size() <= 1) {
        NotifyStateChanged();
        return;
    }
    TDEditTransaction edit(Edits);
    int32_t added = 0;
    // The widths include the offsets and must be summed before the cells are deleted. A first cell
    // of 1000 followed by two of 1100 with offsets grows by 2200 to 3200.
    for (size_t i = 1; i < run.size(); ++i)
        added = AddLengths(added, run[i].Cell->GetWidth(true));
    // The first cell keeps its content and offsets and takes the others' room.
    run.front().Cell->AddWidth(added);
    // From here on just the first entry of the run may be used, as the cells of the others are
    // gone.
    run.front().Row->DeleteCells(run.front().CellIndex + 1, int(run.size()) - 1);
    Strip->NoteLayoutChange();
    InvalidateRow(run.front());
    edit.Commit();
}

void TDPtlStripEditor::DuplicateBlock(int32_t count, int32_t position) {
    if (!Strip || count < 1)
        return;
    const TDStripBlock* source = Strip->GetBlock(GetCurrentBlockIndex());
    if (!source)
        return;
    TDEditTransaction edit(Edits);
    // The source may move when copies go in before it: copy it once, then the copy.
    const std::unique_ptr<TDStripBlock> original(TDStripBlock::Clone(source, Strip.get()));
    // Every copy goes in at the same position and pushes the earlier ones along, which is harmless
    // since they are alike. With position 2 and count 3, the block that was at 2 ends at 5 and
    // ShowBlock gets 2.
    int32_t last = -1;
    for (int32_t i = 0; i < count; ++i)
        last = Strip->InsertBlock(TDStripBlock::Clone(original.get(), Strip.get()),
                                  position < 0 ? -1 : position);
    ShowBlock(last);
    Invalidate();
    edit.Commit();
}

void TDPtlStripEditor::DeleteSelectedBlocks() {
    if (!Strip)
        return;
    TDEditTransaction edit(Edits);
    int deleted = 0;
    // Each deletion moves the later blocks down by one, so the ascending indices are corrected by
    // the number already deleted: 1, 3 and 4 are deleted as 1, 2 and 2.
    for (const int index : MarkedBlocks(Strip.get())) {
        TDStripIndices place;
        place.InitBlock(index - deleted);
        Strip->DeleteBlock(place);
        ++deleted;
    }
    // Nothing was marked, so the transaction ends without a commit.
    if (deleted == 0)
        return;
    // The hot cell is held by its indices, which may now name another cell or none.
    Hot.ClearIndices();
    MoveCurrent(6);
    Invalidate();
    edit.Commit();
}

int32_t TDPtlStripEditor::GetStripHeight() const {
    return Strip ? Strip->GetHeight() : kMixed;
}

// The width without offsets. As in the getters below, kMixed is what CommonValue is given to
// return when there is no common value.
int32_t TDPtlStripEditor::GetSelectionCellWidth() const {
    return CommonValue([](const TDStripDescriptor& d) { return d.Cell->GetWidth(false); }, kMixed);
}

int32_t TDPtlStripEditor::GetSelectionRowHeight() const {
    return CommonValue([](const TDStripDescriptor& d) { return d.Row->GetHeight(false); }, kMixed);
}

int32_t TDPtlStripEditor::GetSelectionTrailing() const {
    return CommonValue([](const TDStripDescriptor& d) { return d.Block->GetTrailing(); }, kMixed);
}

int32_t TDPtlStripEditor::GetSelectionTerminals() const {
    return CommonValue([](const TDStripDescriptor& d) { return d.Block->GetTerminals(); }, kMixed);
}

int32_t TDPtlStripEditor::GetSelectionTerminalWidth() const {
    return CommonValue([](const TDStripDescriptor& d) { return d.Block->GetTerminalWidth(); },
                       kMixed);
}

// Counts all cells of the row that holds a marked cell, not the marked ones.
int32_t TDPtlStripEditor::GetSelectionCellCount() const {
    return CommonValue([](const TDStripDescriptor& d) { return d.Row->GetCellCount(); }, kMixed);
}

void TDPtlStripEditor::SetSelectionCellWidth(int32_t width) {
    if (!Strip)
        return;
    // An open text edit is ended before the transaction begins; the setters below keep the same
    // order.
    EndCellEdit();
    TDEditTransaction edit(Edits);
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        cells.Current().Cell->SetWidth(width);
    }
    Invalidate();
    edit.Commit();
}

void TDPtlStripEditor::SetSelectionTrailing(int32_t width) {
    if (!Strip)
        return;
    EndCellEdit();
    TDEditTransaction edit(Edits);
    TDStripCellIterator cells(Strip.get(), kCellsMarked);
    while (cells.Next()) {
        // A block with several marked cells is set once for each, with the same value.
        cells.Current().Block->SetTrailing(width);
    }
    Invalidate();
    edit.Commit();
}

void TDPtlStripEditor::SetSelectionTerminals(int32_t terminals) {
    if (!Strip || terminals <= 0)
        return;
    EndCellEdit();
    TDEditTransaction edit(Edits);
    for (const int index : MarkedBlocks(Strip.get())) {
        TDStripBlock* block = Strip->GetBlock(index);
        // Read before SetTerminals, because the rows are compared with the old number below.
        const int32_t before = block->GetTerminals();
        if (terminals != before) {
            block->SetTerminals(terminals);
        }
        for (int r = 0; r < block->GetRowCount(); ++r)
            if (TDStripRow* row = block->GetRow(r)) {
                // A row with one cell per terminal keeps that match; other rows keep their count
                // and share the new width. Going from 10 to 12 terminals of 5000, a row of 10
                // becomes 12 cells of 5000, while a row of 5 gets cells of 12000.
                const int32_t count = row->GetCellCount() == before ? terminals : -1;
                SetRowCells(*row, count, BlockWidthOf(*block), Strip.get());
            }
    }
    Strip->NoteLayoutChange();
    Invalidate();
    edit.Commit();
}

void TDPtlStripEditor::SetSelectionTerminalWidth(int32_t width) {
    if (!Strip || width <= 0)
        return;
    EndCellEdit();
    TDEditTransaction edit(Edits);
    for (const int index : MarkedBlocks(Strip.get())) {
        TDStripBlock* block = Strip->GetBlock(index);
        if (block->GetTerminalWidth() != width) {
            block->SetTerminalWidth(width);
        }
        // The rows are spread even when the terminal width was already right, which evens out
        // cells of unequal width.
        for (int r = 0; r < block->GetRowCount(); ++r)
            if (TDStripRow* row = block->GetRow(r)) {
                SetRowCells(*row, -1, BlockWidthOf(*block), Strip.get());
            }
    }
    Invalidate();
    edit.Commit();
}

void TDPtlStripEditor::SetSelectionCellCount(int32_t count) {
    if (!Strip || count <= 0)
        return;
    EndCellEdit();
    TDEditTransaction edit(Edits);
    for (const int index : MarkedBlocks(Strip.get())) {
        TDStripBlock* block = Strip->GetBlock(index);
        for (int r = 0; r < block->GetRowCount(); ++r) {
            TDStripRow* row = block->GetRow(r);
            // Rows of the block without a marked cell keep their cells and widths.
            if (row && row->CountCells(kCellsMarked) > 0) {
                SetRowCells(*row, count, BlockWidthOf(*block), Strip.get());
            }
        }
    }
    Strip->NoteLayoutChange();
    Invalidate();
    edit.Commit();
}
