#pragma once

// The stencils placed in one marking space of a template, in placing order; each stencil's X
// and Y are its position within the space.

#include "foundation/persistence/persistent_data.h"
#include "marking/template/marking_array.h"
#include "marking/template/marking_stencil.h"

#include <cstdint>

class TDMarkingStencilLocation : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mslx");
    static constexpr const char* kElementName = "MarkingStencilLocation";
    static constexpr int kMinBinarySize = 4;

    TDMarkingStencilLocation() = default;
    // Copies of all stencils.
    TDMarkingStencilLocation(const TDMarkingStencilLocation& source);
    explicit TDMarkingStencilLocation(TDBinaryReader& reader);
    explicit TDMarkingStencilLocation(TDXmlReader& reader);
    TDMarkingStencilLocation& operator=(const TDMarkingStencilLocation&) = delete;
    ~TDMarkingStencilLocation() override = default;

    static TDMarkingStencilLocation* New() { return new TDMarkingStencilLocation(); }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    // Takes ownership and places the stencil at (x, y); false for a null stencil.
    bool AddStencil(TDMarkingStencil* stencil, int32_t x, int32_t y);
    // Deletes the stencil and removes its entry; nothing outside the list.
    void RemoveStencil(int index);
    int GetStencilCount() const { return Stencils.GetCount(); }
    const TDMarkingStencil* GetStencil(int index) const { return Stencils.GetItem(index); }
    TDMarkingStencil* GetStencil(int index) { return Stencils.GetItem(index); }
    // 0 when the stencil does not exist.
    int GetStencilElementCount(int index) const;
    const TDMarkingElement* GetElement(int stencilIndex, int elementIndex) const;
    TDMarkingElement* GetElement(int stencilIndex, int elementIndex);
    // The elements of all its stencils.
    int GetElementCount() const;
    int CountMarkedElements() const;

private:
    TDMarkingStencilArray Stencils;
};

struct TDMarkingStencilLocationArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("msla");
    static constexpr const char* kElementName = "MarkingStencilLocations";
};

class TDMarkingStencilLocationArray
    : public TDMarkingArray<TDMarkingStencilLocation, TDMarkingStencilLocationArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
