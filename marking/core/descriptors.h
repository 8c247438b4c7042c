#pragma once

// Places in markings and strips named by value: the indices of a place (-1 for none), and where
// resolved the links to the objects there. Links point into the document and are valid until it
// changes.

#include <cstdint>
#include <type_traits>

class TDStrip;
class TDStripBlock;
class TDStripRow;
class TDStripCell;
class TDMarking;
class TDMarkingTemplate;
class TDMarkingFrame;
class TDMarkingSpace;
class TDMarkingStencilLocation;
class TDMarkingStencil;
class TDMarkingElement;
class TDMarkingPage;
class TDMarkingCarrierLocation;
class TDMarkingCarrier;
class TDContent;

// The index part of a strip descriptor: what editors keep as a cursor.
struct TDStripIndices {
    int32_t BlockIndex = -1;
    int32_t RowIndex = -1;
    int32_t CellIndex = -1;

    void ClearIndices() { BlockIndex = RowIndex = CellIndex = -1; }
    // The block; row and cell none.
    void InitBlock(int32_t block) { InitCell(block, -1, -1); }
    void InitCell(int32_t block, int32_t row, int32_t cell) {
        BlockIndex = block;
        RowIndex = row;
        CellIndex = cell;
    }
    bool IsSameCell(const TDStripIndices& other) const {
        return BlockIndex == other.BlockIndex && RowIndex == other.RowIndex &&
               CellIndex == other.CellIndex;
    }
    bool Differs(const TDStripIndices& other) const { return !IsSameCell(other); }
    bool HasCell() const { return BlockIndex >= 0 && RowIndex >= 0 && CellIndex >= 0; }
};

// The index setters leave the links as they are. A place resolved in a const strip links const
// parts (TDConstStripDescriptor); only a writable strip gives writable links (TDStripDescriptor),
// which read as const ones.
template <bool kWritable> struct TDStripPlace : TDStripIndices {
    template <typename T> using Link = std::conditional_t<kWritable, T*, const T*>;
    Link<TDStrip> Strip = nullptr;
    Link<TDStripBlock> Block = nullptr;
    Link<TDStripRow> Row = nullptr;
    Link<TDStripCell> Cell = nullptr;

    TDStripPlace() = default;
    template <bool kOtherWritable>
    TDStripPlace(const TDStripPlace<kOtherWritable>& other) requires(kOtherWritable && !kWritable)
        : TDStripIndices(other), Strip(other.Strip), Block(other.Block), Row(other.Row),
          Cell(other.Cell) {}

    // The other's indices, no links.
    void FromIndices(const TDStripIndices& other) {
        InitCell(other.BlockIndex, other.RowIndex, other.CellIndex);
        Strip = nullptr;
        Block = nullptr;
        Row = nullptr;
        Cell = nullptr;
    }
    bool IsResolved() const { return Strip && Block && Row && Cell; }
};
using TDStripDescriptor = TDStripPlace<true>;
using TDConstStripDescriptor = TDStripPlace<false>;

// Page, space, stencil and element of a marking: -1 none; -2 the last entry of its list where the
// marking resolves the descriptor.
struct TDMarkingDescriptor {
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kLast = -2;

    int32_t PageIndex = kNone;
    int32_t SpaceIndex = kNone;
    int32_t StencilIndex = kNone;
    int32_t ElementIndex = kNone;

    void Set(int32_t page, int32_t space, int32_t stencil, int32_t element) {
        PageIndex = page;
        SpaceIndex = space;
        StencilIndex = stencil;
        ElementIndex = element;
    }
    bool IsEqual(const TDMarkingDescriptor& other) const {
        return PageIndex == other.PageIndex && SpaceIndex == other.SpaceIndex &&
               StencilIndex == other.StencilIndex && ElementIndex == other.ElementIndex;
    }
    bool Differs(const TDMarkingDescriptor& other) const { return !IsEqual(other); }
    bool IsComplete() const {
        return PageIndex >= 0 && SpaceIndex >= 0 && StencilIndex >= 0 && ElementIndex >= 0;
    }
};

// What the marking resolves a descriptor to: the objects along the way and the list counts.
struct TDMarkingPath {
    TDMarking* Marking = nullptr;
    TDMarkingTemplate* Template = nullptr;
    TDMarkingFrame* Frame = nullptr;
    TDMarkingSpace* Space = nullptr;
    TDMarkingStencilLocation* StencilLocation = nullptr;
    TDMarkingStencil* Stencil = nullptr;
    TDMarkingElement* Element = nullptr;
    TDMarkingPage* Page = nullptr;
    TDMarkingCarrierLocation* CarrierLocation = nullptr;
    TDMarkingCarrier* Carrier = nullptr;
    TDContent* Content = nullptr;
    int32_t PageCount = 0;
    int32_t SpaceCount = 0;
    int32_t StencilCount = 0;
    int32_t ElementCount = 0;

    // All eleven links set.
    bool IsComplete() const {
        return Marking && Template && Frame && Space && StencilLocation && Stencil && Element &&
               Page && CarrierLocation && Carrier && Content;
    }
};

// One place handed out by the marking iterators: its indices (-1 none) and links.
struct TDMarkingDescriptor2 : TDMarkingDescriptor {
    TDMarking* Marking = nullptr;
    TDMarkingTemplate* Template = nullptr;
    TDMarkingFrame* Frame = nullptr;
    TDMarkingSpace* Space = nullptr;
    TDMarkingStencilLocation* StencilLocation = nullptr;
    TDMarkingCarrierLocation* CarrierLocation = nullptr;
    TDMarkingStencil* Stencil = nullptr;
    TDMarkingCarrier* Carrier = nullptr;
    TDMarkingElement* Element = nullptr;
    TDContent* Content = nullptr;
};

// The empty descriptors, shared by all code; the index parts of the descriptors with links are
// the empty indices.
extern const TDStripDescriptor EmptyStripDescriptor;
extern const TDStripIndices EmptyStripIndices;
extern const TDMarkingDescriptor EmptyMarkingDescriptor;
extern const TDMarkingPath EmptyMarkingPath;
extern const TDMarkingDescriptor2 EmptyMarkingDescriptor2;
