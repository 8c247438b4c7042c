#pragma once

// One continuous strip of a stored height. Its blocks follow each other from left to right, each
// taking its width with trailing; the strip is as long as the sum of those widths.
//   binary: the strip record, then int32 Height;
//   XML:    "ContinuousStrip" with "Height" first (a missing one reads as 0).

#include "marking/strips/strip.h"

class TDContinuousStrip : public TDStrip {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("stcx");
    static constexpr const char* kElementName = "ContinuousStrip";

    explicit TDContinuousStrip(int32_t height = 0) : Height(height) {}
    TDContinuousStrip(const TDContinuousStrip& source) : TDStrip(source), Height(source.Height) {}
    TDContinuousStrip& operator=(const TDContinuousStrip&) = delete;
    explicit TDContinuousStrip(TDBinaryReader& reader);
    explicit TDContinuousStrip(TDXmlReader& reader);
    ~TDContinuousStrip() override = default;

    static TDContinuousStrip* New(int32_t height) { return new TDContinuousStrip(height); }

    bool IsKind(int kind) const override { return kind == kDocumentContinuousStrip; }
    TDStrip* Clone() const override { return new TDContinuousStrip(*this); }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }

    // The stored height: the width of the physical strip across its length.
    int32_t GetHeight() const override { return Height; }
    void SetHeight(int32_t height) { Height = height; }
    // The sum of the blocks' widths with trailing.
    int32_t GetLength() const override;
    TDPoint GetBlockPosition(const TDStripIndices& place) const override {
        return PlaceBlock(place, false);
    }
    // Up and down go to the cell of the neighbouring row of the block under the current cell's
    // centre; left and right go along the row and on into the neighbouring block, to the row
    // beside the current row's centre. A move answers only a cell that exists.
    TDStripIndices MoveUp(const TDStripIndices& place) const override;
    TDStripIndices MoveDown(const TDStripIndices& place) const override;
    TDStripIndices MoveLeft(const TDStripIndices& place) const override;
    TDStripIndices MoveRight(const TDStripIndices& place) const override;

private:
    // The cell of the row at rowIndex in the place's block whose outer extent holds the current
    // cell's horizontal centre, else that row's last cell.
    TDStripIndices MoveToRow(const TDStripIndices& place, int rowIndex) const;
    // The first row of the block whose outer band holds the current row's vertical centre, at
    // its last cell (lastCell) or its first; the block's last row at the cell index given when
    // no row does.
    TDStripIndices MoveToBlock(const TDStripIndices& place, int blockIndex, bool lastCell,
                               int cellIndex) const;

    int32_t Height = 0;
};
