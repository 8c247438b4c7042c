#pragma once

// A document colour: one COLORREF (red in the low byte), which can be marked mixed for the common
// attributes of several selected contents.
//   binary: int32 Color.   XML: "Color" Format="RGB" with the text "0x%06X".

#include "foundation/persistence/persistent_data.h"
#include "platform/types/win_types.h"

#include <cstdint>

class TDBinaryReader;
class TDXmlReader;

class TDTextColor : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("txcx");
    static constexpr const char* kElementName = "Color";
    static constexpr int kMinBinarySize = 4;

    // Black, not mixed.
    TDTextColor() = default;
    explicit TDTextColor(COLORREF color) : Color(int32_t(color)) {}
    // The colour and the mixed flag; reference count 0.
    TDTextColor(const TDTextColor& source)
        : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Color(source.Color),
          Mixed(source.Mixed) {}
    TDTextColor& operator=(const TDTextColor&) = delete;
    explicit TDTextColor(TDBinaryReader& reader);
    explicit TDTextColor(TDXmlReader& reader);
    ~TDTextColor() override = default;

    static TDTextColor* New() { return new TDTextColor(); }
    static TDTextColor* Clone(const TDTextColor* source) {
        return source ? new TDTextColor(*source) : nullptr;
    }
    static void Delete(TDTextColor* color) { delete color; }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    // A colour that is not mixed is copied and clears Mixed; a mixed one changes nothing.
    void Apply(const TDTextColor& other);
    // Becomes mixed (black) when the other is mixed or differs.
    void Merge(const TDTextColor& other);
    // Both mixed, or both not mixed with the same colour.
    bool IsEqual(const TDTextColor& other) const;
    bool Differs(const TDTextColor& other) const { return !IsEqual(other); }

    int32_t Color = 0;
    uint8_t Mixed = 0;
    int32_t ReferenceCount = 0;
};
