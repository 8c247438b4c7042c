#pragma once

// A page of a marking: one carrier location per marking space of the template, entry i for
// space i, so that page, space, stencil and element indices reach every content.
//   binary: Name (terminated text); the carrier-location list;
//   XML:    "MarkingPage" with "Name" (always) and "MarkingCarrierLocations".

#include "foundation/persistence/persistent_data.h"
#include "marking/core/base_component.h"
#include "marking/core/component_array.h"
#include "marking/pages/marking_carrier_location.h"

#include <cstdint>

class TDMarkingTemplate;

class TDMarkingPage : public TDBaseComponent, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mpgx");
    static constexpr const char* kElementName = "MarkingPage";
    static constexpr int kNameSize = 64;
    // An empty name and an empty list.
    static constexpr int kMinBinarySize = 1 + 4;

    // Empty name; one carrier location per stencil location of the template (none for null).
    TDMarkingPage(TDBaseDocument* owner, const TDMarkingTemplate* markingTemplate);
    // The name and copies of the carrier locations made for the owner.
    TDMarkingPage(const TDMarkingPage& source, TDBaseDocument* owner);
    explicit TDMarkingPage(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDMarkingPage(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDMarkingPage() override = default;

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    const char* GetName() const { return Name; }
    // At most 63 characters; null clears.
    void SetName(const char* text);
    // The name into the buffer, cut to size - 1 characters and terminated; nothing for a null
    // buffer or a size of 0 or less.
    void GetName(char* buffer, int size) const;

    int GetCarrierLocationCount() const { return CarrierLocations.GetCount(); }
    // Null outside 0..count-1.
    const TDMarkingCarrierLocation* GetCarrierLocation(int space) const {
        return CarrierLocations.GetItem(space);
    }
    TDMarkingCarrierLocation* GetCarrierLocation(int space) {
        return CarrierLocations.GetItem(space);
    }
    // Appends (taking the location); false for null.
    bool AddCarrierLocation(TDMarkingCarrierLocation* location) {
        return CarrierLocations.Append(location) >= 0;
    }
    // Null when any step is missing.
    const TDContent* GetContent(int space, int stencil, int element) const;
    TDContent* GetContent(int space, int stencil, int element);
    TDMarkingCarrierLocationArray& GetCarrierLocations() { return CarrierLocations; }
    const TDMarkingCarrierLocationArray& GetCarrierLocations() const { return CarrierLocations; }

private:
    char Name[kNameSize] = {};
    TDMarkingCarrierLocationArray CarrierLocations;
};

struct TDMarkingPageArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("mpga");
    static constexpr const char* kElementName = "MarkingPages";
};

class TDMarkingPageArray : public TDComponentArray<TDMarkingPage, TDMarkingPageArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
