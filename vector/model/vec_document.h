#pragma once

// The document of a vector drawing: its model, its meta information (stored without a name in
// binary data), the output device it is laid out for, the calibration offsets measured for that
// device and the order in which the editor arranges its frame texts.

#include "foundation/containers/array.h"
#include "foundation/documents/measure.h"
#include "foundation/documents/meta_information.h"
#include "foundation/persistence/persistent_data.h"
#include "vector/geometry/geometry_types.h"

class TDDevice;
class TDVecModel;

class TDVecDocument : public TDPersistentData, public TDWithMetaInformation {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("docu");
    static constexpr const char* kElementName = "VectorDrawing";
    // ElementOrder is in binary records from this version on.
    static constexpr uint32_t kVersionWithElementOrder = 0x02010100;

    // A new drawing of the page between the two corners, created now: a default device, no
    // measure offsets, element order TopDown-LeftRight.
    TDVecDocument(const TDMatPoint& topLeft, const TDMatPoint& bottomRight);
    TDVecDocument(const TDVecDocument&) = delete;
    TDVecDocument& operator=(const TDVecDocument&) = delete;
    explicit TDVecDocument(TDBinaryReader& reader);
    explicit TDVecDocument(TDXmlReader& reader);
    ~TDVecDocument() override;

    // Leaves the meta information's times as they are (undo snapshots and clipboard copies write
    // the drawing too); SaveBinary stamps the modification time.
    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    // Leaves the meta information's times as they are. Raises TDNotImplementedException for a
    // drawing that holds an object without XML form (see CanWriteXml); SaveDocumentXml answers
    // false for it.
    void WriteXml(TDXmlWriter& writer) const override;
    // False when the drawing holds an object that has no XML form (a Bezier curve, also inside
    // a group, whatever type its record names): such a drawing can be saved in binary form only.
    bool CanWriteXml() const;
    // Saves the drawing as a binary document file with the modification time of this save; a
    // failed save keeps the previous time and answers false with the thread's last error set.
    bool SaveBinary(const char* path);

    // The model and the device are written only through a document that is itself writable.
    const TDVecModel* GetModel() const { return Model; }
    TDVecModel* GetModel() { return Model; }
    const TDVecModel* GetModelConst() const { return Model; }
    const TDDevice* GetDevice() const { return Device; }
    TDDevice* GetDevice() { return Device; }
    int32_t GetMeasureOffsetX() const { return MeasureOffsetX; }
    int32_t GetMeasureOffsetY() const { return MeasureOffsetY; }
    bool IsMeasured() const { return Measured; }
    void SetMeasureOffsetX(int32_t offset) { MeasureOffsetX = offset; }
    void SetMeasureOffsetY(int32_t offset) { MeasureOffsetY = offset; }
    void SetMeasured(bool measured) { Measured = measured; }
    int8_t GetElementOrder() const { return ElementOrder; }
    void SetElementOrder(int8_t order) { ElementOrder = order; }
    // A new array (owned by the caller) of the one calibration record of the drawing.
    TDArray<TDMeasure>* GetMeasureData() const;
    // Takes the offsets and the flag of the first record; false for no or an empty array.
    bool SetMeasureData(const TDArray<TDMeasure>* data);

private:
    TDVecModel* Model;
    TDDevice* Device;
    int32_t MeasureOffsetX = 0;
    int32_t MeasureOffsetY = 0;
    bool Measured = false;
    int8_t ElementOrder = 4;
};
