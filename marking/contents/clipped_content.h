#pragma once

// What the marking and strip editors put on the clipboard: copies of contents in a document of
// their own, with its own font and colour tables, so that the contents keep their fonts and
// colours in whatever document they are pasted into. The clipboard form is binary only.
//   binary: the content list (int32 count, untagged content records), then the text tables.

#include "foundation/persistence/persistent_data.h"
#include "marking/text/base_document.h"

#include <cstdint>

class TDBinaryReader;
class TDContent;
class TDContentArray;
class TDXmlReader;

class TDClippedContent : public TDBaseDocument, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("clpc");
    // No element leads to the class: no file holds it.
    static constexpr const char* kElementName = nullptr;

    // An empty content list and empty tables.
    TDClippedContent();
    // The contents, then the tables; every content then counts its references in them, and a
    // text index that the tables do not hold becomes 0.
    explicit TDClippedContent(TDBinaryReader& reader);
    // Raises TDNotImplementedException.
    explicit TDClippedContent(TDXmlReader& reader);
    ~TDClippedContent() override;

    static TDClippedContent* New() { return new TDClippedContent(); }
    static void Delete(TDClippedContent* clipped) { delete clipped; }

    // A clipped document is of no document kind.
    bool IsKind(int kind) const override;
    int WriteBinary(TDBinaryWriter& writer) const override;
    // Writes nothing.
    void WriteXml(TDXmlWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }

    // Appends a copy of the content made for this document, whose fonts and colours register
    // in its tables; the new index, or -1 for no content.
    int AddContent(const TDContent* content);
    // Null outside the list; const from a const clipped content.
    const TDContent* GetContent(int index) const;
    TDContent* GetContent(int index);
    int GetContentCount() const;
    const TDContentArray* GetContents() const { return Contents; }
    TDContentArray* GetContents() { return Contents; }

private:
    TDContentArray* Contents = nullptr;
};
