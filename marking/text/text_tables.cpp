/*
 * Keeps fonts or colours in a list whose positions are the indices that contents store. Reading
 * appends the entries in order, Add shares an equal entry or stores a copy and counts the
 * references, and writing goes through the list by index. Occupied positions are left alone
 * throughout, because a shifted entry would change the look of text that names it. The table owns
 * its entries.
 */
#include "marking/text/text_tables.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

template <typename T, typename Names> TDTextTable<T, Names>::TDTextTable(TDBinaryReader& reader) {
    const int32_t count = reader.ReadCount(T::kMinBinarySize);
    this->SetCapacity(count);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
        T* entry = new T(reader);
        // The list's own Add appends without searching. The table's Add would join equal entries
        // and shift the rest: red, red, blue must load as 0, 1, 2, not with blue at 1.
        if (TDList<T>::Add(entry) < 0) {
            delete entry;
            return;
        }
    }
}

template <typename T, typename Names> TDTextTable<T, Names>::TDTextTable(TDXmlReader& reader) {
    // Entries take consecutive indices in document order; their IDs are not read.
    if (reader.EnterElement(kElementName))
        while (reader.NextElement(T::kElementName)) {
            T* entry = new T(reader);
            if (TDList<T>::Add(entry) < 0)
                delete entry;
        }
    reader.LeaveElement();
}

template <typename T, typename Names> TDTextTable<T, Names>::~TDTextTable() {
    for (int i = 0; i < this->GetCount(); ++i)
        delete this->GetItem(i);
}

template <typename T, typename Names>
int TDTextTable<T, Names>::WriteBinary(TDBinaryWriter& writer) const {
    // An empty entry is written as a default one, so that every later index stays as it is.
    const int n = this->GetCount();
    writer.WriteInt(n);
    const T standIn;
    for (int i = 0; i < n; ++i) {
        const T* entry = this->GetItem(i);
        writer.WriteObject(entry ? entry : &standIn);
    }
    return 0;
}

template <typename T, typename Names>
void TDTextTable<T, Names>::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    const int n = this->GetCount();
    const T standIn;
    for (int i = 0; i < n; ++i) {
        const T* entry = this->GetItem(i);
        writer.WriteListItem(i, entry ? entry : &standIn);
    }
    writer.EndElement();
}

template <typename T, typename Names>
int32_t TDTextTable<T, Names>::Add(const T* value, int32_t n) {
    if (n == 0)
        return -1;
    int index = -1;
    if (!value) {
        EnsureDefault();
        index = 0;
    } else {
        int empty = -1;
        const int count = this->GetCount();
        // The search goes on past an empty entry, so that a value is not stored twice: in red,
        // empty, blue, adding blue gives 2, while adding green fills 1.
        for (int i = 0; i < count && index < 0; ++i) {
            const T* entry = this->GetItem(i);
            if (!entry) {
                if (empty < 0)
                    empty = i;
            } else if (entry->IsEqual(*value)) {
                index = i;
            }
        }
        if (index < 0) {
            if (empty >= 0) {
                this->SetItem(empty, new T(*value));
                index = empty;
            } else if (count >= kMaxEntries) {
                // No empty entry was found, so entry 0 is occupied and stands in for the new
                // value, which is not stored.
                EnsureDefault();
                index = 0;
            } else {
                T* copy = new T(*value);
                index = TDList<T>::Add(copy);
                if (index < 0) {
                    delete copy;
                    return -1;
                }
            }
        }
    }
    // Null when EnsureDefault could not append its entry.
    T* chosen = this->GetItem(index);
    if (!chosen)
        return -1;
    chosen->ReferenceCount += n;
    return index;
}

template <typename T, typename Names> void TDTextTable<T, Names>::EnsureDefault() {
    // The table is never cut: later entries keep their indices.
    if (this->GetCount() == 0) {
        T* entry = new T();
        if (TDList<T>::Add(entry) < 0)
            delete entry;
    } else if (!this->GetItem(0)) {
        this->SetItem(0, new T());
    }
}

template <typename T, typename Names> void TDTextTable<T, Names>::Purge() {
    int n = this->GetCount();
    // Font, empty, font, empty, empty is cut to a count of 3; the inner gap stays, since closing
    // it would renumber the last font.
    while (n > 0 && !this->GetItem(n - 1))
        --n;
    this->SetCount(n);
}

// The member templates are defined in this source file, so a table of another type needs its own
// line here to link.
template class TDTextTable<TDVirtualFont, TDVirtualFontArrayNames>;
template class TDTextTable<TDTextColor, TDTextColorArrayNames>;
