#pragma once

// One marking label of a strip row: its width, left and right offsets, the marked flag and its
// content, which the cell holds itself (it is never null and lives as long as the cell). Lengths
// are micrometres.
//   binary: int32 Width, LeftOffset, RightOffset, Marked (read as 1 when not 0), the content;
//   XML:    "StripCell" with "Width", "LeftOffset" and "RightOffset" (the offsets only when above
//           0) and the "Content" element; Marked is not written, so a cell read from XML is
//           unmarked.
// The cell lists of a row follow, and the cell states by which strips count and filter cells.

#include "foundation/containers/block_pool.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/contents/content.h"
#include "marking/core/base_component.h"
#include "marking/strips/strip_array.h"

#include <cstdint>

class TDTextContent;

// What the copy constructors of blocks, rows and cells give each copied cell in place of a copy
// of its content: asked once per cell in reading order (rows, then cells), for the source cell's
// content and the copy's owner.
class TDCellContents {
public:
    virtual TDContent MakeContent(const TDContent& source, TDBaseDocument* owner) = 0;

protected:
    ~TDCellContents() = default;
};

// Every content empty, as ClearContent leaves it: the text attributes stay, and texts and
// pictures are not copied first.
class TDEmptyContents final : public TDCellContents {
public:
    TDContent MakeContent(const TDContent& source, TDBaseDocument* owner) override {
        return TDContent(source, owner, TDEmptyCopy{});
    }
};

// The cell states of counting and filtering: marked, unmarked, all.
enum TDStripCellState : int { kCellsMarked = 1, kCellsUnmarked = 2, kCellsAll = 3 };

// A cell of the marked state passes the state filter; no cell passes a state other than the three.
inline bool PassesCellState(bool marked, int state) {
    return state >= kCellsMarked && state <= kCellsAll && (state & (marked ? 1 : 2)) != 0;
}

// Cells come from a pool of their own: a strip's cells lie side by side, and a strip made after
// another was freed takes the pages that one had.
class TDStripCell : public TDBaseComponent,
                    public TDPersistentData,
                    public TDPooledObject<TDStripCell> {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("sclx");
    static constexpr const char* kElementName = "StripCell";
    static constexpr int kMinBinarySize = 4 * 4 + TDContent::kMinBinarySize;

    // A negative width is taken as 0; unmarked, with a new default content.
    TDStripCell(TDBaseDocument* owner, int32_t width, int32_t leftOffset = 0,
                int32_t rightOffset = 0);
    // Every field, the marked flag included, and a copy of the content made for the owner.
    TDStripCell(const TDStripCell& source, TDBaseDocument* owner);
    // The same with the content the maker gives for the source's.
    TDStripCell(const TDStripCell& source, TDBaseDocument* owner, TDCellContents& contents);
    TDStripCell(const TDStripCell&) = delete;
    TDStripCell& operator=(const TDStripCell&) = delete;
    explicit TDStripCell(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDStripCell(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDStripCell() override;

    static TDStripCell* New(TDBaseDocument* owner, int32_t width) {
        return new TDStripCell(owner, width);
    }
    static TDStripCell* NewWithOffsets(TDBaseDocument* owner, int32_t width, int32_t leftOffset,
                                       int32_t rightOffset) {
        return new TDStripCell(owner, width, leftOffset, rightOffset);
    }
    static TDStripCell* Clone(const TDStripCell* source, TDBaseDocument* owner) {
        return source ? new TDStripCell(*source, owner) : nullptr;
    }
    static void Delete(TDStripCell* cell) { delete cell; }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // With offsets: Width + LeftOffset + RightOffset.
    int32_t GetWidth(bool withOffsets) const {
        return withOffsets ? AddLengths(AddLengths(Width, LeftOffset), RightOffset) : Width;
    }
    void SetWidth(int32_t width) { Width = width; }
    void AddWidth(int32_t amount) { Width = AddLengths(Width, amount); }
    int32_t GetLeftOffset() const { return LeftOffset; }
    int32_t GetRightOffset() const { return RightOffset; }

    bool IsMarked() const { return Marked; }
    // 0 marks the cell, 1 unmarks it, 2 toggles it; any other mode changes nothing.
    void SetMarked(int mode);

    const TDContent* GetContent() const { return &Content; }
    TDContent* GetContent() { return &Content; }
    // The text payload, or null.
    const TDTextContent* GetTextContent() const;
    TDTextContent* GetTextContent();
    // The content becomes a copy of the other made for the cell's document; nothing for a null
    // content or a cell of no document.
    void SetContent(const TDContent* content);
    // The content becomes empty; its text attributes stay.
    void ClearContent();

private:
    // Enters the cell's element and reads its width, so that the members are read in order.
    static int32_t EnterAndReadWidth(TDXmlReader& reader);

    int32_t Width = 0;
    int32_t LeftOffset = 0;
    int32_t RightOffset = 0;
    bool Marked = false;
    // The content belongs to the cell: written only through a writable cell.
    TDContent Content;
};

struct TDStripCellArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("scla");
    static constexpr const char* kElementName = "StripCells";
    static constexpr bool kAppendKeepsWalk = false;
};

class TDStripCellArray : public TDStripArray<TDStripCell, TDStripCellArrayNames> {
public:
    using TDOwnedList::TDOwnedList;

    // The cells in the state (TDStripCellState).
    int CountCells(int state) const;
};
