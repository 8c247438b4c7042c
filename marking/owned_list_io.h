#pragma once

// The record of a list that owns its items, shared by the owning lists of the marking model:
//   binary: the count of items present as int32, then each item's record (no tag), in order;
//   XML:    one element of the list's name holding each item's element, in order.
// Empty entries are left out, so that the count always matches the records that follow.

#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_writer.h"

#include <cstdint>

template <typename List> void WriteOwnedItemsBinary(TDBinaryWriter& writer, const List& list) {
    const int n = list.GetCount();
    int32_t items = 0;
    for (int i = 0; i < n; ++i)
        items += list.GetItem(i) != nullptr;
    writer.WriteInt(items);
    for (int i = 0; i < n; ++i)
        writer.WriteObject(list.GetItem(i));
}

template <typename List>
void WriteOwnedItemsXml(TDXmlWriter& writer, const char* elementName, const List& list) {
    writer.BeginElement(elementName);
    const int n = list.GetCount();
    for (int i = 0; i < n; ++i)
        writer.WriteObject(list.GetItem(i));
    writer.EndElement();
}

// Deletes every item; the entries stay.
template <typename List> void DeleteOwnedItems(List& list) {
    const int n = list.GetCount();
    for (int i = 0; i < n; ++i)
        delete list.GetItem(i);
}
