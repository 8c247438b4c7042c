#pragma once

// An element group of a stencil: its measure point (stencil coordinates) that output devices
// calibrate at, and the offsets measured there.

#include "foundation/persistence/persistent_data.h"
#include "marking/template/marking_array.h"

#include <cstdint>

class TDMarkingGroup : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mgpx");
    static constexpr const char* kElementName = "MarkingGroup";
    static constexpr int kMinBinarySize = 20;

    TDMarkingGroup() = default;
    TDMarkingGroup(int32_t measureX, int32_t measureY) : MeasureX(measureX), MeasureY(measureY) {}
    TDMarkingGroup(const TDMarkingGroup& source);
    explicit TDMarkingGroup(TDBinaryReader& reader);
    explicit TDMarkingGroup(TDXmlReader& reader);
    TDMarkingGroup& operator=(const TDMarkingGroup&) = delete;
    ~TDMarkingGroup() override = default;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    // Either output may be null.
    void GetMeasurePoint(int32_t* x, int32_t* y) const;
    int32_t GetOffsetX() const { return OffsetX; }
    int32_t GetOffsetY() const { return OffsetY; }
    bool IsMeasured() const { return Measured; }
    // Offsets 0, not measured.
    void ClearOffsets();
    // The offsets measured at the measure point, and whether they were.
    void SetOffsets(int32_t offsetX, int32_t offsetY, bool measured) {
        OffsetX = offsetX;
        OffsetY = offsetY;
        Measured = measured;
    }
    // A quarter turn inside a stencil whose new height is stencilHeight.
    void Rotate(int32_t stencilHeight);

private:
    int32_t MeasureX = 0;
    int32_t MeasureY = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    bool Measured = false;
};

struct TDMarkingGroupArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("mgpa");
    static constexpr const char* kElementName = "MarkingGroups";
};

class TDMarkingGroupArray : public TDMarkingArray<TDMarkingGroup, TDMarkingGroupArrayNames> {
public:
    using TDOwnedList::TDOwnedList;
};
