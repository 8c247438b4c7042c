#pragma once

// A rectangular marking space on a frame, in frame coordinates (micrometres, Y downwards). Its
// index in the frame addresses the stencil locations and carrier locations that belong to it.

#include "foundation/geometry/rect.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/template/marking_array.h"

#include <cstdint>

class TDMarkingSpace : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mspx");
    static constexpr const char* kElementName = "MarkingSpace";
    static constexpr int kMinBinarySize = 16;

    TDMarkingSpace() = default;
    TDMarkingSpace(const TDMarkingSpace& source);
    explicit TDMarkingSpace(TDBinaryReader& reader);
    explicit TDMarkingSpace(TDXmlReader& reader);
    TDMarkingSpace& operator=(const TDMarkingSpace&) = delete;
    ~TDMarkingSpace() override = default;

    static TDMarkingSpace* New() { return new TDMarkingSpace(); }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    void SetRect(const TDRect& rect);
    TDRect GetRect() const { return TDRect(X, Y, Width, Height); }
    int32_t GetX() const { return X; }
    int32_t GetY() const { return Y; }
    int32_t GetWidth() const { return Width; }
    int32_t GetHeight() const { return Height; }

    // By Y, then by X: 1 when a belongs after b, -1 before, 0 for equal origins or a null space.
    static int Compare(const TDMarkingSpace* a, const TDMarkingSpace* b);
    // Exchanges the four fields with the other space.
    void ExchangeFields(TDMarkingSpace& other);
    // A quarter turn inside a frame whose new height is frameHeight.
    void Rotate(int32_t frameHeight);

private:
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TDMarkingSpaceArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("mspa");
    static constexpr const char* kElementName = "MarkingSpaces";
};

class TDMarkingSpaceArray : public TDMarkingArray<TDMarkingSpace, TDMarkingSpaceArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
