/*
 * Builds a drawing new, from a binary record or from an XML element, and writes it back in both
 * forms. The binary record has no field names, so the reading constructor and WriteBinary must
 * keep one sequence: meta information, device, measure flag and offsets, model with its class tag,
 * element order. SaveBinary wraps a binary save in a time stamp, and CanWriteXml walks the objects
 * to find those without an XML form. Model and Device are owned here and are not null once a
 * constructor has finished.
 */
#include "vector/model/vec_document.h"

#include "foundation/documents/document_file.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/not_implemented.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/system/last_error_stack.h"
#include "platform/process/local_time.h"
#include "vector/geometry/name_tables.h"
#include "vector/geometry/output_device.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_bezier_curve.h"

#include <memory>

TDVecDocument::TDVecDocument(const TDMatPoint& topLeft, const TDMatPoint& bottomRight)
    : TDWithMetaInformation(true), Model(new TDVecModel), Device(new TDDevice) {
    Meta->CreationTime = platform::GetLocalTime();
    Model->SetTopLeft(topLeft);
    Model->SetBottomRight(bottomRight);
}

TDVecDocument::TDVecDocument(TDBinaryReader& reader)
    : TDWithMetaInformation(reader), Model(nullptr), Device(nullptr) {
    SetMetaInformation(new TDMetaInformation(reader, true));
    Device = new TDDevice(reader);
    Measured = reader.ReadBool();
    MeasureOffsetX = reader.ReadInt();
    MeasureOffsetY = reader.ReadInt();
    // Held by the smart pointer until the cast proves it is a model: an object of another class is
    // freed when the constructor ends. After a failed read no object is asked for.
    std::unique_ptr<TDAbstractReadable> model(reader.Failed() ? nullptr
                                                              : reader.ReadTaggedObject());
    Model = dynamic_cast<TDVecModel*>(model.get());
    if (Model) {
        model.release();
    } else {
        reader.SetFailed(); // no model: the drawing cannot be read
        Model = new TDVecModel;
    }
    // Records older than 0x02010100 get -1 here, which differs from the 4 of a new drawing.
    ElementOrder =
        reader.GetVersion() >= kVersionWithElementOrder ? ReadElementOrderInt(reader) : int8_t(-1);
}

TDVecDocument::TDVecDocument(TDXmlReader& reader)
    : TDWithMetaInformation(reader), Model(nullptr), Device(nullptr) {
    reader.EnterElement(kElementName);
    SetMetaInformation(new TDMetaInformation(reader, true));
    Device = new TDDevice(reader);
    Measured = reader.ReadBool("Measured");
    MeasureOffsetX = reader.ReadInt("MeasureOffsetX", 0);
    MeasureOffsetY = reader.ReadInt("MeasureOffsetY", 0);
    ElementOrder = ReadElementOrderAttribute(reader, "ElementOrder", 0);
    try {
        Model = new TDVecModel(reader);
    } catch (...) {
        delete Device; // no destructor runs for a constructor that raises
        throw;
    }
    reader.LeaveElement();
}

TDVecDocument::~TDVecDocument() {
    delete Model;
    delete Device;
}

int TDVecDocument::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteObject(Meta);
    writer.WriteObject(Device);
    writer.WriteBool(Measured);
    writer.WriteInt(MeasureOffsetX);
    writer.WriteInt(MeasureOffsetY);
    writer.WriteTaggedObject(Model);
    WriteElementOrderInt(writer, ElementOrder);
    return 0;
}

void TDVecDocument::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteObject(Meta);
    writer.WriteObject(Device);
    // With the flag off the offsets are left out, so XML does not keep them and they read back as
    // 0; WriteBinary writes them in any case.
    if (Measured) {
        writer.WriteBool("Measured", Measured);
        writer.WriteInt("MeasureOffsetX", MeasureOffsetX);
        writer.WriteInt("MeasureOffsetY", MeasureOffsetY);
    }
    WriteElementOrderAttribute(writer, "ElementOrder", ElementOrder);
    writer.WriteObject(Model);
    writer.EndElement();
}

bool TDVecDocument::SaveBinary(const char* path) {
    const SYSTEMTIME previous = Meta->ModificationTime;
    // The stamp is set before saving because the meta information is part of what is written; on
    // failure the old time comes back.
    Meta->ModificationTime = platform::GetLocalTime();
    if (SaveDocumentBinary(path, this))
        return true;
    // Keeps the error of the failed save as the thread's last error across the restore.
    PushLastError();
    Meta->ModificationTime = previous;
    PopLastError();
    return false;
}

namespace {

bool ListHasXmlForm(const TDVecObject* object);

bool AllHaveXmlForm(const TDVecGroup& group) {
    for (int i = 0; i < group.GetMemberCount(); ++i)
        if (!ListHasXmlForm(group.GetMember(i)))
            return false;
    return true;
}

// Calls itself through AllHaveXmlForm, so a curve at any group depth answers false. An empty slot
// has nothing to write and does not count against the drawing.
bool ListHasXmlForm(const TDVecObject* object) {
    if (!object)
        return true;
    // The class decides, not the stored type byte: a damaged record may claim another type.
    if (dynamic_cast<const TDVecBezierCurve*>(object))
        return false;
    if (const auto* group = dynamic_cast<const TDVecGroup*>(object))
        return AllHaveXmlForm(*group);
    return true;
}

} // namespace

bool TDVecDocument::CanWriteXml() const {
    for (int i = 0; i < Model->GetObjectCount(); ++i)
        if (!ListHasXmlForm(Model->GetObject(i)))
            return false;
    return true;
}

TDArray<TDMeasure>* TDVecDocument::GetMeasureData() const {
    auto* data = new TDArray<TDMeasure>;
    // If no slot can be had, the caller still gets an array, but an empty one, which
    // SetMeasureData refuses.
    if (TDMeasure* record = data->AppendSlots(1)) {
        *record = TDMeasure();
        record->OffsetX = MeasureOffsetX;
        record->OffsetY = MeasureOffsetY;
        record->Measured = Measured;
    }
    return data;
}

bool TDVecDocument::SetMeasureData(const TDArray<TDMeasure>* data) {
    const TDMeasure* first = data ? data->GetItem(0) : nullptr;
    if (!first)
        return false;
    MeasureOffsetX = first->OffsetX;
    MeasureOffsetY = first->OffsetY;
    Measured = first->Measured;
    return true;
}
