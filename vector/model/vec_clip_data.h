#pragma once

// The payload with which the vector editor puts vector objects on the clipboard: the object list
// in binary form only.

#include "foundation/persistence/persistent_data.h"

class TDBinaryReader;
class TDBinaryWriter;
class TDVecObjList;
class TDXmlWriter;

class TDVecClipData : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("vclp");

    TDVecClipData();
    TDVecClipData(const TDVecClipData&) = delete;
    TDVecClipData& operator=(const TDVecClipData&) = delete;
    // An unknown tag, or groups nested too deeply, fail the reader.
    explicit TDVecClipData(TDBinaryReader& reader);
    ~TDVecClipData() override;

    static TDVecClipData* New() { return new TDVecClipData; }
    static void Delete(TDVecClipData* data) { delete data; }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    // Raises TDNotImplementedException.
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObjList& GetObjects() { return *Objects; }

private:
    TDVecObjList* Objects;
};
