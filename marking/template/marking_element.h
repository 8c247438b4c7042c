#pragma once

// A marking element: a rectangular field of a stencil (stencil coordinates, micrometres) that
// receives a content on every carrier made from the stencil. One element also serves as the
// properties record of several: a field that differs between them holds its marker (Type 0,
// GroupIndex -2, a length kNoValue, Orientation -1).

#include "foundation/geometry/rect.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/core/geometry_mixins.h"
#include "marking/core/marking_enums.h"
#include "marking/template/marking_array.h"

#include <cstdint>

class TDMarkingElement : public TDPersistentData, public TDHasRectangle {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("melx");
    static constexpr const char* kElementName = "MarkingElement";
    static constexpr int kMinBinarySize = 30;
    static constexpr int16_t kNoGroup = -1;
    static constexpr int16_t kMixedGroup = -2;

    // A normal element without group at (0, 0), size 0, orientation 0.
    TDMarkingElement() = default;
    // Every field, Marked and OutOfBounds included.
    TDMarkingElement(const TDMarkingElement& source);
    explicit TDMarkingElement(TDBinaryReader& reader);
    explicit TDMarkingElement(TDXmlReader& reader);
    TDMarkingElement& operator=(const TDMarkingElement&) = delete;
    ~TDMarkingElement() override = default;

    static TDMarkingElement* New() { return new TDMarkingElement(); }
    static TDMarkingElement* Clone(const TDMarkingElement* source) {
        return source ? new TDMarkingElement(*source) : nullptr;
    }
    static void Delete(TDMarkingElement* element) { delete element; }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;
    int32_t GetX() const override { return X; }
    int32_t GetY() const override { return Y; }
    int32_t GetWidth() const override { return Width; }
    int32_t GetHeight() const override { return Height; }

    int8_t GetType() const { return Type; }
    // Undefined (0) is ignored.
    void SetType(int8_t type);
    int16_t GetGroupIndex() const { return GroupIndex; }
    // Accepted when not negative or exactly -1 (no group).
    void SetGroupIndex(int16_t index);
    int8_t GetOrientation() const { return Orientation; }
    // Undefined (-1) is ignored.
    void SetOrientation(int8_t orientation);
    // Each of the four values only when it is not negative.
    void SetRect(const TDRect& rect);
    // All zero when any of the four holds kNoValue.
    TDRect GetRect() const;
    void SetX(int32_t value) { X = value; }
    void SetWidth(int32_t value) { Width = value; }
    void SetMarked(bool flag) { Marked = flag; }
    bool IsMarked() const { return Marked; }
    void SetOutOfBounds(bool flag) { OutOfBounds = flag; }
    bool IsOutOfBounds() const { return OutOfBounds; }

    // Copies each field of the properties record that does not hold its marker.
    void ApplyDefinedFields(const TDMarkingElement* properties);
    // The properties record of the elements merged so far: the first copies its properties in,
    // each further one turns the fields in which it differs into their markers.
    void CopyProperties(const TDMarkingElement& source);
    void MarkDifferingProperties(const TDMarkingElement& other);

    // 1 when a belongs after b under the element order, -1 before, 0 when they tie: a normal
    // element comes before a border element, and elements of one type go by their origins.
    static int Compare(const TDMarkingElement* a, const TDMarkingElement* b, int8_t order);
    // Exchanges every field with the other element.
    void ExchangeFields(TDMarkingElement& other);
    // A quarter turn inside a stencil whose new height is stencilHeight.
    void Rotate(int32_t stencilHeight);

private:
    int8_t Type = kElementTypeNormal;
    int16_t GroupIndex = kNoGroup;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int8_t Orientation = 0;
    bool Marked = false;
    bool OutOfBounds = false;
};

struct TDMarkingElementArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("mela");
    static constexpr const char* kElementName = "MarkingElements";
};

class TDMarkingElementArray : public TDMarkingArray<TDMarkingElement, TDMarkingElementArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
