#pragma once

// A marking stencil: the layout of one marking, a rectangle (micrometres) holding the elements
// that receive contents and the groups they are calibrated by. The index of an element is the
// index of its content in every carrier made from the stencil, so whoever reorders the elements
// of a stencil in use reorders the carriers' contents too.

#include "foundation/documents/meta_information.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/core/geometry_mixins.h"
#include "marking/template/marking_array.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"

#include <cstdint>

class TDMarkingStencil : public TDPersistentData,
                         public TDWithMetaInformation,
                         public TDHasRectangle {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mstx");
    static constexpr const char* kElementName = "MarkingStencil";
    // Two empty texts, four lengths, two empty lists and the order.
    static constexpr int kMinBinarySize = 30;
    // Flags are in binary data from this version on, Quantity from the next.
    static constexpr uint32_t kVersionWithFlags = 0x01010700;
    static constexpr uint32_t kVersionWithQuantity = 0x02060000;
    // Bit 0 of Flags: the elements may be resized when the stencil is filled.
    static constexpr uint32_t kCanResizeElements = 1;

    TDMarkingStencil() = default;
    // Position, size, order, flags, quantity, the meta information and copies of all groups and
    // elements.
    TDMarkingStencil(const TDMarkingStencil& source);
    explicit TDMarkingStencil(TDBinaryReader& reader);
    explicit TDMarkingStencil(TDXmlReader& reader);
    TDMarkingStencil& operator=(const TDMarkingStencil&) = delete;
    ~TDMarkingStencil() override = default;

    static TDMarkingStencil* New() { return new TDMarkingStencil(); }
    static void Delete(TDMarkingStencil* stencil) { delete stencil; }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;
    int32_t GetWidth() const override { return Width; }
    int32_t GetHeight() const override { return Height; }
    int32_t GetX() const override { return X; }
    int32_t GetY() const override { return Y; }

    void SetX(int32_t value) { X = value; }
    void SetY(int32_t value) { Y = value; }
    // A negative value is ignored.
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    void SetName(const char* text) { TDWithMetaInformation::SetName(text); }
    void SetDescription(const char* text);
    const char* GetDescription() const { return Meta ? Meta->Description : ""; }

    int8_t GetElementOrder() const { return ElementOrder; }
    // Stores the order without sorting.
    void SetElementOrderValue(int8_t order) { ElementOrder = order; }
    // Stores the order and sorts the elements by it; the elements exchange their fields, the
    // entries stay in place.
    void SetElementOrder(int8_t order);
    uint32_t GetFlags() const { return Flags; }
    void SetFlags(uint32_t value) { Flags = value; }
    int32_t GetQuantity() const { return Quantity; }
    void SetQuantity(int32_t value) { Quantity = value; }

    // Elements; an index outside the list gives null or changes nothing.
    int GetElementCount() const { return Elements.GetCount(); }
    const TDMarkingElement* GetElement(int index) const { return Elements.GetItem(index); }
    TDMarkingElement* GetElement(int index) { return Elements.GetItem(index); }
    // Takes ownership; false for a null element.
    bool AddElement(TDMarkingElement* element);
    // The entry becomes a copy of the element and the element it held is deleted; then the
    // unused groups go.
    void ReplaceElement(int index, const TDMarkingElement* element);
    // Deletes the element, then the unused groups.
    void DeleteElement(int index);
    void DeleteMarkedElements();
    void MarkAllElements(bool flag);
    int CountMarkedElements() const;
    // Marks every element whose rectangle, moved by (dx + X, dy + Y), overlaps the rectangle
    // (left, top, right, bottom); no mark is cleared.
    void MarkElementsInRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t dx,
                            int32_t dy);
    // Fills the target with what all marked elements share and the markers elsewhere; the
    // target stays as it is when nothing is marked.
    void MergeMarkedElementProperties(TDMarkingElement* target) const;
    // Applies the properties record to every marked element, then drops the unused groups.
    void ApplyToMarkedElements(const TDMarkingElement* properties);
    // Reaches beyond the stencil's rectangle (0, 0, Width, Height).
    bool IsElementOutside(const TDMarkingElement* element) const;
    // Deletes every element outside; changed (may be null) tells whether any was.
    void RemoveOutOfBoundsElements(bool* changed);
    // Overlaps any element of the stencil in a non-empty area (touching is no overlap).
    bool OverlapsAnyElement(const TDMarkingElement* element) const;
    // The nearest element in that direction on the same row (same Y) or column (same X); the
    // first of equally near ones; index itself when there is none.
    int FindNeighbourRight(int index) const;
    int FindNeighbourDown(int index) const;
    int FindNeighbourLeft(int index) const;
    int FindNeighbourUp(int index) const;

    // Groups.
    int GetGroupCount() const { return Groups.GetCount(); }
    const TDMarkingGroup* GetGroup(int16_t index) const { return Groups.GetItem(index); }
    TDMarkingGroup* GetGroup(int16_t index) { return Groups.GetItem(index); }
    // Takes ownership and answers the group's index; 0 for a null group.
    int16_t AddGroup(TDMarkingGroup* group);
    // The number of elements in the group.
    int CountGroupElements(int16_t index) const;
    // Deletes the group: its elements get no group, the later groups' elements move down one.
    void DeleteGroup(int16_t index);
    // Deletes every group no element refers to.
    void PurgeGroups();
    // Puts every ungrouped element into group 0, first making a group at the first element's
    // origin when there is none. False when no group could be had.
    bool EnsureGroup();
    void ResetGroupOffsets();
    // A quarter turn: position and size exchanged, elements and measure points turned with it.
    void Rotate();

private:
    enum class TDDirection { Right, Down, Left, Up };
    int FindNeighbour(int index, TDDirection direction) const;

    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TDMarkingGroupArray Groups;
    TDMarkingElementArray Elements;
    int8_t ElementOrder = -1;
    uint32_t Flags = 0;
    int32_t Quantity = 0;
};

struct TDMarkingStencilArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("msta");
    static constexpr const char* kElementName = "MarkingStencils";
};

class TDMarkingStencilArray : public TDMarkingArray<TDMarkingStencil, TDMarkingStencilArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
