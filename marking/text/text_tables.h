#pragma once

// The font table and the colour table of a document. Contents name their entries by a one-byte
// index, so a table accepts new entries until it holds 256, and an entry keeps its index for the
// life of the document: entries are never removed, moved or changed in place.
//   binary: int32 count, then that many untagged entry records;
//   XML:    "Fonts" / "Colors" with one entry element per index, carrying ID = index.

#include "foundation/containers/list.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/text/text_color.h"
#include "marking/text/virtual_font.h"

#include <cstdint>

class TDBinaryReader;
class TDXmlReader;

template <typename T, typename Names>
class TDTextTable : public TDList<T>, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = Names::kClassTag;
    static constexpr const char* kElementName = Names::kElementName;
    static constexpr int kMaxEntries = 256;

    TDTextTable() = default;
    TDTextTable(const TDTextTable&) = delete;
    TDTextTable& operator=(const TDTextTable&) = delete;
    explicit TDTextTable(TDBinaryReader& reader);
    explicit TDTextTable(TDXmlReader& reader);
    // Deletes every entry.
    ~TDTextTable() override;

    static void Delete(TDTextTable* table) { delete table; }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // Stores the value (an equal entry, else a copy in the first empty entry or at the end) and
    // adds n to that entry's reference count; the index, or -1 for n 0. A null value, or a new
    // one when the table is full, takes entry 0.
    int32_t Add(const T* value, int32_t n);
    // Makes entry 0 exist: appended to an empty table, filled when empty; nothing else changes.
    void EnsureDefault();
    // Removes empty entries at the end; occupied entries keep their indices.
    void Purge();
};

struct TDVirtualFontArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("vfna");
    static constexpr const char* kElementName = "Fonts";
};
struct TDTextColorArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("txca");
    static constexpr const char* kElementName = "Colors";
};

class TDVirtualFontArray : public TDTextTable<TDVirtualFont, TDVirtualFontArrayNames> {
public:
    using TDTextTable::TDTextTable;
    // A new font table has room for every index.
    TDVirtualFontArray() { SetCapacity(kMaxEntries); }
};

class TDTextColorArray : public TDTextTable<TDTextColor, TDTextColorArrayNames> {
public:
    using TDTextTable::TDTextTable;
    TDTextColorArray() = default;
};

extern template class TDTextTable<TDVirtualFont, TDVirtualFontArrayNames>;
extern template class TDTextTable<TDTextColor, TDTextColorArrayNames>;
