#pragma once

// A sheet of label strips: its blocks are stacked from top to bottom, and the sheet is as wide as
// its widest block.
//   binary: the strip record;
//   XML:    "LabelStrip".

#include "marking/strips/strip.h"

class TDLabelStrip : public TDStrip {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("stlx");
    static constexpr const char* kElementName = "LabelStrip";

    TDLabelStrip() = default;
    TDLabelStrip(const TDLabelStrip& source) : TDStrip(source) {}
    TDLabelStrip& operator=(const TDLabelStrip&) = delete;
    explicit TDLabelStrip(TDBinaryReader& reader) : TDStrip(reader) {}
    explicit TDLabelStrip(TDXmlReader& reader) : TDStrip(reader, kElementName) {}
    ~TDLabelStrip() override = default;

    static TDLabelStrip* New() { return new TDLabelStrip(); }

    bool IsKind(int kind) const override { return kind == kDocumentLabelStrip; }
    TDStrip* Clone() const override { return new TDLabelStrip(*this); }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }

    // The sum of the block heights.
    int32_t GetHeight() const override;
    // The widest block, without trailing.
    int32_t GetLength() const override;
    TDPoint GetBlockPosition(const TDStripIndices& place) const override {
        return PlaceBlock(place, true);
    }
    // Up and down step the block index, left and right the cell index within the current row;
    // the row index stays. A move answers only a cell that exists: up and down keep the cell
    // index, or take the last cell of a shorter row, and stay where the row has no cell.
    TDStripIndices MoveUp(const TDStripIndices& place) const override;
    TDStripIndices MoveDown(const TDStripIndices& place) const override;
    TDStripIndices MoveLeft(const TDStripIndices& place) const override;
    TDStripIndices MoveRight(const TDStripIndices& place) const override;
};
