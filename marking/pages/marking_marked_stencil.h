#pragma once

// A marked stencil: a stencil with one filled carrier of it and the font and colour tables its
// contents refer to, with a name and a description, as kept in library files. Made from a
// marking's parts only for saving (borrowed: the parts stay the marking's), or read from a file
// (owning its parts, the carrier owned by this document).
//   binary: Name, Description (terminated texts); the stencil's, the carrier's and the text
//           reference's records;
//   XML:    "MarkingMarkedStencil" with "Name" and "Description" (each only when not empty),
//           "MarkingStencil", "MarkingCarrier", "TextAttributes".

#include "foundation/documents/meta_information.h"
#include "foundation/persistence/persistent_data.h"
#include "marking/text/base_document.h"

#include <cstdint>

class TDMarkingCarrier;
class TDMarkingStencil;

class TDMarkingMarkedStencil : public TDBaseDocument,
                               public TDPersistentData,
                               public TDWithMetaInformation {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("mmst");
    static constexpr const char* kElementName = "MarkingMarkedStencil";

    // Borrows the three parts as they are: they are neither copied nor deleted with this one.
    TDMarkingMarkedStencil(TDMarkingStencil* stencil, TDMarkingCarrier* carrier,
                           TDTextRef* textRef);
    // Own their parts. The carrier's contents keep the indices read without counting
    // references.
    explicit TDMarkingMarkedStencil(TDBinaryReader& reader);
    explicit TDMarkingMarkedStencil(TDXmlReader& reader);
    TDMarkingMarkedStencil(const TDMarkingMarkedStencil&) = delete;
    TDMarkingMarkedStencil& operator=(const TDMarkingMarkedStencil&) = delete;

    // A marked stencil is none of the document kinds.
    bool IsKind(int) const override { return false; }
    // Deletes carrier, stencil and text reference unless they are borrowed.
    ~TDMarkingMarkedStencil() override;
    static void Delete(TDMarkingMarkedStencil* document) { delete document; }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // At most 255 and 99 characters.
    void SetName(const char* text);
    void SetDescription(const char* text);
    const char* GetName() const { return Meta->Name; }
    const char* GetDescription() const { return Meta->Description; }

    const TDMarkingStencil* GetStencil() const { return Stencil; }
    TDMarkingStencil* GetStencil() { return Stencil; }
    const TDMarkingCarrier* GetCarrier() const { return Carrier; }
    TDMarkingCarrier* GetCarrier() { return Carrier; }
    bool IsBorrowed() const { return Borrowed; }

private:
    TDMarkingStencil* Stencil = nullptr;
    TDMarkingCarrier* Carrier = nullptr;
    bool Borrowed = false;
};
