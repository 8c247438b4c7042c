/*
 * Keeps an owned list of contents and copies, reads and writes it as a whole. A slot may be empty
 * in memory, and copying keeps it so, but both writers put an empty content in its place. Position
 * therefore survives storing, while the emptiness of the slot does not.
 */
#include "marking/contents/content_array.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

TDContentArray::TDContentArray(TDBaseDocument* owner, int count) : TDBaseComponentList(owner) {
    // Room for the count alone, not a list's first growth of 32: one content per element.
    SetCapacity(count > 0 ? count : 0);
    // A negative count becomes 0. No contents are created here, only the slots.
    SetCount(count > 0 ? count : 0);
}

TDContentArray::TDContentArray(const TDContentArray& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponentList(owner), TDPersistentData() {
    SetCapacity(source.GetCount());
    SetCount(source.GetCount());
    for (int i = 0; i < source.GetCount(); ++i)
        SetItem(i, TDContent::CloneForOwner(source.GetItem(i), owner));
}

TDContentArray::TDContentArray(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponentList(owner) {
    const int32_t count = reader.ReadCount(TDContent::kMinBinarySize);
    SetCapacity(count);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
        auto* content = new TDContent(reader, owner);
        // The list owns a content only once Add succeeds, so a rejected or half-read one is
        // deleted here. Contents added earlier stay.
        if (reader.Failed() || Add(content) < 0) {
            delete content;
            return;
        }
    }
}

TDContentArray::TDContentArray(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponentList(owner) {
    if (reader.EnterElement(kElementName))
        while (reader.NextElement(TDContent::kElementName)) {
            auto* content = new TDContent(reader, owner);
            // A failed Add drops this one content and reading goes on, unlike the binary
            // constructor, which stops.
            if (Add(content) < 0)
                delete content;
        }
    reader.LeaveElement();
}

TDContentArray::~TDContentArray() {
    // Empty slots need no test, since deleting null does nothing.
    for (int i = 0; i < GetCount(); ++i)
        delete GetItem(i);
}

int TDContentArray::WriteBinary(TDBinaryWriter& writer) const {
    // An empty slot is written as an empty content of no document (it counts no references),
    // so that every later content keeps its place.
    const TDContent standIn(nullptr);
    const int32_t n = GetCount();
    writer.WriteInt(n);
    for (int i = 0; i < n; ++i)
        writer.WriteObject(GetItem(i) ? GetItem(i) : &standIn);
    return 0;
}

void TDContentArray::WriteXml(TDXmlWriter& writer) const {
    // No count is stored in the XML, so the order of the elements alone gives each content its
    // index.
    const TDContent standIn(nullptr);
    writer.BeginElement(kElementName);
    for (int i = 0; i < GetCount(); ++i)
        writer.WriteObject(GetItem(i) ? GetItem(i) : &standIn);
    writer.EndElement();
}
