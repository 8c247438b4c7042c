/*
 * Keeps one owned object list and passes binary reading and writing straight to it, adding nothing
 * of its own to the stream; WriteXml only raises.
 */
#include "vector/model/vec_clip_data.h"

#include "foundation/persistence/not_implemented.h"
#include "vector/model/vec_obj_list.h"

TDVecClipData::TDVecClipData() : Objects(new TDVecObjList) {}

TDVecClipData::TDVecClipData(TDBinaryReader& reader) : Objects(new TDVecObjList(reader)) {}

TDVecClipData::~TDVecClipData() {
    delete Objects;
}

int TDVecClipData::WriteBinary(TDBinaryWriter& writer) const {
    return Objects->WriteBinary(writer);
}

void TDVecClipData::WriteXml(TDXmlWriter&) const {
    ThrowNotImplemented();
}
