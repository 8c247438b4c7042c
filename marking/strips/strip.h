#pragma once

// A strip document: the marking labels for a row of terminal blocks. It holds a list of blocks
// (each a list of rows of cells), the document's font and colour tables, meta information and
// the output device. The kind (TDContinuousStrip, TDLabelStrip) decides where a block lies and
// how the cursor moves between cells; everything else is shared here. Lengths are micrometres,
// the origin is the strip's top left, y grows downwards. Cells are named by TDStripDescriptor;
// a place whose index lies outside gives null or 0.
//   binary: the meta information, the block list, the font and colour tables, the device (the
//           kind's own fields follow);
//   XML:    the kind's element holding its own fields, "MetaInfo", "StripBlocks",
//           "TextAttributes" and "Device"; read by name, in any order.
// Reading stores the contents' font and colour indices as they stand and builds the tables whole
// from the file; the editor registers the contents' references when it takes the document over
// (AddTextRefReferences).

#include "foundation/documents/meta_information.h"
#include "foundation/geometry/rect.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/core/descriptors.h"
#include "marking/strips/strip_block.h"
#include "marking/text/base_document.h"

#include <cstdint>

class TDDevice;

class TDStrip : public TDBaseDocument, public TDPersistentData, public TDWithMetaInformation {
public:
    ~TDStrip() override;

    // A new strip of the same kind, with copies of the meta information, the blocks (their
    // contents registered in the copy's new tables) and the device.
    virtual TDStrip* Clone() const = 0;
    static void Delete(TDStrip* strip) { delete strip; }

    // (length, height).
    TDSize GetExtent() const { return TDSize(GetLength(), GetHeight()); }
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetLength() const = 0;
    // The cell's outer corner, or with outer false its inner corner (after the cell's left and
    // the row's top offset).
    virtual TDPoint GetCellPosition(const TDStripIndices& place, bool outer) const;
    // The row's outer corner, or its inner one (after the row's top offset).
    virtual TDPoint GetRowPosition(const TDStripIndices& place, bool outer) const;
    virtual TDPoint GetBlockPosition(const TDStripIndices& place) const = 0;
    // The indices of the neighbouring cell; the indices given when there is none.
    virtual TDStripIndices MoveUp(const TDStripIndices& place) const = 0;
    virtual TDStripIndices MoveDown(const TDStripIndices& place) const = 0;
    virtual TDStripIndices MoveLeft(const TDStripIndices& place) const = 0;
    virtual TDStripIndices MoveRight(const TDStripIndices& place) const = 0;
    // What a move answers: the target with its cell index taken into the target row's cells
    // (beyond the last: the last; below 0: the first); the place itself when the target row is
    // missing or has no cell.
    TDStripIndices ExistingCellOr(TDStripIndices target, const TDStripIndices& place) const;

    // Blocks.
    int GetBlockCount() const { return Blocks ? Blocks->GetCount() : 0; }
    const TDStripBlock* GetBlock(int index) const {
        return Blocks ? Blocks->GetItem(index) : nullptr;
    }
    TDStripBlock* GetBlock(int index) { return Blocks ? Blocks->GetItem(index) : nullptr; }
    // Takes the block: a negative index appends it, else it goes after the block at the index.
    // Its position, or -1 when index + 1 lies beyond the end (the block is then deleted) or for
    // a null block.
    int32_t InsertBlock(TDStripBlock* block, int32_t index);
    // Appends a copy of the block with every cell's content empty (sizes, marked flags and text
    // attributes as the block's); its position, or -1 for a null block.
    int32_t AppendEmptyCopy(const TDStripBlock* block);
    // The same with each cell's content the maker gives, in reading order.
    int32_t AppendCopy(const TDStripBlock* block, TDCellContents& contents);
    // Deletes the block at the place's block index and closes the gap.
    void DeleteBlock(const TDStripIndices& place);
    int32_t GetBlockWidth(const TDStripIndices& place, bool withTrailing) const;
    int32_t GetBlockHeight(const TDStripIndices& place) const;
    TDRect GetBlockRect(const TDStripIndices& place, bool withTrailing) const;
    const TDStripBlockArray* GetBlocks() const { return Blocks; }
    TDStripBlockArray* GetBlocks() { return Blocks; }

