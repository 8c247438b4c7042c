#include "marking/strips/label_strip.h"

#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_writer.h"

#include <algorithm>
#include <cstdint>

namespace {

// The place with the block index moved by step, when that block exists, at the same row and at
// the same cell or that row's last.
TDStripIndices StepBlock(const TDStrip& strip, const TDStripIndices& place, int step) {
    const int64_t block = int64_t(place.BlockIndex) + step;
    if (block < 0 || block >= strip.GetBlockCount())
        return place;
    TDStripIndices target = place;
    target.BlockIndex = int32_t(block);
    return strip.ExistingCellOr(target, place);
}

// The place with the cell index moved by step, when that cell of the current row exists.
TDStripIndices StepCell(const TDStrip& strip, const TDStripIndices& place, int step) {
    const int64_t cell = int64_t(place.CellIndex) + step;
    if (cell < 0 || cell > INT32_MAX)
        return place;
    TDStripIndices target = place;
    target.CellIndex = int32_t(cell);
    return strip.GetCell(target) ? target : place;
}

} // namespace

int TDLabelStrip::WriteBinary(TDBinaryWriter& writer) const {
    WriteStripRecord(writer);
    return 0;
}

void TDLabelStrip::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteStripElements(writer);
    writer.EndElement();
}

int32_t TDLabelStrip::GetHeight() const {
    return SumOverBlocks(GetBlockCount(), true);
}

int32_t TDLabelStrip::GetLength() const {
    int32_t widest = 0;
    for (int i = 0; i < GetBlockCount(); ++i)
        if (const TDStripBlock* block = GetBlock(i))
            widest = std::max(widest, block->GetWidth(false));
    return widest;
}

TDStripIndices TDLabelStrip::MoveUp(const TDStripIndices& place) const {
    return StepBlock(*this, place, -1);
}

TDStripIndices TDLabelStrip::MoveDown(const TDStripIndices& place) const {
    return StepBlock(*this, place, 1);
}

TDStripIndices TDLabelStrip::MoveLeft(const TDStripIndices& place) const {
    return StepCell(*this, place, -1);
}

TDStripIndices TDLabelStrip::MoveRight(const TDStripIndices& place) const {
    return StepCell(*this, place, 1);
}
