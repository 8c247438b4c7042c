#pragma once

// The carriers of one marking space on a page: carrier j is the filled copy of stencil j of the
// template's stencil location of the same space.
//   binary: the carrier list;
//   XML:    "MarkingCarrierLocation" holding "MarkingCarriers".

#include "foundation/persistence/persistent_data.h"
#include "marking/core/base_component.h"
#include "marking/core/component_array.h"
#include "marking/pages/marking_carrier.h"

#include <cstdint>

class TDMarkingStencilLocation;

class TDMarkingCarrierLocation : public TDBaseComponent, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mclx");
    static constexpr const char* kElementName = "MarkingCarrierLocation";
    // An empty carrier list.
    static constexpr int kMinBinarySize = 4;

    // An empty carrier list.
    explicit TDMarkingCarrierLocation(TDBaseDocument* owner);
    // One new carrier per stencil of the location (none for null), in its order.
    TDMarkingCarrierLocation(TDBaseDocument* owner, const TDMarkingStencilLocation* location);
    // Copies of the carriers made for the owner.
    TDMarkingCarrierLocation(const TDMarkingCarrierLocation& source, TDBaseDocument* owner);
    explicit TDMarkingCarrierLocation(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDMarkingCarrierLocation(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDMarkingCarrierLocation() override = default;

    static TDMarkingCarrierLocation* New(TDBaseDocument* owner) {
        return new TDMarkingCarrierLocation(owner);
    }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    int GetCarrierCount() const { return Carriers.GetCount(); }
    // Null outside 0..count-1.
    const TDMarkingCarrier* GetCarrier(int index) const { return Carriers.GetItem(index); }
    TDMarkingCarrier* GetCarrier(int index) { return Carriers.GetItem(index); }
    // Appends (taking the carrier); false for null.
    bool AddCarrier(TDMarkingCarrier* carrier) { return Carriers.Append(carrier) >= 0; }
    // Removes the entry and moves the following ones down; the carrier is not deleted. Nothing
    // outside 0..count-1.
    void RemoveCarrier(int index);
    // Null when the carrier or content does not exist.
    const TDContent* GetContent(int stencil, int element) const;
    TDContent* GetContent(int stencil, int element);
    TDMarkingCarrierArray& GetCarriers() { return Carriers; }
    const TDMarkingCarrierArray& GetCarriers() const { return Carriers; }

private:
    TDMarkingCarrierArray Carriers;
};

struct TDMarkingCarrierLocationArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("mcla");
    static constexpr const char* kElementName = "MarkingCarrierLocations";
};

class TDMarkingCarrierLocationArray
    : public TDComponentArray<TDMarkingCarrierLocation, TDMarkingCarrierLocationArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
