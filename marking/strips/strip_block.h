#pragma once

// A group of terminal blocks of one series in a strip: how many terminals it covers, their
// width, the trailing width after its widest row (an end plate or a gap; micrometres) and its
// rows from top to bottom.
//   binary: int32 Trailing, Terminals, TerminalWidth, then the row list;
//   XML:    "StripBlock" with "Trailing", "Terminals", "TerminalWidth" (each only when above 0),
//           then "StripRows".
// The block list of a strip follows; appending a block to it only adds places at the end of the
// walks over the strip.

#include "foundation/containers/block_pool.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/core/base_component.h"
#include "marking/strips/strip_array.h"
#include "marking/strips/strip_row.h"

#include <cstdint>

struct TDStripIndices;

// Made in a pool of their own, as the cells are.
class TDStripBlock : public TDBaseComponent,
                     public TDPersistentData,
                     public TDPooledObject<TDStripBlock> {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("sblx");
    static constexpr const char* kElementName = "StripBlock";
    static constexpr int kMinBinarySize = 4 * 4;

    // Without rows.
    explicit TDStripBlock(TDBaseDocument* owner, int32_t trailing = 0, int32_t terminals = 0,
                          int32_t terminalWidth = 0);
    // Every field and copies of the rows with their cells (widths, offsets, marked flags and
    // contents), made for the owner.
    TDStripBlock(const TDStripBlock& source, TDBaseDocument* owner);
    // The same with each cell's content the maker gives for the source's, in reading order.
    TDStripBlock(const TDStripBlock& source, TDBaseDocument* owner, TDCellContents& contents);
    TDStripBlock(const TDStripBlock&) = delete;
    TDStripBlock& operator=(const TDStripBlock&) = delete;
    explicit TDStripBlock(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDStripBlock(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDStripBlock() override = default;

    static TDStripBlock* New(TDBaseDocument* owner, int32_t trailing = 0, int32_t terminals = 0,
                             int32_t terminalWidth = 0) {
        return new TDStripBlock(owner, trailing, terminals, terminalWidth);
    }
    static TDStripBlock* Clone(const TDStripBlock* source, TDBaseDocument* owner) {
        return source ? new TDStripBlock(*source, owner) : nullptr;
    }
    // A copy with every cell's content empty, as ClearContents leaves it.
    static TDStripBlock* CloneEmpty(const TDStripBlock* source, TDBaseDocument* owner) {
        TDEmptyContents empty;
        return source ? new TDStripBlock(*source, owner, empty) : nullptr;
    }
    static void Delete(TDStripBlock* block) { delete block; }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    int GetRowCount() const { return Rows.GetCount(); }
    // Null outside the block.
    const TDStripRow* GetRow(int index) const { return Rows.GetItem(index); }
    TDStripRow* GetRow(int index) { return Rows.GetItem(index); }
    // Takes the row at the end; nothing for null.
    void AddRow(TDStripRow* row) { Rows.Append(row); }
    // The cell at the row and cell index of the place, or null.
    const TDStripCell* GetCell(const TDStripIndices& place) const;
    TDStripCell* GetCell(const TDStripIndices& place);

    // The sum of the rows' heights with offsets.
    int32_t GetHeight() const;
    // The widest row (0 without rows), plus Trailing when asked.
    int32_t GetWidth(bool withTrailing) const;
    // The cells in the state (TDStripCellState).
    int CountCells(int state) const { return Rows.CountCells(state); }
    bool HasMarkedCell() const { return CountCells(kCellsMarked) > 0; }
    // Every cell's content becomes empty.
    void ClearContents();

    int32_t GetTrailing() const { return Trailing; }
    void SetTrailing(int32_t trailing) { Trailing = trailing; }
    int32_t GetTerminals() const { return Terminals; }
    void SetTerminals(int32_t terminals) { Terminals = terminals; }
    int32_t GetTerminalWidth() const { return TerminalWidth; }
    void SetTerminalWidth(int32_t width) { TerminalWidth = width; }
    TDStripRowArray& GetRows() { return Rows; }

private:
    int32_t Trailing = 0;
    int32_t Terminals = 0;
    int32_t TerminalWidth = 0;
    TDStripRowArray Rows;
};

struct TDStripBlockArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("sbla");
    static constexpr const char* kElementName = "StripBlocks";
    static constexpr bool kAppendKeepsWalk = true;
};

class TDStripBlockArray : public TDStripArray<TDStripBlock, TDStripBlockArrayNames> {
public:
    using TDOwnedList::TDOwnedList;

    // The cells in the state over all blocks.
    int CountCells(int state) const;
};
