#pragma once

// The contents of a carrier, in element order, or of the clipboard document; it deletes them
// with itself.
//   binary: int32 count, then that many untagged content records;
//   XML:    "Contents" with one "Content" per item.

#include "foundation/persistence/persistent_data.h"
#include "marking/contents/content.h"
#include "marking/core/base_component.h"

class TDContentArray : public TDBaseComponentList<TDContent>, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("cnta");
    static constexpr const char* kElementName = "Contents";

    explicit TDContentArray(TDBaseDocument* owner = nullptr) : TDBaseComponentList(owner) {}
    // count empty slots.
    TDContentArray(TDBaseDocument* owner, int count);
    // Copies of every content, made for the owner.
    TDContentArray(const TDContentArray& source, TDBaseDocument* owner);
    explicit TDContentArray(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDContentArray(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDContentArray() override;

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;
};
