#pragma once

// One marking label of a strip row: its width, left and right offsets, the marked flag and its
// content. Lengths are micrometres.
//   binary: int32 Width, LeftOffset, RightOffset, Marked (read as 1 when not 0), the content;
//   XML:    "StripCell" with "Width", "LeftOffset" and "RightOffset" (the offsets only when above
//           0) and the "Content" element; Marked is not written, so a cell read from XML is
//           unmarked.
// The cell lists of a row follow, and the cell states by which strips count and filter cells.

#include "foundation/persistence/persistent_data.h"
#include "marking/contents/content.h"
#include "marking/core/base_component.h"
#include "marking/strips/strip_array.h"

#include <cstdint>

class TDTextContent;

// Asks the copy constructors of blocks, rows and cells for copies whose contents are empty.
struct TDEmptyContents {};

// The cell states of counting and filtering: marked, unmarked, all.
enum TDStripCellState : int { kCellsMarked = 1, kCellsUnmarked = 2, kCellsAll = 3 };

// A cell of the marked state passes the state filter; no cell passes a state other than the three.
inline bool PassesCellState(bool marked, int state) {
    return state >= kCellsMarked && state <= kCellsAll && (state & (marked ? 1 : 2)) != 0;
}

class TDStripCell : public TDBaseComponent, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("sclx");
    static constexpr const char* kElementName = "StripCell";
    static constexpr int kMinBinarySize = 4 * 4 + TDContent::kMinBinarySize;

    // A negative width is taken as 0; unmarked, with a new default content.
    TDStripCell(TDBaseDocument* owner, int32_t width, int32_t leftOffset = 0,
                int32_t rightOffset = 0);
    // Every field, the marked flag included, and a copy of the content made for the owner.
    TDStripCell(const TDStripCell& source, TDBaseDocument* owner);
    // The same with the content empty as ClearContent leaves it; its text is not copied.
    TDStripCell(const TDStripCell& source, TDBaseDocument* owner, TDEmptyContents);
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

    TDContent* GetContent() const { return Content; }
    // The text payload, or null.
    TDTextContent* GetTextContent() const;
    // The old content is deleted and replaced by a copy made for the cell's document; nothing
    // for a null content or a cell of no document.
    void SetContent(const TDContent* content);
    // The content becomes empty; its text attributes stay.
    void ClearContent();

private:
    int32_t Width = 0;
    int32_t LeftOffset = 0;
    int32_t RightOffset = 0;
    bool Marked = false;
    TDContent* Content = nullptr;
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