    // Rows and cells.
    // The place's indices with the strip, block, row and cell filled (null where none is): const
    // links from a const strip.
    TDConstStripDescriptor ResolveDescriptor(const TDStripIndices& place) const;
    TDStripDescriptor ResolveDescriptor(const TDStripIndices& place);
    const TDStripRow* GetRow(const TDStripIndices& place) const;
    TDStripRow* GetRow(const TDStripIndices& place);
    const TDStripCell* GetCell(const TDStripIndices& place) const;
    TDStripCell* GetCell(const TDStripIndices& place);
    int32_t GetCellWidth(const TDStripIndices& place, bool withOffsets) const;
    int32_t GetRowHeight(const TDStripIndices& place, bool withOffsets) const;
    // The sum of the row's cell widths with offsets.
    int32_t GetRowWidth(const TDStripIndices& place) const;
    // The cell's width and its row's height.
    TDSize GetCellSize(const TDStripIndices& place, bool withOffsets) const;
    // With offsets the outer rectangle from the outer corner, else the inner one.
    TDRect GetCellRect(const TDStripIndices& place, bool withOffsets) const;
    TDRect GetRowRect(const TDStripIndices& place, bool withOffsets) const;
    // The outer corner's x of the cell, the outer corner's y of the row.
    int32_t GetCellX(const TDStripIndices& place) const { return GetCellPosition(place, true).X; }
    int32_t GetRowY(const TDStripIndices& place) const { return GetRowPosition(place, true).Y; }
    // The cells in the state (TDStripCellState); 0 without blocks.
    int CountCells(int state) const { return Blocks ? Blocks->CountCells(state) : 0; }
    // The resolved place of the only marked cell; the empty descriptor for none or several.
    TDConstStripDescriptor GetSingleMarkedCell() const;
    TDStripDescriptor GetSingleMarkedCell();
    // The first block holding a marked cell (row and cell -1); the empty descriptor for none.
    TDConstStripDescriptor GetFirstMarkedBlock() const;
    TDStripDescriptor GetFirstMarkedBlock();

    // Cells in reading order (blocks, rows, cells), wrapping at both ends.
    static TDStripIndices GetFirstCell();
    TDStripIndices GetLastCell() const;
    TDStripIndices NextCell(const TDStripIndices& place) const;
    TDStripIndices PrevCell(const TDStripIndices& place) const;

    // Written only through a document that is itself writable.
    const TDDevice* GetDevice() const { return Device; }
    TDDevice* GetDevice() { return Device; }
    // The old device is deleted and replaced by a copy; nothing for null.
    void SetDevice(const TDDevice* device);
    // Every cell's content registers its font and colour references in the tables.
    void AddTextRefReferences();
    void PurgeTextRef();

    // Counts every change that can change a walk over the strip other than appending blocks:
    // blocks inserted inside or removed, rows and cells added or removed, marked flags changed.
    uint32_t GetLayoutRevision() const { return LayoutRevision; }
    void NoteLayoutChange() { ++LayoutRevision; }

protected:
    // New meta information, empty tables, no blocks, a default device.
    TDStrip();
    TDStrip(const TDStrip& source);
    explicit TDStrip(TDBinaryReader& reader);
    // Reads the parts from the kind's element.
    TDStrip(TDXmlReader& reader, const char* elementName);

    // The shared record and elements; the kinds write them inside their own.
    void WriteStripRecord(TDBinaryWriter& writer) const;
    void WriteStripElements(TDXmlWriter& writer) const;
    // Where a block lies when blocks follow each other from left to right (continuous) or
    // are stacked from top to bottom (label).
    TDPoint PlaceBlock(const TDStripIndices& place, bool stacked) const;
    // The sum of the heights (stacked) or of the widths with trailing of the first count blocks.
    int32_t SumOverBlocks(int count, bool stacked) const;

private:
    TDStripBlockArray* Blocks = nullptr;
    TDDevice* Device = nullptr;
    uint32_t LayoutRevision = 0;
};
