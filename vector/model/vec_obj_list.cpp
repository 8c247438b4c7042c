/*
 * Reads and writes a vector object list as XML, wrapping the written objects in the list's own
 * element.
 */
#include "vector/model/vec_obj_list.h"

#include <memory>

TDVecObjList* TDVecObjList::ReadChildrenOfCurrentElement(TDXmlReader& reader) {
    auto list = std::make_unique<TDVecObjList>();
    while (reader.NextElement(nullptr)) {
        std::unique_ptr<TDAbstractReadable> object(reader.CreateObjectOfCurrentChild());
        if (auto* item = dynamic_cast<TDVecObject*>(object.get())) {
            // Ownership passes to the list here; a child of another type stays with the pointer
            // and is deleted.
            object.release();
            list->Add(item);
        }
    }
    return list.release();
}

void TDVecObjList::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    TDObjPtrArray<TDVecObject>::WriteXml(writer);
    writer.EndElement();
}
