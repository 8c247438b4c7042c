#pragma once

// A marking frame: the sheet or card on which markings are produced, with its size and the
// marking spaces on it (micrometres). The order of the spaces is their index everywhere else.

#include "foundation/documents/meta_information.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/core/geometry_mixins.h"
#include "marking/template/marking_space.h"
#include "marking/template/page_format.h"

#include <cstdint>

class TDMarkingFrame : public TDPersistentData, public TDWithMetaInformation, public TDHasSize {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mfrm");
    static constexpr const char* kElementName = "MarkingFrame";

    TDMarkingFrame() = default;
    TDMarkingFrame(int32_t width, int32_t height);
    // The record's name and size (exchanged for landscape) and one space covering the frame.
    explicit TDMarkingFrame(const TDPageFormat& format);
    TDMarkingFrame(const TDMarkingFrame& source);
    explicit TDMarkingFrame(TDBinaryReader& reader);
    explicit TDMarkingFrame(TDXmlReader& reader);
    TDMarkingFrame& operator=(const TDMarkingFrame&) = delete;
    ~TDMarkingFrame() override = default;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;
    int32_t GetWidth() const override { return Width; }
    int32_t GetHeight() const override { return Height; }

    // A negative value is ignored.
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    void SetName(const char* text) { TDWithMetaInformation::SetName(text); }

    int GetSpaceCount() const { return Spaces.GetCount(); }
    const TDMarkingSpace* GetSpace(int index) const { return Spaces.GetItem(index); }
    TDMarkingSpace* GetSpace(int index) { return Spaces.GetItem(index); }
    // Takes ownership; false for a null space.
    bool AddSpace(TDMarkingSpace* space);
    // Removes the entry and deletes the space; the later spaces move down.
    void RemoveSpace(int index);
    // Ascending by Y, then by X; the spaces exchange their fields, the entries stay.
    void SortSpaces();
    // A quarter turn: width and height exchanged, every space turned with the frame.
    void Rotate();

private:
    int32_t Width = 0;
    int32_t Height = 0;
    TDMarkingSpaceArray Spaces;
};
