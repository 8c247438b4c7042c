/*
 * Owns a document of blocks, rows and cells together with the text tables and the device its
 * contents use, and reads, writes, copies, measures and searches it. Parts are looked up by index
 * from block to row to cell, and a missing part gives null or a zero size instead of an error. Row
 * and cell positions build on GetBlockPosition, through which a derived strip chooses whether
 * blocks run sideways or downwards. The contents refer to the tables, so the order in which both
 * are made, read and deleted matters.
 */
#include "marking/strips/strip.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/strips/strip_iterators.h"
#include "marking/text/text_ref.h"
#include "vector/geometry/output_device.h"

#include <type_traits>

void NoteStripLayoutChange(TDBaseDocument* owner) {
    // The cast also gives null for a null owner, so a list made without one reports to nobody.
    if (auto* strip = dynamic_cast<TDStrip*>(owner))
        strip->NoteLayoutChange();
}

TDStrip::TDStrip()
    : TDWithMetaInformation(false), Blocks(new TDStripBlockArray(this)), Device(new TDDevice()) {
    TextRef = TDTextRef::New();
}

TDStrip::TDStrip(const TDStrip& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseDocument(), TDPersistentData(),
      TDWithMetaInformation(source) {
    // The source's tables are not shared or copied. New ones are in place before the blocks,
    // because the copied items are made with this strip as their owner.
    TextRef = TDTextRef::New();
    Blocks =
        source.Blocks ? new TDStripBlockArray(*source.Blocks, this) : new TDStripBlockArray(this);
    Device = source.Device ? new TDDevice(*source.Device) : new TDDevice();
}

TDStrip::TDStrip(TDBinaryReader& reader) : TDWithMetaInformation(reader) {
    // Meta information, blocks, tables and device are read in the order WriteParts writes them. A
    // change of order in one place needs the same change in the other, or old and new records are
    // misread.
    SetMetaInformation(new TDMetaInformation(reader, false));
    // The contents come before the tables: they keep the indices they read and register
    // nowhere, and the tables are then read whole, so no entry moves.
    TextRef = TDTextRef::NewEmpty();
    Blocks = new TDStripBlockArray(this);
    Blocks->ReadFrom(reader);
    TDTextRef* tables = new TDTextRef(reader);
    TDTextRef* none = TextRef;
    // The pointer is switched before the empty tables are deleted, so the strip at no time points
    // at deleted tables.
    TextRef = tables;
    TDTextRef::Delete(none);
    Device = new TDDevice(reader);
}

// WriteParts puts the blocks ahead of the tables, while the tables are read first here; this works
// only as long as the reader finds elements by name and not by their position.
TDStrip::TDStrip(TDXmlReader& reader, const char* elementName) : TDWithMetaInformation(reader) {
    reader.EnterElement(elementName);
    // The tables first, so that a content describing its font and colour registers them in the
    // tables it will be written with.
    TextRef = new TDTextRef(reader);
    SetMetaInformation(new TDMetaInformation(reader, false));
    Blocks = new TDStripBlockArray(this);
    Blocks->ReadFrom(reader);
    Device = new TDDevice(reader);
    reader.LeaveElement();
}

TDStrip::~TDStrip() {
    // The contents give their references back to the tables, so the tables go last.
    delete Blocks;
    Blocks = nullptr;
    delete Device;
    TDTextRef::Delete(TextRef);
    TextRef = nullptr;
}

namespace {

// The parts in writing order, the same in both forms; an absent part is written as an empty one,
// but for the meta information of the XML form, which is then left out.
template <typename Writer>
void WriteParts(Writer& writer, const TDMetaInformation* meta, const TDStripBlockArray* blocks,
                const TDTextRef* tables, const TDDevice* device) {
    const TDMetaInformation noMeta;
    const TDStripBlockArray noBlocks;
    const TDTextRef noTables;
    const TDDevice noDevice;
    constexpr bool xml = std::is_same_v<Writer, TDXmlWriter>;
    // The binary constructor reads all four parts without asking whether they are there, so a
    // missing one must still fill its place in the record.
    writer.WriteObject(meta || xml ? meta : &noMeta);
    writer.WriteObject(blocks ? blocks : &noBlocks);
    writer.WriteObject(tables ? tables : &noTables);
    writer.WriteObject(device ? device : &noDevice);
}

} // namespace

void TDStrip::WriteStripRecord(TDBinaryWriter& writer) const {
    WriteParts(writer, Meta, Blocks, TextRef, Device);
}

void TDStrip::WriteStripElements(TDXmlWriter& writer) const {
    WriteParts(writer, Meta, Blocks, TextRef, Device);
}

// Blocks.

int32_t TDStrip::InsertBlock(TDStripBlock* block, int32_t index) {
    if (!Blocks || !block)
        return -1;
    const int count = Blocks->GetCount();
    // The block goes in after the one at index, and a negative index means the end. With 3 blocks,
    // index 0 gives position 1, index 2 or -1 appends at 3, and index 3 is refused with -1.
    if (index < 0 || index == count - 1) {
        const int position = Blocks->Append(block);
        if (position < 0)
            delete block;
        return position;
    }
    if (index >= count || !Blocks->Insert(index + 1, block)) {
        // The caller keeps no reference to a block it handed over.
        delete block;
        return -1;
    }
    return index + 1;
}

int32_t TDStrip::AppendEmptyCopy(const TDStripBlock* block) {
    TDEmptyContents empty;
    return AppendCopy(block, empty);
}

int32_t TDStrip::AppendCopy(const TDStripBlock* block, TDCellContents& contents) {
    // The copy is made with this strip as its owner, whichever strip the source block belongs to,
    // and is handed to InsertBlock, which deletes it if it finds no place.
    return block ? InsertBlock(new TDStripBlock(*block, this, contents), -1) : -1;
}

void TDStrip::DeleteBlock(const TDStripIndices& place) {
    // An index outside the list is ignored. Otherwise the later blocks move down by one, so
    // indices kept for them must be adjusted and links to the deleted block dropped.
    if (Blocks)
        Blocks->DeleteItems(place.BlockIndex, 1);
}

int32_t TDStrip::GetBlockWidth(const TDStripIndices& place, bool withTrailing) const {
    const TDStripBlock* block = GetBlock(place.BlockIndex);
    return block ? block->GetWidth(withTrailing) : 0;
}

int32_t TDStrip::GetBlockHeight(const TDStripIndices& place) const {
    const TDStripBlock* block = GetBlock(place.BlockIndex);
    return block ? block->GetHeight() : 0;
}

TDRect TDStrip::GetBlockRect(const TDStripIndices& place, bool withTrailing) const {
    // The position comes from the derived strip's arrangement. For a block that does not exist the
    // rectangle has no size.
    return TDRect(GetBlockPosition(place),
                  TDSize(GetBlockWidth(place, withTrailing), GetBlockHeight(place)));
}

TDPoint TDStrip::PlaceBlock(const TDStripIndices& place, bool stacked) const {
    // Summing the blocks before this one gives its near edge: with widths 1000 and 2000 including
    // trailing, block 2 of an unstacked strip starts at (3000, 0).
    const int32_t along = SumOverBlocks(place.BlockIndex, stacked);
    return stacked ? TDPoint(0, along) : TDPoint(along, 0);
}

int32_t TDStrip::SumOverBlocks(int count, bool stacked) const {
    int32_t sum = 0;
    // A count beyond the list takes in all blocks, and one of 0 or less gives 0, so a place just
    // past the last block lands on the end of the strip.
    const int n = count < GetBlockCount() ? count : GetBlockCount();
    for (int i = 0; i < n; ++i)
        if (const TDStripBlock* block = GetBlock(i))
            sum = AddLengths(sum, stacked ? block->GetHeight() : block->GetWidth(true));
    return sum;
}

TDStripIndices TDStrip::ExistingCellOr(TDStripIndices target, const TDStripIndices& place) const {
    // Only the cell index is brought into range; a block or row that does not exist gives the old
    // place back. In a row of 3 cells, index 5 becomes 2 and -1 becomes 0.
    const TDStripRow* row = GetRow(target);
    const int cells = row ? row->GetCellCount() : 0;
    if (cells == 0)
        return place;
    if (target.CellIndex >= cells)
        target.CellIndex = cells - 1;
    if (target.CellIndex < 0)
        target.CellIndex = 0;
    return target;
}

// Rows and cells.

// The place in the strip, its links as const as the strip.
template <typename Strip> static auto Resolve(Strip& strip, const TDStripIndices& place) {
    // The indices are stored as given even where a link stays null, so a caller must test the link
    // it needs. The links point at the strip's own parts and go stale when those are deleted.
    TDStripPlace<!std::is_const_v<Strip>> resolved;
    resolved.InitCell(place.BlockIndex, place.RowIndex, place.CellIndex);
    resolved.Strip = &strip;
    resolved.Block = strip.GetBlock(place.BlockIndex);
    resolved.Row = resolved.Block ? resolved.Block->GetRow(place.RowIndex) : nullptr;
    resolved.Cell = resolved.Row ? resolved.Row->GetCell(place.CellIndex) : nullptr;
    return resolved;
}

TDConstStripDescriptor TDStrip::ResolveDescriptor(const TDStripIndices& place) const {
    return Resolve(*this, place);
}

TDStripDescriptor TDStrip::ResolveDescriptor(const TDStripIndices& place) {
    return Resolve(*this, place);
}

const TDStripRow* TDStrip::GetRow(const TDStripIndices& place) const {
    const TDStripBlock* block = GetBlock(place.BlockIndex);
    return block ? block->GetRow(place.RowIndex) : nullptr;
}

TDStripRow* TDStrip::GetRow(const TDStripIndices& place) {
    TDStripBlock* block = GetBlock(place.BlockIndex);
    return block ? block->GetRow(place.RowIndex) : nullptr;
}

const TDStripCell* TDStrip::GetCell(const TDStripIndices& place) const {
    const TDStripRow* row = GetRow(place);
    return row ? row->GetCell(place.CellIndex) : nullptr;
}

TDStripCell* TDStrip::GetCell(const TDStripIndices& place) {
    TDStripRow* row = GetRow(place);
    return row ? row->GetCell(place.CellIndex) : nullptr;
}

int32_t TDStrip::GetCellWidth(const TDStripIndices& place, bool withOffsets) const {
    const TDStripCell* cell = GetCell(place);
    return cell ? cell->GetWidth(withOffsets) : 0;
}

int32_t TDStrip::GetRowHeight(const TDStripIndices& place, bool withOffsets) const {
    const TDStripRow* row = GetRow(place);
    return row ? row->GetHeight(withOffsets) : 0;
}

int32_t TDStrip::GetRowWidth(const TDStripIndices& place) const {
    const TDStripRow* row = GetRow(place);
    return row ? row->GetWidth() : 0;
}

TDSize TDStrip::GetCellSize(const TDStripIndices& place, bool withOffsets) const {
    // The height is the row's, since all cells of a row share it; only the width is the cell's
    // own.
    return TDSize(GetCellWidth(place, withOffsets), GetRowHeight(place, withOffsets));
}

TDRect TDStrip::GetCellRect(const TDStripIndices& place, bool withOffsets) const {
    return TDRect(GetCellPosition(place, withOffsets), GetCellSize(place, withOffsets));
}

TDRect TDStrip::GetRowRect(const TDStripIndices& place, bool withOffsets) const {
    return TDRect(GetRowPosition(place, withOffsets),
                  TDSize(GetRowWidth(place), GetRowHeight(place, withOffsets)));
}

TDPoint TDStrip::GetRowPosition(const TDStripIndices& place, bool outer) const {
    TDPoint position = GetBlockPosition(place);
    if (const TDStripBlock* block = GetBlock(place.BlockIndex)) {
        // An index past the last row is cut to the row count and gives the block's lower edge; a
        // negative one gives its top.
        const int before =
            place.RowIndex < block->GetRowCount() ? place.RowIndex : block->GetRowCount();
        for (int i = 0; i < before; ++i)
            if (const TDStripRow* row = block->GetRow(i))
                position.Y = AddLengths(position.Y, row->GetHeight(true));
    }
    // The outer edge includes the offset band and the inner edge lies below it: after a row of
    // outer height 300, a row with top offset 50 has outer y 300 and inner y 350 within the block.
    if (!outer)
        if (const TDStripRow* row = GetRow(place))
            position.Y = AddLengths(position.Y, row->GetTopOffset());
    return position;
}

TDPoint TDStrip::GetCellPosition(const TDStripIndices& place, bool outer) const {
    // The outer row position is needed in both cases, because the top offset is added below for
    // the inner one and would otherwise count twice.
    TDPoint position = GetRowPosition(place, true);
    if (const TDStripRow* row = GetRow(place)) {
        const int before =
            place.CellIndex < row->GetCellCount() ? place.CellIndex : row->GetCellCount();
        for (int i = 0; i < before; ++i)
            if (const TDStripCell* cell = row->GetCell(i))
                position.X = AddLengths(position.X, cell->GetWidth(true));
        // With a first cell 200 wide including offsets and a left offset of 20 in the second, the
        // second cell's x within the block is 200 outer and 220 inner.
        if (!outer) {
            position.Y = AddLengths(position.Y, row->GetTopOffset());
            if (const TDStripCell* cell = row->GetCell(place.CellIndex))
                position.X = AddLengths(position.X, cell->GetLeftOffset());
        }
    }
    return position;
}

// The indices of the only marked cell; none for none or several.
static TDStripIndices SingleMarkedCellOf(const TDStrip& strip) {
    TDStripIndices found;
    bool seen = false;
    for (int b = 0; b < strip.GetBlockCount(); ++b) {
        const TDStripBlock* block = strip.GetBlock(b);
        for (int r = 0; block && r < block->GetRowCount(); ++r) {
            const TDStripRow* row = block->GetRow(r);
            for (int c = 0; row && c < row->GetCellCount(); ++c) {
                const TDStripCell* cell = row->GetCell(c);
                if (!cell || !cell->IsMarked())
                    continue;
                // A second mark makes the answer ambiguous, so the scan ends with no cell rather
                // than with the first one found.
                if (seen)
                    return TDStripIndices();
                found.InitCell(b, r, c);
                seen = true;
            }
        }
    }
    return found;
}

// The index of the first block holding a marked cell; -1 for none.
static int FirstMarkedBlockOf(const TDStrip& strip) {
    for (int b = 0; b < strip.GetBlockCount(); ++b)
        if (const TDStripBlock* block = strip.GetBlock(b); block && block->HasMarkedCell())
            return b;
    return -1;
}

template <typename Strip> static auto SingleMarkedCell(Strip& strip) {
    const TDStripIndices found = SingleMarkedCellOf(strip);
    // Both branches must have one type, so the empty descriptor is converted to what Resolve
    // returns for a const or a changeable strip.
    return found.HasCell() ? Resolve(strip, found)
                           : decltype(Resolve(strip, found))(EmptyStripDescriptor);
}

template <typename Strip> static auto FirstMarkedBlock(Strip& strip) {
    const int b = FirstMarkedBlockOf(strip);
    decltype(Resolve(strip, TDStripIndices())) place = EmptyStripDescriptor;
    if (b < 0)
        return place;
    // Only the block level is filled in; the row and cell are left without a choice, even though a
    // marked cell was found.
    place.InitBlock(b);
    place.Strip = &strip;
    place.Block = strip.GetBlock(b);
    return place;
}

TDConstStripDescriptor TDStrip::GetSingleMarkedCell() const {
    return SingleMarkedCell(*this);
}

TDStripDescriptor TDStrip::GetSingleMarkedCell() {
    return SingleMarkedCell(*this);
}

TDConstStripDescriptor TDStrip::GetFirstMarkedBlock() const {
    return FirstMarkedBlock(*this);
}

TDStripDescriptor TDStrip::GetFirstMarkedBlock() {
    return FirstMarkedBlock(*this);
}

// Reading order.

TDStripIndices TDStrip::GetFirstCell() {
    TDStripIndices first;
    // The strip is not consulted, so in an empty strip these indices name no cell.
    first.InitCell(0, 0, 0);
    return first;
}

TDStripIndices TDStrip::GetLastCell() const {
    TDStripIndices last;
    const int block = GetBlockCount() - 1;
    const TDStripBlock* b = GetBlock(block);
    // A list without entries gives -1 at its level. With 3 blocks, the last of 2 rows and its last
    // row of 4 cells, the result is (2, 1, 3).
    const int row = b ? b->GetRowCount() - 1 : -1;
    const TDStripRow* r = b ? b->GetRow(row) : nullptr;
    last.InitCell(block, row, r ? r->GetCellCount() - 1 : -1);
    return last;
}

TDStripIndices TDStrip::NextCell(const TDStripIndices& place) const {
    // Each index goes up only while it stays below its list's count, so it never overflows.
    TDStripIndices next = place;
    const TDStripRow* row = GetRow(place);
    // An empty row compares against -1, so a place at cell 0 or -1 in it goes on to the next row
    // instead of sticking there.
    if (place.CellIndex < (row ? row->GetCellCount() : 0) - 1) {
        ++next.CellIndex;
        return next;
    }
    next.CellIndex = 0;
    const TDStripBlock* block = GetBlock(place.BlockIndex);
    if (place.RowIndex < (block ? block->GetRowCount() : 0) - 1) {
        ++next.RowIndex;
        return next;
    }
    next.RowIndex = 0;
    // After the last block the walk starts again at (0, 0, 0), so a loop over the cells needs its
    // own end condition.
    next.BlockIndex = place.BlockIndex < GetBlockCount() - 1 ? place.BlockIndex + 1 : 0;
    return next;
}

TDStripIndices TDStrip::PrevCell(const TDStripIndices& place) const {
    TDStripIndices prev = place;
    if (place.CellIndex > 0) {
        --prev.CellIndex;
        return prev;
    }
    if (place.RowIndex > 0) {
        --prev.RowIndex;
        const TDStripRow* row = GetRow(prev);
        // Entering an empty row gives cell -1, which names no cell; the following step back then
        // leaves that row.
        prev.CellIndex = (row ? row->GetCellCount() : 0) - 1;
        return prev;
    }
    if (place.BlockIndex > 0) {
        --prev.BlockIndex;
        const TDStripBlock* block = GetBlock(prev.BlockIndex);
        prev.RowIndex = (block ? block->GetRowCount() : 0) - 1;
        const TDStripRow* row = GetRow(prev);
        prev.CellIndex = (row ? row->GetCellCount() : 0) - 1;
        return prev;
    }
    // From the very first cell the walk goes round to the end, the counterpart of the wrap in
    // NextCell.
    return GetLastCell();
}

// Other.

void TDStrip::SetDevice(const TDDevice* device) {
    if (!device)
        return;
    // The copy is made before the old device is deleted, so the strip's own device may be passed
    // in.
    TDDevice* copy = new TDDevice(*device);
    delete Device;
    Device = copy;
}

void TDStrip::AddTextRefReferences() {
    // Blocks, rows, cells or contents that are null are passed over; each content found adds its
    // own references once per call.
    for (int b = 0; b < GetBlockCount(); ++b) {
        TDStripBlock* block = GetBlock(b);
        for (int r = 0; block && r < block->GetRowCount(); ++r) {
            TDStripRow* row = block->GetRow(r);
            for (int c = 0; row && c < row->GetCellCount(); ++c)
                if (TDStripCell* cell = row->GetCell(c))
                    if (TDContent* content = cell->GetContent())
                        content->AddTextRefReferences();
        }
    }
}

void TDStrip::PurgeTextRef() {
    if (TextRef)
        TextRef->Purge();
}
