#pragma once

// A carrier: one filled copy of a stencil. Content k fills element k of the stencil it was made
// from; Color is a free text the model only stores and persists.
//   binary: the content list; then Color (terminated text) from version 0x03000000 on;
//   XML:    "MarkingCarrier" with "Color" (only when not empty) and "Contents".

#include "foundation/persistence/persistent_data.h"
#include "marking/contents/content_array.h"
#include "marking/core/base_component.h"
#include "marking/core/component_array.h"

#include <cstdint>
#include <memory>

class TDMarkingStencil;

class TDMarkingCarrier : public TDBaseComponent, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mcrx");
    static constexpr const char* kElementName = "MarkingCarrier";
    // Older binary records end with the content list.
    static constexpr uint32_t kVersionWithColor = 0x03000000;
    static constexpr int kColorSize = 64;
    // An empty content list.
    static constexpr int kMinBinarySize = 4;

    // One new default content per element of the stencil (none for null): Empty with the
    // owner's default attributes, Proportional, turned as its element; Color empty.
    TDMarkingCarrier(TDBaseDocument* owner, const TDMarkingStencil* stencil);
    // Copies of the contents made for the owner (registering their fonts and colours in its
    // tables), and the colour.
    TDMarkingCarrier(const TDMarkingCarrier& source, TDBaseDocument* owner);
    explicit TDMarkingCarrier(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDMarkingCarrier(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDMarkingCarrier() override = default;

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    const char* GetColor() const { return Color ? Color.get() : ""; }
    // At most 63 characters; null clears.
    void SetColor(const char* text);

    // Null outside 0..count-1.
    const TDContent* GetContent(int element) const { return Contents.GetItem(element); }
    TDContent* GetContent(int element) { return Contents.GetItem(element); }
    int GetContentCount() const { return Contents.GetCount(); }
    TDContentArray& GetContents() { return Contents; }
    const TDContentArray& GetContents() const { return Contents; }

private:
    // Null for an empty colour, as nearly every carrier has: a pointer is all an empty one costs.
    void StoreColor(const char* text);

    TDContentArray Contents;
    std::unique_ptr<char[]> Color; // at most kColorSize - 1 bytes and the terminator
};

struct TDMarkingCarrierArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("mcra");
    static constexpr const char* kElementName = "MarkingCarriers";
};

class TDMarkingCarrierArray
    : public TDComponentArray<TDMarkingCarrier, TDMarkingCarrierArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
