#pragma once

// A marking template: what every page of a marking shares. The frame with its spaces, the
// stencils placed in each space (stencil location i belongs to space i) and the output device.

#include "foundation/documents/meta_information.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_stencil_location.h"
#include "vector/geometry/output_device.h"

#include <cstdint>
#include <memory>

class TDMarkingTemplate : public TDPersistentData, public TDWithMetaInformation {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mtmp");
    static constexpr const char* kElementName = "MarkingTemplate";

    // Takes the frame (an empty one for null), makes a default device and one empty stencil
    // location per space.
    explicit TDMarkingTemplate(TDMarkingFrame* frame);
    // Copies of the meta information, frame, stencil locations with their stencils and device.
    TDMarkingTemplate(const TDMarkingTemplate& source);
    explicit TDMarkingTemplate(TDBinaryReader& reader);
    explicit TDMarkingTemplate(TDXmlReader& reader);
    TDMarkingTemplate& operator=(const TDMarkingTemplate&) = delete;
    ~TDMarkingTemplate() override;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    void SetName(const char* text) { TDWithMetaInformation::SetName(text); }
    const TDMarkingFrame* GetFrame() const { return Frame; }
    TDMarkingFrame* GetFrame() { return Frame; }
    // Written only through a document that is itself writable.
    const TDDevice* GetDevice() const { return Device; }
    TDDevice* GetDevice() { return Device; }
    int GetSpaceCount() const { return Frame ? Frame->GetSpaceCount() : 0; }

    const TDMarkingStencilLocation* GetStencilLocation(int spaceIndex) const {
        return StencilLocations.GetItem(spaceIndex);
    }
    TDMarkingStencilLocation* GetStencilLocation(int spaceIndex) {
        return StencilLocations.GetItem(spaceIndex);
    }
    // Takes ownership; nothing for null.
    void AddStencilLocation(TDMarkingStencilLocation* location);
    // Takes the stencil and places it at (x, y) in the space; false, the stencil deleted, when it
    // is null or the space has no stencil location.
    bool PlaceStencil(std::unique_ptr<TDMarkingStencil> stencil, int spaceIndex, int32_t x,
                      int32_t y);
    void RemoveStencil(int spaceIndex, int stencilIndex);
    const TDMarkingStencil* GetStencil(int spaceIndex, int stencilIndex) const;
    TDMarkingStencil* GetStencil(int spaceIndex, int stencilIndex);
    const TDMarkingElement* GetElement(int spaceIndex, int stencilIndex, int elementIndex) const;
    TDMarkingElement* GetElement(int spaceIndex, int stencilIndex, int elementIndex);
    // The stencils placed in the space; 0 without its location.
    int GetLocationStencilCount(int spaceIndex) const;
    // The elements of that stencil; 0 when it does not exist.
    int GetStencilElementCount(int spaceIndex, int stencilIndex) const;
    // Over all spaces.
    int GetStencilCount() const;
    int GetElementCount() const;
    int CountMarkedElements() const;

private:
    TDMarkingFrame* Frame = nullptr;
    TDDevice* Device = nullptr;
    TDMarkingStencilLocationArray StencilLocations;
};
