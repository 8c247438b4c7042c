// The calibration data of a marking: one record per group of every placed stencil.

#include "marking/pages/marking.h"
#include "marking/template/marking_template.h"

#include <algorithm>
#include <cstdint>

namespace {

// The nominal coordinate of a group: the stencil's, the space's and the group's own position
// from the file, added in 64 bits and held to the range of the record's field.
int32_t NominalCoordinate(int32_t stencil, int32_t space, int32_t group) {
    // Three in-range values can add up past the field: 2000000000 + 2000000000 + 0 is 4000000000
    // in 64 bits and is held to 2147483647.
    const int64_t sum = int64_t(stencil) + int64_t(space) + int64_t(group);
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

// The caller owns the returned array, which is empty rather than null without a frame. Missing
// spaces, stencils and groups are skipped, but the indices stored in a record keep their true
// positions, so SetMeasureData can find the group again.
TDArray<TDMeasure>* TDMarking::GetMeasureData() const {
    auto* data = new TDArray<TDMeasure>();
    const TDMarkingFrame* frame = GetFrame();
    const int spaces = frame ? frame->GetSpaceCount() : 0;
    for (int s = 0; s < spaces; ++s) {
        const TDMarkingSpace* space = frame->GetSpace(s);
        const int stencils = GetStencilCount(s);
        for (int t = 0; space && t < stencils; ++t) {
            const TDMarkingStencil* stencil = GetStencil(s, t);
            const int groups = stencil ? stencil->GetGroupCount() : 0;
            for (int g = 0; g < groups; ++g) {
                const TDMarkingGroup* group = stencil->GetGroup(int16_t(g));
                if (!group)
                    continue;
                TDMeasure record;
                record.SpaceIndex = s;
                record.StencilIndex = t;
                record.GroupIndex = g;
                int32_t x = 0, y = 0;
                group->GetMeasurePoint(&x, &y);
                record.NominalX = NominalCoordinate(stencil->GetX(), space->GetX(), x);
                record.NominalY = NominalCoordinate(stencil->GetY(), space->GetY(), y);
                record.OffsetX = group->GetOffsetX();
                record.OffsetY = group->GetOffsetY();
                record.Measured = group->IsMeasured();
                // Without a slot the record is dropped and the walk goes on.
                if (TDMeasure* slot = data->AppendSlots(1))
                    *slot = record;
            }
        }
    }
    return data;
}

// Finds each group by the three indices of its record; the nominal coordinates are not read back.
// Only null data gives false: records that match no group are skipped and the result is still
// true.
bool TDMarking::SetMeasureData(const TDArray<TDMeasure>* data) {
    if (!data)
        return false;
    const int n = data->GetCount();
    for (int i = 0; i < n; ++i) {
        const TDMeasure* record = data->GetItem(i);
        TDMarkingStencil* stencil = GetStencil(record->SpaceIndex, record->StencilIndex);
        // The index is checked at full width before it is narrowed: 65536 cast to int16_t would
        // become 0 and reach the first group.
        if (!stencil || record->GroupIndex < 0 || record->GroupIndex >= stencil->GetGroupCount())
            continue;
        if (TDMarkingGroup* group = stencil->GetGroup(int16_t(record->GroupIndex)))
            group->SetOffsets(record->OffsetX, record->OffsetY, record->Measured);
    }
    return true;
}
