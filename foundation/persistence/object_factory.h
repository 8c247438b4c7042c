#pragma once

// The program's factory of persistent objects: a table of classes, each row registered by the
// class's own unit (RegisterPersistentClass), mapping class tags to constructors and XML element
// names to tags. Binary reading also maps the tags of earlier file versions.

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/persistent_data.h"
#include "foundation/persistence/xml_reader.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

// One row of the class table.
struct TDClassRegistration {
    uint32_t tag = 0;
    const char* elementName = nullptr; // null: no element name leads to the class
    TDAbstractReadable* (*createFromBinary)(TDBinaryReader& reader) = nullptr;
    TDAbstractReadable* (*createFromXml)(TDXmlReader& reader) = nullptr;
    const std::type_info* type = nullptr; // null: not found by type
};

class TDPtlObjectFactory : public TDAbstractFactory, public TDBinaryObjectFactory {
public:
    // The process-wide instance, created on first use.
    static TDPtlObjectFactory* GetInstance();
    static void ReleaseInstance();

    // Adds a row; false (nothing changes) for tag 0 or a tag registered already.
    static bool Register(const TDClassRegistration& row);
    // Removes the row of the tag (for tests that register their own classes).
    static void Unregister(uint32_t tag);

    // A binary reader leads to CreateFromBinary, an XML reader to CreateFromXml.
    TDAbstractReadable* CreateObject(uint32_t tag, TDAbstractReader& reader) override;
    // The tag whose element name equals the name exactly; 0 when none.
    uint32_t GetKindOfElement(const char* elementName) override;

    // Applies the version rules and the old-tag mapping, then constructs the class of the tag.
    TDAbstractReadable* CreateFromBinary(uint32_t tag, TDBinaryReader& reader) override;
    // Constructs the class of the tag from XML; no tag mapping applies.
    TDAbstractReadable* CreateFromXml(uint32_t tag, TDXmlReader& reader);
    // The tag of the row registered for exactly that type; 0 otherwise.
    uint32_t GetClassTagOfType(const std::type_info& type);
};

// A class registers when its unit's static objects are made. A unit of a static library that
// nothing else refers to is not linked at all: a library whose classes are reached only through
// the factory links as a whole archive, or the program refers to each such unit.
//
// Registers T under the tag: binary creation when T has a constructor from a TDBinaryReader, XML
// creation when fromXml is set and T has a constructor from a TDXmlReader. The element name
// (null for none) only maps names to the tag: a class without one, such as a vector font, is
// still made from XML by its tag. findByType lets GetClassTagOfType answer the tag for T. Call
// it from T's own unit, for example
//   static const bool registered = RegisterPersistentClass<TDMarking>("mark", "Marking");
template <typename T>
bool RegisterPersistentClass(const char (&tag)[5], const char* elementName, bool findByType = true,
                             bool fromXml = true) {
    TDClassRegistration row;
    row.tag = MakeClassTag(tag);
    row.elementName = elementName;
    if constexpr (std::is_constructible_v<T, TDBinaryReader&>)
        row.createFromBinary = [](TDBinaryReader& r) -> TDAbstractReadable* { return new T(r); };
    if constexpr (std::is_constructible_v<T, TDXmlReader&>)
        if (fromXml)
            row.createFromXml = [](TDXmlReader& r) -> TDAbstractReadable* { return new T(r); };
    row.type = findByType ? &typeid(T) : nullptr;
    return TDPtlObjectFactory::Register(row);
}
