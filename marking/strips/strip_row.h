#pragma once

// A horizontal band of a strip block: its height, top and bottom offsets (micrometres) and its
// cells from left to right.
//   binary: int32 Height, TopOffset, BottomOffset, then the cell list;
//   XML:    "StripRow" with "Height" (always), "TopOffset" and "BottomOffset" (only when above
//           0), then "StripCells".
// The row lists of a block follow.

#include "foundation/containers/block_pool.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/core/base_component.h"
#include "marking/strips/strip_array.h"
#include "marking/strips/strip_cell.h"

#include <cstdint>

// Made in a pool of their own, as the cells are.
class TDStripRow : public TDBaseComponent,
                   public TDPersistentData,
                   public TDPooledObject<TDStripRow> {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("srwx");
    static constexpr const char* kElementName = "StripRow";
    static constexpr int kMinBinarySize = 4 * 4;

    // Without cells.
    TDStripRow(TDBaseDocument* owner, int32_t height, int32_t topOffset = 0,
               int32_t bottomOffset = 0);
    // Every field and copies of the cells, made for the owner.
    TDStripRow(const TDStripRow& source, TDBaseDocument* owner);
    // The same with every cell's content empty (TDStripCell's empty copy).
    TDStripRow(const TDStripRow& source, TDBaseDocument* owner, TDCellContents& contents);
    TDStripRow(const TDStripRow&) = delete;
    TDStripRow& operator=(const TDStripRow&) = delete;
    explicit TDStripRow(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDStripRow(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDStripRow() override = default;

    static TDStripRow* New(TDBaseDocument* owner, int32_t height, int32_t topOffset = 0,
                           int32_t bottomOffset = 0) {
        return new TDStripRow(owner, height, topOffset, bottomOffset);
    }
    static TDStripRow* Clone(const TDStripRow* source, TDBaseDocument* owner) {
        return source ? new TDStripRow(*source, owner) : nullptr;
    }
    static void Delete(TDStripRow* row) { delete row; }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // With offsets: Height + TopOffset + BottomOffset.
    int32_t GetHeight(bool withOffsets) const {
        return withOffsets ? AddLengths(AddLengths(Height, TopOffset), BottomOffset) : Height;
    }
    int32_t GetTopOffset() const { return TopOffset; }
    int32_t GetBottomOffset() const { return BottomOffset; }
    // The sum of the cells' widths with offsets.
    int32_t GetWidth() const;

    int GetCellCount() const { return Cells.GetCount(); }
    int CountCells(int state) const { return Cells.CountCells(state); }
    // Null outside the row.
    const TDStripCell* GetCell(int index) const { return Cells.GetItem(index); }
    TDStripCell* GetCell(int index) { return Cells.GetItem(index); }
    // Takes the cell at the end; nothing for null.
    void AddCell(TDStripCell* cell) { Cells.Append(cell); }
    // Deletes count cells from the first index and closes the gap.
    void DeleteCells(int first, int count) { Cells.DeleteItems(first, count); }
    // Every cell's content becomes empty.
    void ClearContents();
    TDStripCellArray& GetCells() { return Cells; }

private:
    int32_t Height = 0;
    int32_t TopOffset = 0;
    int32_t BottomOffset = 0;
    TDStripCellArray Cells;
};

struct TDStripRowArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("srwa");
    static constexpr const char* kElementName = "StripRows";
    static constexpr bool kAppendKeepsWalk = false;
};

class TDStripRowArray : public TDStripArray<TDStripRow, TDStripRowArrayNames> {
public:
    using TDOwnedList::TDOwnedList;

    // The cells in the state over all rows.
    int CountCells(int state) const;
};
